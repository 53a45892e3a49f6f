// Stored units and anonymous blocks on the OCI side. A stored unit that does not compile is
// created anyway, invalid, its errors kept for ALL_ERRORS, and the execution succeeds with
// ORA-24344 (SQL Language Reference, CREATE PROCEDURE, "Usage Notes"; OCI Programmer's Guide,
// OCI_SUCCESS_WITH_INFO). A block that does not compile fails with ORA-06550, one that raises
// with its error and the stack; either leaves no change of its own behind.

#include "tests/doubles/oci/OciDoublePlsqlRun.h"

#include "tests/doubles/oci/OciDoubleRows.h"

#include <cstdio>

namespace OciDouble {

using namespace UOci;

namespace {

std::string PlaceText(const TPlError &error)
{
    return "line " + std::to_string(error.Place.Line) + ", column " + std::to_string(error.Place.Column) + ":\n" +
           error.Text;
}

// ORA-06550 with every error of the block, each with its place.
std::string BlockErrors(const std::vector<TPlError> &errors)
{
    // The first error goes in bare and every later one starts a new line with its own ORA-06550
    // prefix; no errors give an empty text.
    std::string text;
    for (const TPlError &error : errors)
        text += (text.empty() ? "" : "\nORA-06550: ") + PlaceText(error);
    return text;
}

// Binds each argument as text to ?1, ?2 and so on in order, then steps to the end, dropping any
// rows; on failure SQLite's message goes into failure and the result is false. SQLITE_TRANSIENT
// makes SQLite copy each value, so temporary strings in the argument list are enough.
bool RunSql(sqlite3 *db, const std::string &sql, const std::vector<std::string> &arguments, std::string &failure)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        failure = sqlite3_errmsg(db);
        // sqlite3_finalize accepts a null statement, so this holds whether or not preparation left
        // one.
        sqlite3_finalize(statement);
        return false;
    }
    for (std::size_t i = 0; i < arguments.size(); ++i)
        sqlite3_bind_text(statement, static_cast<int>(i + 1), arguments[i].c_str(), -1, SQLITE_TRANSIENT);
    int status = sqlite3_step(statement);
    while (status == SQLITE_ROW)
        status = sqlite3_step(statement);
    if (status != SQLITE_DONE)
        failure = sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    return status == SQLITE_DONE;
}

// The variables a stored unit compiles and runs with: its parameters, or a row trigger's
// :NEW and :OLD.
std::vector<TPlVariable> UnitVariables(sqlite3 *db, const TPlUnit &unit)
{
    std::vector<TPlVariable> variables;
    TPlRunner::AddImplicitVariables(variables);
    for (const TPlParameter &parameter : unit.Parameters) {
        // A parameter whose type does not resolve still gets a variable, typed VARCHAR2(4000), so
        // compilation goes on; CompileUnit reports the type itself.
        const std::string declared = TPlRunner::DeclaredType(db, parameter.Type);
        variables.push_back({parameter.Name, declared.empty() ? "VARCHAR2(4000)" : declared, TValue(), false, false});
    }
    // For a row trigger, each table column in cid order adds NEW. then OLD. with its declared
    // type: columns A, B give NEW.A, OLD.A, NEW.B, OLD.B.
    if (unit.Kind == TPlUnit::Trigger && unit.EachRow)
        ForEachRow(db, "SELECT name, type FROM pragma_table_info(?1, 'main') ORDER BY cid", {unit.Table},
                   [&](sqlite3_stmt *row) {
                       for (const char *record : {"NEW.", "OLD."})
                           variables.push_back({record + ColumnText(row, 0), ColumnText(row, 1), TValue(), false, false});
                   });
    return variables;
}

std::vector<TPlError> CompileUnit(sqlite3 *db, const std::string &owner, const TPlUnit &unit)
{
    TPlRunner runner(db, owner, owner + "." + unit.Name);
    std::vector<TPlError> errors = runner.Compile(unit, UnitVariables(db, unit));
    for (const TPlParameter &parameter : unit.Parameters)
        if (TPlRunner::DeclaredType(db, parameter.Type).empty())
            errors.insert(errors.begin(), {{1, 1}, "PLS-00201: identifier '" + Upper(parameter.Type) + "' must be declared", 201});
    return errors;
}

