/*
 * Reads a connection's catalog through data-access metadata queries and builds the plain select,
 * count and drop statements for one table. Bind must come first. Every statement builder goes
 * through Dialect(), which raises until a dialect is bound, and the metadata readers query the
 * bound connection. GetTableInfo fills the columns, types, not-null flags and defaults from the
 * "Columns" metadata, then calls the virtual LoadIndexes and LoadExtraInfo so each kind can add
 * what its own catalog knows. Names pass through the virtual NormalizeName before they restrict a
 * metadata query, while the returned definition keeps the names as the caller gave them.
 */
#include "database/UDBDictionary.h"

#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "platform/dac/UDacConnection.h"
#include "platform/dac/UDacMetaData.h"
#include "platform/dac/UDacQuery.h"

namespace {
// Reads a boolean column of the current metadata row. A value that cannot convert counts as false,
// so an unexpected flag form marks the index NON_UNIQUE instead of failing the whole load.
bool MetaDataFlag(const TDacMetaData &metaData, const QString &name)
{
    try {
        return metaData.FieldByName(name).AsBoolean();
    } catch (const EConvertError &) {
        return false;
    }
}

// Chooses which of the two sizing rules MetaDataColumnType applies to a row.
enum TSizeRule
{
    srTableInfo,
    srFieldTypes
};

// The column type text of one "Columns" metadata row. The two readers size different sets
// of types (only table definitions write an unlimited length as MAX); the type maps were
// written against each reader's own texts, so the rules stay apart.
QString MetaDataColumnType(const TDacMetaData &metaData, TSizeRule rule)
{
    const QString type = metaData.AsString(QStringLiteral("DATA_TYPE")).toLower();
    const QString length = metaData.AsString(QStringLiteral("DATA_LENGTH"));
    // Both rules give decimal and numeric their precision and scale. For example, DATA_PRECISION
    // 10 and DATA_SCALE 2 give "decimal(10,2)", and empty values give "numeric(,)".
    if (type == QStringLiteral("decimal") || type == QStringLiteral("numeric"))
        return type + QLatin1Char('(') + metaData.AsString(QStringLiteral("DATA_PRECISION")) +
               QLatin1Char(',') + metaData.AsString(QStringLiteral("DATA_SCALE")) + QLatin1Char(')');
    static const QStringList tableInfoVarTypes = {"varchar",   "nvarchar",   "varchar2",
                                                  "nvarchar2", "vargraphic", "varbinary"};
    static const QStringList fieldTypesSized = {"varchar", "nvarchar",   "char",
                                                "nchar",   "vargraphic", "varbinary"};
    if (rule == srTableInfo) {
        // Table definitions write a length of -1 as MAX, so nvarchar with DATA_LENGTH -1 becomes
        // "nvarchar(MAX)". Under srFieldTypes the same row becomes "nvarchar(-1)".
        if (tableInfoVarTypes.contains(type))
            return type + QLatin1Char('(') +
                   (length == QStringLiteral("-1") ? QStringLiteral("MAX") : length) + QLatin1Char(')');
        if (type == QStringLiteral("char") || type == QStringLiteral("nchar"))
            return type + QLatin1Char('(') + length + QLatin1Char(')');
        return type;
    }
    // Field types also size char and nchar, but they return varchar2 and nvarchar2 bare, without a
    // length.
    if (fieldTypesSized.contains(type))
        return type + QLatin1Char('(') + length + QLatin1Char(')');
    return type;
}

// Restricts the next Open to one table. Callers pass names that have already gone through
// NormalizeName.
void RestrictToTable(TDacMetaData &metaData, const QString &schema, const QString &table)
{
    metaData.Restrictions.SetValues(QStringLiteral("TABLE_SCHEMA"), schema);
    metaData.Restrictions.SetValues(QStringLiteral("TABLE_NAME"), table);
}
} // namespace

TDBDictionary::TDBDictionary() = default;

TDBDictionary::~TDBDictionary() = default;

// Rebinding replaces the owned dialect, and the previous one is destroyed here.
void TDBDictionary::Bind(TDacConnection *connection, std::unique_ptr<TDBHelper> dbHelper)
{
    m_connection = connection;
    m_dbHelper = std::move(dbHelper);
}

const TDBHelper &TDBDictionary::Dialect() const
{
    if (m_dbHelper == nullptr)
        throw EArgumentError(ClassName() + QStringLiteral(" has no SQL dialect"));
    return *m_dbHelper;
}

