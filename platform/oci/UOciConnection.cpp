/*
 * Opens and closes one Oracle session through the loaded client library and lends its handles to
 * the connection's statements. Connect validates the options, creates the environment and its
 * child handles, attaches to the server (retrying a SID descriptor by service name), begins the
 * session, then runs a setup statement; a scope guard frees everything if any step throws. The
 * shared TOciContext holds the handles and the transaction flag that statements read through
 * Context or SessionContext. m_statements tracks live statements so FreeHandles can detach them
 * before the handles go. Teardown ends only the steps that succeeded, then frees handles in
 * reverse order of creation.
 */
#include "platform/oci/UOciConnection.h"

#include "foundation/UBoolText.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UStringList.h"
#include "platform/oci/UOciConvert.h"
#include "platform/oci/UOciLibrary.h"
#include "platform/oci/UOciMetaData.h"
#include "platform/oci/UOciStatement.h"

#include <QScopeGuard>

using namespace UOci;

namespace {

// ORA-12505: TNS:listener does not currently know of SID given in connect descriptor.
constexpr sb4 SidUnknownToListener = 12505;

// Reads a non-negative count by name. A null list, a missing value or a blank value gives
// defaultValue. Text that toUInt rejects raises EDatabaseError naming the option, so " 30 " gives
// 30 and "abc" throws.
ub4 CountOption(const TStringList *options, const QString &name, ub4 defaultValue)
{
    const QString text = options != nullptr ? options->Values(name).trimmed() : QString();
    if (text.isEmpty())
        return defaultValue;
    bool ok = false;
    const uint value = text.toUInt(&ok);
    if (!ok)
        throw EDatabaseError(
            QStringLiteral("The option %1 needs a whole number of 0 or more, not \"%2\".").arg(name, text));
    return value;
}

} // namespace

// Disconnect calls Detach on every registered statement and frees all handles, so a destroyed
// connection leaves nothing allocated in the client library.
TOciConnection::~TOciConnection()
{
    Disconnect();
}

const TOciContext &TOciConnection::Context() const
{
    // Callers get the shared handles only while connected, so use before Connect or after
    // Disconnect raises an error instead of reaching null handles.
    if (!m_connected)
        throw EDatabaseError(QStringLiteral("Not connected"));
    return m_context;
}

void TOciConnection::AllocateHandle(void **handle, ub4 type, const char *call)
{
    // The environment is the parent of every other handle. A failure is read from the environment
    // handle because the error handle may not exist yet; call names the step in the message.
    const sword status = m_context.Api->HandleAlloc(m_context.Env, handle, type, 0, nullptr);
    if (status != OCI_SUCCESS)
        throw EDatabaseError(
            TOciContext::ErrorText(*m_context.Api, m_context.Env, OCI_HTYPE_ENV, status, call));
}

void TOciConnection::Connect(const TDacConnectParams &params)
{
    // A second Connect on an open connection does nothing, and its parameters are ignored.
    if (m_connected)
        return;
    const TStringList *options = params.SpecificOptions;
    // Options are checked before anything is loaded or sent.
    const ub4 sessionMode = UOciConvert::SessionMode(
        options != nullptr ? options->Values(QStringLiteral("ConnectMode")) : QString());
    // A bad PrefetchRows, StatementCacheSize or ConnectMode throws here, before the library is
    // loaded, so a mistyped option leaves no handles to clean up.
    const ub4 prefetchRows = CountOption(options, QStringLiteral("PrefetchRows"), 100);
    const ub4 cacheSize = CountOption(options, QStringLiteral("StatementCacheSize"), 20);
    // Read as the write executor reads it, so that both agree on what a value is.
    const bool useUnicode =
        options != nullptr && UBoolText::ReadOr(options->Values(QStringLiteral("UseUnicode")), false);
    // The two strings differ only when ConnectString builds a descriptor from host, port and
    // database: the first uses ConnectString's default key, the second SERVICE_NAME. Attach relies
    // on that difference to decide whether a retry is possible.
    const QString connectString = UOciConvert::ConnectString(params.Server, params.Port, params.Database);
    const QString serviceConnectString = UOciConvert::ConnectString(
        params.Server, params.Port, params.Database, QStringLiteral("SERVICE_NAME"));

    const TOciLibrary &library = TOciLibrary::Load();
    // Starting from an empty context means every handle not yet made is null, which FreeHandles
    // needs to skip them when the guard fires.
    m_context = TOciContext();
    m_context.Api = &library.Functions();
    m_context.UseUnicode = useUnicode;
    m_context.PrefetchRows = prefetchRows;
    const TOciFunctions &api = *m_context.Api;

    // A logon that fails half-way leaves no handle behind.
    auto freeOnFailure = qScopeGuard([this] { FreeHandles(); });
    // CreateHandles may throw part-way; the guard then frees only the handles that exist.
    CreateHandles();

    Attach(connectString, serviceConnectString);
    // The session is begun on the service context, so the attached server handle must be set on it
    // first.
    m_context.Check(api.AttrSet(m_context.SvcCtx, OCI_HTYPE_SVCCTX, m_context.Server, 0, OCI_ATTR_SERVER,
                                m_context.Error),
                    "OCIAttrSet(OCI_ATTR_SERVER)");

    BeginSession(params, sessionMode, cacheSize);
    // m_connected must be true before the setup statement runs, because Context, through which the
    // connection's statements get the handles, throws while it is false.
    m_connected = true;
    m_blockingMode = true;

    // Numbers travel as text both ways, so the decimal character must not depend on the
    // client's territory.
    TOciStatement setup(this);
    // Registered like any other statement so that, if Prepare or Execute throws, the guard's
    // FreeHandles detaches it before the handles are freed.
    m_statements.insert(&setup);
    setup.Prepare(QStringLiteral("ALTER SESSION SET NLS_NUMERIC_CHARACTERS = '.,'"), {});
    setup.Execute({});
    // The guard is dismissed only after the setup succeeds. The wait hook is applied last, so all
    // of Connect's own calls run in blocking mode, and a refused non-blocking mode only logs and
    // cannot undo the logon.
    freeOnFailure.dismiss();
    ApplyWaitHook();
}

