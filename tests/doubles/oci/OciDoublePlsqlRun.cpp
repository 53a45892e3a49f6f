// Running a PL/SQL unit (PL/SQL Language Reference, "PL/SQL Language Fundamentals", "PL/SQL
// Control Statements", "PL/SQL Static SQL", "PL/SQL Error Handling"): each expression is
// translated as the select list of a query on DUAL, each condition as its WHERE clause, each
// embedded statement as itself, the unit's variables bound as parameters the translator names.

#include "tests/doubles/oci/OciDoublePlsqlRun.h"

#include "tests/doubles/oci/OciDoubleCatalog.h"
#include "tests/doubles/oci/OciDoubleConstraints.h"
#include "tests/doubles/oci/OciDoubleEmitter.h"
#include "tests/doubles/oci/OciDoubleRows.h"

#include <cstdio>
#include <map>

namespace OciDouble {

namespace {

// RETURN leaves the unit's block.
struct EPlReturn
{
};

// The bind name of the variable at index in m_variables, e.g. index 4 gives QMV4; Prepared reads
// the number back to bind that variable's value, so both must see the same m_variables order.
std::string BindName(std::size_t index)
{
    return "QMV" + std::to_string(index);
}

TValue ColumnValue(sqlite3_stmt *statement, int column)
{
    // Copies one result column by its SQLite storage class; text and blobs both come through
    // sqlite3_column_blob and its byte count, so text keeps its exact bytes.
    TValue value;
    value.Kind = sqlite3_column_type(statement, column);
    if (value.Kind == SQLITE_INTEGER)
        value.Integer = sqlite3_column_int64(statement, column);
    else if (value.Kind == SQLITE_FLOAT)
        value.Real = sqlite3_column_double(statement, column);
    else if (value.Kind != SQLITE_NULL)
        value.Bytes.assign(static_cast<const char *>(sqlite3_column_blob(statement, column)),
                           static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    return value;
}

TValue NumberValue(long long number)
{
    TValue value;
    value.Kind = SQLITE_INTEGER;
    value.Integer = number;
    return value;
}

TValue TextValue(const std::string &text)
{
    TValue value;
    // An empty string leaves a default TValue, the same value QM$ROWCOUNT starts with, matching
    // Oracle's reading of '' as NULL.
    if (!text.empty()) {
        value.Kind = SQLITE_TEXT;
        value.Bytes = text;
    }
    return value;
}

// The kind a fetched value has when the translation could not type its column.
std::string KindOfValue(const TValue &value)
{
    // Integers and reals are NUMBER, blobs RAW, and text or NULL CHAR.
    if (value.Kind == SQLITE_INTEGER || value.Kind == SQLITE_FLOAT)
        return "NUMBER";
    return value.Kind == SQLITE_BLOB ? "RAW" : "CHAR";
}

// Finalizes the statement when the scope ends, including when Fail or a conversion throws; copying
// is deleted so it is finalized once.
class TFinalizer
{
public:
    explicit TFinalizer(sqlite3_stmt *statement) : m_statement(statement) {}
    ~TFinalizer() { sqlite3_finalize(m_statement); }
    TFinalizer(const TFinalizer &) = delete;
    TFinalizer &operator=(const TFinalizer &) = delete;

private:
    sqlite3_stmt *m_statement;
};

// Oracle's predefined exceptions (PL/SQL Language Reference, "Predefined Exceptions").
const std::map<std::string, std::pair<int, const char *>> &PredefinedExceptions()
{
    // Maps each name to its Oracle error number and message; Handle matches a predefined handler
    // by number and Raise throws the pair.
    static const std::map<std::string, std::pair<int, const char *>> exceptions = {
        {"NO_DATA_FOUND", {1403, "no data found"}},
        {"TOO_MANY_ROWS", {1422, "exact fetch returns more than requested number of rows"}},
        {"DUP_VAL_ON_INDEX", {1, "unique constraint violated"}},
        {"ZERO_DIVIDE", {1476, "divisor is equal to zero"}},
        {"VALUE_ERROR", {6502, "PL/SQL: numeric or value error"}},
        {"INVALID_NUMBER", {1722, "invalid number"}}};
    return exceptions;
}

const TExpr &SelectedExpression(const TStatement &statement)
{
    // The first select item of SELECT expression FROM DUAL as parsed; Evaluate and Assign wrap
    // expressions in that form to reuse the SQL parser.
    return *statement.Query->Terms.front().Block->Items.front().Expr;
}

// SQLERRM's text: the error's own line, without the stack that follows it.
std::string ErrorText(const EOracle &failure)
{
    char prefix[16];
    std::snprintf(prefix, sizeof(prefix), "ORA-%05d: ", failure.Code);
    return prefix + failure.Text.substr(0, failure.Text.find("\nORA-06512"));
}

} // namespace

void BindPlValue(sqlite3_stmt *statement, int index, const TValue &value)
{
    // SQLITE_TRANSIENT makes SQLite take its own copy, so value may be destroyed after binding;
    // any kind besides the four handled ones binds NULL.
    switch (value.Kind) {
    case SQLITE_INTEGER:
        sqlite3_bind_int64(statement, index, value.Integer);
        break;
    case SQLITE_FLOAT:
        sqlite3_bind_double(statement, index, value.Real);
        break;
    case SQLITE_TEXT:
        sqlite3_bind_text(statement, index, value.Bytes.data(), static_cast<int>(value.Bytes.size()), SQLITE_TRANSIENT);
        break;
    case SQLITE_BLOB:
        sqlite3_bind_blob(statement, index, value.Bytes.data(), static_cast<int>(value.Bytes.size()), SQLITE_TRANSIENT);
        break;
    default:
        sqlite3_bind_null(statement, index);
    }
}

// where names the unit in ORA-06512 and ORA-04088 lines; an empty one gives "at line N".
TPlRunner::TPlRunner(sqlite3 *db, const std::string &owner, const std::string &where)
    : m_db(db), m_owner(owner), m_where(where)
{
}

std::string TPlRunner::DeclaredType(sqlite3 *db, const std::string &written)
{
    // Maps a written PL/SQL type to one ParseOracleType knows, or to an empty string, which
    // callers treat as undeclared. Example: emp.sal%type becomes EMP.SAL%TYPE, looks up column SAL
    // of table EMP in the main schema and returns that column's declared type; sal%TYPE with no
    // dot gives an empty string.
    std::string upper = Upper(written);
    while (!upper.empty() && (upper.back() == ' ' || upper.back() == '\n' || upper.back() == '\t'))
        upper.pop_back();
    const auto percent = upper.find("%TYPE");
    if (percent != std::string::npos) {
        const std::string reference = upper.substr(0, percent);
        const auto dot = reference.rfind('.');
        if (dot == std::string::npos)
            return std::string();
        std::string table = reference.substr(0, dot);
        // A schema prefix is dropped, so HR.EMP.SAL%TYPE reads table EMP.
        if (const auto schemaDot = table.rfind('.'); schemaDot != std::string::npos)
            table = table.substr(schemaDot + 1);
        std::string declared;
        ForEachRow(db, "SELECT type FROM pragma_table_info(?1, 'main') WHERE name = ?2",
                   {table, reference.substr(dot + 1)}, [&](sqlite3_stmt *row) { declared = ColumnText(row, 0); });
        return declared;
    }
    // Integer subtypes become NUMBER(38) and unsized character types take their largest sizes;
    // VARCHAR(n) and STRING(n) are renamed VARCHAR2(n) below.
    for (const char *integer : {"INTEGER", "INT", "SMALLINT", "PLS_INTEGER", "BINARY_INTEGER", "NATURAL", "NATURALN",
                                "POSITIVE", "POSITIVEN", "SIMPLE_INTEGER", "SIGNTYPE"})
        if (upper == integer)
            return "NUMBER(38)";
    for (const char *text : {"VARCHAR2", "VARCHAR", "STRING", "CHAR", "NVARCHAR2", "NCHAR"})
        if (upper == text)
            return upper[0] == 'N' ? "NVARCHAR2(2000)" : "VARCHAR2(4000)";
    if (upper.rfind("VARCHAR(", 0) == 0 || upper.rfind("STRING(", 0) == 0)
        upper = "VARCHAR2" + upper.substr(upper.find('('));
    // %ROWTYPE, EXCEPTION and any text with an inner space give an empty string.
    if (upper.find("%ROWTYPE") != std::string::npos || upper == "EXCEPTION" || upper.find(' ') != std::string::npos)
        return std::string();
    return ParseOracleType(upper).Known ? upper : std::string();
}

void TPlRunner::AddImplicitVariables(std::vector<TPlVariable> &variables)
{
    // Declares the quoted names Rewritten produces: the three trigger flags at 0, QM$ROWCOUNT
    // unset, QM$SQLERRM with the normal-completion message and QM$SQLCODE at 0; Handle and the SQL
    // statements update them later.
    for (const char *flag : {"QM$INSERTING", "QM$UPDATING", "QM$DELETING"})
        variables.push_back({flag, "NUMBER(1)", NumberValue(0), true, false});
    variables.push_back({"QM$ROWCOUNT", "NUMBER", TValue(), true, false});
    variables.push_back({"QM$SQLERRM", "VARCHAR2(4000)", TextValue("ORA-0000: normal, successful completion"), true,
                         false});
    variables.push_back({"QM$SQLCODE", "NUMBER", NumberValue(0), true, false});
}

TValue TPlRunner::Converted(sqlite3 *db, const TValue &value, const std::string &fromKind, const std::string &declared)
{
    // Conversion is done by the SQL function QM_STORE given the declared type, the value and its
    // source kind; NULL returns unchanged without a query.
    if (value.Kind == SQLITE_NULL)
        return value;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT QM_STORE(?1, ?2, ?3)", -1, &statement, nullptr) != SQLITE_OK) {
        const TError error = ErrorFromSqlite(db);
        sqlite3_finalize(statement);
        // substr(11) drops the first 11 characters, the length of an "ORA-NNNNN: " prefix, since
        // EOracle carries the code separately; this path finalizes by hand because no TFinalizer
        // exists yet.
        throw EOracle{error.Code, error.Message.substr(11)};
    }
    TFinalizer finalizer(statement);
    sqlite3_bind_text(statement, 1, declared.c_str(), -1, SQLITE_TRANSIENT);
    BindPlValue(statement, 2, value);
    sqlite3_bind_text(statement, 3, fromKind.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(statement) != SQLITE_ROW) {
        const TError error = ErrorFromSqlite(db);
        throw EOracle{error.Code, error.Message.substr(11)};
    }
    return ColumnValue(statement, 0);
}

TTranslateContext TPlRunner::Context() const
{
    // Exception names get no entry. The loop runs oldest to newest, so a name redeclared in an
    // inner block overwrites the outer entry, matching Variable's newest-first search.
    TTranslateContext context;
    context.Db = m_db;
    context.User = m_owner;
    for (std::size_t i = 0; i < m_variables.size(); ++i)
        if (!m_variables[i].Exception)
            context.Variables[m_variables[i].Name] = {BindName(i), m_variables[i].Declared};
    return context;
}

void TPlRunner::Fail() const
{
    // Throws the connection's current SQLite error as EOracle without its 11-character prefix;
    // callers finalize through TFinalizer, or by hand before the call as Prepared does.
    const TError error = ErrorFromSqlite(m_db);
    throw EOracle{error.Code, error.Message.substr(11)};
}

sqlite3_stmt *TPlRunner::Prepared(const std::string &sql) const
{
    // Every parameter named QMV followed by an index inside m_variables gets that variable's
    // current value; the name's first character is its prefix and is skipped. Other parameters
    // stay unbound, which SQLite reads as NULL. The caller owns the returned statement.
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        Fail();
    }
    for (int index = 1; index <= sqlite3_bind_parameter_count(statement); ++index) {
        const char *name = sqlite3_bind_parameter_name(statement, index);
        const std::string text = name != nullptr ? name + 1 : "";
        if (text.rfind("QMV", 0) == 0) {
            const auto variable = static_cast<std::size_t>(std::stoul(text.substr(3)));
            if (variable < m_variables.size())
                BindPlValue(statement, index, m_variables[variable].Value);
        }
    }
    return statement;
}

