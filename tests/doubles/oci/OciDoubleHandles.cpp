// Environment, handles, descriptors, attributes, errors, logon, transactions and date-times
// of the double; its large objects are in OciDoubleLobs.cpp.

#include "tests/doubles/oci/OciDoubleCore.h"
#include "tests/doubles/oci/OciDoubleTemporaryTables.h"
#include "tests/doubles/oci/OciDoubleTypedValues.h"
#include "tests/doubles/oci/OciDoubleValues.h"
#include "tests/doubles/oci/OciDoubleZones.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <type_traits>

// Implements the client library's environment, handle, descriptor, attribute, error, logon,
// transaction and date-time calls on top of SQLite, for tests. Every call takes the registry's
// recursive lock, then resolves its opaque pointers through Find or FindAny, so a pointer the
// registry never adopted, or one of the wrong type, returns OCI_INVALID_HANDLE instead of being
// dereferenced. Handles hang under an environment; a service context links a server (attached from
// a connect string) and a session (which opens a SQLite database named after that server).
// Failures land on the error handle through Fail and are read back with OCIErrorGet. The
// QmOciDouble functions expose registry counters and last-seen settings for tests to check.
#define QM_OCI_EXPORT extern "C" __attribute__((visibility("default")))

using namespace OciDouble;
using namespace UOci;

namespace {

using TGuard = std::lock_guard<std::recursive_mutex>;

// The value of "(KEY=value)" in a connect descriptor, or npos when it has none.
std::string DescriptorValue(const std::string &upper, const std::string &key, bool &found)
{
    // Example: upper "(CONNECT_DATA=(SID=ORCL))" with key "SID" finds "(SID=", and start skips its
    // key plus the "(" and "=", so the value is "ORCL". With no closing ")", find yields npos and
    // substr keeps the rest of the text.
    const auto at = upper.find("(" + key + "=");
    found = at != std::string::npos;
    if (!found)
        return std::string();
    const auto start = at + key.size() + 2;
    return upper.substr(start, upper.find(')', start) - start);
}

// A database whose name begins with PDB plays a pluggable database: its listener knows it
// as a service only, never as a SID.
bool IsPluggable(const std::string &database)
{
    // A prefix test; callers pass upper-cased names, so "pdb1" in a connect string counts as well.
    return database.rfind("PDB", 0) == 0;
}

// The database a connect string names: the SID or service of a descriptor, else the text.
std::string DatabaseOf(const std::string &connectString)
{
    const std::string upper = Upper(connectString);
    bool found = false;
    std::string name = DescriptorValue(upper, "SID", found);
    if (found)
        return name;
    name = DescriptorValue(upper, "SERVICE_NAME", found);
    if (found)
        return name;
    // Neither key was found, so name is empty here and is built afresh. Example:
    // "localhost:1521/xe" becomes "LOCALHOST_1521_XE"; an empty string falls back to "DEFAULT".
    for (char c : upper)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name.empty() ? "DEFAULT" : name;
}

// Date-time calls take the environment handle; a session handle serves only once the
// session's first transaction brought its NLS settings.
sword CheckDateTimeHandle(void *hndl, OCIError *err)
{
    // Neither handle kind gives OCI_INVALID_HANDLE; only a session that has not begun a
    // transaction fails with ORA-01804.
    if (Find<TEnv>(hndl, OCI_HTYPE_ENV) != nullptr)
        return OCI_SUCCESS;
    auto *session = Find<TSession>(hndl, OCI_HTYPE_SESSION);
    if (session == nullptr)
        return OCI_INVALID_HANDLE;
    if (!session->TransactionBegun)
        return Fail(err, 1804, "failure to initialize timezone information");
    return OCI_SUCCESS;
}

bool ValidDate(int year, int month, int day, int hour, int minute, int second)
{
    // February is given 29 days whatever the year; year 0 is rejected, and the year must lie in
    // -4712..9999.
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return year != 0 && year >= -4712 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= days[month - 1] && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 &&
           second < 60;
}

} // namespace

QM_OCI_EXPORT sword OCIEnvNlsCreate(OCIEnv **envhpp, ub4, void *, void *, void *, void *, size_t, void **,
                                    ub2 charset, ub2 ncharset)
{
    TGuard guard(Registry().Lock);
    // The environment is adopted with no parent; every other handle and descriptor below is
    // adopted under one.
    auto env = std::make_unique<TEnv>();
    env->Charset = charset;
    env->NationalCharset = ncharset;
    *envhpp = reinterpret_cast<OCIEnv *>(Adopt(std::move(env), nullptr));
    return OCI_SUCCESS;
}

