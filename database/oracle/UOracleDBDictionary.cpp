/*
 * Reads Oracle's catalog views: the schemas, the current schema, and a table's columns, indexes
 * and primary key. ForEachCatalogRow builds each query with the table name bound and, when a
 * schema is given, an owner condition; it adds the order, then calls a handler for each row.
 * Column reads pass through ReadColumns, which keeps one result per schema and table tagged with
 * the current read epoch, so LoadColumns, GetColumnKinds, GetDBFieldTypes and GetTableInfo share a
 * single catalog read. LoadColumns tries ALL_TAB_COLS first and falls back to ALL_TAB_COLUMNS when
 * the server rejects the newer columns.
 */
#include "database/oracle/UOracleDBDictionary.h"

#include "database/UTableInfo.h"
#include "database/oracle/UOraUtil.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UStringUtil.h"
#include "platform/dac/UDacQuery.h"
#include "platform/dac/UDacReadEpoch.h"

namespace {
const QString TableParam = QStringLiteral("p_table_name");
const QString OwnerParam = QStringLiteral("p_owner");
// ORA-00904: invalid identifier.
constexpr int InvalidIdentifier = 904;

// COLUMN_NAME, DATA_TYPE, CHAR_LENGTH, DATA_PRECISION, DATA_SCALE, ..., DATA_LENGTH, CHAR_USED:
// character types are sized by characters. A VARCHAR2 or CHAR of character semantics says so
// ("varchar2(10 char)"): created without it, the column would hold 10 bytes under the
// database's default semantics and refuse ten multibyte characters (ORA-12899). National
// types always count characters. RAW has no character length; without its byte length the
// type is no valid DDL.
QString OracleColumnType(TDacQuery &row)
{
    // The field positions follow LoadColumns' select: 1 DATA_TYPE, 2 CHAR_LENGTH, 3
    // DATA_PRECISION, 4 DATA_SCALE, 7 DATA_LENGTH, 8 CHAR_USED.
    const QString type = row.Fields(1).AsString().toLower();
    // Example: precision 10 and scale 2 give "number(10,2)".
    if (type == QStringLiteral("number"))
        return type + QLatin1Char('(') + row.Fields(3).AsString() + QLatin1Char(',') +
               row.Fields(4).AsString() + QLatin1Char(')');
    // Every type whose name holds "char", such as nvarchar2 or nchar, takes CHAR_LENGTH. Only
    // varchar2 and char with CHAR_USED "C" add " char": a 10-character varchar2 gives "varchar2(10
    // char)".
    if (type.contains(QStringLiteral("char"))) {
        const bool characterSemantics =
            (type == QStringLiteral("varchar2") || type == QStringLiteral("char")) &&
            row.Fields(8).AsString() == QStringLiteral("C");
        return type + QLatin1Char('(') + row.Fields(2).AsString() +
               (characterSemantics ? QStringLiteral(" char)") : QStringLiteral(")"));
    }
    if (type == QStringLiteral("raw"))
        return type + QLatin1Char('(') + row.Fields(7).AsString() + QLatin1Char(')');
    return type;
}
} // namespace

TStringList TOracleDBDictionary::GetSchemas()
{
    std::unique_ptr<TDacQuery> query = NewQuery();
    // PUBLIC is added as a further schema and sorted with the user names.
    query->SetSQL(QStringLiteral(
        "select username from sys.all_users  union all  select 'PUBLIC' username from dual  order by 1"));
    query->Open();
    TStringList result;
    for (; !query->Eof(); query->Next())
        result.Add(query->Fields(0).AsString());
    return result;
}

QString TOracleDBDictionary::GetCurrentSchema()
{
    // Any Exception, like an empty result, gives an empty schema instead of an error.
    try {
        std::unique_ptr<TDacQuery> query = NewQuery();
        query->SetSQL(
            QStringLiteral("select SYS_CONTEXT('USERENV','CURRENT_SCHEMA') CURRENT_SCHEMA from dual"));
        query->Open();
        if (query->Eof())
            return QString();
        return UStringUtil::Trim(query->Fields(0).AsString());
    } catch (const Exception &) {
        return QString();
    }
}