void TOciConnection::CreateHandles()
{
    const TOciFunctions &api = *m_context.Api;
    // The environment uses AL32UTF8 for both the database and the national character set, so text
    // goes in and out as UTF-8. If Env was not created, ErrorText falls back to the call name and
    // status.
    const sword created = api.EnvNlsCreate(&m_context.Env, OCI_THREADED | OCI_OBJECT, nullptr, nullptr,
                                           nullptr, nullptr, 0, nullptr, AL32UTF8, AL32UTF8);
    if (created != OCI_SUCCESS)
        throw EDatabaseError(
            TOciContext::ErrorText(api, m_context.Env, OCI_HTYPE_ENV, created, "OCIEnvNlsCreate (AL32UTF8)"));
    AllocateHandle(reinterpret_cast<void **>(&m_context.Error), OCI_HTYPE_ERROR, "OCIHandleAlloc(error)");
    AllocateHandle(reinterpret_cast<void **>(&m_context.Server), OCI_HTYPE_SERVER, "OCIHandleAlloc(server)");
    AllocateHandle(reinterpret_cast<void **>(&m_context.SvcCtx), OCI_HTYPE_SVCCTX,
                   "OCIHandleAlloc(service context)");
    AllocateHandle(reinterpret_cast<void **>(&m_context.Session), OCI_HTYPE_SESSION,
                   "OCIHandleAlloc(session)");
}

void TOciConnection::BeginSession(const TDacConnectParams &params, ub4 sessionMode, ub4 cacheSize)
{
    const TOciFunctions &api = *m_context.Api;
    QByteArray user = params.Username.toUtf8();
    QByteArray password = params.Password.toUtf8();
    m_context.Check(api.AttrSet(m_context.Session, OCI_HTYPE_SESSION, user.data(),
                                static_cast<ub4>(user.size()), OCI_ATTR_USERNAME, m_context.Error),
                    "OCIAttrSet(OCI_ATTR_USERNAME)");
    m_context.Check(api.AttrSet(m_context.Session, OCI_HTYPE_SESSION, password.data(),
                                static_cast<ub4>(password.size()), OCI_ATTR_PASSWORD, m_context.Error),
                    "OCIAttrSet(OCI_ATTR_PASSWORD)");
    // No user name means the operating system's authentication ("/ as sysdba").
    const ub4 credentials = user.isEmpty() ? OCI_CRED_EXT : OCI_CRED_RDBMS;
    // Statement caching is requested by OR-ing OCI_STMT_CACHE into the mode only when cacheSize is
    // above 0. For example, SYSDBA with a cache of 20 begins with OCI_SYSDBA | OCI_STMT_CACHE, and
    // the size of 20 is set after the session is on the service context.
    const sword begun = api.SessionBegin(m_context.SvcCtx, m_context.Error, m_context.Session, credentials,
                                         sessionMode | (cacheSize > 0 ? OCI_STMT_CACHE : OCI_DEFAULT));
    m_context.Check(begun, "OCISessionBegin");
    // Set as soon as Check passes, so a failure in the attribute calls below still makes
    // FreeHandles end the session.
    m_sessionBegun = true;
    if (begun == OCI_SUCCESS_WITH_INFO) // such as a password about to expire
        TLog::Global()->Info(QStringLiteral("Oracle: ") + m_context.ErrorText(begun, "OCISessionBegin"));
    m_context.Check(api.AttrSet(m_context.SvcCtx, OCI_HTYPE_SVCCTX, m_context.Session, 0, OCI_ATTR_SESSION,
                                m_context.Error),
                    "OCIAttrSet(OCI_ATTR_SESSION)");
    if (cacheSize > 0) {
        ub4 size = cacheSize;
        m_context.Check(api.AttrSet(m_context.SvcCtx, OCI_HTYPE_SVCCTX, &size, 0, OCI_ATTR_STMTCACHESIZE,
                                    m_context.Error),
                        "OCIAttrSet(OCI_ATTR_STMTCACHESIZE)");
    }
}