QM_OCI_EXPORT sword OCIHandleAlloc(const void *parenth, void **hndlpp, ub4 type, size_t, void **)
{
    TGuard guard(Registry().Lock);
    auto *env = Find<TEnv>(parenth, OCI_HTYPE_ENV);
    if (env == nullptr)
        return OCI_INVALID_HANDLE;
    std::unique_ptr<THandle> handle;
    // Only these four handle kinds can be allocated here; any other type gives OCI_INVALID_HANDLE.
    switch (type) {
    case OCI_HTYPE_ERROR:
        handle = std::make_unique<TErrorHandle>();
        break;
    case OCI_HTYPE_SERVER:
        handle = std::make_unique<TServer>();
        break;
    case OCI_HTYPE_SESSION:
        handle = std::make_unique<TSession>();
        break;
    case OCI_HTYPE_SVCCTX:
        handle = std::make_unique<TSvcCtx>();
        break;
    default:
        return OCI_INVALID_HANDLE;
    }
    *hndlpp = Adopt(std::move(handle), env);
    return OCI_SUCCESS;
}

QM_OCI_EXPORT sword OCIHandleFree(void *hndlp, ub4 type)
{
    TGuard guard(Registry().Lock);
    THandle *handle = FindAny(hndlp);
    // The type passed must match the type the handle was allocated with, or nothing is forgotten.
    if (handle == nullptr || handle->Type != type)
        return OCI_INVALID_HANDLE;
    Forget(hndlp);
    return OCI_SUCCESS;
}

QM_OCI_EXPORT sword OCIDescriptorAlloc(const void *parenth, void **descpp, ub4 type, size_t, void **)
{
    TGuard guard(Registry().Lock);
    auto *env = Find<TEnv>(parenth, OCI_HTYPE_ENV);
    if (env == nullptr)
        return OCI_INVALID_HANDLE;
    std::unique_ptr<THandle> descriptor;
    // LOB, the three timestamp kinds and the two interval kinds are accepted; any other descriptor
    // type gives OCI_INVALID_HANDLE.
    if (type == OCI_DTYPE_LOB)
        descriptor = std::make_unique<TLob>();
    else if (type == OCI_DTYPE_TIMESTAMP || type == OCI_DTYPE_TIMESTAMP_TZ || type == OCI_DTYPE_TIMESTAMP_LTZ)
        descriptor = std::make_unique<TDateTime>(type);
    else if (type == OCI_DTYPE_INTERVAL_YM || type == OCI_DTYPE_INTERVAL_DS)
        descriptor = std::make_unique<TInterval>(type);
    else
        return OCI_INVALID_HANDLE;
    *descpp = Adopt(std::move(descriptor), env);
    return OCI_SUCCESS;
}

QM_OCI_EXPORT sword OCIDescriptorFree(void *descp, ub4 type)
{
    TGuard guard(Registry().Lock);
    THandle *handle = FindAny(descp);
    // As with handles, a descriptor is freed only under the type it was allocated as.
    if (handle == nullptr || handle->Type != type)
        return OCI_INVALID_HANDLE;
    Forget(descp);
    return OCI_SUCCESS;
}

QM_OCI_EXPORT sword OCIErrorGet(void *hndlp, ub4 recordno, OraText *, sb4 *errcodep, OraText *bufp,
                                ub4 bufsiz, ub4 type)
{
    TGuard guard(Registry().Lock);
    THandle *handle = FindAny(hndlp);
    if (handle == nullptr || handle->Type != type || (type != OCI_HTYPE_ERROR && type != OCI_HTYPE_ENV))
        return OCI_INVALID_HANDLE;
    // An environment handle holds no error here: no call the double has fails on one alone.
    const TError *last = type == OCI_HTYPE_ERROR ? &static_cast<TErrorHandle *>(handle)->LastError : nullptr;
    // Only record 1 exists, and an error code of 0 means no error is pending, so both cases report
    // OCI_NO_DATA.
    if (recordno != 1 || last == nullptr || last->Code == 0)
        return OCI_NO_DATA;
    if (errcodep != nullptr)
        *errcodep = last->Code;
    const std::string text = last->Message + "\n"; // the client ends messages so
    if (bufp != nullptr && bufsiz > 0) {
        // Truncates to leave room for the terminator: with bufsiz 10 and a 30-byte message, 9
        // bytes and a zero are written.
        const std::size_t length = std::min<std::size_t>(text.size(), bufsiz - 1);
        std::memcpy(bufp, text.data(), length);
        bufp[length] = 0;
    }
    return OCI_SUCCESS;
}