template <typename RowHandler>
void TOracleDBDictionary::ForEachCatalogRow(const QString &sql, const QString &ownerColumn,
                                            const QString &orderBy, const QString &schema,
                                            const QString &table, RowHandler onRow)
{
    // Quoted names lose their quotes and keep their case; unquoted ones are bound as given, not
    // upper-cased.
    const QString owner = UOraUtil::DequoteName(schema);
    QString text = sql;
    // With an empty schema there is no owner condition, so rows of the table name under every
    // owner come back.
    if (!owner.isEmpty())
        text += QStringLiteral(" and ") + ownerColumn + QStringLiteral(" = :") + OwnerParam;
    if (!orderBy.isEmpty())
        text += QStringLiteral(" order by ") + orderBy;

    std::unique_ptr<TDacQuery> query = NewQuery();
    query->SetSQL(text);
    // The table name is always bound, so every statement passed in must contain :p_table_name.
    query->ParamByName(TableParam).AsString(UOraUtil::DequoteName(table));
    if (!owner.isEmpty())
        query->ParamByName(OwnerParam).AsString(owner);
    query->Open();
    for (; !query->Eof(); query->Next())
        onRow(*query);
}

// The catalog's columns of a table. ALL_TAB_COLS (12c and later) tells the columns whose
// values the database makes: an identity's DATA_DEFAULT names its sequence in the source's
// schema and a virtual column's holds its expression, neither a default to copy. Columns
// the system made for itself (USER_GENERATED = 'NO') are no columns of the table.
const TOracleDBDictionary::TColumnsRead &TOracleDBDictionary::ReadColumns(const QString &schema,
                                                                         const QString &table)
{
    // An empty epoch never hits the cache, so each call reads the catalog again. A hit needs the
    // same schema and table and the same non-empty epoch.
    const QString epoch = UDacReadEpoch::Key();
    const QString name = schema + QLatin1Char('\n') + table;
    auto known = m_columnReads.find(name);
    if (!epoch.isEmpty() && known != m_columnReads.end() && known->first == epoch)
        return known->second;
    TTableInfo info(schema, table);
    TColumnsRead read;
    LoadColumns(schema, table, info, read.DBFieldTypes);
    read.FieldNames = info.FieldNames;
    read.FieldTypes = info.FieldTypes;
    read.NotNullFields = info.NotNullFields;
    read.IndexTypes = info.IndexTypes;
    read.DefaultValues = info.DefaultValues;
    read.IdentityFields = info.IdentityFields;
    read.VirtualFields = info.VirtualFields;
    read.InvisibleFields = info.InvisibleFields;
    // An entry from an older epoch is overwritten, so the map holds at most one read per schema
    // and table.
    auto &kept = m_columnReads[name];
    kept.first = epoch;
    kept.second = std::move(read);
    return kept.second;
}

void TOracleDBDictionary::LoadColumns(const QString &schema, const QString &table, TTableInfo &info)
{
    // The cached lists are copied into info, so its caller may change them freely.
    const TColumnsRead &read = ReadColumns(schema, table);
    info.FieldNames = read.FieldNames;
    info.FieldTypes = read.FieldTypes;
    info.NotNullFields = read.NotNullFields;
    info.IndexTypes = read.IndexTypes;
    info.DefaultValues = read.DefaultValues;
    info.IdentityFields = read.IdentityFields;
    info.VirtualFields = read.VirtualFields;
    info.InvisibleFields = read.InvisibleFields;
}

