#include "platform/dac/UDacScript.h"

#include "foundation/UException.h"
#include "platform/dac/UDacQuery.h"
#include "platform/dac/UDacSqlText.h"

TDacScript::TDacScript(TDacConnection *connection) : m_connection(connection) {}

QStringList TDacScript::Statements() const { return SplitStatements(UDacSqlText::ReplaceMacros(m_sql, Macros)); }

QStringList TDacScript::SplitStatements(const QString &text) { return UDacSqlText::SplitStatements(text); }

int TDacScript::StatementLine(const QString &text, int number)
{
    // Each statement is a piece of the text, in order.
    const QStringList statements = SplitStatements(text);
    qsizetype from = 0;
    for (int i = 0; i < number && i < statements.size(); ++i) {
        const qsizetype at = text.indexOf(statements.at(i), from);
        if (at < 0)
            return 0;
        if (i == number - 1)
            return static_cast<int>(QStringView(text).left(at).count(QLatin1Char('\n'))) + 1;
        from = at + statements.at(i).size();
    }
    return 0;
}

QStringList TDacScript::MacroNames() const { return UDacSqlText::MacroNames(m_sql); }

void TDacScript::Execute()
{
    if (m_connection == nullptr)
        throw EDatabaseError(QStringLiteral("Connection is not defined"));
    const QString text = UDacSqlText::ReplaceMacros(m_sql, Macros);
    // Checked before the first statement: the unclosed run would swallow the rest of the
    // script, and a script cut there must not run in part.
    if (const UDacSqlText::TUnclosedRun run = UDacSqlText::FindUnclosedRun(text); run.Position >= 0)
        throw EDatabaseError(QStringLiteral("The script is not run: at line %1 a %2.")
                                 .arg(QString::number(run.Line), run.What));
    const QStringList statements = SplitStatements(text);
    if (m_dataSet != nullptr) {
        m_dataSet->Close();
        m_dataSet->SetConnection(m_connection);
    }
    // One query runs every statement but the last, which goes to the data set (when there
    // is one) so that its rows stay readable after the script.
    TDacQuery query(m_connection);
    query.ParamCheck = false;
    for (qsizetype i = 0; i < statements.size(); ++i) {
        const QString &statement = statements.at(i);
        const bool last = i == statements.size() - 1;
        TDacQuery &target = last && m_dataSet != nullptr ? *m_dataSet : query;
        bool hasResult = false;
        try {
            if (&target == m_dataSet)
                target.ParamCheck = false;
            target.SetSQL(statement);
            target.Execute();
            hasResult = target.Active();
            if (&target == &query)
                query.Close();
        } catch (EDatabaseError &error) {
            TErrorAction action = eaFail;
            if (OnError)
                OnError(statement, error.Message(), action);
            if (action == eaFail) {
                const int number = static_cast<int>(i) + 1;
                error.SetPlace({number, StatementLine(text, number)});
                throw;
            }
            if (action == eaAbort)
                return;
            continue;
        }
        if (OnWarning && target.Warning().Code != 0)
            OnWarning(statement, target.Warning());
        if (AfterExecute)
            AfterExecute(statement, target.RowsAffected(), hasResult);
    }
}
