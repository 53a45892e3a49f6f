#pragma once
// A connection to Oracle through the client library: environment in AL32UTF8, server
// attach, session (normal, SYSDBA or SYSOPER) with statement cache, the one transaction.

#include "platform/dac/UDacDriver.h"
#include "platform/oci/UOciContext.h"

#include <set>

class TOciStatement;

class TOciConnection final : public IDacDriverConnection
{
public:
    TOciConnection() = default;
    ~TOciConnection() override;
    TOciConnection(const TOciConnection &) = delete;
    TOciConnection &operator=(const TOciConnection &) = delete;

    // Options read from the connection's specific options: "UseUnicode", "ConnectMode",
    // "PrefetchRows" (rows the client reads ahead, default 100) and "StatementCacheSize"
    // (default 20, 0 switches the cache off).
    void Connect(const TDacConnectParams &params) override;
    void Disconnect() override;
    bool IsConnected() const override { return m_connected; }
    void StartTransaction() override;
    void Commit() override;
    void Rollback() override;
    std::unique_ptr<IDacDriverStatement> CreateStatement() override;
    void GetMetaData(const QString &kind, const TStringList &restrictions,
                     std::vector<TDacColumnInfo> &columns,
                     std::vector<std::vector<TDacValue>> &rows) override;
    QString ServerVersion() const override;
    // A hook puts the server handle into non-blocking mode: calls that wait for the server
    // are tried again, the hook running between the tries; no hook, blocking mode.
    void SetWaitHook(std::function<void()> hook) override;
    // The server handle's mode as the client reports it.
    bool NonBlocking() const;

    // For the connection's statements: the shared handles; raises "Not connected".
    const TOciContext &Context() const;
    // The same, or nullptr when the session is gone.
    const TOciContext *SessionContext() const { return m_connected ? &m_context : nullptr; }
    void Forget(TOciStatement *statement) { m_statements.erase(statement); }

private:
    void AllocateHandle(void **handle, ub4 type, const char *call);
    // The environment in AL32UTF8, and its error, server, service context and session handles.
    void CreateHandles();
    // Logs the user on (with no user name, the operating system's) and sets the statement cache.
    void BeginSession(const TDacConnectParams &params, ub4 sessionMode, ub4 cacheSize);
    // Attaches to the server; a descriptor built from a SID the listener does not know is
    // tried once more with the same text as SERVICE_NAME.
    void Attach(const QString &connectString, const QString &serviceConnectString);
    void FreeHandles();
    void ApplyWaitHook();

    TOciContext m_context;
    bool m_connected = false;
    bool m_attached = false;
    bool m_sessionBegun = false;
    // As the server handle is now; a new attach starts in blocking mode.
    bool m_blockingMode = true;
    std::function<void()> m_waitHook;
    mutable QString m_serverVersion;
    std::set<TOciStatement *> m_statements;
};
