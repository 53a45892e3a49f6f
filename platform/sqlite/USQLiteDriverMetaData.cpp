// Catalog rows of a SQLite database: tables and views from each schema's sqlite_master,
// columns and indexes from the pragma functions, in the layout UDacMetaData.h documents.
// TABLE_CATALOG is the connection's database (the file path), TABLE_SCHEMA "main" or the
// name of an attached database. Names compare without case, as SQLite compares them.

#include "platform/sqlite/USQLiteDriver.h"

#include "foundation/UException.h"
#include "foundation/UStringList.h"

#include <sqlite3.h>

#include <algorithm>

namespace {
// One catalog query on the raw handle; every cell comes back as text or NULL.
std::vector<std::vector<TDacValue>> Select(sqlite3 *db, const QString &sql, const QStringList &args = {})
{
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &statement, nullptr) != SQLITE_OK)
        throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
    std::vector<QByteArray> bound;
    for (qsizetype i = 0; i < args.size(); ++i) {
        bound.push_back(args.at(i).toUtf8());
        sqlite3_bind_text(statement, static_cast<int>(i) + 1, bound.back().constData(),
                          static_cast<int>(bound.back().size()), SQLITE_TRANSIENT);
    }
    std::vector<std::vector<TDacValue>> rows;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        std::vector<TDacValue> &row = rows.emplace_back();
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            if (sqlite3_column_type(statement, c) == SQLITE_NULL)
                row.emplace_back();
            else
                row.push_back(TDacValue::FromString(
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, c)))));
        }
    }
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        throw EDatabaseError(message);
    return rows;
}