TPlVariable *TPlRunner::Variable(const std::string &name)
{
    // Searches newest first, so inner declarations shadow outer ones; the name must match exactly,
    // and nullptr means absent. The pointer is into m_variables, so a later push_back or resize
    // invalidates it.
    for (auto variable = m_variables.rbegin(); variable != m_variables.rend(); ++variable)
        if (variable->Name == name)
            return &*variable;
    return nullptr;
}

void TPlRunner::SetVariable(const std::string &name, const TValue &value)
{
    // Does nothing when no variable has that name.
    if (TPlVariable *variable = Variable(name))
        variable->Value = value;
}

std::vector<TPlError> TPlRunner::Compile(const TPlUnit &unit, std::vector<TPlVariable> variables)
{
    m_compiling = true;
    m_errors.clear();
    if (unit.Unreadable)
        return {unit.ReadError};
    m_trigger = unit.Kind == TPlUnit::Trigger;
    m_rowTrigger = unit.EachRow;
    m_afterTrigger = unit.Timing == "AFTER";
    m_variables = std::move(variables);
    if (unit.Kind == TPlUnit::Function && DeclaredType(m_db, unit.Returns).empty())
        m_errors.push_back({{1, 1}, "PLS-00201: identifier '" + Upper(unit.Returns) + "' must be declared", 201});
    if (!unit.When.empty()) {
        TPlStatement when;
        try {
            Condition(unit.When);
        } catch (const EOracle &failure) {
            CompileFailure(when, failure, false);
        }
    }
    Block(unit.Block);
    return m_errors;
}