void TOracleDBDictionary::LoadColumns(const QString &schema, const QString &table, TTableInfo &info,
                                      TStringList &dbFieldTypes)
{
    // kinds is true for ALL_TAB_COLS rows, the only ones with fields 9 to 12: HIDDEN_COLUMN,
    // VIRTUAL_COLUMN, IDENTITY_COLUMN and DEFAULT_ON_NULL.
    const auto addColumn = [&](TDacQuery &row, bool kinds) {
        const QString column = row.Fields(0).AsString();
        // ALL_TAB_COLUMNS shows every column but the hidden (invisible) ones.
        if (!kinds || row.Fields(9).AsString() != QStringLiteral("YES"))
            dbFieldTypes.SetValues(column, row.Fields(1).AsString());
        info.FieldNames.Add(column);
        info.FieldTypes.SetValues(column, OracleColumnType(row));
        // NULLABLE "N" marks a column as not null.
        info.NotNullFields.SetValues(column,
                                     UBoolText::CatalogFlag(row.Fields(5).AsString() == QStringLiteral("N")));
        // Every column starts as "No"; GetTableInfo adds entries keyed by index name to the same
        // list.
        info.IndexTypes.SetValues(column, QStringLiteral("No"));
        const QString dataDefault = row.Fields(6).AsString();
        const auto yes = [&](int index) { return kinds && row.Fields(index).AsString() == QStringLiteral("YES"); };
        // An identity's default names a sequence, so it goes to IdentityFields instead.
        // DEFAULT_ON_NULL "YES" gives "BY DEFAULT ON NULL", otherwise "BY DEFAULT", until the
        // generation query below replaces it. A virtual column's default is its trimmed
        // expression; any other column keeps DATA_DEFAULT as read.
        if (yes(11))
            info.IdentityFields.SetValues(column, yes(12) ? QStringLiteral("BY DEFAULT ON NULL")
                                                          : QStringLiteral("BY DEFAULT"));
        else if (yes(10))
            info.VirtualFields.SetValues(column, UStringUtil::Trim(dataDefault));
        else
            info.DefaultValues.SetValues(column, dataDefault);
        // Invisible columns are flagged with "-1", the same marker the primary key uses.
        if (yes(9))
            info.InvisibleFields.SetValues(column, QStringLiteral("-1"));
    };
    const QString columns = QStringLiteral(
        "select COLUMN_NAME, DATA_TYPE, CHAR_LENGTH, DATA_PRECISION, DATA_SCALE, NULLABLE, DATA_DEFAULT, "
        "DATA_LENGTH, CHAR_USED");
    try {
        // USER_GENERATED = 'YES' leaves out the columns the system made. INTERNAL_COLUMN_ID orders
        // the rows that share a COLUMN_ID; under Oracle's ascending order, those with none, such
        // as invisible ones, come last.
        ForEachCatalogRow(columns + QStringLiteral(", HIDDEN_COLUMN, VIRTUAL_COLUMN, IDENTITY_COLUMN, "
                                                   "DEFAULT_ON_NULL from ALL_TAB_COLS where USER_GENERATED = "
                                                   "'YES' and TABLE_NAME = :p_table_name"),
                          QStringLiteral("OWNER"), QStringLiteral("COLUMN_ID, INTERNAL_COLUMN_ID"), schema, table,
                          [&](TDacQuery &row) { addColumn(row, true); });
    } catch (const EDatabaseError &error) {
        // A server before 12c has none of these columns (ORA-00904), nor such columns.
        if (error.ErrorCode() != InvalidIdentifier)
            throw;
        // FieldNames and dbFieldTypes are emptied before the retry; FieldNames appends, while the
        // keyed lists are overwritten column by column.
        info.FieldNames.Clear();
        dbFieldTypes.Clear();
        ForEachCatalogRow(columns + QStringLiteral(" from ALL_TAB_COLUMNS where TABLE_NAME = :p_table_name"),
                          QStringLiteral("OWNER"), QStringLiteral("COLUMN_ID"), schema, table,
                          [&](TDacQuery &row) { addColumn(row, false); });
    }
    // With no identity column, the generation query is skipped.
    if (info.IdentityFields.IsEmpty())
        return;
    // The generation of each identity: ALWAYS or BY DEFAULT.
    ForEachCatalogRow(QStringLiteral("select COLUMN_NAME, GENERATION_TYPE from ALL_TAB_IDENTITY_COLS where "
                                     "TABLE_NAME = :p_table_name"),
                      QStringLiteral("OWNER"), QString(), schema, table, [&](TDacQuery &row) {
                          const QString column = row.Fields(0).AsString();
                          const QString generation = row.Fields(1).AsString();
                          // Only ALWAYS replaces the first value, so BY DEFAULT identities keep
                          // their ON NULL detail. Trace: IDENTITY_COLUMN YES, DEFAULT_ON_NULL NO,
                          // GENERATION_TYPE ALWAYS gives "ALWAYS".
                          if (info.IsIdentity(column) && generation == QStringLiteral("ALWAYS"))
                              info.IdentityFields.SetValues(column, generation);
                      });
}