QM_OCI_EXPORT sword OCIAttrSet(void *trgthndlp, ub4 trghndltyp, void *attributep, ub4 size, ub4 attrtype,
                               OCIError *errhp)
{
    TGuard guard(Registry().Lock);
    THandle *target = FindAny(trgthndlp);
    if (target == nullptr || target->Type != trghndltyp)
        return OCI_INVALID_HANDLE;
    if (trghndltyp == OCI_HTYPE_SVCCTX) {
        auto *svc = static_cast<TSvcCtx *>(target);
        // An unknown server or session pointer still overwrites the link with nullptr before
        // OCI_INVALID_HANDLE is returned.
        if (attrtype == OCI_ATTR_SERVER) {
            svc->Server = Find<TServer>(attributep, OCI_HTYPE_SERVER);
            return svc->Server != nullptr ? OCI_SUCCESS : OCI_INVALID_HANDLE;
        }
        if (attrtype == OCI_ATTR_SESSION) {
            svc->Session = Find<TSession>(attributep, OCI_HTYPE_SESSION);
            return svc->Session != nullptr ? OCI_SUCCESS : OCI_INVALID_HANDLE;
        }
        if (attrtype == OCI_ATTR_STMTCACHESIZE) {
            svc->StatementCacheSize = *static_cast<ub4 *>(attributep);
            // Kept in the registry as well, for QmOciDoubleLastStatementCacheSize.
            Registry().LastStatementCacheSize = svc->StatementCacheSize;
            return OCI_SUCCESS;
        }
    } else if (trghndltyp == OCI_HTYPE_SESSION) {
        auto *session = static_cast<TSession *>(target);
        // Built from size bytes, so the name and password need no terminator.
        const std::string text(static_cast<const char *>(attributep), size);
        if (attrtype == OCI_ATTR_USERNAME) {
            session->User = text;
            return OCI_SUCCESS;
        }
        if (attrtype == OCI_ATTR_PASSWORD) {
            session->Password = text;
            return OCI_SUCCESS;
        }
    } else if (trghndltyp == OCI_HTYPE_SERVER && attrtype == OCI_ATTR_NONBLOCKING_MODE) {
        // Setting it toggles the mode; the value that comes with it counts for nothing.
        auto *server = static_cast<TServer *>(target);
        server->NonBlocking = !server->NonBlocking;
        // Any call waiting to be resumed in the old mode is dropped with the switch.
        server->PendingCall = nullptr;
        return OCI_SUCCESS;
    } else if (trghndltyp == OCI_HTYPE_STMT && attrtype == OCI_ATTR_PREFETCH_ROWS) {
        static_cast<TStmt *>(target)->PrefetchRows = *static_cast<ub4 *>(attributep);
        // Recorded for QmOciDoubleLastPrefetchRows.
        Registry().LastPrefetchRows = *static_cast<ub4 *>(attributep);
        return OCI_SUCCESS;
    } else if (trghndltyp == OCI_HTYPE_STMT && attrtype == OCI_ATTR_PREFETCH_MEMORY) {
        static_cast<TStmt *>(target)->PrefetchMemory = *static_cast<ub4 *>(attributep);
        return OCI_SUCCESS;
    } else if (trghndltyp == OCI_HTYPE_BIND && attrtype == OCI_ATTR_CHARSET_FORM) {
        const ub1 form = *static_cast<ub1 *>(attributep);
        // Only the implicit and national forms are allowed; anything else is ORA-12714.
        if (form != SQLCS_IMPLICIT && form != SQLCS_NCHAR)
            return Fail(errhp, 12714, "invalid national character set specified");
        static_cast<TBind *>(target)->CharsetForm = form;
        return OCI_SUCCESS;
    } else if (trghndltyp == OCI_HTYPE_DEFINE) {
        auto *define = static_cast<TDefine *>(target);
        if (attrtype == OCI_ATTR_CHARSET_FORM) {
            const ub1 form = *static_cast<ub1 *>(attributep);
            if (form != SQLCS_IMPLICIT && form != SQLCS_NCHAR)
                return Fail(errhp, 12714, "invalid national character set specified");
            define->CharsetForm = form;
            return OCI_SUCCESS;
        }
        if (attrtype == OCI_ATTR_LOBPREFETCH_LENGTH) {
            define->LobPrefetchLength = *static_cast<boolean *>(attributep) != 0;
            return OCI_SUCCESS;
        }
        if (attrtype == OCI_ATTR_LOBPREFETCH_SIZE) {
            // The value comes along only with its length.
            if (!define->LobPrefetchLength)
                return Fail(errhp, 24315, "illegal attribute type");
            define->LobPrefetchSize = *static_cast<ub4 *>(attributep);
            return OCI_SUCCESS;
        }
    }
    // Every target and attribute pair not handled above ends here.
    return Fail(errhp, 24315, "illegal attribute type");
}