void TPlRunner::CompileFailure(const TPlStatement &statement, const EOracle &failure, bool embedded)
{
    char text[32];
    // Negative codes mark PLS errors: -201 gives "PLS-00201: identifier 'X' must be declared".
    // Each failure adds its message and a second entry with code 0 saying the statement was
    // ignored.
    if (failure.Code < 0) {
        std::snprintf(text, sizeof(text), "PLS-%05d: ", -failure.Code);
        m_errors.push_back({statement.Place, text + failure.Text, -failure.Code});
        m_errors.push_back({statement.Place, "PL/SQL: Statement ignored", 0});
        return;
    }
    // Example: ORA-00904 with text "\"TOTAL\": invalid identifier" becomes PLS-00201 for TOTAL;
    // inside embedded SQL a 904 stays an ORA error.
    if (!embedded && failure.Code == 904) {
        // An expression's unknown name is an undeclared identifier (PLS-00201).
        std::string name = failure.Text.substr(0, failure.Text.find(':'));
        if (name.size() >= 2 && name.front() == '"')
            name = name.substr(1, name.size() - 2);
        m_errors.push_back({statement.Place, "PLS-00201: identifier '" + name + "' must be declared", 201});
        m_errors.push_back({statement.Place, "PL/SQL: Statement ignored", 0});
        return;
    }
    // Other ORA errors are wrapped as "PL/SQL: ORA-nnnnn: ..." with code 0; embedded SQL says "SQL
    // Statement ignored".
    std::snprintf(text, sizeof(text), "ORA-%05d: ", failure.Code);
    m_errors.push_back({statement.Place, std::string("PL/SQL: ") + text + failure.Text, 0});
    m_errors.push_back({statement.Place, embedded ? "PL/SQL: SQL Statement ignored" : "PL/SQL: Statement ignored", 0});
}