void TOciConnection::SetWaitHook(std::function<void()> hook)
{
    // The hook is stored even while disconnected; Connect applies it at its end.
    m_waitHook = std::move(hook);
    if (m_connected)
        ApplyWaitHook();
}

void TOciConnection::ApplyWaitHook()
{
    // An empty std::function means blocking mode. When the handle is already in the wanted mode,
    // only the hook is refreshed, because another AttrSet would flip the mode back.
    const bool blocking = !m_waitHook;
    const TOciFunctions &api = *m_context.Api;
    if (blocking == m_blockingMode) {
        m_context.WaitHook = m_waitHook;
        return;
    }
    // Setting the attribute toggles the mode, whatever value goes with it. A client that
    // refuses it keeps blocking: statements still run, the window only waits for them.
    const sword status =
        api.AttrSet(m_context.Server, OCI_HTYPE_SERVER, nullptr, 0, OCI_ATTR_NONBLOCKING_MODE, m_context.Error);
    if (status != OCI_SUCCESS) {
        TLog::Global()->Debug(QStringLiteral("Oracle: the non-blocking mode stays off: ") +
                              m_context.ErrorText(status, "OCIAttrSet(OCI_ATTR_NONBLOCKING_MODE)"));
        // On refusal the context keeps no hook and m_blockingMode stays as it was, so Complete
        // never runs a hook for a handle that blocks.
        m_context.WaitHook = nullptr;
        return;
    }
    m_blockingMode = blocking;
    m_context.WaitHook = blocking ? nullptr : m_waitHook;
}

bool TOciConnection::NonBlocking() const
{
    // Reads the mode from the client library instead of m_blockingMode; a failed AttrGet throws
    // from Check.
    if (!m_connected)
        return false;
    ub1 mode = 0;
    m_context.Check(m_context.Api->AttrGet(m_context.Server, OCI_HTYPE_SERVER, &mode, nullptr,
                                           OCI_ATTR_NONBLOCKING_MODE, m_context.Error),
                    "OCIAttrGet(OCI_ATTR_NONBLOCKING_MODE)");
    return mode != 0;
}

void TOciConnection::Attach(const QString &connectString, const QString &serviceConnectString)
{
    const TOciFunctions &api = *m_context.Api;
    // Each try converts its own text to UTF-8 and passes that byte length explicitly.
    const auto attach = [&](const QString &text) {
        const QByteArray bytes = text.toUtf8();
        return api.ServerAttach(m_context.Server, m_context.Error,
                                reinterpret_cast<const OraText *>(bytes.constData()),
                                static_cast<sb4>(bytes.size()), OCI_DEFAULT);
    };
    sword status = attach(connectString);
    // A host:port:SID logon that names a pluggable database (every 23ai one, most 19c ones)
    // reaches it only by its service name; the same text is tried as one.
    const bool descriptorBuilt = connectString != serviceConnectString;
    if (status != OCI_SUCCESS && status != OCI_SUCCESS_WITH_INFO && descriptorBuilt &&
        m_context.ErrorCode() == SidUnknownToListener) {
        TLog::Global()->Debug(QStringLiteral("Oracle: the listener knows no SID of that name (") +
                              m_context.ErrorText(status, "OCIServerAttach") +
                              QStringLiteral("); connecting by SERVICE_NAME"));
        status = attach(serviceConnectString);
        // If the service-name try fails too, its own error is raised, not the SID one.
        m_context.Check(status, "OCIServerAttach");
        TLog::Global()->Debug(QStringLiteral("Oracle: connected by SERVICE_NAME: ") + serviceConnectString);
    } else {
        m_context.Check(status, "OCIServerAttach");
        if (descriptorBuilt)
            TLog::Global()->Debug(QStringLiteral("Oracle: connected by SID: ") + connectString);
    }
    // Set only after an attach succeeds, since Check throws first, so FreeHandles detaches only an
    // attached server.
    m_attached = true;
}