QM_OCI_EXPORT sword OCIAttrGet(const void *trgthndlp, ub4 trghndltyp, void *attributep, ub4 *sizep,
                               ub4 attrtype, OCIError *errhp)
{
    TGuard guard(Registry().Lock);
    THandle *target = FindAny(trgthndlp);
    if (target == nullptr || target->Type != trghndltyp)
        return OCI_INVALID_HANDLE;
    // Array DML attributes are tried first; when that helper recognises the attribute, its result
    // is returned as is.
    if (sword result = OCI_SUCCESS; ArrayDmlAttribute(target, attrtype, attributep, sizep, result))
        return result;
    if (trghndltyp == OCI_HTYPE_STMT) {
        auto *stmt = static_cast<TStmt *>(target);
        switch (attrtype) {
        case OCI_ATTR_STMT_TYPE:
            *static_cast<ub2 *>(attributep) = stmt->StatementType;
            return OCI_SUCCESS;
        case OCI_ATTR_PARAM_COUNT:
            // The column list exists only after execution, so the count is refused before it with
            // ORA-24338.
            if (!stmt->Executed)
                return Fail(errhp, 24338, "statement handle not executed");
            *static_cast<ub4 *>(attributep) = static_cast<ub4>(stmt->Columns.size());
            return OCI_SUCCESS;
        case OCI_ATTR_ROW_COUNT:
            *static_cast<ub4 *>(attributep) = stmt->RowCount;
            return OCI_SUCCESS;
        case OCI_ATTR_ROWS_FETCHED:
            *static_cast<ub4 *>(attributep) = stmt->RowsFetched;
            return OCI_SUCCESS;
        case OCI_ATTR_PREFETCH_ROWS:
            *static_cast<ub4 *>(attributep) = stmt->PrefetchRows;
            return OCI_SUCCESS;
        default:
            break;
        }
    } else if (trghndltyp == OCI_HTYPE_SERVER && attrtype == OCI_ATTR_NONBLOCKING_MODE) {
        *static_cast<ub1 *>(attributep) = static_cast<TServer *>(target)->NonBlocking ? 1 : 0;
        return OCI_SUCCESS;
    } else if (trghndltyp == OCI_DTYPE_PARAM) {
        const TColumn &column = static_cast<TParam *>(target)->Column;
        switch (attrtype) {
        case OCI_ATTR_DATA_TYPE:
            *static_cast<ub2 *>(attributep) = column.Type.SqlType;
            return OCI_SUCCESS;
        case OCI_ATTR_DATA_SIZE:
            *static_cast<ub2 *>(attributep) = column.Type.DataSize;
            return OCI_SUCCESS;
        case OCI_ATTR_NAME:
            *static_cast<const char **>(attributep) = column.Name.c_str();
            if (sizep != nullptr)
                *sizep = static_cast<ub4>(column.Name.size());
            return OCI_SUCCESS;
        case OCI_ATTR_PRECISION:
            *static_cast<sb2 *>(attributep) = column.Type.Precision;
            return OCI_SUCCESS;
        case OCI_ATTR_SCALE:
            *static_cast<sb1 *>(attributep) = column.Type.Scale;
            return OCI_SUCCESS;
        case OCI_ATTR_IS_NULL:
            *static_cast<ub1 *>(attributep) = 1;
            return OCI_SUCCESS;
        case OCI_ATTR_CHARSET_FORM:
            *static_cast<ub1 *>(attributep) = column.Type.CharsetForm;
            return OCI_SUCCESS;
        case OCI_ATTR_CHAR_SIZE:
            *static_cast<ub2 *>(attributep) = column.Type.CharSize;
            return OCI_SUCCESS;
        case OCI_ATTR_TYPE_NAME:
            // A type name is given only for named types; for others the break falls through to
            // ORA-24315.
            if (column.Type.SqlType != SQLT_NTY)
                break;
            *static_cast<const char **>(attributep) = column.Type.Name.c_str();
            if (sizep != nullptr)
                *sizep = static_cast<ub4>(column.Type.Name.size());
            return OCI_SUCCESS;
        default:
            break;
        }
    }
    return Fail(errhp, 24315, "illegal attribute type");
}