bool TPlRunner::Holds(const std::string &condition, const std::vector<TPlVariable> &variables)
{
    // Evaluates a condition, such as a trigger's WHEN, over a copy of the given variables; nothing
    // is written back.
    m_variables = variables;
    return Condition(condition);
}

void TPlRunner::Run(const TPlUnit &unit, std::vector<TPlVariable> &variables)
{
    // Works on a copy and writes variables back only when the block ends normally or by RETURN, so
    // a failing unit leaves the caller's variables as they were.
    m_variables = variables;
    m_trigger = unit.Kind == TPlUnit::Trigger;
    m_returnType = unit.Kind == TPlUnit::Function ? DeclaredType(m_db, unit.Returns) : std::string();
    bool returned = false;
    try {
        Block(unit.Block);
    } catch (const EPlReturn &) {
        // RETURN unwinds here as EPlReturn; the returned value is already in m_returned.
        returned = true;
    } catch (const EOracle &failure) {
        EOracle stacked = failure;
        const std::string line = std::to_string(m_failLine);
        stacked.Text += m_where.empty() ? "\nORA-06512: at line " + line
                                        : "\nORA-06512: at \"" + m_where + "\", line " + line;
        if (m_trigger)
            stacked.Text += "\nORA-04088: error during execution of trigger '" + m_where + "'";
        throw stacked;
    }
    // Reaching the end of a function without RETURN raises ORA-06503.
    if (unit.Kind == TPlUnit::Function && !returned)
        throw EOracle{6503, "PL/SQL: Function returned without value"};
    variables = m_variables;
}

void TPlRunner::Block(const TPlBlock &block)
{
    // Variables declared here are appended after mark and dropped by resize on a normal or handled
    // end. A failing declaration at run time records its line and propagates to the enclosing
    // block, not to this block's handlers; when compiling it is recorded and the next declaration
    // is read.
    const std::size_t mark = m_variables.size();
    for (const TPlDeclaration &declaration : block.Declarations) {
        TPlStatement place;
        place.Place = declaration.Place;
        try {
            Declare(declaration);
        } catch (const EOracle &failure) {
            if (!m_compiling) {
                if (m_failLine == 0)
                    m_failLine = declaration.Place.Line;
                throw;
            }
            CompileFailure(place, failure, false);
        }
    }
    try {
        Statements(block.Statements);
        // When running, handlers are reached only through Handle; compiling walks them here so
        // they are checked too.
        if (m_compiling)
            for (const TPlHandler &handler : block.Handlers)
                Statements(handler.Statements);
    } catch (const EOracle &failure) {
        Handle(block, failure);
    }
    m_variables.resize(mark);
}

void TPlRunner::Handle(const TPlBlock &block, const EOracle &failure)
{
    // The first handler with a matching name wins: OTHERS, the user exception named by
    // m_raisedName, or, for errors not raised by name, a predefined exception with the same code.
    // Without a match the failure goes to the enclosing block with m_raisedName kept.
    const std::string raised = m_raisedName;
    for (const TPlHandler &handler : block.Handlers) {
        bool matches = false;
        for (const std::string &name : handler.Exceptions) {
            const auto predefined = PredefinedExceptions().find(name);
            matches = matches || name == "OTHERS" || (!raised.empty() && name == raised) ||
                      (raised.empty() && predefined != PredefinedExceptions().end() &&
                       predefined->second.first == failure.Code);
        }
        if (!matches)
            continue;
        // A match clears the failing line and raised name, keeps the failure for a bare RAISE, and
        // sets SQLERRM and SQLCODE: ORA-01476 gives SQLCODE -1476, NO_DATA_FOUND gives 100, and a
        // user exception gives 1 with "User-Defined Exception".
        m_failLine = 0;
        m_raisedName.clear();
        m_current = failure;
        SetVariable("QM$SQLERRM", TextValue(raised.empty() ? ErrorText(failure) : "User-Defined Exception"));
        SetVariable("QM$SQLCODE", NumberValue(raised.empty() ? (failure.Code == 1403 ? 100 : -failure.Code) : 1));
        Statements(handler.Statements);
        return;
    }
    throw failure;
}

