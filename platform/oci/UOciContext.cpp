/*
 * Paces Complete's retry loop and turns a failed status into an EDatabaseError. Both ErrorText
 * forms and ErrorCode read only the first record of an error or environment handle.
 */
#include "platform/oci/UOciContext.h"

#include "foundation/UException.h"

#include <chrono>
#include <thread>

void TOciContext::Pause() const
{
    if (WaitHook)
        WaitHook();
    // The sleep follows the hook even when there is none, so a still-executing call is polled at
    // most once per 5 ms plus the hook's own time.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void TOciContext::Check(sword status, const char *call) const
{
    // A call that succeeds with information passes; callers that want its message read it with
    // ErrorText, as BeginSession does.
    if (status == UOci::OCI_SUCCESS || status == UOci::OCI_SUCCESS_WITH_INFO)
        return;
    throw Failure(status, call);
}

EDatabaseError TOciContext::Failure(sword status, const char *call) const
{
    // An invalid handle says nothing of the server: what the error handle holds is older.
    return EDatabaseError(ErrorText(status, call), status == UOci::OCI_INVALID_HANDLE ? 0 : ErrorCode());
}

QString TOciContext::ErrorText(sword status, const char *call) const
{
    return ErrorText(*Api, Error, UOci::OCI_HTYPE_ERROR, status, call);
}

QString TOciContext::ErrorText(const TOciFunctions &api, void *handle, ub4 handleType, sword status,
                               const char *call)
{
    if (status == UOci::OCI_INVALID_HANDLE)
        return QStringLiteral("%1: invalid OCI handle").arg(QLatin1String(call));
    if (handle != nullptr) {
        OraText buffer[3072] = {};
        sb4 code = 0;
        if (api.ErrorGet(handle, 1, nullptr, &code, buffer, sizeof(buffer), handleType) ==
            UOci::OCI_SUCCESS) {
            // The client ends its messages with a line break.
            const QString text = QString::fromUtf8(reinterpret_cast<const char *>(buffer)).trimmed();
            if (!text.isEmpty())
                return text;
        }
    }
    // Used when there is no handle, the read fails or the message is empty; the text then names
    // the call and its numeric status.
    return QStringLiteral("%1 failed with status %2").arg(QLatin1String(call)).arg(status);
}

sb4 TOciContext::ErrorCode() const
{
    // Returns 0 before CreateHandles has made the error handle, so callers can compare with a
    // specific code without checking the handles first.
    if (Api == nullptr || Error == nullptr)
        return 0;
    OraText buffer[512] = {};
    sb4 code = 0;
    if (Api->ErrorGet(Error, 1, nullptr, &code, buffer, sizeof(buffer), UOci::OCI_HTYPE_ERROR) !=
        UOci::OCI_SUCCESS)
        return 0;
    return code;
}