QM_OCI_EXPORT sword OCIServerAttach(OCIServer *srvhp, OCIError *errhp, const OraText *dblink, sb4 dblink_len,
                                    ub4)
{
    TGuard guard(Registry().Lock);
    auto *server = Find<TServer>(srvhp, OCI_HTYPE_SERVER);
    if (server == nullptr || Find<TErrorHandle>(errhp, OCI_HTYPE_ERROR) == nullptr)
        return OCI_INVALID_HANDLE;
    // Counted before any check, so a failing attach also adds a round trip, charged to no session.
    CountRoundTrip(nullptr);
    server->ConnectString.assign(reinterpret_cast<const char *>(dblink),
                                 static_cast<std::size_t>(dblink_len));
    // Recorded before the checks below, so QmOciDoubleLastConnectString shows a failed attempt
    // too.
    Registry().LastConnectString = server->ConnectString;
    // A name the double treats as unknown to the naming service.
    if (Upper(server->ConnectString).find("NOWHERE") != std::string::npos)
        return Fail(errhp, 12154, "TNS:could not resolve the connect identifier specified");
    server->DatabaseName = DatabaseOf(server->ConnectString);
    bool bySid = false;
    DescriptorValue(Upper(server->ConnectString), "SID", bySid);
    // Example: "(CONNECT_DATA=(SID=PDB1))" fails with ORA-12505, while
    // "(CONNECT_DATA=(SERVICE_NAME=PDB1))" attaches.
    if (bySid && IsPluggable(server->DatabaseName))
        return Fail(errhp, 12505, "TNS:listener does not currently know of SID given in connect descriptor");
    // Set only on success; OCISessionBegin relies on it.
    server->Attached = true;
    return OCI_SUCCESS;
}

QM_OCI_EXPORT sword OCIServerDetach(OCIServer *srvhp, OCIError *, ub4)
{
    TGuard guard(Registry().Lock);
    auto *server = Find<TServer>(srvhp, OCI_HTYPE_SERVER);
    if (server == nullptr)
        return OCI_INVALID_HANDLE;
    // Only the flag is cleared; sessions opened through this server keep their databases until
    // OCISessionEnd.
    server->Attached = false;
    return OCI_SUCCESS;
}

QM_OCI_EXPORT sword OCISessionBegin(OCISvcCtx *svchp, OCIError *errhp, OCISession *usrhp, ub4 credt, ub4 mode)
{
    TGuard guard(Registry().Lock);
    auto *svc = Find<TSvcCtx>(svchp, OCI_HTYPE_SVCCTX);
    auto *session = Find<TSession>(usrhp, OCI_HTYPE_SESSION);
    if (svc == nullptr || session == nullptr)
        return OCI_INVALID_HANDLE;
    // Requires OCI_ATTR_SERVER to have been set on the service context and OCIServerAttach to have
    // succeeded.
    if (svc->Server == nullptr || !svc->Server->Attached)
        return Fail(errhp, 3114, "not connected to ORACLE");
    CountRoundTrip(session);
    // Mode and credentials are recorded before any check, so a refused logon is visible to the
    // tests too.
    Registry().LastSessionMode = mode;
    Registry().LastCredentials = credt;
    // Beginning again revives a session that QmOciDoubleDropSessions marked dropped.
    session->Dropped = false;
    // Only database credentials are checked: an empty user or the password "wrong" is refused;
    // other credential kinds pass.
    if (credt == OCI_CRED_RDBMS && (session->User.empty() || session->Password == "wrong"))
        return Fail(errhp, 1017, "invalid username/password; logon denied");
    std::string failure;
    // Without a user name the owner is "OPS$USER"; otherwise the upper-cased user name.
    const std::string owner = session->User.empty() ? "OPS$USER" : Upper(session->User);
    session->Db = OpenSession(svc->Server->DatabaseName, owner, failure);
    if (session->Db == nullptr)
        return Fail(errhp, 1034, "ORACLE not available (" + failure + ")");
    session->SingleByteCharset = SingleByteDatabase(svc);
    RegisterValueFunctions(session->Db, session);
    // Links the session to the service context even if OCI_ATTR_SESSION was never set.
    svc->Session = session;
    Registry().LastDecimalCharacter = session->Nls.DecimalCharacter;
    return OCI_SUCCESS;
}

QM_OCI_EXPORT sword OCISessionEnd(OCISvcCtx *svchp, OCIError *, OCISession *usrhp, ub4)
{
    TGuard guard(Registry().Lock);
    auto *svc = Find<TSvcCtx>(svchp, OCI_HTYPE_SVCCTX);
    auto *session = Find<TSession>(usrhp, OCI_HTYPE_SESSION);
    if (svc == nullptr || session == nullptr)
        return OCI_INVALID_HANDLE;
    CountRoundTrip(session);
    WriteSessionStatistics(*session);
    // Statistics are written before the counter is reset, so they cover the whole session.
    session->RoundTrips = 0;
    if (session->Db != nullptr) {
        // As on a server, a session that ends normally commits what it left open.
        if (sqlite3_get_autocommit(session->Db) == 0)
            sqlite3_exec(session->Db, "COMMIT", nullptr, nullptr, nullptr);
        CloseSession(session->Db);
        // The service context still points at this session; later commits on it then fail with
        // ORA-03114 because Db is null.
        session->Db = nullptr;
    }
    return OCI_SUCCESS;
}

