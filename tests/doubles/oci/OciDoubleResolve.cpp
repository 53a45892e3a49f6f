// The catalog as Oracle's name resolution sees it: one schema, the session user's, whose
// objects match by their exact name; the dictionary's views under SYS; the double's own
// objects (QM$...) hidden from every statement.

#include "tests/doubles/oci/OciDoubleEmitter.h"

namespace OciDouble {

namespace {

struct TStatementGuard
{
    sqlite3_stmt *Statement = nullptr;
    ~TStatementGuard() { sqlite3_finalize(Statement); }
};

std::string ColumnText(sqlite3_stmt *statement, int index)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, index));
    return text != nullptr ? text : "";
}

bool Hidden(const std::string &name)
{
    return name.rfind("QM$", 0) == 0 || name.rfind("sqlite_", 0) == 0;
}

// The declared types of a view's columns, from the side table its definition filled.
void ViewTypes(sqlite3 *db, const std::string &view, std::vector<TObjectColumn> &columns)
{
    for (const char *database : {"main", "temp"}) {
        TStatementGuard query;
        const std::string sql = std::string("SELECT COLUMN_NAME, DATA_TYPE FROM ") + database +
                                ".\"QM$VIEW_COLUMNS\" WHERE VIEW_NAME = ?1";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &query.Statement, nullptr) != SQLITE_OK)
            continue;
        sqlite3_bind_text(query.Statement, 1, view.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(query.Statement) == SQLITE_ROW) {
            const std::string name = ColumnText(query.Statement, 0);
            for (TObjectColumn &column : columns)
                if (column.Name == name)
                    column.Type = TypeOfDeclared(ColumnText(query.Statement, 1));
        }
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
    else if (kind == "CLOB" || kind == "BLOB" || kind == "LONG")
        type.Declared = kind;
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
    default:
        type.Kind = "CHAR";
    }
    type.Known = oracle.Known;
    return type;
}

std::string KindText(const TType &type)
{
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
    default:
        return "CHAR";
    }
}

bool TEmitter::Exists(const std::string &name, const char *type) const
{
    TStatementGuard query;
    const std::string sql = "SELECT 1 FROM main.sqlite_master WHERE name = ?1 AND type = ?2";
    if (sqlite3_prepare_v2(m_context.Db, sql.c_str(), -1, &query.Statement, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_text(query.Statement, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(query.Statement, 2, type, -1, SQLITE_STATIC);
    return sqlite3_step(query.Statement) == SQLITE_ROW;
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
    for (const std::string &database : databases) {
        TStatementGuard query;
        const std::string sql = "SELECT type FROM " + QuotedName(database) +
                                ".sqlite_master WHERE name = ?1 AND type IN ('table', 'view')";
        if (sqlite3_prepare_v2(m_context.Db, sql.c_str(), -1, &query.Statement, nullptr) != SQLITE_OK)
            continue;
        sqlite3_bind_text(query.Statement, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(query.Statement) != SQLITE_ROW)
            continue;
        TObject object;
        object.Database = database;
        object.Name = table;
        object.View = ColumnText(query.Statement, 0) == "view";
        TStatementGuard columns;
        const std::string pragma = "PRAGMA " + QuotedName(database) + ".table_info(" + QuotedName(table) + ")";
        if (sqlite3_prepare_v2(m_context.Db, pragma.c_str(), -1, &columns.Statement, nullptr) != SQLITE_OK)
            Refuse(20000, sqlite3_errmsg(m_context.Db));
        while (sqlite3_step(columns.Statement) == SQLITE_ROW) {
            TObjectColumn column;
            column.Name = ColumnText(columns.Statement, 1);
            column.Type = TypeOfDeclared(ColumnText(columns.Statement, 2));
            if (object.View) // a view's columns have the type its definition declared, or none
                column.Type.Known = false;
            object.Columns.push_back(column);
        }
        if (object.View)
            ViewTypes(m_context.Db, table, object.Columns);
        ReadColumnKinds(object);
        return object;
    }
    Refuse(942, "table or view does not exist");
}

TSource TEmitter::SourceOf(const TObject &object, const TName &exposed, bool hasAlias)
{
    TSource source;
    source.Exposed = exposed;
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
