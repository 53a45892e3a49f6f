// Temporary large objects of the double: made, written, measured, read and freed, each call
// a round trip of the session its service context holds.

#include "tests/doubles/oci/OciDoubleCore.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#define QM_OCI_EXPORT extern "C" __attribute__((visibility("default")))

using namespace OciDouble;
using namespace UOci;

namespace {

using TGuard = std::lock_guard<std::recursive_mutex>;

// The session a LOB call runs in, when its service context has one.
TSession *SessionOf(OCISvcCtx *svchp)
{
    auto *svc = Find<TSvcCtx>(svchp, OCI_HTYPE_SVCCTX);
    return svc != nullptr ? svc->Session : nullptr;
}

} // namespace

QM_OCI_EXPORT sword OCILobCreateTemporary(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *locp, ub2,
                                          ub1 csfrm, ub1 lobtype, boolean, OCIDuration)
{
    TGuard guard(Registry().Lock);
    auto *lob = Find<TLob>(locp, OCI_DTYPE_LOB);
    auto *svc = Find<TSvcCtx>(svchp, OCI_HTYPE_SVCCTX);
    if (lob == nullptr || svc == nullptr)
        return OCI_INVALID_HANDLE;
    CountRoundTrip(svc->Session);
    if (lobtype != OCI_TEMP_BLOB && lobtype != OCI_TEMP_CLOB)
        return Fail(errhp, 24801, "illegal parameter value in OCI lob function");
    lob->Temporary = true;
    lob->MadeByClient = true;
    lob->Characters = lobtype == OCI_TEMP_CLOB;
    lob->CharsetForm = csfrm == SQLCS_NCHAR ? SQLCS_NCHAR : SQLCS_IMPLICIT;
    lob->Data.clear();
    return OCI_SUCCESS;
}

QM_OCI_EXPORT sword OCILobIsTemporary(OCIEnv *envhp, OCIError *, OCILobLocator *locp, boolean *is_temporary)
{
    TGuard guard(Registry().Lock);
    auto *lob = Find<TLob>(locp, OCI_DTYPE_LOB);
    if (lob == nullptr || Find<TEnv>(envhp, OCI_HTYPE_ENV) == nullptr || is_temporary == nullptr)
        return OCI_INVALID_HANDLE;
    *is_temporary = lob->Temporary ? 1 : 0;
    return OCI_SUCCESS;
}

QM_OCI_EXPORT sword OCILobFreeTemporary(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *locp)
{
    TGuard guard(Registry().Lock);
    auto *lob = Find<TLob>(locp, OCI_DTYPE_LOB);
    if (lob == nullptr)
        return OCI_INVALID_HANDLE;
    if (!lob->Temporary)
        return Fail(errhp, 22275, "invalid LOB locator specified");
    // A fetched locator is temporary only in the double; a table's column gives a
    // persistent one, which a reader would not free on a server.
    if (lob->MadeByClient)
        CountRoundTrip(SessionOf(svchp));
    lob->MadeByClient = false;
    lob->Temporary = false;
    lob->Data.clear();
    return OCI_SUCCESS;
}

QM_OCI_EXPORT sword OCILobWrite2(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *locp, oraub8 *byte_amtp,
                                 oraub8 *, oraub8 offset, void *bufp, oraub8 buflen, ub1 piece, void *,
                                 OCICallbackLobWrite2, ub2 csid, ub1 csfrm)
{
    TGuard guard(Registry().Lock);
    auto *lob = Find<TLob>(locp, OCI_DTYPE_LOB);
    if (lob == nullptr)
        return OCI_INVALID_HANDLE;
    CountRoundTrip(SessionOf(svchp));
    if (!lob->Temporary)
        return Fail(errhp, 22275, "invalid LOB locator specified");
    if (piece != OCI_ONE_PIECE || offset != 1 || *byte_amtp == 0 || *byte_amtp > buflen)
        return Fail(errhp, 24801, "illegal parameter value in OCI lob function");
    if (lob->Characters && (csid != 0 && csid != AL32UTF8))
        return Fail(errhp, 24801, "illegal parameter value in OCI lob function");
    if (lob->Characters && csfrm != lob->CharsetForm)
        return Fail(errhp, 24806, "LOB form mismatch");
    const std::string data(static_cast<const char *>(bufp), static_cast<std::size_t>(*byte_amtp));
    lob->Data = lob->Characters
                    ? ThroughCharset(data, SingleByteDatabase(Find<TSvcCtx>(svchp, OCI_HTYPE_SVCCTX)),
                                     lob->CharsetForm)
                    : data;
    return OCI_SUCCESS;
}

