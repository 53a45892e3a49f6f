/*
 * Runs SQL on a connection in two ways. Execute goes through a script object whose callbacks
 * report back into members: OnError records the message and aborts, OnWarning gathers compilation
 * failures, and AfterExecute counts the statements. Execute resets that state, runs the script,
 * and then turns a recorded failure into EDatabaseError. ExecuteStatement skips the script and
 * sends its text to the connection as a single statement.
 */
#include "database/USqlExecutor.h"

#include "database/UDBUtil.h"
#include "database/oracle/UOraCompileErrors.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "platform/dac/UDacConnection.h"
#include "platform/dac/UDacScript.h"

TUniSqlExecutor::TUniSqlExecutor() : m_script(std::make_unique<TDacScript>())
{
    // The script stops quietly and Execute raises afterwards, so the error never has to
    // travel through the script's own loop.
    m_script->OnError = [this](const QString &, const QString &message, TErrorAction &action) {
        // The counter holds the statements done so far, and the increment below makes it the
        // failing statement's position. For example, if statements 1 and 2 run and statement 3
        // fails, the counter goes from 2 to 3.
        action = eaAbort;
        m_success = false;
        m_errorMessage = message;
        ++m_failedStatementNumber;
    };
    m_script->OnWarning = [this](const QString &statement, const TDacWarning &warning) {
        // The warning belongs to the statement now running, one past those counted so far.
        if (warning.Code == UOraCompileErrors::CompilationWarning)
            m_compilationFailures.push_back({m_failedStatementNumber + 1,
                                             UOraCompileErrors::Describe(*m_connection, statement, warning)});
    };
    m_script->AfterExecute = [this](const QString &, qint64, bool) { ++m_failedStatementNumber; };
}

TUniSqlExecutor::~TUniSqlExecutor() = default;

bool TUniSqlExecutor::Execute(const QString &sqlText)
{
    TLog::Global()->Debug(sqlText);
    // Every run starts from a clean state, so nothing from the previous run's failure or warnings
    // carries over.
    m_success = true;
    m_errorMessage.clear();
    m_failedStatementNumber = 0;
    m_compilationFailures.clear();
    if (m_connection != nullptr)
        m_connection->EndOpenReads();
    m_script->SetConnection(m_connection);
    m_script->SetSQL(sqlText);
    m_script->Execute();
    // The error is raised only after the script has returned, from the state that OnError left
    // behind.
    if (!m_success)
        throw EDatabaseError(m_errorMessage);
    m_failedStatementNumber = 0;
    UDBUtil::ReopenIfDBF(*m_connection);
    return m_success;
}

bool TUniSqlExecutor::ExecuteStatement(const QString &statement)
{
    TLog::Global()->Debug(statement);
    if (m_connection == nullptr)
        throw EDatabaseError(QStringLiteral("TUniSqlExecutor.ExecuteStatement: no connection"));
    // The text never passes through the script's splitter, so a ";" inside it cannot end the
    // statement early.
    m_connection->EndOpenReads();
    m_connection->ExecSQL(statement);
    UDBUtil::ReopenIfDBF(*m_connection);
    return true;
}