std::unique_ptr<TTableInfo> TOracleDBDictionary::GetColumnKinds(const QString &schema, const QString &table)
{
    auto info = std::make_unique<TTableInfo>(schema, table);
    // This fills the same lists as GetDBFieldTypes, from the same cached read.
    LoadColumns(schema, table, *info);
    return info;
}

TStringList TOracleDBDictionary::GetDBFieldTypes(const QString &schema, const QString &table)
{
    // The same read as the columns' kinds: a run that asks for both reads the catalog once.
    return ReadColumns(schema, table).DBFieldTypes;
}

std::unique_ptr<TTableInfo> TOracleDBDictionary::GetTableInfo(const QString &schema, const QString &table)
{
    TLog::Global()->Info(QStringLiteral("TOracleDBDictionary.GetTableInfo: ") + schema + QLatin1Char('.') +
                         table);
    auto info = std::make_unique<TTableInfo>(schema, table);

    LoadColumns(schema, table, *info);

    // Ordered by column position so that a composite index keeps its column order.
    ForEachCatalogRow(
        QStringLiteral("select c.COLUMN_NAME, i.INDEX_NAME, i.UNIQUENESS from user_ind_columns c, "
                       "user_indexes i where c.INDEX_NAME = i.INDEX_NAME and c.TABLE_NAME = "
                       "i.TABLE_NAME and i.TABLE_NAME = :p_table_name"),
        QStringLiteral("i.TABLE_OWNER"), QStringLiteral("i.INDEX_NAME, c.COLUMN_POSITION"), schema, table,
        [&](TDacQuery &row) {
            const QString indexName = row.Fields(1).AsString();
            // Rows arrive by index, then by column position, so an index on (B, A) gets B and then
            // A.
            info->AddIndexColumn(indexName, row.Fields(0).AsString());
            // The index type is stored under the index name, beside the column entries set to
            // "No".
            info->IndexTypes.SetValues(indexName, row.Fields(2).AsString() == QStringLiteral("UNIQUE")
                                                      ? QStringLiteral("UNIQUE")
                                                      : QStringLiteral("NON_UNIQUE"));
        });

    ForEachCatalogRow(
        QStringLiteral("select cols.COLUMN_NAME from all_constraints cons, all_cons_columns cols "
                       "where cons.CONSTRAINT_TYPE = 'P' and cons.CONSTRAINT_NAME = "
                       "cols.CONSTRAINT_NAME and cons.TABLE_NAME = cols.TABLE_NAME and cons.OWNER = "
                       "cols.OWNER and cons.TABLE_NAME = :p_table_name"),
        // In key order: the table creator writes the key's columns as they come here.
        QStringLiteral("cons.OWNER"), QStringLiteral("cols.POSITION"), schema, table, [&](TDacQuery &row) {
            // Every column of the primary-key constraint ('P') is marked "-1", in its POSITION
            // order.
            info->PrimaryKeyFields.SetValues(row.Fields(0).AsString(), QStringLiteral("-1"));
        });
    return info;
}
