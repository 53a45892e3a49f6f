#pragma once
// A connection to one database through its provider, with the one transaction the
// program uses. Errors carry the database's own message (EDatabaseError).

#include "UDacDriver.h"
#include "UStringList.h"

#include <QString>

#include <functional>
#include <memory>

class TDacQuery;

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
    void Disconnect();
    bool Connected() const;
    void SetConnected(bool connected);

    bool InTransaction() const { return m_inTransaction; }
    void StartTransaction();
    void Commit();
    void Rollback();

    // Runs one statement without a result; returns the rows affected.
    qint64 ExecSQL(const QString &sql);
    QString ServerVersion() const;

    void SetTraceHook(std::function<void(const TDacTraceEvent &)> hook) { m_trace = std::move(hook); }
    void Trace(const TDacTraceEvent &event) const;

    // For the layer's own classes: the driver of the open connection; raises when closed.
    IDacDriverConnection &Driver();

private:
    std::unique_ptr<IDacDriverConnection> m_driver;
    bool m_inTransaction = false;
    std::function<void(const TDacTraceEvent &)> m_trace;
};
