#pragma once
// A connection to one database through its provider, with the one transaction the
// program uses. Errors carry the database's own message (EDatabaseError).

#include "foundation/UException.h"
#include "foundation/UStringList.h"
#include "platform/dac/UDacDriver.h"

#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <memory>

class TDacQuery;

// A connection that a statement still holds refuses every other use until the statement has
// ended: no failure of the database but a request to try again, which a window shows as a
// plain message. It is a database error all the same, so that a script's error handler and
// every caller that meets database errors meets it too.
class EConnectionBusy final : public EDatabaseError
{
public:
    using EDatabaseError::EDatabaseError;
};

// What a connection reports to an installed trace hook: tests record statements, bound
// values and transaction steps with it.
struct TDacTraceEvent
{
    enum Kind
    {
        teConnect,
        teDisconnect,
        teExecute,
        teStartTransaction,
        teCommit,
        teRollback
    };
    Kind EventKind = teExecute;
    QString Sql;
    std::vector<TDacBindValue> Params;
};

class TDacConnection
{
public:
    TDacConnection();
    ~TDacConnection();
    TDacConnection(const TDacConnection &) = delete;
    TDacConnection &operator=(const TDacConnection &) = delete;

    QString ProviderName;
    QString Server;
    int Port = 0;
    QString Username;
    QString Password;
    QString Database;
    bool LoginPrompt = false;
    // Named provider options, name=value ("Direct=True").
    TStringList SpecificOptions;

    // Raises EDatabaseError with the database's message; connecting a connected connection
    // does nothing.
    void Connect();
    // Closes and unprepares every query on the connection first.
    void Disconnect();
    bool Connected() const;
    void SetConnected(bool connected);

    bool InTransaction() const { return m_inTransaction; }
    // Raises EDatabaseError "Transaction is already active" inside a transaction. Commit
    // and Rollback outside one do nothing; disconnecting rolls an open one back.
    void StartTransaction();
    void Commit();
    void Rollback();

    // Runs one statement without a result, as written (no parameters); returns the rows
    // affected.
    qint64 ExecSQL(const QString &sql);
    // Before a statement that changes what the database holds or how (a drop, a create, the
    // emptying of a table): the pending reads whose queries say how to end them
    // (TDacQuery::OnEndRead) end, so none of them blocks the statement.
    void EndOpenReads();
    QString ServerVersion() const;

    // While a statement of this connection works, `hook` runs about every intervalMs (the
    // event loop of a window that must keep painting); an empty hook switches it off. Whatever
    // runs inside the hook finds the connection busy: every other use of it raises "busy"
    // until the statement has ended, since the database allows no second call meanwhile.
    void SetWaitHook(std::function<void()> hook, int intervalMs = 50);
    // Between two steps of a long run on this connection (the statements of a script): the
    // wait hook's turn as while a statement works, spaced alike, the connection busy meanwhile.
    void LetWait() { Wait(); }
    // True while a statement of this connection is at work and the wait hook runs.
    bool Busy() const { return m_busy; }
    // Raises EConnectionBusy when Busy.
    void CheckNotBusy() const;

    void SetTraceHook(std::function<void(const TDacTraceEvent &)> hook) { m_trace = std::move(hook); }
    bool HasTraceHook() const { return static_cast<bool>(m_trace); }
    void Trace(const TDacTraceEvent &event) const;

    // For the layer's own classes: the driver of the open connection; raises when closed.
    IDacDriverConnection &Driver();

private:
    friend class TDacQuery;
    // Queries on this connection: their driver statements end before the driver does.
    void AttachQuery(TDacQuery *query);
    void DetachQuery(TDacQuery *query);
    void Trace(TDacTraceEvent::Kind kind) const;
    // What the driver calls while it waits: the hook, spaced and marked busy.
    void Wait();
    void InstallWaitHook();

    std::unique_ptr<IDacDriverConnection> m_driver;
    bool m_inTransaction = false;
    std::function<void(const TDacTraceEvent &)> m_trace;
    std::vector<TDacQuery *> m_queries;
    std::function<void()> m_waitHook;
    int m_waitIntervalMs = 50;
    QElapsedTimer m_sinceWait;
    bool m_busy = false;
};
