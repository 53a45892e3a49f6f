// The catalog as Oracle's name resolution sees it: one schema, the session user's, whose
// objects match by their exact name; the dictionary's views under SYS; the double's own
// objects (QM$...) hidden from every statement.

#include "tests/doubles/oci/OciDoubleCatalog.h"
#include "tests/doubles/oci/OciDoubleEmitter.h"
#include "tests/doubles/oci/OciDoubleRows.h"
#include "tests/doubles/oci/OciDoubleTemporaryTables.h"

namespace OciDouble {

namespace {

bool Hidden(const std::string &name)
{
    return name.rfind("QM$", 0) == 0 || name.rfind("sqlite_", 0) == 0;
}

// The declared types of a view's columns, from the side table its definition filled.
void ViewTypes(sqlite3 *db, const std::string &view, std::vector<TObjectColumn> &columns)
{
    for (const char *database : {"main", "temp"}) {
        const std::string sql = std::string("SELECT COLUMN_NAME, DATA_TYPE FROM ") + database +
                                ".\"QM$VIEW_COLUMNS\" WHERE VIEW_NAME = ?1";
        ForEachRow(db, sql, {view}, [&](sqlite3_stmt *row) {
            const std::string name = ColumnText(row, 0);
            for (TObjectColumn &column : columns)
                if (column.Name == name)
                    column.Type = TypeOfDeclared(ColumnText(row, 1));
        });
    }
}

} // namespace

TType TypeOfKind(const std::string &kind)
{
    TType type;
    type.Kind = kind;
    if (kind == "NUMBER")
        type.Declared = "NUMBER";
    else if (kind == "DATE")
        type.Declared = "DATE";
    else if (kind == "TIMESTAMP")
        type.Declared = "TIMESTAMP(9)";
    else if (kind == "TIMESTAMP_TZ")
        type.Declared = "TIMESTAMP WITH TIME ZONE(9)";
    else if (kind == "RAW")
        type.Declared = "RAW(2000)";
    else if (kind == "CLOB" || kind == "BLOB" || kind == "LONG" || kind == "BOOLEAN")
        type.Declared = kind;
    else if (kind == "INTERVAL_YM")
        type.Declared = "INTERVAL_YM(2)";
    else if (kind == "INTERVAL_DS")
        type.Declared = "INTERVAL_DS(2,6)";
    else if (kind == "NULL")
        type.Known = false;
    return type;
}

TType TypeOfDeclared(const std::string &declared)
{
    using namespace UOci;
    const TOracleType oracle = ParseOracleType(declared);
    TType type;
    type.Declared = declared;
    switch (oracle.SqlType) {
    case SQLT_NUM:
    case SQLT_IBFLOAT:
    case SQLT_IBDOUBLE:
        type.Kind = "NUMBER";
        break;
    case SQLT_DAT:
        type.Kind = "DATE";
        break;
    case SQLT_TIMESTAMP:
        type.Kind = "TIMESTAMP";
        break;
    case SQLT_TIMESTAMP_TZ:
    case SQLT_TIMESTAMP_LTZ:
        type.Kind = "TIMESTAMP_TZ";
        break;
    case SQLT_BIN:
        type.Kind = "RAW";
        break;
    case SQLT_LNG:
    case SQLT_LBI:
        type.Kind = "LONG";
        break;
    case SQLT_CLOB:
        type.Kind = "CLOB";
        break;
    case SQLT_BLOB:
        type.Kind = "BLOB";
        break;
    case SQLT_BOL:
        type.Kind = "BOOLEAN";
        break;
    case SQLT_INTERVAL_YM:
        type.Kind = "INTERVAL_YM";
        break;
    case SQLT_INTERVAL_DS:
        type.Kind = "INTERVAL_DS";
        break;
    default:
        type.Kind = "CHAR";
    }
    type.Known = oracle.Known;
    type.BlankPadded = oracle.SqlType == SQLT_AFC;
    return type;
}

bool IsLocalZone(const TType &type)
{
    return type.Kind == "TIMESTAMP_TZ" && ParseOracleType(type.Declared).SqlType == UOci::SQLT_TIMESTAMP_LTZ;
}

std::string KindText(const TType &type)
{
    if (type.Kind == "INTERVAL_YM" || type.Kind == "INTERVAL_DS") {
        const TOracleType oracle = ParseOracleType(type.Declared);
        return type.Kind + "(" + std::to_string(oracle.Scale) + "," + std::to_string(oracle.Precision) + ")";
    }
    if (type.Kind != "TIMESTAMP" && type.Kind != "TIMESTAMP_TZ")
        return type.Kind;
    const TOracleType oracle = ParseOracleType(type.Declared);
    return type.Kind + "(" + std::to_string(oracle.HasScale ? oracle.Scale : 6) + ")";
}

bool IsDateKind(const std::string &kind)
{
    return kind == "DATE" || kind == "TIMESTAMP" || kind == "TIMESTAMP_TZ";
}

std::string Joined(const std::vector<std::string> &parts, const char *separator)
{
    std::string result;
    for (const std::string &part : parts)
        result += (result.empty() ? "" : separator) + part;
    return result;
}

std::string ObjectSql(const TObject &object)
{
    return object.Database == "main" ? QuotedName(object.Name)
                                     : QuotedName(object.Database) + "." + QuotedName(object.Name);
}

std::string BindKind(ub2 externalType)
{
    using namespace UOci;
    switch (externalType) {
    case SQLT_INT:
    case SQLT_FLT:
    case SQLT_BDOUBLE:
    case SQLT_BFLOAT:
    case SQLT_NUM:
        return "NUMBER";
    case SQLT_DAT:
        return "DATE";
    case SQLT_TIMESTAMP:
        return "TIMESTAMP";
    case SQLT_TIMESTAMP_TZ:
    case SQLT_TIMESTAMP_LTZ:
        return "TIMESTAMP_TZ";
    case SQLT_BIN:
    case SQLT_LBI:
        return "RAW";
    case SQLT_CLOB:
        return "CLOB";
    case SQLT_BLOB:
        return "BLOB";
    case SQLT_BOL:
        return "BOOLEAN";
    case SQLT_INTERVAL_YM:
        return "INTERVAL_YM";
    case SQLT_INTERVAL_DS:
        return "INTERVAL_DS";
    default:
        return "CHAR";
    }
}

bool TEmitter::Exists(const std::string &name, const char *type) const
{
    bool found = false;
    ForEachRow(m_context.Db, "SELECT 1 FROM main.sqlite_master WHERE name = ?1 AND type = ?2", {name, type},
               [&](sqlite3_stmt *) { found = true; });
    return found;
}

TObject TEmitter::Find(const std::vector<TName> &name) const
{
    const std::string &table = name.back().Text;
    std::vector<std::string> databases;
    if (name.size() == 1 || name.front().Text == m_context.User)
        databases = {"main", "temp", "SYS"};
    else if (name.front().Text == "SYS")
        databases = {"SYS", "temp"};
    if (Hidden(table))
        databases.clear();
    std::string failure;
    if (!databases.empty() && !InstallCatalogView(m_context.Db, table, failure))
        Refuse(20000, failure);
    for (const std::string &database : databases) {
        std::string type;
        const std::string sql = "SELECT type FROM " + QuotedName(database) +
                                ".sqlite_master WHERE name = ?1 AND type IN ('table', 'view')";
        ForEachRow(m_context.Db, sql, {table}, [&](sqlite3_stmt *row) { type = ColumnText(row, 0); });
        if (type.empty())
            continue;
        TObject object;
        object.Database = database;
        object.Name = table;
        object.View = type == "view";
        // A global temporary table's rows are the session's copy's.
        if (database == "main" && !object.View && IsTemporaryTable(m_context.Db, table)) {
            if (!SessionCopy(m_context.Db, table, failure))
                Refuse(20000, failure);
            object.Database = "temp";
            object.Temporary = true;
        }
        const std::string pragma = "PRAGMA " + QuotedName(object.Database) + ".table_info(" + QuotedName(table) + ")";
        const bool read = ForEachRow(m_context.Db, pragma, {}, [&](sqlite3_stmt *row) {
            TObjectColumn column;
            column.Name = ColumnText(row, 1);
            column.Type = TypeOfDeclared(ColumnText(row, 2));
            if (object.View) // a view's columns have the type its definition declared, or none
                column.Type.Known = false;
            object.Columns.push_back(column);
        });
        if (!read)
            Refuse(20000, sqlite3_errmsg(m_context.Db));
        if (object.View)
            ViewTypes(m_context.Db, table, object.Columns);
        ReadColumnKinds(object);
        return object;
    }
    if (TObject object; Synonymous(name, object))
        return object;
    if (!databases.empty())
        RefuseStorageSegment(table);
    Refuse(942, "table or view does not exist");
}

TSource TEmitter::SourceOf(const TObject &object, const TName &exposed, bool hasAlias)
{
    TSource source;
    source.Exposed = hasAlias || object.Via.empty() ? exposed : TName{object.Via, false};
    source.HasAlias = hasAlias;
    source.Schema = m_context.User;
    source.Sql = QuotedName(Alias());
    source.Columns = object.Columns;
    return source;
}

std::string TEmitter::Alias()
{
    return "qm" + std::to_string(++m_aliases);
}

TEmitter::TEmitter(const TTranslateContext &context) : m_context(context)
{
}

std::string TEmitter::Call(const std::string &name, const std::vector<std::string> &arguments) const
{
    std::string joined;
    for (const std::string &argument : arguments)
        joined += (joined.empty() ? "" : ", ") + argument;
    return name + "(" + joined + ")";
}

TTranslation Translate(const std::string &sql, const TTranslateContext &context)
{
    const std::unique_ptr<TStatement> statement = Parse(sql);
    TEmitter emitter(context);
    return emitter.Statement(*statement);
}

} // namespace OciDouble
