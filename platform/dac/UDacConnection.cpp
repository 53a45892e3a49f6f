/*
 * Manages one database session. Connect builds a driver from the provider registry and the public
 * fields, and later calls reach it through Driver, which raises when the connection is busy or
 * closed. The connection lists its queries, attached and detached by TDacQuery, so Disconnect
 * releases their statements before the driver goes, and the destructor clears their back pointers.
 * Connecting, disconnecting, committing and rolling back each advance the read epoch, and each
 * step goes to the trace hook when one is set.
 */
#include "platform/dac/UDacConnection.h"

#include "foundation/UException.h"
#include "platform/dac/UDacProvider.h"
#include "platform/dac/UDacQuery.h"
#include "platform/dac/UDacReadEpoch.h"

#include <algorithm>

TDacConnection::TDacConnection() = default;

TDacConnection::~TDacConnection()
{
    try {
        Disconnect();
    } catch (const Exception &) {
        // Nothing can report it here; the driver is gone either way.
    }
    // The queries outlive the connection; with m_connection cleared they no longer reach a
    // destroyed object.
    for (TDacQuery *query : m_queries)
        query->m_connection = nullptr;
}

void TDacConnection::Connect()
{
    if (Connected())
        return;
    if (ProviderName.isEmpty())
        throw EDatabaseError(QStringLiteral("Provider is not defined"));
    // Connected can be false while m_driver still holds a driver; dropping it first means a failed
    // Connect leaves m_driver empty, not stale.
    m_driver.reset();
    std::unique_ptr<IDacDriverConnection> driver = UDacProviders::CreateDriverConnection(ProviderName);
    TDacConnectParams params;
    params.Server = Server;
    params.Port = Port;
    params.Username = Username;
    params.Password = Password;
    params.Database = Database;
    params.SpecificOptions = &SpecificOptions;
    // Another database or user may answer the same reads otherwise.
    UDacReadEpoch::Advance();
    // If this throws, the local driver is destroyed and m_driver stays empty, so the connection
    // reads as closed.
    driver->Connect(params);
    m_driver = std::move(driver);
    // A hook set before connecting had no driver to reach; the new driver gets it here.
    InstallWaitHook();
    m_inTransaction = false;
    Trace(TDacTraceEvent::teConnect);
}

void TDacConnection::Disconnect()
{
    if (!m_driver)
        return;
    CheckNotBusy();
    for (TDacQuery *query : m_queries)
        query->ReleaseStatement();
    if (m_inTransaction) {
        m_inTransaction = false;
        try {
            m_driver->Rollback();
        } catch (const Exception &) {
            // Closing discards the transaction anyway.
        }
        Trace(TDacTraceEvent::teRollback);
    }
    UDacReadEpoch::Advance();
    // m_driver is emptied before the driver's Disconnect, so the connection is closed afterwards
    // even if that call throws.
    std::unique_ptr<IDacDriverConnection> driver = std::move(m_driver);
    driver->Disconnect();
    Trace(TDacTraceEvent::teDisconnect);
}

bool TDacConnection::Connected() const { return m_driver != nullptr && m_driver->IsConnected(); }

void TDacConnection::SetConnected(bool connected)
{
    if (connected)
        Connect();
    else
        Disconnect();
}

void TDacConnection::StartTransaction()
{
    // Driver comes before the transaction check, so a closed or busy connection raises its own
    // error first.
    IDacDriverConnection &driver = Driver();
    if (m_inTransaction)
        throw EDatabaseError(QStringLiteral("Transaction is already active"));
    driver.StartTransaction();
    m_inTransaction = true;
    Trace(TDacTraceEvent::teStartTransaction);
}

void TDacConnection::Commit()
{
    if (!m_inTransaction)
        return;
    // What the transaction wrote is now what other connections read.
    UDacReadEpoch::Advance();
    Driver().Commit();
    m_inTransaction = false;
    Trace(TDacTraceEvent::teCommit);
}

void TDacConnection::Rollback()
{
    if (!m_inTransaction)
        return;
    UDacReadEpoch::Advance();
    Driver().Rollback();
    m_inTransaction = false;
    Trace(TDacTraceEvent::teRollback);
}

qint64 TDacConnection::ExecSQL(const QString &sql)
{
    TDacQuery query(this);
    query.ParamCheck = false;
    query.SetSQL(sql);
    query.ExecSQL();
    return query.RowsAffected();
}

QString TDacConnection::ServerVersion() const
{
    if (!Connected())
        throw EDatabaseError(QStringLiteral("Connection is closed"));
    return m_driver->ServerVersion();
}

void TDacConnection::Trace(const TDacTraceEvent &event) const
{
    if (m_trace)
        m_trace(event);
}

void TDacConnection::Trace(TDacTraceEvent::Kind kind) const
{
    if (!m_trace)
        return;
    TDacTraceEvent event;
    event.EventKind = kind;
    m_trace(event);
}

IDacDriverConnection &TDacConnection::Driver()
{
    CheckNotBusy();
    if (!Connected())
        throw EDatabaseError(QStringLiteral("Connection is closed"));
    return *m_driver;
}

void TDacConnection::EndOpenReads()
{
    // A handler may close, free or open other queries: each is looked up again first.
    const std::vector<TDacQuery *> queries = m_queries;
    for (TDacQuery *query : queries)
        if (std::find(m_queries.begin(), m_queries.end(), query) != m_queries.end() && query->ReadPending() &&
            query->OnEndRead)
            query->OnEndRead();
}

void TDacConnection::AttachQuery(TDacQuery *query) { m_queries.push_back(query); }

void TDacConnection::DetachQuery(TDacQuery *query)
{
    m_queries.erase(std::remove(m_queries.begin(), m_queries.end(), query), m_queries.end());
}

void TDacConnection::SetWaitHook(std::function<void()> hook, int intervalMs)
{
    m_waitHook = std::move(hook);
    // A negative interval becomes 0, letting the hook run on every driver call; the invalidated
    // timer lets the next wait run at once.
    m_waitIntervalMs = std::max(intervalMs, 0);
    m_sinceWait.invalidate();
    InstallWaitHook();
}

void TDacConnection::InstallWaitHook()
{
    if (!m_driver)
        return;
    if (m_waitHook)
        m_driver->SetWaitHook([this] { Wait(); });
    else
        m_driver->SetWaitHook(nullptr);
}

void TDacConnection::Wait()
{
    // The hook's own work may come back here (a nested event loop): it runs once at a time.
    if (m_busy || !m_waitHook)
        return;
    // Example: interval 50 and the last run ended 30 ms ago, so it is skipped; at 50 ms or more it
    // runs. The timer starts when a run ends, so spacing counts from end to start.
    if (m_sinceWait.isValid() && m_sinceWait.elapsed() < m_waitIntervalMs)
        return;
    m_busy = true;
    try {
        m_waitHook();
    } catch (...) {
        // Nothing may unwind through the database library's frames; the hook reports its own
        // failures.
    }
    // Cleared after the catch, so a hook that throws never leaves the connection busy.
    m_busy = false;
    m_sinceWait.start();
}

void TDacConnection::CheckNotBusy() const
{
    if (m_busy)
        throw EConnectionBusy(
            QStringLiteral("The connection is busy: a statement is still running on it. Try again when it has ended."));
}