// Makes two passes over one metadata object. The "Indexes" pass sets each index name to UNIQUE or
// NON_UNIQUE in IndexTypes, then the "IndexColumns" pass adds each index's columns. The
// restrictions are set only once, before the first Open, so the second pass relies on them still
// applying after the kind changes.
void TDBDictionary::LoadIndexes(const QString &schema, const QString &table, TTableInfo &info)
{
    const QString normalSchema = NormalizeName(schema);
    const QString normalTable = NormalizeName(table);
    TDacMetaData metaData(m_connection);
    metaData.MetaDataKind = QStringLiteral("Indexes");
    RestrictToTable(metaData, normalSchema, normalTable);
    metaData.Open();
    for (; !metaData.Eof(); metaData.Next())
        info.IndexTypes.SetValues(metaData.AsString(QStringLiteral("INDEX_NAME")),
                                  MetaDataFlag(metaData, QStringLiteral("UNIQUE"))
                                      ? QStringLiteral("UNIQUE")
                                      : QStringLiteral("NON_UNIQUE"));
    metaData.Close();

    metaData.MetaDataKind = QStringLiteral("IndexColumns");
    metaData.Open();
    for (; !metaData.Eof(); metaData.Next())
        info.AddIndexColumn(metaData.AsString(QStringLiteral("INDEX_NAME")),
                            metaData.AsString(QStringLiteral("COLUMN_NAME")));
    metaData.Close();
}

// An empty hook in the base. GetTableInfo calls it last, after columns and indexes are loaded.
void TDBDictionary::LoadExtraInfo(const QString &schema, const QString &table, TTableInfo &info) {}

// Returns the name unchanged by default. Kinds override it where their catalog stores names in
// another form, and every metadata restriction uses its result.
QString TDBDictionary::NormalizeName(const QString &name) const
{
    return name;
}

QString TDBDictionary::QuoteName(const QString &name) const
{
    return Dialect().QuoteName(name);
}

QString TDBDictionary::GetSelectAllColumnsSql(const QString &schema, const QString &table,
                                              const TTableInfo &kinds) const
{
    // With no invisible columns this is just GetSelectSql. Otherwise, invisible columns A and B
    // give "select <qualified>.*, <A>,<B> from <qualified>", with each name quoted by the dialect.
    if (kinds.InvisibleFields.IsEmpty())
        return GetSelectSql(schema, table);
    const QString name = GetQualifiedName(schema, table);
    QStringList invisible;
    for (int i = 0; i < kinds.InvisibleFields.Count(); ++i)
        invisible << QuoteName(kinds.InvisibleFields.Names(i));
    return QStringLiteral("select ") + name + QStringLiteral(".*, ") + invisible.join(QLatin1Char(',')) +
           QStringLiteral(" from ") + name;
}

// The base returns an empty definition that only names the table. Kinds with database-made or
// hidden columns override it.
std::unique_ptr<TTableInfo> TDBDictionary::GetColumnKinds(const QString &schema, const QString &table)
{
    return std::make_unique<TTableInfo>(schema, table);
}

// Returns one column = type entry per metadata row, with types sized by the srFieldTypes rule.
TStringList TDBDictionary::GetDBFieldTypes(const QString &schema, const QString &table)
{
    const QString normalSchema = NormalizeName(schema);
    const QString normalTable = NormalizeName(table);
    TLog::Global()->Info(QStringLiteral("TDBDictionary.GetDBFieldTypes: ") + normalSchema + QLatin1Char('.') +
                         normalTable);
    TStringList result;
    TDacMetaData metaData(m_connection);
    metaData.MetaDataKind = QStringLiteral("Columns");
    RestrictToTable(metaData, normalSchema, normalTable);
    metaData.Open();
    for (; !metaData.Eof(); metaData.Next())
        result.SetValues(metaData.AsString(QStringLiteral("COLUMN_NAME")),
                         MetaDataColumnType(metaData, srFieldTypes));
    return result;
}

