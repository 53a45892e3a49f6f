#include "platform/oci/UOciMetaData.h"

#include "foundation/UException.h"
#include "foundation/UStringList.h"
#include "platform/dac/UDacDriver.h"

namespace {

enum TResultKind
{
    rkText,
    rkInteger,
    rkFlag // "Y"/"UNIQUE" become 1, anything else 0
};

struct TResultColumn
{
    const char *Name;
    TResultKind Kind;
};

// A restriction and the catalog column it filters.
struct TFilter
{
    const char *Restriction;
    const char *Column;
};

struct TQuery
{
    QString Sql;
    std::vector<QString> ParamNames;
    std::vector<TDacBindValue> Params;
};

// Appends " AND column = :RESTRICTION" for every restriction given; the value goes to the
// server as a bound parameter and never into the text.
void AddFilters(QString &sql, TQuery &query, const TStringList &restrictions,
                const std::vector<TFilter> &filters)
{
    for (const TFilter &filter : filters) {
        const QString name = QString::fromLatin1(filter.Restriction);
        const QString value = restrictions.Values(name);
        if (value.isEmpty())
            continue;
        sql += QStringLiteral(" AND %1 = :%2").arg(QLatin1String(filter.Column), name);
        bool known = false;
        for (const QString &existing : query.ParamNames)
            known = known || existing == name;
        if (known)
            continue;
        query.ParamNames.push_back(name);
        TDacBindValue param;
        param.Name = name;
        param.DataType = ftString;
        param.Value = TDacValue::FromString(value);
        query.Params.push_back(param);
    }
}

void Run(IDacDriverConnection &connection, const TQuery &query, const std::vector<TResultColumn> &layout,
         bool withCatalog, std::vector<std::vector<TDacValue>> &rows)
{
    std::unique_ptr<IDacDriverStatement> statement = connection.CreateStatement();
    statement->Prepare(query.Sql, query.ParamNames);
    statement->Execute(query.Params);
    std::vector<std::vector<TDacValue>> fetched;
    while (statement->Fetch(500, fetched)) {
    }
    statement->CloseCursor();
    for (const auto &source : fetched) {
        std::vector<TDacValue> row;
        if (withCatalog)
            row.push_back(TDacValue::Null()); // Oracle has no catalogs
        for (std::size_t i = 0; i < layout.size() && i < source.size(); ++i) {
            const TDacValue &value = source[i];
            switch (layout[i].Kind) {
            case rkText:
                row.push_back(value.IsNull() ? value : TDacValue::FromString(value.AsString()));
                break;
            case rkInteger:
                row.push_back(value.IsNull() ? value : TDacValue::FromInteger(value.AsString().toLongLong()));
                break;
            case rkFlag: {
                const QString text = value.AsString();
                row.push_back(
                    TDacValue::FromInteger(text == QLatin1String("Y") || text == QLatin1String("UNIQUE")));
                break;
            }
            }
        }
        rows.push_back(std::move(row));
    }
}

TDacColumnInfo ResultColumn(const QString &name, TResultKind kind)
{
    TDacColumnInfo info;
    info.Name = name;
    info.DataType = kind == rkText ? ftString : ftInteger;
    info.NativeType = kind == rkText ? QStringLiteral("VARCHAR2") : QStringLiteral("NUMBER");
    return info;
}

} // namespace

