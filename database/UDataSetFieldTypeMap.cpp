/*
 * Turns a data-access field type name into a column type for a chosen database kind. A static row
 * table gives, for each field type key, the column type of each of the eight kinds. On first use
 * it is split into one key=column type list per kind, and SetDBType points an instance at one of
 * those lists. GetColumnType strips the field type name to its key and looks it up there, falling
 * back to the "unknown" row.
 */
#include "database/UDataSetFieldTypeMap.h"

#include "database/UDBFieldTypeMap.h"
#include "database/UDBImportSettings.h"
#include "foundation/UStringList.h"

#include <array>

namespace {
// This is the number of columns in Rows. KindTable indexes the built tables by a word's position
// in TDBFieldTypeMap::KindWords(), so that list's order must follow the columns here.
constexpr int KindCount = 8;

struct TFieldTypeRow
{
    const char *Key;
    // access, mssql, oracle, mysql, db2, postgres, sqlite, dbf; nullptr: no row, so the
    // key falls back to "unknown".
    std::array<const char *, KindCount> ColumnType;
};

// clang-format off
constexpr TFieldTypeRow Rows[] = {
    //               access        mssql               oracle           mysql           db2                postgres        sqlite             dbf
    {"integer",    {"integer",    "int",              "number",        "bigint",       "integer",         "integer",      "integer",         "integer"}},
    {"largeint",   {"number",     "bigint",           "number",        "bigint",       "bigint",          "bigint",       "bigint",          "numeric"}},
    {"bytes",      {"longbinary", "binary",           "blob",          "binary",       "graphic(127)",    "bit(127)",     "string",          "varchar(254)"}},
    {"boolean",    {"yesno",      "bit",              "number(1)",     "boolean",      "smallint",        "boolean",      "boolean",         "logical"}},
    {"string",     {"text(255)",  "varchar(255)",     "varchar2(255)", "varchar(255)", "varchar(255)",    "varchar(255)", "varchar(255)",    "varchar(254)"}},
    {"datetime",   {"datetime",   "datetime",         "date",          "datetime",     "date",            "timestamp",    "datetime",        "datetime"}},
    {"date",       {"date",       "datetime",         "date",          "date",         "date",            "date",         "date",            "date"}},
    {"time",       {"time",       "datetime",         "date",          "time",         "time",            "time",         "time",            "datetime"}},
    {"timestamp",  {"timestamp",  "datetime",         "timestamp",     "timestamp",    "timestamp",       "timestamp",    "timestamp",       "datetime"}},
    {"float",      {"number",     "float",            "number",        "float",        "double",          "numeric",      "double",          "float"}},
    {"blob",       {"longbinary", "varbinary(MAX)",   "blob",          "longblob",     "blob",            "bytea",        "blob",            "blob"}},
    {"widestring", {"text(255)",  "nvarchar(255)",    "nvarchar2(255)", "varchar(255)", "vargraphic(255)", "varchar(255)", "vargraphic(255)", "varchar(254)"}},
    {"memo",       {"memo",       "varchar(MAX)",     "clob",          "longtext",     "blob",            "text",         "text",            "memo"}},
    {"unknown",    {"text(255)",  "varchar(255)",     "varchar2(255)", "varchar(255)", "varchar(255)",    "varchar(255)", "varchar(255)",    "varchar(254)"}},
    {"guid",       {nullptr,      "uniqueidentifier", nullptr,         nullptr,        nullptr,           nullptr,        nullptr,           nullptr}},
};
// clang-format on

const std::array<TStringList, KindCount> &Tables()
{
    // The tables are built once, on the first call, and shared by every instance. A nullptr cell
    // adds no entry, so "guid" exists only in the mssql table, and other kinds map it through
    // "unknown".
    static const std::array<TStringList, KindCount> tables = [] {
        std::array<TStringList, KindCount> result;
        for (const TFieldTypeRow &row : Rows)
            for (int kind = 0; kind < KindCount; ++kind)
                if (row.ColumnType[kind] != nullptr)
                    result[kind].SetValues(QString::fromLatin1(row.Key),
                                           QString::fromLatin1(row.ColumnType[kind]));
        return result;
    }();
    return tables;
}
} // namespace

const TStringList *TDataSetFieldTypeMap::KindTable(const QString &kindWord)
{
    // indexOf gives -1 for a word not in the list, which becomes nullptr.
    const int kind = static_cast<int>(TDBFieldTypeMap::KindWords().indexOf(kindWord));
    return kind < 0 ? nullptr : &Tables()[kind];
}

QStringList TDataSetFieldTypeMap::Keys()
{
    QStringList keys;
    for (const TFieldTypeRow &row : Rows)
        keys.append(QString::fromLatin1(row.Key));
    return keys;
}

void TDataSetFieldTypeMap::SetDBType(const QString &kindName)
{
    m_kindName = kindName;
    // m_kindName takes the new name even when the kind is unknown, while m_table keeps its
    // previous list, so the two can disagree.
    if (const TStringList *table = KindTable(TDBFieldTypeMap::KindWord(kindName)))
        m_table = table;
}

QString TDataSetFieldTypeMap::FieldTypeKey(const QString &fieldTypeName)
{
    // remove drops every "ft" in the lower-cased name, not only the prefix. Keys without a row
    // fall back later: "ftSmallint" gives "smallint" and "ftWideMemo" gives "widememo", and both
    // go through "unknown".
    return fieldTypeName.toLower().remove(QStringLiteral("ft"));
}

QString TDataSetFieldTypeMap::GetColumnType(const QString &fieldTypeName) const
{
    if (m_table == nullptr)
        return QString();
    const QString key = FieldTypeKey(fieldTypeName);
    // The configured default applies only to the "string" key. "widestring" still takes its row,
    // for example "varchar(255)" for mysql.
    if (key == QStringLiteral("string")) {
        const QString configured = TDBImportSettings::DefaultFieldType();
        if (!configured.isEmpty())
            return configured;
    }
    const int index = m_table->IndexOfName(key);
    // Without a match the "unknown" row's value is returned, and every kind's table has that row.
    return index >= 0 ? m_table->ValueFromIndex(index) : m_table->Values(QStringLiteral("unknown"));
}