void TOciConnection::Disconnect()
{
    // Env is the first handle created, so a null Env means nothing was allocated, and calling
    // Disconnect twice does no harm.
    if (m_context.Env == nullptr)
        return;
    FreeHandles();
}

void TOciConnection::FreeHandles()
{
    // A copy is walked, so the loop holds even if a statement's Detach removes it from
    // m_statements.
    const std::set<TOciStatement *> statements = m_statements;
    for (TOciStatement *statement : statements)
        statement->Detach();
    m_statements.clear();
    const TOciFunctions *api = m_context.Api;
    if (api != nullptr && m_context.Env != nullptr) {
        // Nothing is half-written: an open transaction ends in a rollback, not in the
        // commit the client would make at the end of the session.
        if (m_sessionBegun && m_context.InTransaction)
            m_context.Complete([&] { return api->TransRollback(m_context.SvcCtx, m_context.Error, OCI_DEFAULT); });
        // Ending the session and detaching go through Complete, so a non-blocking handle is
        // retried with the wait hook. Their statuses are ignored, so teardown always reaches the
        // HandleFree calls.
        if (m_sessionBegun)
            m_context.Complete(
                [&] { return api->SessionEnd(m_context.SvcCtx, m_context.Error, m_context.Session, OCI_DEFAULT); });
        if (m_attached)
            m_context.Complete([&] { return api->ServerDetach(m_context.Server, m_context.Error, OCI_DEFAULT); });
        // Handles are freed in reverse order of creation, with the environment last.
        if (m_context.Session != nullptr)
            api->HandleFree(m_context.Session, OCI_HTYPE_SESSION);
        if (m_context.SvcCtx != nullptr)
            api->HandleFree(m_context.SvcCtx, OCI_HTYPE_SVCCTX);
        if (m_context.Server != nullptr)
            api->HandleFree(m_context.Server, OCI_HTYPE_SERVER);
        if (m_context.Error != nullptr)
            api->HandleFree(m_context.Error, OCI_HTYPE_ERROR);
        api->HandleFree(m_context.Env, OCI_HTYPE_ENV);
    }
    // Every flag is reset even after a half-made connection, so the object is ready for another
    // Connect. The cached version belonged to the old server.
    m_context = TOciContext();
    m_blockingMode = true;
    m_connected = false;
    m_attached = false;
    m_sessionBegun = false;
    m_serverVersion.clear();
}

QString TOciConnection::ServerVersion() const
{
    // Asked for on a server's information only: a copy need not pay its round trip.
    if (m_serverVersion.isEmpty() && m_connected) {
        // A failed call leaves the cache empty, so the next call asks again; while disconnected
        // the empty string is returned.
        OraText version[512] = {};
        if (m_context.Complete([&] {
                return m_context.Api->ServerVersion(m_context.SvcCtx, m_context.Error, version, sizeof(version),
                                                    UOci::OCI_HTYPE_SVCCTX);
            }) == UOci::OCI_SUCCESS)
            m_serverVersion = QString::fromUtf8(reinterpret_cast<const char *>(version)).trimmed();
    }
    return m_serverVersion;
}

void TOciConnection::StartTransaction()
{
    // Nothing is sent to the server. Context only requires a connection, and InTransaction makes
    // FreeHandles roll back an open transaction at disconnect.
    Context();
    m_context.InTransaction = true;
}

void TOciConnection::Commit()
{
    const TOciContext &context = Context();
    // InTransaction is cleared only after Check passes, so a failed commit still counts as open
    // and is rolled back on disconnect.
    context.Check(
        context.Complete([&] { return context.Api->TransCommit(context.SvcCtx, context.Error, OCI_DEFAULT); }),
        "OCITransCommit");
    m_context.InTransaction = false;
}

void TOciConnection::Rollback()
{
    const TOciContext &context = Context();
    // As with Commit, the flag stays set when the rollback fails.
    context.Check(
        context.Complete([&] { return context.Api->TransRollback(context.SvcCtx, context.Error, OCI_DEFAULT); }),
        "OCITransRollback");
    m_context.InTransaction = false;
}

std::unique_ptr<IDacDriverStatement> TOciConnection::CreateStatement()
{
    // Registered so FreeHandles can detach the statement if the connection goes first; the caller
    // owns it.
    Context();
    auto statement = std::make_unique<TOciStatement>(this);
    m_statements.insert(statement.get());
    return statement;
}

void TOciConnection::GetMetaData(const QString &kind, const TStringList &restrictions,
                                 std::vector<TDacColumnInfo> &columns,
                                 std::vector<std::vector<TDacValue>> &rows)
{
    // The whole connection is passed, so the metadata reader runs its queries on this session.
    UOciMetaData::Read(*this, kind, restrictions, columns, rows);
}