QM_OCI_EXPORT sword OCILobGetLength2(OCISvcCtx *svchp, OCIError *, OCILobLocator *locp, oraub8 *lenp)
{
    TGuard guard(Registry().Lock);
    auto *lob = Find<TLob>(locp, OCI_DTYPE_LOB);
    if (lob == nullptr)
        return OCI_INVALID_HANDLE;
    if (!lob->LengthPrefetched)
        CountRoundTrip(SessionOf(svchp));
    *lenp = lob->Characters ? Utf16Length(lob->Data) : lob->Data.size();
    return OCI_SUCCESS;
}

QM_OCI_EXPORT sword OCILobRead2(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *locp, oraub8 *byte_amtp,
                                oraub8 *char_amtp, oraub8 offset, void *bufp, oraub8 bufl, ub1 piece, void *,
                                OCICallbackLobRead2 cbfp, ub2 csid, ub1 csfrm)
{
    TGuard guard(Registry().Lock);
    auto *lob = Find<TLob>(locp, OCI_DTYPE_LOB);
    if (lob == nullptr)
        return OCI_INVALID_HANDLE;
    if (lob->Characters && (csid != 0 && csid != AL32UTF8))
        return Fail(errhp, 24801, "illegal parameter value in OCI lob function");
    if (lob->Characters && csfrm != lob->CharsetForm)
        return Fail(errhp, 24806, "LOB form mismatch");
    if (cbfp != nullptr || offset != 1 || bufl == 0)
        return Fail(errhp, 24801, "illegal parameter value in OCI lob function");
    if (piece == OCI_FIRST_PIECE) {
        // Amounts of zero ask for the whole value, streamed in pieces of the buffer's size.
        if (*byte_amtp != 0 || (char_amtp != nullptr && *char_amtp != 0))
            return Fail(errhp, 24801, "illegal parameter value in OCI lob function");
        lob->Streaming = true;
        lob->StreamPosition = 0;
        // A value the define's prefetch brought whole needs no trip to the server.
        if (lob->Data.size() > lob->PrefetchedBytes)
            CountRoundTrip(SessionOf(svchp));
    } else if (piece == OCI_NEXT_PIECE) {
        if (!lob->Streaming)
            return Fail(errhp, 24801, "illegal parameter value in OCI lob function");
    } else {
        return Fail(errhp, 24801, "illegal parameter value in OCI lob function");
    }
    // Pieces end where the buffer ends, also inside a character: the reader joins them.
    const std::size_t left = lob->Data.size() - lob->StreamPosition;
    const std::size_t length = std::min<std::size_t>(left, static_cast<std::size_t>(bufl));
    std::memcpy(bufp, lob->Data.data() + lob->StreamPosition, length);
    lob->StreamPosition += length;
    *byte_amtp = length;
    if (char_amtp != nullptr)
        *char_amtp = lob->Characters ? Utf16Length(std::string(static_cast<const char *>(bufp), length)) : 0;
    if (lob->StreamPosition < lob->Data.size())
        return OCI_NEED_DATA;
    lob->Streaming = false;
    return OCI_SUCCESS;
}

static_assert(std::is_same_v<decltype(&OCILobCreateTemporary), TOCILobCreateTemporary>);
static_assert(std::is_same_v<decltype(&OCILobFreeTemporary), TOCILobFreeTemporary>);
static_assert(std::is_same_v<decltype(&OCILobIsTemporary), TOCILobIsTemporary>);
static_assert(std::is_same_v<decltype(&OCILobWrite2), TOCILobWrite2>);
static_assert(std::is_same_v<decltype(&OCILobGetLength2), TOCILobGetLength2>);
static_assert(std::is_same_v<decltype(&OCILobRead2), TOCILobRead2>);
