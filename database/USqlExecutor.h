#pragma once
// Runs a text of one or more statements (scripts of the create-table dialog and of the
// command line) on a connection, stopping at the first failing statement, or one statement
// the program built (table creation) as it is.

#include "foundation/UObject.h"

#include <QString>
#include <memory>
#include <vector>

class TDacConnection;
class TDacScript;

class TSqlExecutor : public TObject
{
    QM_OBJECT(USqlExecutor, TSqlExecutor)

public:
    // True, or raises with the database's message.
    virtual bool Execute(const QString &sqlText) = 0;
    // One statement the program built, run as it is: never split, so a ";" inside a name
    // or a literal can not end it and start another. True, or raises with the database's
    // message.
    virtual bool ExecuteStatement(const QString &statement) = 0;
};

class TUniSqlExecutor final : public TSqlExecutor
{
    QM_OBJECT(USqlExecutor, TUniSqlExecutor)

public:
    TUniSqlExecutor();
    ~TUniSqlExecutor() override;

    // Not owned.
    void SetConnection(TDacConnection *connection) { m_connection = connection; }
    TDacConnection *Connection() const { return m_connection; }

    // Both first end the connection's open reads that may be ended (a window's pending
    // result would block a drop). Statements run one after the other; the first that fails
    // ends the run, and its error leaves here as EDatabaseError with the database's message:
    // the statements before it stay done, none after it runs.
    bool Execute(const QString &sqlText) override;
    // Raises EDatabaseError with the database's message.
    bool ExecuteStatement(const QString &statement) override;

    // After Execute raised for a failing statement: its 1-based position among the
    // statements of the text; 0 otherwise.
    int FailedStatementNumber() const { return m_success ? 0 : m_failedStatementNumber; }

    // A statement of the last Execute that the server ran but answered with a warning that
    // its stored unit did not compile: the unit exists, invalid, so the script is not done.
    struct TCompilationFailure
    {
        int StatementNumber = 0; // 1-based, among the statements of the text
        QString Text;            // the warning and the unit's errors, one a line
    };
    const std::vector<TCompilationFailure> &CompilationFailures() const { return m_compilationFailures; }

private:
    std::unique_ptr<TDacScript> m_script;
    TDacConnection *m_connection = nullptr;
    bool m_success = false;
    QString m_errorMessage;
    // Counts the statements run so far, then the failing one.
    int m_failedStatementNumber = 0;
    std::vector<TCompilationFailure> m_compilationFailures;
};