namespace UOciMetaData {

void Read(IDacDriverConnection &connection, const QString &kind, const TStringList &restrictions,
          std::vector<TDacColumnInfo> &columns, std::vector<std::vector<TDacValue>> &rows)
{
    columns.clear();
    rows.clear();
    TQuery query;
    std::vector<TResultColumn> layout;

    if (kind.compare(QLatin1String("Tables"), Qt::CaseInsensitive) == 0) {
        layout = {{"TABLE_SCHEMA", rkText}, {"TABLE_NAME", rkText}, {"TABLE_TYPE", rkText}};
        const QString type = restrictions.Values(QStringLiteral("TABLE_TYPE")).trimmed().toUpper();
        const bool tables = type.isEmpty() || type == QLatin1String("TABLE");
        const bool views = type.isEmpty() || type == QLatin1String("VIEW");
        QStringList parts;
        if (tables) {
            // An index-organized table's overflow segment and mapping table and a nested
            // table's storage table are listed in ALL_TABLES, but no statement may name them:
            // their rows are read through the table they belong to.
            QString sql = QStringLiteral("SELECT OWNER, TABLE_NAME, 'TABLE' FROM ALL_TABLES WHERE DROPPED = 'NO' "
                                         "AND NESTED = 'NO' AND (IOT_TYPE IS NULL OR IOT_TYPE = 'IOT')");
            AddFilters(sql, query, restrictions, {{"TABLE_SCHEMA", "OWNER"}, {"TABLE_NAME", "TABLE_NAME"}});
            parts.append(sql);
        }
        if (views) {
            QString sql = QStringLiteral("SELECT OWNER, VIEW_NAME, 'VIEW' FROM ALL_VIEWS WHERE 1 = 1");
            AddFilters(sql, query, restrictions, {{"TABLE_SCHEMA", "OWNER"}, {"TABLE_NAME", "VIEW_NAME"}});
            parts.append(sql);
        }
        query.Sql = parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1, 2");
        if (parts.isEmpty())
            query.Sql.clear();
    } else if (kind.compare(QLatin1String("Columns"), Qt::CaseInsensitive) == 0) {
        layout = {{"TABLE_SCHEMA", rkText},       {"TABLE_NAME", rkText},    {"COLUMN_NAME", rkText},
                  {"COLUMN_POSITION", rkInteger}, {"DATA_TYPE", rkText},     {"DATA_LENGTH", rkInteger},
                  {"DATA_PRECISION", rkInteger},  {"DATA_SCALE", rkInteger}, {"NULLABLE", rkFlag},
                  {"DEFAULT_VALUE", rkText}};
        QString sql =
            QStringLiteral("SELECT OWNER, TABLE_NAME, COLUMN_NAME, COLUMN_ID, DATA_TYPE, DATA_LENGTH, "
                           "DATA_PRECISION, DATA_SCALE, NULLABLE, DATA_DEFAULT FROM ALL_TAB_COLUMNS "
                           "WHERE 1 = 1");
        AddFilters(sql, query, restrictions,
                   {{"TABLE_SCHEMA", "OWNER"}, {"TABLE_NAME", "TABLE_NAME"}, {"COLUMN_NAME", "COLUMN_NAME"}});
        query.Sql = sql + QStringLiteral(" ORDER BY OWNER, TABLE_NAME, COLUMN_ID");
    } else if (kind.compare(QLatin1String("Indexes"), Qt::CaseInsensitive) == 0) {
        layout = {
            {"TABLE_SCHEMA", rkText}, {"TABLE_NAME", rkText}, {"INDEX_NAME", rkText}, {"UNIQUE", rkFlag}};
        QString sql = QStringLiteral(
            "SELECT TABLE_OWNER, TABLE_NAME, INDEX_NAME, UNIQUENESS FROM ALL_INDEXES WHERE 1 = 1");
        AddFilters(
            sql, query, restrictions,
            {{"TABLE_SCHEMA", "TABLE_OWNER"}, {"TABLE_NAME", "TABLE_NAME"}, {"INDEX_NAME", "INDEX_NAME"}});
        query.Sql = sql + QStringLiteral(" ORDER BY TABLE_OWNER, TABLE_NAME, INDEX_NAME");
    } else if (kind.compare(QLatin1String("IndexColumns"), Qt::CaseInsensitive) == 0) {
        layout = {{"TABLE_SCHEMA", rkText},
                  {"TABLE_NAME", rkText},
                  {"INDEX_NAME", rkText},
                  {"COLUMN_NAME", rkText},
                  {"COLUMN_POSITION", rkInteger}};
        QString sql =
            QStringLiteral("SELECT TABLE_OWNER, TABLE_NAME, INDEX_NAME, COLUMN_NAME, COLUMN_POSITION "
                           "FROM ALL_IND_COLUMNS WHERE 1 = 1");
        AddFilters(sql, query, restrictions,
                   {{"TABLE_SCHEMA", "TABLE_OWNER"},
                    {"TABLE_NAME", "TABLE_NAME"},
                    {"INDEX_NAME", "INDEX_NAME"},
                    {"COLUMN_NAME", "COLUMN_NAME"}});
        query.Sql = sql + QStringLiteral(" ORDER BY TABLE_OWNER, TABLE_NAME, INDEX_NAME, COLUMN_POSITION");
    } else {
        throw EDatabaseError(QStringLiteral("Unknown metadata kind: ") + kind);
    }

    columns.push_back(ResultColumn(QStringLiteral("TABLE_CATALOG"), rkText));
    for (const TResultColumn &column : layout)
        columns.push_back(ResultColumn(QString::fromLatin1(column.Name), column.Kind));
    if (!query.Sql.isEmpty())
        Run(connection, query, layout, true, rows);
}

} // namespace UOciMetaData