// Replaces the unit's kept errors with these, numbered from 1, then sets its status from them; the
// first failing statement stops the rest, leaving earlier ones done.
bool SaveErrors(sqlite3 *db, const TPlUnit &unit, const std::vector<TPlError> &errors, std::string &failure)
{
    const std::string type = ObjectType(unit.Kind);
    if (!RunSql(db, "DELETE FROM main.\"QM$PLSQL_ERRORS\" WHERE OBJECT_NAME = ?1 AND OBJECT_TYPE = ?2",
                {unit.Name, type}, failure))
        return false;
    for (std::size_t i = 0; i < errors.size(); ++i)
        if (!RunSql(db, "INSERT INTO main.\"QM$PLSQL_ERRORS\" VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                    {unit.Name, type, std::to_string(i + 1), std::to_string(errors[i].Place.Line),
                     std::to_string(errors[i].Place.Column), errors[i].Text, std::to_string(errors[i].MessageNumber)},
                    failure))
            return false;
    // VALID only when the list is empty; with no row from SaveUnit this updates nothing and still
    // succeeds.
    return RunSql(db, "UPDATE main.\"QM$PLSQL_OBJECTS\" SET STATUS = ?3 WHERE OBJECT_NAME = ?1 AND OBJECT_TYPE = ?2",
                  {unit.Name, type, errors.empty() ? "VALID" : "INVALID"}, failure);
}

// Writes the unit's row as INVALID until SaveErrors sets its status. The subqueries read the old
// row before INSERT OR REPLACE removes it, keeping CREATED and OBJECT_ID across a replacement; a
// new unit takes the highest OBJECT_ID plus 1, or 74001 when there is none. Events are joined with
// " OR ", so INSERT and UPDATE give "INSERT OR UPDATE".
bool SaveUnit(sqlite3 *db, const TPlUnit &unit, std::string &failure)
{
    const std::string type = ObjectType(unit.Kind);
    std::string events;
    for (const std::string &event : unit.Events)
        events += (events.empty() ? "" : " OR ") + event;
    if (!RunSql(db, "DELETE FROM main.\"QM$PLSQL_SOURCE\" WHERE OBJECT_NAME = ?1 AND OBJECT_TYPE = ?2",
                {unit.Name, type}, failure) ||
        !RunSql(db,
                "INSERT OR REPLACE INTO main.\"QM$PLSQL_OBJECTS\" VALUES (?1, ?2, 'INVALID', ?3, coalesce((SELECT "
                "CREATED FROM main.\"QM$PLSQL_OBJECTS\" WHERE OBJECT_NAME = ?1 AND OBJECT_TYPE = ?2), "
                "datetime('now')), datetime('now'), coalesce((SELECT OBJECT_ID FROM main.\"QM$PLSQL_OBJECTS\" "
                "WHERE OBJECT_NAME = ?1 AND OBJECT_TYPE = ?2), (SELECT coalesce(max(OBJECT_ID), 74000) + 1 FROM "
                "main.\"QM$PLSQL_OBJECTS\")), ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
                {unit.Name, type, unit.Source, unit.Table, unit.Timing, events, unit.EachRow ? "1" : "0",
                 unit.WhenWritten, unit.Body, unit.Returns},
                failure))
        return false;
    // ALL_SOURCE: one row a line, each with its line end.
    std::size_t line = 1;
    for (std::size_t start = 0; start < unit.Source.size(); ++line) {
        auto end = unit.Source.find('\n', start);
        end = end == std::string::npos ? unit.Source.size() : end + 1;
        if (!RunSql(db, "INSERT INTO main.\"QM$PLSQL_SOURCE\" VALUES (?1, ?2, ?3, ?4)",
                    {unit.Name, type, std::to_string(line), unit.Source.substr(start, end - start)}, failure))
            return false;
        start = end;
    }
    return true;
}

