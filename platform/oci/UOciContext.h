#pragma once
// The handles a connection and its statements share, and the one place that turns a failed
// OCI call into the database's own message.

#include "foundation/UException.h"
#include "platform/oci/UOciApi.h"

#include <QString>

#include <functional>

struct TOciContext
{
    const TOciFunctions *Api = nullptr;
    OCIEnv *Env = nullptr;
    OCIError *Error = nullptr;
    OCIServer *Server = nullptr;
    OCISvcCtx *SvcCtx = nullptr;
    OCISession *Session = nullptr;
    bool UseUnicode = false;
    ub4 PrefetchRows = 100;
    bool InTransaction = false;
    // Set while the server handle is in non-blocking mode: what runs while a call waits.
    std::function<void()> WaitHook;

    // A call in non-blocking mode answers OCI_STILL_EXECUTING until the server is done with
    // it, and is made again with the same arguments (nothing else may go to the connection
    // meanwhile); between the tries the wait hook runs. In blocking mode: the call's status.
    template <class Call> sword Complete(Call &&call) const
    {
        sword status = call();
        while (status == UOci::OCI_STILL_EXECUTING) {
            Pause();
            status = call();
        }
        return status;
    }
    // The wait hook, then a few milliseconds' rest, so the tries do not spin.
    void Pause() const;

    // Raises EDatabaseError with the error handle's message unless the call succeeded;
    // success with information passes.
    void Check(sword status, const char *call) const;
    // The failure of a call: the error handle's message with its ORA- number beside it.
    EDatabaseError Failure(sword status, const char *call) const;
    QString ErrorText(sword status, const char *call) const;
    // The ORA- number of the last failure on the error handle, 0 when there is none.
    sb4 ErrorCode() const;
    // The message an OCI call left in handle (an error or environment handle).
    static QString ErrorText(const TOciFunctions &api, void *handle, ub4 handleType, sword status,
                             const char *call);
};