QM_OCI_EXPORT sword OCIServerVersion(void *hndlp, OCIError *, OraText *bufp, ub4 bufsz, ub1)
{
    TGuard guard(Registry().Lock);
    THandle *handle = FindAny(hndlp);
    if (handle == nullptr)
        return OCI_INVALID_HANDLE;
    // Charged to the service context's session when given one, otherwise to no session.
    CountRoundTrip(handle->Type == OCI_HTYPE_SVCCTX ? static_cast<TSvcCtx *>(handle)->Session : nullptr);
    const std::string text =
        std::string("Oracle Database 19c test double (SQLite ") + sqlite3_libversion() + ")";
    // With bufsz 0 nothing is written; otherwise the text is truncated to bufsz - 1 bytes and
    // terminated.
    if (bufsz > 0) {
        const std::size_t length = std::min<std::size_t>(text.size(), bufsz - 1);
        std::memcpy(bufp, text.data(), length);
        bufp[length] = 0;
    }
    return OCI_SUCCESS;
}

namespace {

sword EndTransaction(OCISvcCtx *svchp, OCIError *errhp, const char *command)
{
    TGuard guard(Registry().Lock);
    auto *svc = Find<TSvcCtx>(svchp, OCI_HTYPE_SVCCTX);
    // A service context without a session, or with an ended one, counts as not connected.
    if (svc == nullptr || svc->Session == nullptr || svc->Session->Db == nullptr)
        return Fail(errhp, 3114, "not connected to ORACLE");
    if (svc->Session->Dropped)
        return FailDropped(errhp);
    // Counted only once the session is known to be live.
    CountRoundTrip(svc->Session);
    sqlite3 *db = svc->Session->Db;
    // On commit, rows of temporary tables are settled first; if that fails, ORA-20000 is returned
    // and the SQLite transaction stays open, uncommitted.
    if (std::string failure; sqlite3_get_autocommit(db) == 0 && std::string(command) == "COMMIT" &&
                             !EndTransactionRows(db, failure))
        return Fail(errhp, 20000, "temporary tables: " + failure);
    // With no transaction open, nothing runs and the call succeeds, as both commit and rollback of
    // nothing do.
    if (sqlite3_get_autocommit(db) == 0 && sqlite3_exec(db, command, nullptr, nullptr, nullptr) != SQLITE_OK)
        return FailFromSqlite(errhp, db);
    return OCI_SUCCESS;
}

} // namespace

QM_OCI_EXPORT sword OCITransCommit(OCISvcCtx *svchp, OCIError *errhp, ub4)
{
    return EndTransaction(svchp, errhp, "COMMIT");
}

QM_OCI_EXPORT sword OCITransRollback(OCISvcCtx *svchp, OCIError *errhp, ub4)
{
    return EndTransaction(svchp, errhp, "ROLLBACK");
}

QM_OCI_EXPORT sword OCIDateTimeConstruct(void *hndl, OCIError *err, OCIDateTime *datetime, sb2 yr, ub1 mnth,
                                         ub1 dy, ub1 hr, ub1 mm, ub1 ss, ub4 fsec, OraText *timezone,
                                         size_t timezone_length)
{
    TGuard guard(Registry().Lock);
    if (const sword checked = CheckDateTimeHandle(hndl, err); checked != OCI_SUCCESS)
        return checked;
    THandle *handle = FindAny(datetime);
    // Only the three timestamp descriptor kinds are accepted; an interval descriptor passed here
    // is refused.
    if (handle == nullptr || (handle->Type != OCI_DTYPE_TIMESTAMP && handle->Type != OCI_DTYPE_TIMESTAMP_TZ &&
                              handle->Type != OCI_DTYPE_TIMESTAMP_LTZ))
        return OCI_INVALID_HANDLE;
    // The fraction is in nanoseconds, so at most 999999999.
    if (!ValidDate(yr, mnth, dy, hr, mm, ss) || fsec > 999999999u)
        return Fail(err, 1858, "a non-numeric character was found where a numeric was expected");
    auto *value = static_cast<TDateTime *>(handle);
    value->HasValue = true;
    value->Year = yr;
    value->Month = mnth;
    value->Day = dy;
    value->Hour = hr;
    value->Minute = mm;
    value->Second = ss;
    value->Fraction = fsec;
    // Zone and region are reset first so that a value reused without a zone does not keep an
    // earlier one.
    value->ZoneMinutes = 0;
    value->Region.clear();
    if (timezone != nullptr && timezone_length > 0) {
        // A region's offset is the one in force at this reading.
        const std::string zone(reinterpret_cast<const char *>(timezone), timezone_length);
        const TReading reading{yr, mnth, dy, hr, mm, ss};
        try {
            if (!ReadZoneText(zone, reading, value->ZoneMinutes, value->Region))
                return Fail(err, 1857, "not a valid time zone");
        } catch (const TOraError &error) {
            // The value is marked empty, so getters report ORA-01891 rather than a half-built
            // value; the message skips the "ORA-nnnnn: " prefix the code supplies.
            value->HasValue = false;
            return Fail(err, error.Code(), error.what() + std::strlen("ORA-00000: "));
        }
    }
    return OCI_SUCCESS;
}