QString QuoteName(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

class TFilter
{
public:
    explicit TFilter(const TStringList &restrictions) : m_restrictions(restrictions) {}
    bool Accepts(const char *name, const QString &value) const
    {
        const QString wanted = m_restrictions.Values(QString::fromLatin1(name));
        return wanted.isEmpty() || wanted.compare(value, Qt::CaseInsensitive) == 0;
    }

private:
    const TStringList &m_restrictions;
};

void AddColumns(std::vector<TDacColumnInfo> &columns, std::initializer_list<std::pair<const char *, TFieldType>> list)
{
    for (const auto &[name, type] : list) {
        TDacColumnInfo info;
        info.Name = QString::fromLatin1(name);
        info.DataType = type;
        columns.push_back(info);
    }
}

TDacValue Text(const QString &text) { return TDacValue::FromString(text); }
TDacValue Number(qint64 value) { return TDacValue::FromInteger(value); }
TDacValue NumberOrNull(int value) { return value > 0 ? TDacValue::FromInteger(value) : TDacValue(); }

struct TTableRef
{
    QString Schema;
    QString Name;
    QString Type;
};

// What every kind's rows are made from: the tables the restrictions let through.
struct TCatalog
{
    sqlite3 *Db;
    const QString &Database;
    const TFilter &Filter;
    std::vector<TTableRef> Tables;
};

std::vector<TTableRef> ListTables(sqlite3 *db, const TFilter &filter)
{
    std::vector<TTableRef> tables;
    for (const auto &schemaRow : Select(db, QStringLiteral("select name from pragma_database_list where name <> 'temp' order by seq"))) {
        const QString schema = schemaRow[0].AsString();
        if (!filter.Accepts("TABLE_SCHEMA", schema))
            continue;
        const QString sql = QStringLiteral("select name, upper(type) from %1.sqlite_master where type in "
                                           "('table', 'view') and name not like 'sqlite\\_%' escape '\\' "
                                           "order by name")
                                .arg(QuoteName(schema));
        for (const auto &row : Select(db, sql)) {
            TTableRef table{schema, row[0].AsString(), row[1].AsString()};
            if (filter.Accepts("TABLE_NAME", table.Name))
                tables.push_back(table);
        }
    }
    return tables;
}

void AddTableRows(const TCatalog &catalog, std::vector<TDacColumnInfo> &columns,
                  std::vector<std::vector<TDacValue>> &rows)
{
    AddColumns(columns, {{"TABLE_CATALOG", ftString}, {"TABLE_SCHEMA", ftString}, {"TABLE_NAME", ftString},
                         {"TABLE_TYPE", ftString}});
    for (const TTableRef &table : catalog.Tables) {
        if (catalog.Filter.Accepts("TABLE_TYPE", table.Type))
            rows.push_back({Text(catalog.Database), Text(table.Schema), Text(table.Name), Text(table.Type)});
    }
}

void AddColumnRows(const TCatalog &catalog, std::vector<TDacColumnInfo> &columns,
                   std::vector<std::vector<TDacValue>> &rows)
{
    AddColumns(columns, {{"TABLE_CATALOG", ftString}, {"TABLE_SCHEMA", ftString}, {"TABLE_NAME", ftString},
                         {"COLUMN_NAME", ftString}, {"COLUMN_POSITION", ftInteger}, {"DATA_TYPE", ftString},
                         {"DATA_LENGTH", ftInteger}, {"DATA_PRECISION", ftInteger}, {"DATA_SCALE", ftInteger},
                         {"NULLABLE", ftInteger}, {"DEFAULT_VALUE", ftString}});
    for (const TTableRef &table : catalog.Tables) {
        const auto info = Select(catalog.Db, QStringLiteral("select cid, name, type, \"notnull\", dflt_value "
                                                            "from pragma_table_info(?1, ?2) order by cid"),
                                 {table.Name, table.Schema});
        for (const auto &row : info) {
            const QString name = row[1].AsString();
            if (!catalog.Filter.Accepts("COLUMN_NAME", name))
                continue;
            const TDacColumnInfo type = USQLiteTypes::ColumnInfo(name, row[2].AsString());
            const bool decimal = type.DataType == ftFMTBcd;
            rows.push_back({Text(catalog.Database), Text(table.Schema), Text(table.Name), Text(name),
                            Number(row[0].AsInteger() + 1), Text(type.NativeType), NumberOrNull(type.Size),
                            decimal ? NumberOrNull(type.Precision) : TDacValue(),
                            decimal && type.Precision > 0 ? Number(type.Scale) : TDacValue(),
                            Number(row[3].AsInteger() != 0 ? 0 : 1), row[4]});
        }
    }
}

void AddIndexColumnRows(const TCatalog &catalog, const TTableRef &table, const QString &indexName,
                        std::vector<std::vector<TDacValue>> &rows)
{
    const auto parts = Select(catalog.Db, QStringLiteral("select seqno, name from pragma_index_info(?1, ?2) "
                                                         "order by seqno"),
                              {indexName, table.Schema});
    for (const auto &part : parts) {
        // An expression in an index has no column name.
        const QString column = part[1].AsString();
        if (!catalog.Filter.Accepts("COLUMN_NAME", column))
            continue;
        rows.push_back({Text(catalog.Database), Text(table.Schema), Text(table.Name), Text(indexName), Text(column),
                        Number(part[0].AsInteger() + 1)});
    }
}

// A row per index when indexes is set, otherwise a row per column of each index.
void AddIndexRows(const TCatalog &catalog, bool indexes, std::vector<TDacColumnInfo> &columns,
                  std::vector<std::vector<TDacValue>> &rows)
{
    if (indexes)
        AddColumns(columns, {{"TABLE_CATALOG", ftString}, {"TABLE_SCHEMA", ftString}, {"TABLE_NAME", ftString},
                             {"INDEX_NAME", ftString}, {"UNIQUE", ftInteger}});
    else
        AddColumns(columns, {{"TABLE_CATALOG", ftString}, {"TABLE_SCHEMA", ftString}, {"TABLE_NAME", ftString},
                             {"INDEX_NAME", ftString}, {"COLUMN_NAME", ftString}, {"COLUMN_POSITION", ftInteger}});
    for (const TTableRef &table : catalog.Tables) {
        if (table.Type != QLatin1String("TABLE"))
            continue;
        auto list = Select(catalog.Db, QStringLiteral("select name, \"unique\" from pragma_index_list(?1, ?2)"),
                           {table.Name, table.Schema});
        std::sort(list.begin(), list.end(),
                  [](const auto &a, const auto &b) { return a[0].AsString().compare(b[0].AsString()) < 0; });
        for (const auto &index : list) {
            const QString indexName = index[0].AsString();
            if (!catalog.Filter.Accepts("INDEX_NAME", indexName))
                continue;
            if (indexes)
                rows.push_back({Text(catalog.Database), Text(table.Schema), Text(table.Name), Text(indexName),
                                Number(index[1].AsInteger() != 0 ? 1 : 0)});
            else
                AddIndexColumnRows(catalog, table, indexName, rows);
        }
    }
}
} // namespace

void TSQLiteDriverConnection::GetMetaData(const QString &kind, const TStringList &restrictions,
                                          std::vector<TDacColumnInfo> &columns,
                                          std::vector<std::vector<TDacValue>> &rows)
{
    sqlite3 *db = Db();
    columns.clear();
    rows.clear();
    const TFilter filter(restrictions);
    const QString catalogName = restrictions.Values(QStringLiteral("TABLE_CATALOG"));
    const bool catalogMatches = catalogName.isEmpty() || catalogName == m_database;
    TCatalog catalog{db, m_database, filter, {}};
    if (catalogMatches)
        catalog.Tables = ListTables(db, filter);

    if (kind.compare(QLatin1String("Tables"), Qt::CaseInsensitive) == 0) {
        AddTableRows(catalog, columns, rows);
        return;
    }
    if (kind.compare(QLatin1String("Columns"), Qt::CaseInsensitive) == 0) {
        AddColumnRows(catalog, columns, rows);
        return;
    }
    const bool indexes = kind.compare(QLatin1String("Indexes"), Qt::CaseInsensitive) == 0;
    const bool indexColumns = kind.compare(QLatin1String("IndexColumns"), Qt::CaseInsensitive) == 0;
    if (!indexes && !indexColumns)
        throw EDatabaseError(QStringLiteral("Unsupported metadata kind: ") + kind);
    AddIndexRows(catalog, indexes, columns, rows);
}