// ORA-00955 for a name another object holds: procedures, functions, tables and views share
// one namespace; triggers have their own (SQL Language Reference, "Database Object Namespaces").
bool NameTaken(sqlite3 *db, const TPlUnit &unit)
{
    bool taken = false;
    const std::string type = ObjectType(unit.Kind);
    // Only procedures and functions clash with tables and views.
    if (unit.Kind != TPlUnit::Trigger)
        ForEachRow(db, "SELECT 1 FROM main.sqlite_master WHERE name = ?1 AND type IN ('table', 'view')", {unit.Name},
                   [&](sqlite3_stmt *) { taken = true; });
    ForEachRow(db, "SELECT OBJECT_TYPE FROM main.\"QM$PLSQL_OBJECTS\" WHERE OBJECT_NAME = ?1", {unit.Name},
               [&](sqlite3_stmt *row) {
                   const std::string other = ColumnText(row, 0);
                   // Both triggers or both not: a name held in that namespace is taken unless it
                   // is the same type and OR REPLACE was given, so CREATE OR REPLACE PROCEDURE P
                   // fails when a function P exists.
                   const bool sameNamespace = (other == "TRIGGER") == (unit.Kind == TPlUnit::Trigger);
                   if (sameNamespace && (other != type || !unit.OrReplace))
                       taken = true;
               });
    return taken;
}