QM_OCI_EXPORT sword OCIDateTimeGetDate(void *hndl, OCIError *err, const OCIDateTime *datetime, sb2 *yr,
                                       ub1 *mnth, ub1 *dy)
{
    TGuard guard(Registry().Lock);
    if (const sword checked = CheckDateTimeHandle(hndl, err); checked != OCI_SUCCESS)
        return checked;
    // Any datetime descriptor kind is accepted, whatever its timestamp type.
    auto *value = dynamic_cast<TDateTime *>(FindAny(datetime));
    if (value == nullptr)
        return OCI_INVALID_HANDLE;
    if (!value->HasValue)
        return Fail(err, 1891, "Datetime/Interval internal error");
    *yr = static_cast<sb2>(value->Year);
    *mnth = static_cast<ub1>(value->Month);
    *dy = static_cast<ub1>(value->Day);
    return OCI_SUCCESS;
}

QM_OCI_EXPORT sword OCIDateTimeGetTime(void *hndl, OCIError *err, OCIDateTime *datetime, ub1 *hr, ub1 *mm,
                                       ub1 *ss, ub4 *fsec)
{
    TGuard guard(Registry().Lock);
    if (const sword checked = CheckDateTimeHandle(hndl, err); checked != OCI_SUCCESS)
        return checked;
    auto *value = dynamic_cast<TDateTime *>(FindAny(datetime));
    if (value == nullptr)
        return OCI_INVALID_HANDLE;
    if (!value->HasValue)
        return Fail(err, 1891, "Datetime/Interval internal error");
    *hr = static_cast<ub1>(value->Hour);
    *mm = static_cast<ub1>(value->Minute);
    *ss = static_cast<ub1>(value->Second);
    *fsec = value->Fraction;
    return OCI_SUCCESS;
}

QM_OCI_EXPORT sword OCIDateTimeGetTimeZoneOffset(void *hndl, OCIError *err, const OCIDateTime *datetime,
                                                 sb1 *hr, sb1 *mm)
{
    TGuard guard(Registry().Lock);
    if (const sword checked = CheckDateTimeHandle(hndl, err); checked != OCI_SUCCESS)
        return checked;
    auto *value = dynamic_cast<TDateTime *>(FindAny(datetime));
    if (value == nullptr)
        return OCI_INVALID_HANDLE;
    // A plain TIMESTAMP carries no zone, so asking for its offset is an error.
    if (!value->HasValue || value->Type == OCI_DTYPE_TIMESTAMP)
        return Fail(err, 1891, "Datetime/Interval internal error");
    *hr = static_cast<sb1>(value->ZoneMinutes / 60);
    *mm = static_cast<sb1>(value->ZoneMinutes % 60);
    return OCI_SUCCESS;
}

QM_OCI_EXPORT sword OCIDateTimeGetTimeZoneName(void *hndl, OCIError *err, const OCIDateTime *datetime, ub1 *buf,
                                               ub4 *buflen)
{
    TGuard guard(Registry().Lock);
    if (const sword checked = CheckDateTimeHandle(hndl, err); checked != OCI_SUCCESS)
        return checked;
    auto *value = dynamic_cast<TDateTime *>(FindAny(datetime));
    if (value == nullptr || buf == nullptr || buflen == nullptr)
        return OCI_INVALID_HANDLE;
    if (!value->HasValue || value->Type == OCI_DTYPE_TIMESTAMP)
        return Fail(err, 1891, "Datetime/Interval internal error");
    // A value given by its offset names that offset, as TZR shows it.
    std::string name = value->Region;
    if (name.empty()) {
        const int minutes = value->ZoneMinutes < 0 ? -value->ZoneMinutes : value->ZoneMinutes;
        char text[8];
        // Example: ZoneMinutes -330 becomes "-05:30"; the hour is taken modulo 100 to keep two
        // digits.
        std::snprintf(text, sizeof(text), "%c%02d:%02d", value->ZoneMinutes < 0 ? '-' : '+', minutes / 60 % 100,
                      minutes % 60);
        name = text;
    }
    // *buflen is the capacity on entry and the length on return; no terminator is written.
    if (name.size() > *buflen)
        return Fail(err, 1877, "string is too long for internal buffer");
    std::memcpy(buf, name.data(), name.size());
    *buflen = static_cast<ub4>(name.size());
    return OCI_SUCCESS;
}

