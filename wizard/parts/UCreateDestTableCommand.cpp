#include "wizard/parts/UCreateDestTableCommand.h"

#include "database/UDBObjectFactory.h"
#include "database/USqlExecutor.h"
#include "database/UTableCreator.h"
#include "database/UTableInfo.h"
#include "database/UTableInfoMapper.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UStringList.h"

namespace {
QString QualifiedName(const TTableInfo &info)
{
    return info.Schema.trimmed().isEmpty() ? info.TableName : info.Schema + QLatin1Char('.') + info.TableName;
}
} // namespace

TCreateDestTableCommand::TCreateDestTableCommand(TDBObjectFactory &database)
    : m_sqlExecutor(database.GetSqlExecutor()), m_targetDictionary(database.GetDBDictionary()),
      m_tableCreator(TDBObjectFactory::CreateTableCreator(database.GetName()))
{
    m_tableCreator->SetSqlExecutor(m_sqlExecutor);
}

TCreateDestTableCommand::~TCreateDestTableCommand() = default;

QString TCreateDestTableCommand::CreateTable(std::unique_ptr<TTableInfo> info, bool tableOnly)
{
    // The statements of the previous table are replaced: whatever of them did not run by
    // now belongs to a table that is finished.
    m_indexesPending = false;
    m_tableInfo = std::move(info);
    m_tableCreator->SetTableInfo(m_tableInfo.get());
    const QString tableName = QualifiedName(*m_tableInfo);
    const bool created = tableOnly ? m_tableCreator->CreateTableOnly() : m_tableCreator->CreateTable();
    if (!created)
        throw Exception(QStringLiteral("Can not create table ") + tableName);
    TLog::Global()->Info(QStringLiteral("Table created: ") + tableName);
    m_indexesPending = tableOnly && !m_tableCreator->GetIndexSqls().IsEmpty();
    return m_tableInfo->TableName;
}

QString
TCreateDestTableCommand::CreateFromSourceTable(const QString &sourceKindName, const QString &sourceSchema,
                                               const QString &sourceTable, const QString &targetKindName,
                                               const QString &targetSchema, const QString &newTableName)
{
    TTableInfoMapper mapper;
    mapper.SetTargetDictionary(m_targetDictionary);
    return CreateTable(
        mapper.Map(sourceKindName, sourceSchema, sourceTable, targetKindName, targetSchema, newTableName),
        true);
}

QString TCreateDestTableCommand::CreateFromFieldList(const QString &targetSchema, const QString &newTableName,
                                                     const TStringList &columns)
{
    auto info = std::make_unique<TTableInfo>();
    info->Schema = targetSchema;
    info->TableName = m_tableCreator->NormalizeTableName(newTableName);
    const QString no = QStringLiteral("false");
    for (int i = 0; i < columns.Count(); ++i) {
        const QString &line = columns[i];
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString column = m_tableCreator->NormalizeFieldName(equals < 0 ? line : line.left(equals));
        info->FieldNames.Add(column);
        info->FieldTypes.SetValues(column, equals < 0 ? QString() : line.mid(equals + 1));
        info->NotNullFields.SetValues(column, no);
        info->PrimaryKeyFields.SetValues(column, no);
        info->AutoIncFields.SetValues(column, no);
        info->IndexTypes.SetValues(column, QStringLiteral("No"));
    }
    return CreateTable(std::move(info), false);
}

void TCreateDestTableCommand::CreateIndexes()
{
    if (!m_indexesPending)
        return;
    // Cleared first: a failing statement is reported once, not again after every later item.
    m_indexesPending = false;
    const QString failure =
        QStringLiteral("Can not create the indexes of table ") + QualifiedName(*m_tableInfo);
    bool created = false;
    try {
        created = m_tableCreator->ExecuteIndexSql();
    } catch (const Exception &e) {
        throw Exception(failure + QStringLiteral(": ") + e.Message());
    }
    if (!created)
        throw Exception(failure);
}