void TPlRunner::Declare(const TPlDeclaration &declaration)
{
    TPlVariable variable;
    variable.Name = declaration.Name;
    // EXCEPTION declarations are marked and hold no value; Context leaves them out.
    if (Upper(declaration.Type) == "EXCEPTION") {
        variable.Exception = true;
        m_variables.push_back(variable);
        return;
    }
    variable.Declared = DeclaredType(m_db, declaration.Type);
    // An unknown type still declares the variable, as VARCHAR2(4000), so later uses of the name
    // add no second undeclared-identifier error; then PLS-00201 is thrown for the type.
    if (variable.Declared.empty()) {
        m_variables.push_back(variable);
        m_variables.back().Declared = "VARCHAR2(4000)";
        throw EOracle{-201, "identifier '" + Upper(declaration.Type) + "' must be declared"};
    }
    m_variables.push_back(variable);
    // Assign adds no variable, so back() is still this one when Constant is recorded after the
    // default is stored; CONSTANT without a default is PLS-00322.
    if (!declaration.Default.empty()) {
        Assign(declaration.Name, declaration.Default);
    } else if (declaration.Constant) {
        throw EOracle{-322, "declaration of a constant '" + declaration.Name + "' must contain an initialization assignment"};
    }
    m_variables.back().Constant = declaration.Constant;
}

void TPlRunner::Statements(const std::vector<TPlStatement> &statements)
{
    for (const TPlStatement &statement : statements)
        Statement(statement);
}

void TPlRunner::Statement(const TPlStatement &statement)
{
    try {
        switch (statement.Kind) {
        case TPlStatement::Null:
            break;
        case TPlStatement::Assign: {
            // Assigning to a constant is PLS-00363, except for the QM$ implicit names; NEW values
            // in an AFTER trigger and any OLD value are refused only when compiling, as ORA-04084
            // and ORA-04085.
            const TPlVariable *target = Variable(statement.Target);
            if (target != nullptr && target->Constant && statement.Target.rfind("QM$", 0) != 0)
                throw EOracle{-363, "expression '" + statement.Target + "' cannot be used as an assignment target"};
            if (m_compiling && statement.Target.rfind("NEW.", 0) == 0 && m_afterTrigger)
                throw EOracle{4084, "cannot change NEW values for this trigger type"};
            if (m_compiling && statement.Target.rfind("OLD.", 0) == 0)
                throw EOracle{4085, "cannot change the value of an OLD reference variable"};
            Assign(statement.Target, statement.Text);
            break;
        }
        case TPlStatement::If: {
            // When running, the first true condition selects its branch; with none, branch equals
            // Conditions.size(), which indexes the ELSE branch when present and is past Branches
            // otherwise. Example: IF a ... ELSIF b ... ELSE ... has two conditions and three
            // branches, and a and b false give branch 2, the ELSE.
            std::size_t branch = 0;
            for (; branch < statement.Conditions.size(); ++branch) {
                if (Condition(statement.Conditions[branch]) && !m_compiling)
                    break;
                if (m_compiling)
                    Statements(statement.Branches[branch]);
            }
            if (m_compiling && statement.Branches.size() > statement.Conditions.size())
                Statements(statement.Branches.back());
            else if (!m_compiling && branch < statement.Branches.size())
                Statements(statement.Branches[branch]);
            break;
        }
        case TPlStatement::SelectInto:
            SelectInto(statement);
            break;
        case TPlStatement::Sql:
            Sql(statement.Text);
            break;
        case TPlStatement::RaiseError:
            RaiseError(statement);
            break;
        case TPlStatement::Raise:
            Raise(statement);
            break;
        case TPlStatement::Call:
            Call(statement);
            break;
        case TPlStatement::Return: {
            // A value in a procedure or none in a function both raise PLS-00372 when running; a
            // value is converted to the declared return type and its kind stored beside it.
            if (statement.Text.empty() != m_returnType.empty() && !m_compiling)
                throw EOracle{-372, "In a procedure, RETURN statement cannot contain an expression"};
            if (!statement.Text.empty()) {
                std::string kind;
                const TValue value = Evaluate(statement.Text, kind);
                if (!m_compiling) {
                    m_returned = Converted(m_db, value, kind, m_returnType);
                    m_returnedKind = KindText(TypeOfDeclared(m_returnType));
                }
            }
            if (!m_compiling)
                throw EPlReturn{};
            break;
        }
        case TPlStatement::Block:
            Block(*statement.Nested);
            break;
        case TPlStatement::Commit:
        case TPlStatement::Rollback:
            // COMMIT and ROLLBACK in a trigger are ORA-04092; otherwise they are sent only when a
            // transaction is open, that is, when autocommit is off.
            if (m_trigger)
                throw EOracle{4092, std::string("cannot ") + (statement.Kind == TPlStatement::Commit ? "COMMIT" : "ROLLBACK") +
                                        " in a trigger"};
            if (!m_compiling && sqlite3_get_autocommit(m_db) == 0)
                sqlite3_exec(m_db, statement.Kind == TPlStatement::Commit ? "COMMIT" : "ROLLBACK", nullptr, nullptr,
                             nullptr);
            break;
        case TPlStatement::Execute:
            Execute(statement.Text);
            break;
        }
    } catch (const EOracle &failure) {
        // At run time only the innermost failing statement sets m_failLine, since outer ones find
        // it non-zero; compiling records the error and goes on with the next statement, with
        // SELECT INTO and SQL counted as embedded.
        if (!m_compiling) {
            if (m_failLine == 0)
                m_failLine = statement.Place.Line;
            throw;
        }
        CompileFailure(statement, failure,
                       statement.Kind == TPlStatement::SelectInto || statement.Kind == TPlStatement::Sql);
    }
}