// Commits, checks the name and a trigger's table, saves the unit, compiles it, then records its
// errors and status and installs the trigger hooks again; a unit with errors still stays stored.
sword CreateStored(TStmt &stmt, const TPlUnit &unit, OCIError *errhp)
{
    sqlite3 *db = stmt.SvcCtx->Session->Db;
    // Without a session user the owner is OPS$USER.
    const std::string owner = stmt.SvcCtx->Session->User.empty() ? "OPS$USER" : Upper(stmt.SvcCtx->Session->User);
    // A definition commits what was open, as on a server.
    if (sqlite3_get_autocommit(db) == 0 && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return FailFromSqlite(errhp, db);
    if (NameTaken(db, unit))
        return Fail(errhp, 955, "name is already used by an existing object");
    if (unit.Kind == TPlUnit::Trigger) {
        bool table = false;
        // The trigger's table must be a table; a view of that name fails with 942.
        ForEachRow(db, "SELECT 1 FROM main.sqlite_master WHERE name = ?1 AND type = 'table'", {unit.Table},
                   [&](sqlite3_stmt *) { table = true; });
        if (!table)
            return Fail(errhp, 942, "table or view does not exist");
    }
    std::string failure;
    if (!SaveUnit(db, unit, failure))
        return Fail(errhp, 20000, "stored unit: " + failure);
    const std::vector<TPlError> errors = CompileUnit(db, owner, unit);
    if (!SaveErrors(db, unit, errors, failure) || !InstallTriggerHooks(db, failure))
        return Fail(errhp, 20000, "stored unit: " + failure);
    stmt.Executed = true;
    if (errors.empty())
        return OCI_SUCCESS;
    // The handle carries ORA-24344 while the call still reports success with info.
    Fail(errhp, 24344, "success with compilation error");
    return OCI_SUCCESS_WITH_INFO;
}

// Refuses an unreadable block with ORA-06550 at its place, and any placeholders with 1008 when
// unbound or 20000 when bound. Compiles the whole block before running any of it.
sword RunAnonymous(TStmt &stmt, const TPlUnit &unit, ub4 mode, OCIError *errhp)
{
    using namespace UOci;
    if (unit.Unreadable)
        return Fail(errhp, 6550, PlaceText(unit.ReadError));
    if (!stmt.Placeholders.empty())
        return stmt.Binds.empty() ? Fail(errhp, 1008, "not all variables bound")
                                  : Fail(errhp, 20000, "binds of PL/SQL blocks do not run in the test double");
    sqlite3 *db = stmt.SvcCtx->Session->Db;
    const std::string owner = stmt.SvcCtx->Session->User.empty() ? "OPS$USER" : Upper(stmt.SvcCtx->Session->User);
    std::vector<TPlVariable> variables;
    TPlRunner::AddImplicitVariables(variables);
    TPlRunner compiler(db, owner, std::string());
    const std::vector<TPlError> errors = compiler.Compile(unit, variables);
    if (!errors.empty())
        return Fail(errhp, 6550, BlockErrors(errors));
    // Opens a transaction only when none is open, and marks the session as having one.
    if (sqlite3_get_autocommit(db) != 0 && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return FailFromSqlite(errhp, db);
    stmt.SvcCtx->Session->TransactionBegun = true;
    // The savepoint lets a failure undo just the block's own changes, keeping what the transaction
    // held before it.
    sqlite3_exec(db, "SAVEPOINT qm_plsql", nullptr, nullptr, nullptr);
    try {
        TPlRunner runner(db, owner, std::string());
        runner.Run(unit, variables);
    } catch (const EOracle &failure) {
        // The block is one call: its changes go when it fails (PL/SQL Language Reference,
        // "Unhandled Exceptions").
        sqlite3_exec(db, "ROLLBACK TO qm_plsql", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "RELEASE qm_plsql", nullptr, nullptr, nullptr);
        return Fail(errhp, failure.Code, failure.Text);
    }
    // Releasing folds the block's changes into the open transaction; they are committed only with
    // OCI_COMMIT_ON_SUCCESS.
    sqlite3_exec(db, "RELEASE qm_plsql", nullptr, nullptr, nullptr);
    if ((mode & OCI_COMMIT_ON_SUCCESS) != 0 && sqlite3_get_autocommit(db) == 0 &&
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return FailFromSqlite(errhp, db);
    stmt.Executed = true;
    return OCI_SUCCESS;
}

// Expects DROP, the type word, an optional schema and dot, the name and the end: in "DROP TRIGGER
// S.T" token 3 is the dot, so at moves from 2 to 4 and the name is T; the schema is not used.
sword DropStored(TStmt &stmt, const std::string &text, OCIError *errhp)
{
    std::vector<TToken> tokens;
    try {
        tokens = Lex(text, true);
    } catch (const EOracle &refusal) {
        return Fail(errhp, refusal.Code, refusal.Text);
    }
    const std::string type = tokens.size() > 1 ? tokens[1].Text : std::string();
    std::size_t at = 2;
    if (at + 1 < tokens.size() && tokens[at + 1].Kind == ETokenKind::Sign && tokens[at + 1].Text == ".")
        at += 2;
    if (at >= tokens.size() || (tokens[at].Kind != ETokenKind::Word && tokens[at].Kind != ETokenKind::Quoted))
        return Fail(errhp, 953, "missing or invalid index name");
    // Any token after the name other than the end fails with 933.
    if (tokens.size() > at + 1 && tokens[at + 1].Kind != ETokenKind::End)
        return Fail(errhp, 933, "SQL command not properly ended");
    const std::string name = tokens[at].Text;
    sqlite3 *db = stmt.SvcCtx->Session->Db;
    if (sqlite3_get_autocommit(db) == 0 && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return FailFromSqlite(errhp, db);
    bool exists = false;
    ForEachRow(db, "SELECT 1 FROM main.\"QM$PLSQL_OBJECTS\" WHERE OBJECT_NAME = ?1 AND OBJECT_TYPE = ?2", {name, type},
               [&](sqlite3_stmt *) { exists = true; });
    // A missing trigger gives 4080, a missing procedure or function 4043.
    if (!exists)
        return type == "TRIGGER" ? Fail(errhp, 4080, "trigger '" + name + "' does not exist")
                                 : Fail(errhp, 4043, "object " + name + " does not exist");
    std::string failure;
    // The unit, its errors and its source rows go together; the hooks are then installed again
    // from the triggers left.
    for (const char *table : {"QM$PLSQL_OBJECTS", "QM$PLSQL_ERRORS", "QM$PLSQL_SOURCE"})
        if (!RunSql(db, "DELETE FROM main." + QuotedName(table) + " WHERE OBJECT_NAME = ?1 AND OBJECT_TYPE = ?2",
                    {name, type}, failure))
            return Fail(errhp, 20000, failure);
    if (!InstallTriggerHooks(db, failure))
        return Fail(errhp, 20000, failure);
    stmt.Executed = true;
    return OCI_SUCCESS;
}

} // namespace

// The object table's key (name, type) is what SaveUnit's INSERT OR REPLACE replaces on; the column
// order is the one the positional VALUES lists rely on.
bool PreparePlsqlTables(sqlite3 *db, std::string &failure)
{
    return Exec(db,
                "CREATE TABLE IF NOT EXISTS \"QM$PLSQL_OBJECTS\" (OBJECT_NAME TEXT, OBJECT_TYPE TEXT, STATUS TEXT, "
                "SOURCE TEXT, CREATED TEXT, LAST_DDL_TIME TEXT, OBJECT_ID INTEGER, TABLE_NAME TEXT, TIMING TEXT, "
                "EVENTS TEXT, EACH_ROW INTEGER, WHEN_CLAUSE TEXT, BODY TEXT, RETURNS TEXT, "
                "PRIMARY KEY (OBJECT_NAME, OBJECT_TYPE));"
                "CREATE TABLE IF NOT EXISTS \"QM$PLSQL_ERRORS\" (OBJECT_NAME TEXT, OBJECT_TYPE TEXT, SEQUENCE "
                "INTEGER, LINE INTEGER, POSITION INTEGER, TEXT TEXT, MESSAGE_NUMBER INTEGER);"
                "CREATE TABLE IF NOT EXISTS \"QM$PLSQL_SOURCE\" (OBJECT_NAME TEXT, OBJECT_TYPE TEXT, LINE INTEGER, "
                "TEXT TEXT);",
                failure);
}

// Matches only at the start of the uppercased text with exactly one space after each word, so
// "DROP  TRIGGER" with two spaces is not taken for a PL/SQL drop.
bool IsPlsqlDrop(const std::string &upper)
{
    for (const char *kind : {"DROP TRIGGER ", "DROP PROCEDURE ", "DROP FUNCTION "})
        if (upper.rfind(kind, 0) == 0)
            return true;
    return false;
}

// Drops go to DropStored, anonymous blocks run, and every other unit is created as a stored one; a
// header ReadPlsql cannot read fails with its own error.
sword ExecutePlsql(TStmt &stmt, const std::string &text, ub4 mode, OCIError *errhp)
{
    if (IsPlsqlDrop(Upper(text)))
        return DropStored(stmt, text, errhp);
    TPlUnit unit;
    try {
        unit = ReadPlsql(text);
    } catch (const EOracle &refusal) {
        return Fail(errhp, refusal.Code, refusal.Text);
    }
    if (unit.Kind == TPlUnit::Anonymous)
        return RunAnonymous(stmt, unit, mode, errhp);
    return CreateStored(stmt, unit, errhp);
}

// The kept source starts at the unit's kind, so CREATE is put back in front to read it again;
// ReadPlsql can throw EOracle. The unit is left as it was when no row is found.
bool LoadStoredUnit(sqlite3 *db, const std::string &name, const char *type, TPlUnit &unit, std::string &status)
{
    std::string source;
    bool found = false;
    ForEachRow(db, "SELECT SOURCE, STATUS FROM main.\"QM$PLSQL_OBJECTS\" WHERE OBJECT_NAME = ?1 AND OBJECT_TYPE = ?2",
               {name, type}, [&](sqlite3_stmt *row) {
                   found = true;
                   source = ColumnText(row, 0);
                   status = ColumnText(row, 1);
               });
    if (found)
        unit = ReadPlsql("CREATE " + source);
    return found;
}

bool RevalidateStoredUnit(sqlite3 *db, const std::string &owner, const TPlUnit &unit)
{
    // The result is true only when there are no compilation errors; it does not depend on whether
    // the errors and status were saved.
    const std::vector<TPlError> errors = CompileUnit(db, owner, unit);
    std::string failure;
    SaveErrors(db, unit, errors, failure);
    return errors.empty();
}

bool StoredFunction(sqlite3 *db, const std::string &name, std::string &returns)
{
    bool found = false;
    ForEachRow(db, "SELECT RETURNS FROM main.\"QM$PLSQL_OBJECTS\" WHERE OBJECT_NAME = ?1 AND OBJECT_TYPE = 'FUNCTION'",
               {name}, [&](sqlite3_stmt *row) {
                   found = true;
                   // A return type that does not resolve comes back empty and is then replaced by
                   // VARCHAR2(4000); returns is only written when the function exists.
                   returns = TPlRunner::DeclaredType(db, ColumnText(row, 0));
               });
    if (found && returns.empty())
        returns = "VARCHAR2(4000)";
    return found;
}

} // namespace OciDouble
