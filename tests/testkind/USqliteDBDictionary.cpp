#include "tests/testkind/USqliteDBDictionary.h"

#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "platform/dac/UDacQuery.h"

namespace {
QString SchemaOrMain(const QString &schema)
{
    return schema.trimmed().isEmpty() ? QStringLiteral("main") : schema.trimmed();
}

// Binds the table and schema of a pragma function query and opens it.
void OpenForTable(TDacQuery &query, const QString &sql, const QString &schema, const QString &table)
{
    query.SetSQL(sql);
    query.ParamByName(QStringLiteral("p_table")).AsString(table.trimmed());
    query.ParamByName(QStringLiteral("p_schema")).AsString(SchemaOrMain(schema));
    query.Open();
}

const QString TableInfoSql = QStringLiteral("select name, lower(type), \"notnull\", dflt_value, pk from "
                                            "pragma_table_info(:p_table, :p_schema) order by cid");
} // namespace

void TSqliteDBDictionary::LoadIndexes(const QString &schema, const QString &table, TTableInfo &info)
{
    std::unique_ptr<TDacQuery> query = NewQuery();
    OpenForTable(*query,
                 QStringLiteral(
                     "select il.name, il.\"unique\", ii.name from pragma_index_list(:p_table, :p_schema) il, "
                     "pragma_index_info(il.name, :p_schema) ii order by il.seq, ii.seqno"),
                 schema, table);
    for (; !query->Eof(); query->Next()) {
        const QString indexName = query->Fields(0).AsString();
        info.IndexTypes.SetValues(indexName, query->Fields(1).AsInteger() != 0
                                                 ? QStringLiteral("UNIQUE")
                                                 : QStringLiteral("NON_UNIQUE"));
        info.AddIndexColumn(indexName, query->Fields(2).AsString());
    }
}

TStringList TSqliteDBDictionary::GetSchemas()
{
    std::unique_ptr<TDacQuery> query = NewQuery();
    query->SetSQL(QStringLiteral("select name from pragma_database_list order by seq"));
    query->Open();
    TStringList result;
    for (; !query->Eof(); query->Next())
        result.Add(query->Fields(0).AsString());
    return result;
}

QString TSqliteDBDictionary::GetCurrentSchema()
{
    return QStringLiteral("main");
}

TStringList TSqliteDBDictionary::GetTableNames(const QString &schema)
{
    return GetObjectNames(schema, QStringLiteral("table"));
}

TStringList TSqliteDBDictionary::GetViewNames(const QString &schema)
{
    return GetObjectNames(schema, QStringLiteral("view"));
}

TStringList TSqliteDBDictionary::GetObjectNames(const QString &schema, const QString &objectType)
{
    // The catalog of a schema the file does not have would fail as a missing table
    // "<schema>.sqlite_master", which names neither the schema nor what is wrong with it.
    const QString schemaName = SchemaOrMain(schema);
    TStringList schemas = GetSchemas();
    schemas.CaseSensitive = false;
    if (schemas.IndexOf(schemaName) < 0 && schemaName.compare(QLatin1String("temp"), Qt::CaseInsensitive) != 0)
        throw EDatabaseError(QStringLiteral("Schema \"%1\" does not exist in this database (its schemas: %2)")
                                 .arg(schemaName, schemas.ToQStringList().join(QStringLiteral(", "))));
    std::unique_ptr<TDacQuery> query = NewQuery();
    query->SetSQL(
        QStringLiteral("select name from ") + Dialect().QuoteName(schemaName) +
        QStringLiteral(".sqlite_master where type = :p_type and name not like 'sqlite\\_%' escape '\\' "
                       "order by name"));
    query->ParamByName(QStringLiteral("p_type")).AsString(objectType);
    query->Open();
    TStringList result;
    for (; !query->Eof(); query->Next())
        result.Add(query->Fields(0).AsString());
    return result;
}

TStringList TSqliteDBDictionary::GetDBFieldTypes(const QString &schema, const QString &table)
{
    std::unique_ptr<TDacQuery> query = NewQuery();
    OpenForTable(*query, TableInfoSql, schema, table);
    TStringList result;
    for (; !query->Eof(); query->Next())
        result.SetValues(query->Fields(0).AsString(), query->Fields(1).AsString());
    return result;
}

std::unique_ptr<TTableInfo> TSqliteDBDictionary::GetTableInfo(const QString &schema, const QString &table)
{
    TLog::Global()->Info(QStringLiteral("TSqliteDBDictionary.GetTableInfo: ") + schema + QLatin1Char('.') +
                         table);
    auto info = std::make_unique<TTableInfo>(schema, table);
    std::unique_ptr<TDacQuery> query = NewQuery();
    OpenForTable(*query, TableInfoSql, schema, table);
    for (; !query->Eof(); query->Next()) {
        const QString column = query->Fields(0).AsString();
        info->FieldNames.Add(column);
        info->FieldTypes.SetValues(column, query->Fields(1).AsString());
        info->NotNullFields.SetValues(column, UBoolText::CatalogFlag(query->Fields(2).AsInteger() != 0));
        info->DefaultValues.SetValues(column, query->Fields(3).AsString());
        if (query->Fields(4).AsInteger() > 0)
            info->PrimaryKeyFields.SetValues(column, QStringLiteral("-1"));
        info->IndexTypes.SetValues(column, QStringLiteral("No"));
    }
    LoadIndexes(schema, table, *info);
    LoadExtraInfo(schema, table, *info);
    return info;
}
