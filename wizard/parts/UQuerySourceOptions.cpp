/*
 * Gathers the settings for copying the result of a query. The query text is kept in its own
 * options, and the base owns the reader and the structure, while raw pointers to them are kept
 * here. The columns and sample rows come from ShapeSql, which is the last statement of a script,
 * unless reading that alone failed in AfterLoad. In that case the whole script is used, while the
 * copy itself always runs GetReadSql.
 */
#include "wizard/parts/UQuerySourceOptions.h"

#include "engine/io/UDBConvertObjectFactory.h"
#include "engine/io/UDataReader.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/URttiUtil.h"
#include "foundation/UStringList.h"
#include "foundation/UStringUtil.h"
#include "platform/dac/UDacScript.h"
#include "wizard/parts/UDBTableStruct.h"
#include "wizard/parts/UPartObjects.h"
#include "wizard/parts/USourceQueryOptions.h"

namespace {
const QString QuerySourceName = QStringLiteral("Data");
const QString CrLf = QStringLiteral("\r\n");
constexpr int CaptionLength = 85;
constexpr int CutCaptionLength = 80;
} // namespace

TQuerySourceOptions::TQuerySourceOptions() : m_queryOptions(std::make_unique<TSourceQueryOptions>())
{
    // The name and title are both fixed to "Data"; SetSourceName is overridden to keep them so.
    SetSourceNameAndTitle(QuerySourceName, QuerySourceName);
}

TQuerySourceOptions::~TQuerySourceOptions() = default;

void TQuerySourceOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    TSourceOptions::SaveToIni(ini, section);
    m_queryOptions->SaveToIni(ini, section);
}

void TQuerySourceOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    TSourceOptions::LoadFromIni(ini, section);
    m_queryOptions->LoadFromIni(ini, section);
}

bool TQuerySourceOptions::SameAs(const TDataConvertModel &other) const
{
    const auto *options = TRttiUtil::Cast<const TQuerySourceOptions>(&other);
    return m_queryOptions->SameAs(*options->m_queryOptions) && TSourceOptions::SameAs(other);
}

QString TQuerySourceOptions::Description() const
{
    return TSourceOptions::Description() + CrLf + QStringLiteral("Source Field Data Type:") + CrLf +
           m_tableStruct->GetFieldTypeList()->Text();
}

std::unique_ptr<TTableStruct> TQuerySourceOptions::NewTableStruct()
{
    auto tableStruct = std::make_unique<TDBTableStruct>();
    tableStruct->SetDBObject(&UPartObjects::SourceDB());
    // The base owns the returned structure; the pointer here reaches its query-specific calls.
    m_tableStruct = tableStruct.get();
    return tableStruct;
}

std::unique_ptr<TDataReader> TQuerySourceOptions::CreateReader()
{
    std::unique_ptr<TDBReader> reader = UPartObjects::SourceConvertFactory().NewDataReader();
    // ConfigReader and ConfigSampleReader write through this pointer, so CreateReader must run
    // first.
    m_reader = reader.get();
    return reader;
}

void TQuerySourceOptions::AfterLoad()
{
    // Each load tries the last statement alone again, whatever the load before it decided.
    m_shapeFromWholeScript = false;
    try {
        TSourceOptions::AfterLoad();
    } catch (const Exception &e) {
        // With a single statement, a retry would run the same text, so the first error goes out as
        // it is.
        if (ShapeSql() == GetReadSql())
            throw;
        TLog::Global()->Debug(QStringLiteral("The last statement of the script can not be read alone, the "
                                             "whole script is: ") +
                              e.Message());
        // A second failure, this time with the whole script, leaves AfterLoad to the caller.
        m_shapeFromWholeScript = true;
        TSourceOptions::AfterLoad();
    }
}

void TQuerySourceOptions::ConfigReader()
{
    m_reader->Kind = QStringLiteral("Query");
    m_reader->SqlText = GetReadSql();
}

void TQuerySourceOptions::ConfigSampleReader()
{
    m_reader->Kind = QStringLiteral("Query");
    m_reader->SqlText = m_shapeFromWholeScript ? GetReadSql() : ShapeSql();
}

void TQuerySourceOptions::ApplySelectedColumns()
{
    m_tableStruct->FillStructFromQuery(m_shapeFromWholeScript ? GetReadSql() : ShapeSql());
}

QString TQuerySourceOptions::GetSourceText() const
{
    const QString &sql = m_queryOptions->Sql;
    // An 84-character query is shown whole; an 85-character one shows its first 80 characters and
    // " ...".
    return sql.size() < CaptionLength ? sql : sql.left(CutCaptionLength) + QStringLiteral(" ...");
}

QString TQuerySourceOptions::GetItemName() const
{
    return QuerySourceName;
}

QString TQuerySourceOptions::GetSql() const
{
    return m_queryOptions->Sql;
}

void TQuerySourceOptions::SetSql(const QString &sql)
{
    m_queryOptions->Sql = sql;
}

QString TQuerySourceOptions::ShapeSql() const
{
    const QString sql = GetReadSql();
    const QStringList statements = TDacScript::SplitStatements(sql);
    // When the script splits into more than one statement, for example an update followed by a
    // select, only the trimmed select is used; otherwise the whole read text is used.
    return statements.size() > 1 ? UStringUtil::Trim(statements.last()) : sql;
}

QString TQuerySourceOptions::GetReadSql() const
{
    // "  select 1; " becomes "select 1"; "select 1;;" keeps one ";", because only one is removed.
    QString sql = UStringUtil::Trim(m_queryOptions->Sql);
    if (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    return sql;
}