// What the tests ask of the double besides the client's own functions.
QM_OCI_EXPORT int QmOciDoubleLiveHandles()
{
    TGuard guard(Registry().Lock);
    // Counts every handle and descriptor still registered, so tests can see ones never freed.
    return static_cast<int>(Registry().Handles.Size());
}

// Every open session loses its server, as when the network or the server goes away: the
// client still holds its handles, and its next statement fails.
QM_OCI_EXPORT void QmOciDoubleDropSessions()
{
    TGuard guard(Registry().Lock);
    Registry().Handles.ForEach([](THandle &handle) {
        // Only the flag is set; databases stay open, EndTransaction answers with FailDropped, and
        // OCISessionBegin clears the flag.
        if (handle.Type == OCI_HTYPE_SESSION)
            static_cast<TSession &>(handle).Dropped = true;
    });
}

QM_OCI_EXPORT int QmOciDoubleRoundTrips()
{
    TGuard guard(Registry().Lock);
    // The total across all sessions, including trips charged to none.
    return Registry().RoundTrips;
}

// Temporary LOBs lost since the process started: locators overwritten or freed while
// they still held one.
QM_OCI_EXPORT int QmOciDoubleLeakedTemporaryLobs()
{
    TGuard guard(Registry().Lock);
    return Registry().LeakedTemporaryLobs;
}

QM_OCI_EXPORT ub4 QmOciDoubleLastPrefetchRows()
{
    TGuard guard(Registry().Lock);
    return Registry().LastPrefetchRows;
}

QM_OCI_EXPORT ub4 QmOciDoubleLastSessionMode()
{
    TGuard guard(Registry().Lock);
    return Registry().LastSessionMode;
}

QM_OCI_EXPORT ub4 QmOciDoubleLastCredentials()
{
    TGuard guard(Registry().Lock);
    return Registry().LastCredentials;
}

QM_OCI_EXPORT ub4 QmOciDoubleLastStatementCacheSize()
{
    TGuard guard(Registry().Lock);
    return Registry().LastStatementCacheSize;
}

QM_OCI_EXPORT char QmOciDoubleLastDecimalCharacter()
{
    TGuard guard(Registry().Lock);
    return Registry().LastDecimalCharacter;
}

QM_OCI_EXPORT const char *QmOciDoubleLastConnectString()
{
    TGuard guard(Registry().Lock);
    // Points into the registry's string, which the next OCIServerAttach overwrites.
    return Registry().LastConnectString.c_str();
}

// Each exported function must have exactly the client's function-pointer type, so a signature that
// drifts fails the build.
static_assert(std::is_same_v<decltype(&OCIEnvNlsCreate), TOCIEnvNlsCreate>);
static_assert(std::is_same_v<decltype(&OCIHandleAlloc), TOCIHandleAlloc>);
static_assert(std::is_same_v<decltype(&OCIHandleFree), TOCIHandleFree>);
static_assert(std::is_same_v<decltype(&OCIDescriptorAlloc), TOCIDescriptorAlloc>);
static_assert(std::is_same_v<decltype(&OCIDescriptorFree), TOCIDescriptorFree>);
static_assert(std::is_same_v<decltype(&OCIErrorGet), TOCIErrorGet>);
static_assert(std::is_same_v<decltype(&OCIAttrSet), TOCIAttrSet>);
static_assert(std::is_same_v<decltype(&OCIAttrGet), TOCIAttrGet>);
static_assert(std::is_same_v<decltype(&OCIServerAttach), TOCIServerAttach>);
static_assert(std::is_same_v<decltype(&OCIServerDetach), TOCIServerDetach>);
static_assert(std::is_same_v<decltype(&OCISessionBegin), TOCISessionBegin>);
static_assert(std::is_same_v<decltype(&OCISessionEnd), TOCISessionEnd>);
static_assert(std::is_same_v<decltype(&OCIServerVersion), TOCIServerVersion>);
static_assert(std::is_same_v<decltype(&OCITransCommit), TOCITransCommit>);
static_assert(std::is_same_v<decltype(&OCITransRollback), TOCITransRollback>);
static_assert(std::is_same_v<decltype(&OCIDateTimeConstruct), TOCIDateTimeConstruct>);
static_assert(std::is_same_v<decltype(&OCIDateTimeGetDate), TOCIDateTimeGetDate>);
static_assert(std::is_same_v<decltype(&OCIDateTimeGetTime), TOCIDateTimeGetTime>);
static_assert(std::is_same_v<decltype(&OCIDateTimeGetTimeZoneOffset), TOCIDateTimeGetTimeZoneOffset>);
static_assert(std::is_same_v<decltype(&OCIDateTimeGetTimeZoneName), TOCIDateTimeGetTimeZoneName>);
