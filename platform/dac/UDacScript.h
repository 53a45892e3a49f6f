#pragma once
// A text of statements run one after the other. Statements end at ";" outside quotes and
// comments; a PL/SQL block (DECLARE, BEGIN, CREATE [OR REPLACE] PROCEDURE / FUNCTION /
// PACKAGE [BODY] / TRIGGER / TYPE) ends at a line holding only "/". A line holding only
// "/" after an ordinary statement is its end too. SQLite's BEGIN [TRANSACTION] is an
// ordinary statement; a line starting with DEFINE is a command of the SQL window's own
// and is not sent.

#include "platform/dac/UDacConnection.h"

#include <QString>
#include <QStringList>

#include <functional>

class TDacQuery;

enum TErrorAction
{
    eaAbort,     // stop the script quietly
    eaFail,      // stop and raise the error out of Execute (the default)
    eaContinue   // go on with the next statement
};

class TDacScript
{
public:
    explicit TDacScript(TDacConnection *connection = nullptr);
    void SetConnection(TDacConnection *connection) { m_connection = connection; }
    TDacConnection *Connection() const { return m_connection; }

    void SetSQL(const QString &text) { m_sql = text; }
    const QString &SQL() const { return m_sql; }
    // The statements of the text, as Execute runs them (without their terminators).
    QStringList Statements() const;
    static QStringList SplitStatements(const QString &text);
    // The line of `text` (1 first) on which its statement of that 1-based number begins, as
    // SplitStatements cuts it; 0 when there is no such statement. A failure is placed by
    // this line, not by its text, which may hold a password.
    static int StatementLine(const QString &text, int number);

    // The query that receives the rows of the last statement when that one returns rows;
    // not owned; Execute switches its ParamCheck off. Without one, row results are run and
    // discarded.
    void SetDataSet(TDacQuery *query) { m_dataSet = query; }
    TDacQuery *DataSet() const { return m_dataSet; }

    // Called for a failing statement; action starts as eaFail.
    std::function<void(const QString &statement, const QString &message, TErrorAction &action)> OnError;
    // Called after a statement that succeeded with the server's warning, before AfterExecute.
    std::function<void(const QString &statement, const TDacWarning &warning)> OnWarning;
    // Called after each statement that ran.
    std::function<void(const QString &statement, qint64 rowsAffected, bool hasResult)> AfterExecute;

    // "&name" macros outside literals and comments, each name once, in order.
    QStringList MacroNames() const;
    // Values given here replace "&name" in the text before it runs.
    TStringList Macros;

    // Raises EDatabaseError with the database's message when a statement fails and the
    // error action is eaFail, and before any statement runs when a literal, quoted name or
    // block comment is not closed (naming its line).
    void Execute();

private:
    TDacConnection *m_connection = nullptr;
    TDacQuery *m_dataSet = nullptr;
    QString m_sql;
};