TValue TPlRunner::Evaluate(const std::string &expression, std::string &kind)
{
    // The expression is parsed as a query's select item to reuse the SQL translator, and only the
    // emitted expression runs, as SELECT sql with the variables bound. kind is the emitter's type
    // text, or CHAR when unknown. Compiling returns an empty value after translating, so
    // translation errors still surface.
    const std::unique_ptr<TStatement> parsed = Parse("SELECT " + expression + " FROM DUAL");
    const TTranslateContext context = Context();
    TEmitter emitter(context);
    const TScope scope;
    const TEmitted value = emitter.Value(SelectedExpression(*parsed), scope);
    kind = value.Type.Known ? KindText(value.Type) : "CHAR";
    if (m_compiling)
        return TValue();
    sqlite3_stmt *statement = Prepared("SELECT " + value.Sql);
    TFinalizer finalizer(statement);
    if (sqlite3_step(statement) != SQLITE_ROW)
        Fail();
    return ColumnValue(statement, 0);
}

void TPlRunner::Assign(const std::string &target, const std::string &expression)
{
    // An unknown name or an exception is PLS-00201. Conversion to the declared type happens inside
    // the emitted SQL, so size errors arrive as column errors and are renamed ORA-06502: 12899 for
    // a too-long string, 1438 for a too-large number.
    TPlVariable *variable = Variable(target);
    if (variable == nullptr || variable->Exception)
        throw EOracle{-201, "identifier '" + target + "' must be declared"};
    const std::string declared = variable->Declared;
    const std::unique_ptr<TStatement> parsed = Parse("SELECT " + expression + " FROM DUAL");
    const TTranslateContext context = Context();
    TEmitter emitter(context);
    const TScope scope;
    const std::string stored = emitter.Store(TypeOfDeclared(declared), emitter.Value(SelectedExpression(*parsed), scope));
    if (m_compiling)
        return;
    sqlite3_stmt *statement = Prepared("SELECT " + stored);
    TFinalizer finalizer(statement);
    if (sqlite3_step(statement) != SQLITE_ROW) {
        const TError error = ErrorFromSqlite(m_db);
        // A value too large for a variable is PL/SQL's own error, not a column's.
        if (error.Code == 12899)
            throw EOracle{6502, "PL/SQL: numeric or value error: character string buffer too small"};
        if (error.Code == 1438)
            throw EOracle{6502, "PL/SQL: numeric or value error: number precision too large"};
        throw EOracle{error.Code, error.Message.substr(11)};
    }
    Variable(target)->Value = ColumnValue(statement, 0);
}

bool TPlRunner::Condition(const std::string &condition)
{
    // Only the WHERE clause is emitted; wrapping it in CASE turns a NULL result into 0, so an
    // unknown condition counts as false. Compiling returns false after translating.
    const std::unique_ptr<TStatement> parsed = Parse("SELECT 1 FROM DUAL WHERE " + condition);
    const TTranslateContext context = Context();
    TEmitter emitter(context);
    const TScope scope;
    const std::string sql = emitter.Condition(*parsed->Query->Terms.front().Block->Where, scope);
    if (m_compiling)
        return false;
    sqlite3_stmt *statement = Prepared("SELECT CASE WHEN " + sql + " THEN 1 ELSE 0 END");
    TFinalizer finalizer(statement);
    if (sqlite3_step(statement) != SQLITE_ROW)
        Fail();
    return sqlite3_column_int(statement, 0) == 1;
}