std::unique_ptr<TTableInfo> TDBDictionary::GetTableInfo(const QString &schema, const QString &table)
{
    const QString normalSchema = NormalizeName(schema);
    const QString normalTable = NormalizeName(table);
    TLog::Global()->Info(QStringLiteral("TDBDictionary.GetTableInfo: ") + normalSchema + QLatin1Char('.') +
                         normalTable);
    // The definition keeps the names as given, while the metadata query uses the normalized ones.
    // LoadIndexes and LoadExtraInfo get the raw names again and normalize them themselves.
    auto info = std::make_unique<TTableInfo>(schema, table);

    TDacMetaData metaData(m_connection);
    metaData.MetaDataKind = QStringLiteral("Columns");
    RestrictToTable(metaData, normalSchema, normalTable);
    metaData.Open();
    for (; !metaData.Eof(); metaData.Next()) {
        const QString column = metaData.AsString(QStringLiteral("COLUMN_NAME"));
        info->FieldNames.Add(column);
        info->FieldTypes.SetValues(column, MetaDataColumnType(metaData, srTableInfo));
        // Only a NULLABLE text of exactly "0" marks a column not null. Any other text, including
        // an empty one, counts as nullable.
        info->NotNullFields.SetValues(
            column,
            UBoolText::CatalogFlag(metaData.AsString(QStringLiteral("NULLABLE")) == QStringLiteral("0")));
        // Every column starts with the index type "No". This is the same list that LoadIndexes
        // then fills with index names.
        info->IndexTypes.SetValues(column, QStringLiteral("No"));
        info->DefaultValues.SetValues(column, metaData.AsString(QStringLiteral("DEFAULT_VALUE")));
    }
    metaData.Close();

    // Indexes load after the column pass, and LoadExtraInfo runs last so a kind's additions see
    // both.
    LoadIndexes(schema, table, *info);
    LoadExtraInfo(schema, table, *info);
    return info;
}

// Loads only the indexes, into a definition that is thrown away. A unique index whose column text
// has no comma counts as single-column. For example, a unique index on "ID" adds "ID", while one
// on "A,B" is skipped.
TStringList TDBDictionary::GetUniqueColumns(const QString &schema, const QString &table)
{
    TTableInfo scratch(schema, table);
    LoadIndexes(schema, table, scratch);
    TStringList result;
    for (int i = 0; i < scratch.IndexFields.Count(); ++i) {
        const QString columns = scratch.IndexFields.ValueFromIndex(i);
        if (scratch.IsUniqueIndex(scratch.IndexFields.Names(i)) && !columns.contains(QLatin1Char(',')))
            result.Add(columns);
    }
    return result;
}

QString TDBDictionary::GetDropTableSql(const QString &schema, const QString &table) const
{
    return QStringLiteral("drop table ") + Dialect().GetCatalogQualifiedName(schema, table);
}

QString TDBDictionary::GetProviderName() const
{
    // An unbound dictionary gives an empty provider name, which SupportsSchema then counts as
    // supporting schemas.
    return m_connection != nullptr ? m_connection->ProviderName : QString();
}

bool TDBDictionary::SupportsSchema() const
{
    const QString provider = GetProviderName().toLower();
    // The lowercase provider name is compared, and only these three providers are treated as
    // having no schemas.
    return provider != QStringLiteral("access") && provider != QStringLiteral("sqlite") &&
           provider != QStringLiteral("dbf");
}

QString TDBDictionary::GetDatabaseName() const
{
    return m_connection != nullptr ? m_connection->Database : QString();
}

QString TDBDictionary::GetQualifiedName(const QString &schema, const QString &table) const
{
    return Dialect().GetQualifiedName(schema, table);
}

QString TDBDictionary::GetSelectSql(const QString &schema, const QString &table) const
{
    return QStringLiteral("select * from ") + GetQualifiedName(schema, table);
}

QString TDBDictionary::GetCatalogSelectSql(const QString &schema, const QString &name) const
{
    return QStringLiteral("select * from ") + Dialect().GetCatalogQualifiedName(schema, name);
}

QString TDBDictionary::GetCountSql(const QString &schema, const QString &table) const
{
    return QStringLiteral("select count(1) from ") + GetQualifiedName(schema, table);
}

TStringList TDBDictionary::GetFieldNames(const QString &schema, const QString &table) const
{
    // "where 1=0" returns no rows but still describes the columns. GetSelectSql runs outside the
    // try, so an unbound dictionary raises here even though query failures are swallowed.
    const QString sql = GetSelectSql(schema, table) + QStringLiteral(" where 1=0");
    TStringList result;
    try {
        TDacQuery query(m_connection);
        // Skips the record count, reads forward only and fetches a single row, which keeps the
        // empty select cheap.
        query.QueryRecCount = false;
        query.UniDirectional = true;
        query.FetchRows = 1;
        query.SetSQL(sql);
        query.Open();
        for (int i = 0; i < query.FieldCount(); ++i)
            result.Add(query.Fields(i).FieldName());
    } catch (const Exception &) {
        // Callers treat a table they cannot read as one without columns.
    }
    // Logged after the try, so the statement is recorded even when the query failed.
    TLog::Global()->Info(QStringLiteral("TDBDictionary.GetFieldNames: ") + sql);
    return result;
}

bool TDBDictionary::CanQueryRecCount(const QString &statement) const
{
    return Dialect().CanQueryRecCount(m_connection, statement);
}
