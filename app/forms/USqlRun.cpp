#include "app/forms/USqlRun.h"

#include "app/forms/UDefinedValuesParser.h"
#include "database/UDBDictionary.h"
#include "database/UDBObjectFactory.h"
#include "database/USqlLogText.h"
#include "database/oracle/UOraCompileErrors.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "platform/dac/UDacConnection.h"
#include "platform/dac/UDacQuery.h"
#include "platform/dac/UDacScript.h"
#include "platform/dac/UDacSqlText.h"

#include <QRegularExpression>
#include <QScopeGuard>

namespace {
void Report(const std::function<void(const QString &)> &callback, const QString &message)
{
    if (callback)
        callback(message);
}
} // namespace

TSqlRun::TSqlRun()
    : m_query(std::make_unique<TDacQuery>()), m_script(std::make_unique<TDacScript>()),
      m_parser(std::make_unique<TDefinedValuesParser>(&m_scriptSql))
{
    m_query->QueryRecCount = true;
    m_query->TrimFixedChar = false;
    m_query->ParamCheck = false;
    // The window's grid keeps the rows it has read, so the query itself need not.
    m_query->UniDirectional = true;
    m_query->FetchRows = 100;
    m_script->SetDataSet(m_query.get());
}

TSqlRun::~TSqlRun()
{
    m_query->Close();
}

void TSqlRun::SetDB(TDBObjectFactory *database)
{
    m_database = database;
    TDacConnection *connection = database != nullptr ? database->GetConnection() : nullptr;
    m_query->SetConnection(connection);
    m_script->SetConnection(connection);
    m_query->SpecificOptions.SetValues(QStringLiteral("FetchAll"), QStringLiteral("False"));
}

void TSqlRun::Begin(const QString &text)
{
    m_total = 0;
    m_queryRecCount = m_database->GetDBDictionary()->CanQueryRecCount(text);
    m_scriptSql = text;
    TLog::Global()->Debug(QStringLiteral("TSqlForm.Execute: ") + USqlLogText::Summary(text));
}

void TSqlRun::Execute()
{
    Prepare();
    RunPrepared();
}

void TSqlRun::Prepare()
{
    m_query->Close();
    m_parser->ParseDefines();
    m_parser->SubstituteDefines();
    m_script->SetSQL(m_scriptSql);
    m_script->Macros.Clear();
    for (const QString &name : m_script->MacroNames())
        m_script->Macros.Add(name + QLatin1Char('=') + (AskValue ? AskValue(name) : QString()));
}

void TSqlRun::RunPrepared()
{
    const QString lowered = m_scriptSql.trimmed().toLower();
    if (!lowered.startsWith(QStringLiteral("select")) && !lowered.startsWith(QStringLiteral("pragma"))) {
        m_query->QueryRecCount = m_queryRecCount;
        RunScript();
    } else {
        m_query->QueryRecCount = m_queryRecCount && !lowered.startsWith(QStringLiteral("pragma")) &&
                                 !lowered.contains(QStringLiteral(" pivot"));
        OpenQuery(UDacSqlText::ReplaceMacros(m_scriptSql, m_script->Macros));
    }
}

void TSqlRun::OpenQuery(const QString &statement)
{
    m_query->SetSQL(statement);
    try {
        try {
            m_query->Open();
        } catch (const EDatabaseError &error) {
            if (error.Message().trimmed() != QStringLiteral("Invalid expression"))
                throw;
            m_query->Open();
        }
    } catch (const Exception &error) {
        Report(OnFailure, error.Message());
    }
}

void TSqlRun::RunScript()
{
    // A failing statement of several is named by its number and the line it begins on.
    const QString text = UDacSqlText::ReplaceMacros(m_scriptSql, m_script->Macros);
    const bool several = TDacScript::SplitStatements(text).size() > 1;
    int ran = 0;
    m_script->AfterExecute = [this, &ran](const QString &, qint64 rowsAffected, bool hasResult) {
        ++ran;
        if (hasResult || rowsAffected <= 0)
            return;
        m_total += rowsAffected;
        if (m_total % 1000 == 0 && OnProgress)
            OnProgress(m_total);
    };
    // The server made the unit but it does not compile: the script goes on, and the window
    // shows what is wrong as it shows a failed statement.
    m_script->OnWarning = [this](const QString &statement, const TDacWarning &warning) {
        if (warning.Code == UOraCompileErrors::CompilationWarning)
            Report(OnStatementError, UOraCompileErrors::Describe(*m_script->Connection(), statement, warning));
    };
    m_script->OnError = [this, &text, several, &ran](const QString &, const QString &message,
                                                     TErrorAction &action) {
        const int number = ran + 1;
        Report(OnStatementError, several ? QStringLiteral("Statement %1, at line %2: %3")
                                               .arg(QString::number(number),
                                                    QString::number(TDacScript::StatementLine(text, number)),
                                                    message)
                                         : message);
        action = eaAbort;
    };
    const auto forget = qScopeGuard([this] {
        m_script->AfterExecute = nullptr;
        m_script->OnError = nullptr;
        m_script->OnWarning = nullptr;
    });
    try {
        // A statement that changes the database would be blocked by another window's pending
        // result on this connection (SQLite: "database table is locked"): those rows are read
        // first, none lost.
        if (TDacConnection *connection = m_script->Connection())
            connection->EndOpenReads();
        m_script->Execute();
    } catch (const Exception &error) {
        Report(OnFailure, error.Message());
    }
}

QString TSqlRun::RecordCountText()
{
    if (!m_query->QueryRecCount)
        return QString();
    try {
        return QString::number(m_query->RecordCount()) + QStringLiteral(" record(s)  ");
    } catch (const Exception &error) {
        // The rows are there; only their count could not be had.
        m_query->QueryRecCount = false;
        TLog::Global()->Debug(QStringLiteral("TSqlForm.Run record count: ") + error.Message());
        return QString();
    }
}

QString TSqlRun::UpdatingTableOf(const QString &statement)
{
    static const QRegularExpression shape(
        QStringLiteral("^\\s*select\\s+(?!distinct\\b)(.+?)\\s+from\\s+"
                       "((?:\"(?:[^\"]|\"\")+\"|[\\w$#]+)(?:\\.(?:\"(?:[^\"]|\"\")+\"|[\\w$#]+))?)"
                       "(?:\\s+(?!where\\b|order\\b)(?:as\\s+)?[\\w$#]+)?"
                       "(?:\\s*;?\\s*$|\\s+(?:where|order)\\b(.*))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression aggregate(QStringLiteral("\\b(count|sum|min|max|avg)\\s*\\("),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression grouped(
        QStringLiteral("\\b(group\\s+by|union|intersect|except|minus)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = shape.match(statement);
    if (!match.hasMatch() || aggregate.match(match.captured(1)).hasMatch() ||
        grouped.match(match.captured(3)).hasMatch())
        return QString();
    return match.captured(2);
}