void TPlRunner::SelectInto(const TPlStatement &statement)
{
    // Targets must be declared. When the translation lists its columns, fewer columns than targets
    // is ORA-00947 and more is ORA-00913.
    const TTranslation translation = Translate(statement.Text, Context());
    for (const std::string &target : statement.Into)
        if (Variable(target) == nullptr)
            throw EOracle{-201, "identifier '" + target + "' must be declared"};
    if (!translation.Columns.empty() && translation.Columns.size() != statement.Into.size())
        throw EOracle{translation.Columns.size() < statement.Into.size() ? 947 : 913,
                      translation.Columns.size() < statement.Into.size() ? "not enough values" : "too many values"};
    if (m_compiling)
        return;
    sqlite3_stmt *query = Prepared(translation.Statements.front());
    TFinalizer finalizer(query);
    // No row is ORA-01403 and a second row ORA-01422; targets are written only after both checks,
    // so a failing fetch leaves them unchanged.
    int status = sqlite3_step(query);
    if (status == SQLITE_DONE)
        throw EOracle{1403, "no data found"};
    if (status != SQLITE_ROW)
        Fail();
    std::vector<TValue> values;
    for (int c = 0; c < sqlite3_column_count(query); ++c)
        values.push_back(ColumnValue(query, c));
    status = sqlite3_step(query);
    if (status == SQLITE_ROW)
        throw EOracle{1422, "exact fetch returns more than requested number of rows"};
    if (status != SQLITE_DONE)
        Fail();
    for (std::size_t i = 0; i < statement.Into.size() && i < values.size(); ++i) {
        // A column of known type converts from that type's kind, otherwise from the fetched
        // value's kind, into the target's declared type; ROWCOUNT becomes 1 afterward.
        const bool typed = i < translation.Columns.size() && translation.Columns[i].Type.Known;
        const std::string kind =
            typed ? KindText(TypeOfDeclared(translation.Columns[i].Type.Name)) : KindOfValue(values[i]);
        const std::string declared = Variable(statement.Into[i])->Declared;
        Variable(statement.Into[i])->Value = Converted(m_db, values[i], kind, declared);
    }
    SetVariable("QM$ROWCOUNT", NumberValue(1));
}

void TPlRunner::Sql(const std::string &text)
{
    const TTranslation translation = Translate(text, Context());
    if (m_compiling)
        return;
    // The rows hooks write for the statement's triggers count for it, not for the statement
    // whose trigger this may be.
    const sqlite3_int64 outer = TakeTriggeredRows(m_db);
    // Each translated statement is stepped to its end with result rows discarded; changed adds
    // sqlite3_changes for each and the triggered rows taken afterward.
    sqlite3_int64 changed = 0;
    for (const std::string &sql : translation.Statements) {
        sqlite3_stmt *statement = Prepared(sql);
        TFinalizer finalizer(statement);
        int status = sqlite3_step(statement);
        while (status == SQLITE_ROW)
            status = sqlite3_step(statement);
        // On failure the triggered rows are taken and outer is handed back before Fail, as on
        // success.
        if (status != SQLITE_DONE) {
            TakeTriggeredRows(m_db);
            CountTriggeredRows(m_db, outer);
            Fail();
        }
        changed += sqlite3_changes(m_db);
    }
    changed += TakeTriggeredRows(m_db);
    CountTriggeredRows(m_db, outer);
    // A definition reinstalls length checks, records the text, installs foreign keys and trigger
    // hooks, in that order; the first failure is ORA-20000 with its message.
    if (translation.Kind == TTranslation::Definition) {
        std::string failure;
        if (!InstallLengthChecks(m_db, m_owner, failure) || !RecordDefinition(m_db, text, failure) ||
            !InstallForeignKeys(m_db, m_owner, failure) || !InstallTriggerHooks(m_db, failure))
            throw EOracle{20000, failure};
    }
    SetVariable("QM$ROWCOUNT", NumberValue(changed));
}

void TPlRunner::RaiseError(const TPlStatement &statement)
{
    // The number is converted to NUMBER and read as an integer whatever kind comes back, text
    // through atoll; only the first two arguments are read. Example: -20001 throws code 20001,
    // seen as ORA-20001, with the message cut to 2048 bytes.
    std::string kind;
    const TValue number = Evaluate(statement.Arguments[0], kind);
    std::string textKind;
    const TValue message = Evaluate(statement.Arguments[1], textKind);
    if (m_compiling)
        return;
    const TValue code = Converted(m_db, number, kind, "NUMBER");
    const long long value = code.Kind == SQLITE_INTEGER ? code.Integer
                            : code.Kind == SQLITE_FLOAT ? static_cast<long long>(code.Real)
                                                        : std::atoll(code.Bytes.c_str());
    // PL/SQL Language Reference, "RAISE_APPLICATION_ERROR Procedure": the number is in
    // -20000..-20999 (ORA-21000 otherwise), the message up to 2048 bytes.
    if (value > -20000 || value < -20999)
        throw EOracle{21000, "error number argument to raise_application_error of " + std::to_string(value) +
                                 " is out of range"};
    const TValue text = Converted(m_db, message, textKind, "VARCHAR2(4000)");
    throw EOracle{static_cast<int>(-value), text.Bytes.substr(0, 2048)};
}

void TPlRunner::Raise(const TPlStatement &statement)
{
    // A bare RAISE rethrows m_current, the failure Handle last matched; a predefined name throws
    // its code and text.
    if (statement.Target.empty()) {
        if (m_compiling)
            return;
        throw m_current;
    }
    const auto predefined = PredefinedExceptions().find(statement.Target);
    if (predefined != PredefinedExceptions().end()) {
        if (m_compiling)
            return;
        throw EOracle{predefined->second.first, predefined->second.second};
    }
    // A user exception must be declared as EXCEPTION; raising it records its name for Handle and
    // throws ORA-06510, which is what escapes when no handler names it.
    const TPlVariable *exception = Variable(statement.Target);
    if (exception == nullptr || !exception->Exception)
        throw EOracle{-201, "identifier '" + statement.Target + "' must be declared"};
    if (m_compiling)
        return;
    m_raisedName = statement.Target;
    throw EOracle{6510, "PL/SQL: unhandled user-defined exception"};
}

void TPlRunner::Execute(const std::string &expression)
{
    // The dynamic statement is evaluated and converted to VARCHAR2(4000) text, then translated. A
    // definition inside a trigger is ORA-04092, and outside one first commits any open
    // transaction. A query is only prepared, not stepped; other statements go through Sql.
    std::string kind;
    const TValue text = Evaluate(expression, kind);
    if (m_compiling)
        return;
    const std::string sql = Converted(m_db, text, kind, "VARCHAR2(4000)").Bytes;
    const TTranslation translation = Translate(sql, Context());
    if (translation.Kind == TTranslation::Definition && m_trigger)
        throw EOracle{4092, "cannot COMMIT in a trigger"};
    if (translation.Kind == TTranslation::Query) {
        sqlite3_stmt *statement = Prepared(translation.Statements.front());
        TFinalizer finalizer(statement);
        return;
    }
    if (translation.Kind == TTranslation::Definition && sqlite3_get_autocommit(m_db) == 0)
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    Sql(sql);
}

void TPlRunner::Call(const TPlStatement &statement)
{
    // Only stored procedures are looked up: a missing one is PLS-00201, one whose status is not
    // VALID PLS-00905, and more arguments than parameters PLS-00306.
    TPlUnit callee;
    std::string status;
    if (!LoadStoredUnit(m_db, statement.Target, "PROCEDURE", callee, status))
        throw EOracle{-201, "identifier '" + statement.Target + "' must be declared"};
    if (status != "VALID")
        throw EOracle{-905, "object " + m_owner + "." + statement.Target + " is invalid"};
    if (statement.Arguments.size() > callee.Parameters.size())
        throw EOracle{-306, "wrong number or types of arguments in call to '" + statement.Target + "'"};
    std::vector<TPlVariable> parameters;
    AddImplicitVariables(parameters);
    // The callee's variables are the implicit ones, then one per parameter: a missing argument
    // takes the parameter's default, and neither is PLS-00306. Arguments of non-OUT parameters are
    // evaluated in the caller's scope and converted to the parameter's type; OUT parameters start
    // unset.
    for (std::size_t i = 0; i < callee.Parameters.size(); ++i) {
        const TPlParameter &parameter = callee.Parameters[i];
        TPlVariable variable{parameter.Name, DeclaredType(m_db, parameter.Type), TValue(), false, false};
        const std::string given = i < statement.Arguments.size() ? statement.Arguments[i] : parameter.Default;
        if (given.empty())
            throw EOracle{-306, "wrong number or types of arguments in call to '" + statement.Target + "'"};
        if (parameter.Mode != "OUT") {
            std::string kind;
            const TValue value = Evaluate(given, kind);
            if (!m_compiling)
                variable.Value = Converted(m_db, value, kind, variable.Declared);
        }
        parameters.push_back(variable);
    }
    if (m_compiling)
        return;
    // The callee runs in its own runner whose where is owner.name, so its errors carry its own
    // ORA-06512 line.
    TPlRunner runner(m_db, m_owner, m_owner + "." + statement.Target);
    runner.Run(callee, parameters);
    // Parameters are counted back from the end of the returned vector. Each non-IN parameter is
    // copied to the caller variable named by the uppercased argument text; an argument naming no
    // variable receives nothing.
    const std::size_t first = parameters.size() - callee.Parameters.size();
    for (std::size_t i = 0; i < callee.Parameters.size() && i < statement.Arguments.size(); ++i)
        if (callee.Parameters[i].Mode != "IN")
            if (TPlVariable *target = Variable(Upper(statement.Arguments[i])))
                target->Value = Converted(m_db, parameters[first + i].Value,
                                          KindText(TypeOfDeclared(parameters[first + i].Declared)), target->Declared);
}

} // namespace OciDouble
