// Triggers as the server fires them (PL/SQL Language Reference, "PL/SQL Triggers", "Order in
// Which Triggers Fire"): for each row a statement writes, the BEFORE row triggers with :NEW and
// :OLD, the row's own change with the values they left in :NEW, then the AFTER row triggers.
// Every write of a table with triggers passes a hook, a SQLite trigger that hands the row to
// qm_plsql_row and drops SQLite's own change of it, so array DML, INSERT ... SELECT, MERGE
// and a block's statements all fire them, row by row; a row a trigger refuses fails its
// statement, or its iteration of an array, with the trigger's error.

#include "tests/doubles/oci/OciDoublePlsqlRun.h"

#include "tests/doubles/oci/OciDoubleRows.h"

#include "tests/doubles/oci/OciDoubleAst.h"

#include <cstdio>
#include <map>
#include <set>

namespace OciDouble {

namespace {

// Per-connection state that the three SQL functions share as their user data. RowFunction reads
// and writes it, ArmedFunction reads Applying, and TakeTriggeredRows and CountTriggeredRows find
// it through Connections(). Owner is kept upper-cased.
struct TPlConnection
{
    std::string Owner;
    // While ApplyRow writes a table, qm_plsql_armed returns 0 for it, so that write passes the
    // table's hook triggers instead of re-entering qm_plsql_row.
    std::set<std::string> Applying; // tables whose row change a hook is making
    // Set while a row trigger of the table runs, so any hooked write to the same table from inside
    // that trigger fails with ORA-04091.
    std::set<std::string> Firing;   // tables whose row triggers run
    // Rows the hooks applied. TakeTriggeredRows reads it and resets it to zero; CountTriggeredRows
    // adds to it.
    sqlite3_int64 Rows = 0;
};

// Maps each database handle to its connection state. The destructor registered in
// InstallPlsqlFunctions removes the entry and deletes the state.
std::map<sqlite3 *, TPlConnection *> &Connections()
{
    static std::map<sqlite3 *, TPlConnection *> connections;
    return connections;
}

struct THookColumn
{
    std::string Name;
    std::string Declared;
};

// The columns a hook passes: all but the virtual ones, which the server computes.
std::vector<THookColumn> HookColumns(sqlite3 *db, const std::string &table)
{
    // Ordered by cid, so each column keeps one position in the hook's argument list, in
    // RowFunction's reading of it and in ApplyRow's binds.
    std::vector<THookColumn> columns;
    ForEachRow(db,
               "SELECT p.name, p.type FROM pragma_table_info(?1, 'main') p WHERE NOT EXISTS (SELECT 1 FROM "
               "main.\"QM$COLUMN_KINDS\" k WHERE k.TABLE_NAME = ?1 AND k.COLUMN_NAME = p.name AND k.VIRTUAL_TEXT "
               "IS NOT NULL) ORDER BY p.cid",
               {table}, [&](sqlite3_stmt *row) { columns.push_back({ColumnText(row, 0), ColumnText(row, 1)}); });
    return columns;
}

// Builds three SQLite BEFORE triggers for the table. Each passes the table, the event, the rowid
// (NULL for an insert), then the OLD values, then the NEW values. For a table with columns A and
// B, the update hook calls qm_plsql_row(table, 'UPDATE', OLD.rowid, OLD.A, OLD.B, NEW.A, NEW.B),
// which is 7 arguments.
std::string HookScript(sqlite3 *db, const std::string &table)
{
    const std::vector<THookColumn> columns = HookColumns(db, table);
    std::string olds, news, names;
    for (const THookColumn &column : columns) {
        olds += ", OLD." + QuotedName(column.Name);
        news += ", NEW." + QuotedName(column.Name);
        names += (names.empty() ? "" : ", ") + QuotedName(column.Name);
    }
    const std::string quoted = QuotedName(table);
    // The WHEN clause skips the hook while ApplyRow makes the change itself. RAISE(IGNORE) then
    // drops SQLite's own change of the row, so only ApplyRow's write lands.
    const std::string armed = " WHEN qm_plsql_armed(" + Quoted(table) + ") BEGIN SELECT qm_plsql_row(" + Quoted(table);
    const std::string ignore = "); SELECT RAISE(IGNORE); END;";
    // The update hook lists only non-virtual columns after UPDATE OF, so it fires when the SET
    // touches one of them.
    return "CREATE TRIGGER " + QuotedName("QM$PLSQL_" + table + "_INSERT") + " BEFORE INSERT ON " + quoted + armed +
           ", 'INSERT', NULL" + news + ignore + "CREATE TRIGGER " + QuotedName("QM$PLSQL_" + table + "_UPDATE") +
           " BEFORE UPDATE OF " + names + " ON " + quoted + armed + ", 'UPDATE', OLD.rowid" + olds + news + ignore +
           "CREATE TRIGGER " + QuotedName("QM$PLSQL_" + table + "_DELETE") + " BEFORE DELETE ON " + quoted + armed +
           ", 'DELETE', OLD.rowid" + olds + ignore;
}

// Copies an SQLite argument into a TValue with SQLite's type code as Kind. Text and blob both keep
// their raw bytes, read through sqlite3_value_blob with sqlite3_value_bytes.
TValue ArgumentValue(sqlite3_value *value)
{
    TValue result;
    result.Kind = sqlite3_value_type(value);
    if (result.Kind == SQLITE_INTEGER)
        result.Integer = sqlite3_value_int64(value);
    else if (result.Kind == SQLITE_FLOAT)
        result.Real = sqlite3_value_double(value);
    else if (result.Kind != SQLITE_NULL)
        result.Bytes.assign(static_cast<const char *>(sqlite3_value_blob(value)),
                            static_cast<std::size_t>(sqlite3_value_bytes(value)));
    return result;
}

// The reverse of ArgumentValue. SQLITE_TRANSIENT makes SQLite copy the bytes, because the TValue
// may not outlive the call.
void ResultValue(sqlite3_context *context, const TValue &value)
{
    if (value.Kind == SQLITE_INTEGER)
        sqlite3_result_int64(context, value.Integer);
    else if (value.Kind == SQLITE_FLOAT)
        sqlite3_result_double(context, value.Real);
    else if (value.Kind == SQLITE_TEXT)
        sqlite3_result_text(context, value.Bytes.data(), static_cast<int>(value.Bytes.size()), SQLITE_TRANSIENT);
    else if (value.Kind == SQLITE_BLOB)
        sqlite3_result_blob(context, value.Bytes.data(), static_cast<int>(value.Bytes.size()), SQLITE_TRANSIENT);
    else
        sqlite3_result_null(context);
}

// Reports the failure as the SQL function's error, which fails the SQLite statement that ran it.
// For example, code 4091 gives "ORA-04091: table ...", because %05d pads the code to five digits.
void ResultFailure(sqlite3_context *context, const EOracle &failure)
{
    char prefix[16];
    std::snprintf(prefix, sizeof(prefix), "ORA-%05d: ", failure.Code);
    const std::string message = prefix + failure.Text;
    sqlite3_result_error(context, message.c_str(), static_cast<int>(message.size()));
}

[[noreturn]] void FailFrom(sqlite3 *db)
{
    const TError error = ErrorFromSqlite(db);
    // Drops the first 11 characters, the length of a prefix such as "ORA-04091: " in the form
    // ResultFailure writes, so the rethrown text does not carry the code twice.
    throw EOracle{error.Code, error.Message.substr(11)};
}

// One trigger's catalog row. Source is its text after the word CREATE, which ReadPlsql gets back
// prefixed.
struct TTrigger
{
    std::string Name;
    std::string Status;
    std::string Source;
};

// Runs the row triggers of one timing for the event on the row the variables hold.
void FireRowTriggers(sqlite3 *db, TPlConnection &connection, const std::string &table, const std::string &event,
                     const char *timing, std::vector<TPlVariable> &variables)
{
    // Selects the row triggers of this table and timing whose EVENTS text contains the event name,
    // in OBJECT_ID order.
    std::vector<TTrigger> triggers;
    ForEachRow(db,
               "SELECT OBJECT_NAME, STATUS, SOURCE FROM main.\"QM$PLSQL_OBJECTS\" WHERE OBJECT_TYPE = 'TRIGGER' AND "
               "TABLE_NAME = ?1 AND TIMING = ?2 AND EACH_ROW = 1 AND instr(EVENTS, ?3) > 0 ORDER BY OBJECT_ID",
               {table, timing, event}, [&](sqlite3_stmt *row) {
                   triggers.push_back({ColumnText(row, 0), ColumnText(row, 1), ColumnText(row, 2)});
               });
    // The same variables pass to every trigger by reference. So :NEW values one BEFORE trigger
    // sets reach the next trigger and ApplyRow.
    for (const TTrigger &trigger : triggers) {
        const std::string where = connection.Owner + "." + trigger.Name;
        const TPlUnit unit = ReadPlsql("CREATE " + trigger.Source);
        // Database Error Messages, ORA-04098: an invalid trigger is compiled again when it
        // fires, and fails the statement while it stays invalid.
        if (trigger.Status != "VALID" && !RevalidateStoredUnit(db, connection.Owner, unit))
            throw EOracle{4098, "trigger '" + where + "' is invalid and failed re-validation"};
        // Each trigger gets its own runner, so its error stack names the unit OWNER.TRIGGER.
        TPlRunner runner(db, connection.Owner, where);
        // A trigger whose WHEN condition does not hold is skipped before its table is marked as
        // firing.
        if (!unit.When.empty() && !runner.Holds(unit.When, variables))
            continue;
        // Firing is erased on both the normal and the failing path, so a failed trigger does not
        // leave the table marked mutating.
        connection.Firing.insert(table);
        try {
            runner.Run(unit, variables);
        } catch (...) {
            connection.Firing.erase(table);
            throw;
        }
        connection.Firing.erase(table);
    }
}

// The row's own change, with the values the BEFORE triggers left in :NEW.
void ApplyRow(sqlite3 *db, const std::string &table, const std::string &event, const TValue &rowid,
              const std::vector<THookColumn> &columns, const std::vector<TPlVariable> &variables)
{
    // Builds the row's own change. With columns A and B, an update is UPDATE main.T SET A = ?1, B
    // = ?2 WHERE rowid = ?3. A delete also uses ?3 for the rowid and leaves ?1 and ?2 unbound.
    std::string sql;
    if (event == "INSERT") {
        std::string names, values;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            names += (i == 0 ? "" : ", ") + QuotedName(columns[i].Name);
            values += (i == 0 ? "?" : ", ?") + std::to_string(i + 1);
        }
        sql = "INSERT INTO main." + QuotedName(table) + " (" + names + ") VALUES (" + values + ")";
    } else if (event == "UPDATE") {
        std::string set;
        for (std::size_t i = 0; i < columns.size(); ++i)
            set += (i == 0 ? "" : ", ") + QuotedName(columns[i].Name) + " = ?" + std::to_string(i + 1);
        sql = "UPDATE main." + QuotedName(table) + " SET " + set + " WHERE rowid = ?" + std::to_string(columns.size() + 1);
    } else {
        sql = "DELETE FROM main." + QuotedName(table) + " WHERE rowid = ?" + std::to_string(columns.size() + 1);
    }
    sqlite3_stmt *statement = nullptr;
    // A prepare failure still finalizes the statement handle, then is rethrown as an EOracle.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        FailFrom(db);
    }
    // Each column takes the value of its NEW.<column> variable. Deletes bind no column values.
    for (std::size_t i = 0; i < columns.size() && event != "DELETE"; ++i)
        for (const TPlVariable &variable : variables)
            if (variable.Name == "NEW." + columns[i].Name)
                BindPlValue(statement, static_cast<int>(i + 1), variable.Value);
    if (event != "INSERT")
        BindPlValue(statement, static_cast<int>(columns.size() + 1), rowid);
    // Steps until the statement ends. Any status other than SQLITE_DONE becomes an EOracle.
    int status = sqlite3_step(statement);
    while (status == SQLITE_ROW)
        status = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (status != SQLITE_DONE)
        FailFrom(db);
}


// qm_plsql_row(table, event, rowid, old values..., new values...): one row of a statement on
// a table with triggers.
void RowFunction(sqlite3_context *context, int count, sqlite3_value **values)
{
    // The TPlConnection registered with the function in InstallPlsqlFunctions.
    auto &connection = *static_cast<TPlConnection *>(sqlite3_user_data(context));
    sqlite3 *db = sqlite3_context_db_handle(context);
    const std::string table = reinterpret_cast<const char *>(sqlite3_value_text(values[0]));
    const std::string event = reinterpret_cast<const char *>(sqlite3_value_text(values[1]));
    // The order is: the mutating check, the argument count, the :NEW and :OLD variables, the
    // BEFORE triggers, the change, the row count, then the AFTER triggers. Any EOracle becomes the
    // SQL function's error.
    try {
        // Database Error Messages, ORA-04091: a row trigger may not change its own table.
        if (connection.Firing.count(table) != 0)
            throw EOracle{4091, "table " + connection.Owner + "." + table +
                                    " is mutating, trigger/function may not see it"};
        const std::vector<THookColumn> columns = HookColumns(db, table);
        // The expected argument count is 3 plus one value per column for each of OLD and NEW. With
        // 2 columns, an update expects 7 arguments and an insert or a delete 5. A mismatch means
        // the hook no longer matches the table's columns.
        const std::size_t olds = event == "INSERT" ? 0 : columns.size();
        const std::size_t news = event == "DELETE" ? 0 : columns.size();
        if (static_cast<std::size_t>(count) != 3 + olds + news)
            throw EOracle{4098, "trigger on " + table + " lost its hook's columns"};
        std::vector<TPlVariable> variables;
        TPlRunner::AddImplicitVariables(variables);
        // The flag of this event is set to 1, so INSERTING, UPDATING or DELETING holds inside the
        // trigger.
        const std::string flag = event == "INSERT" ? "QM$INSERTING" : event == "UPDATE" ? "QM$UPDATING" : "QM$DELETING";
        for (TPlVariable &variable : variables)
            if (variable.Name == flag)
                variable.Value.Integer = 1;
        // OLD values start at argument 3 and NEW values after them. The side the event lacks gets
        // an empty TValue: OLD for an insert, NEW for a delete.
        for (std::size_t i = 0; i < columns.size(); ++i) {
            variables.push_back({"NEW." + columns[i].Name, columns[i].Declared,
                                 news != 0 ? ArgumentValue(values[3 + olds + i]) : TValue(), false, false});
            variables.push_back({"OLD." + columns[i].Name, columns[i].Declared,
                                 olds != 0 ? ArgumentValue(values[3 + i]) : TValue(), false, false});
        }
        FireRowTriggers(db, connection, table, event, "BEFORE", variables);
        // Marks the table as applying for ApplyRow's write, so the hook's WHEN clause lets that
        // write through. The mark is removed even when the write fails.
        connection.Applying.insert(table);
        try {
            ApplyRow(db, table, event, ArgumentValue(values[2]), columns, variables);
        } catch (...) {
            connection.Applying.erase(table);
            throw;
        }
        connection.Applying.erase(table);
        // The row is counted once its change is applied, before the AFTER triggers run.
        ++connection.Rows;
        FireRowTriggers(db, connection, table, event, "AFTER", variables);
        sqlite3_result_null(context);
    } catch (const EOracle &failure) {
        ResultFailure(context, failure);
    }
}

// Whether a hook is to take the row: not while it writes the row itself.
void ArmedFunction(sqlite3_context *context, int, sqlite3_value **values)
{
    // A NULL table name yields 0, so the hook does not fire.
    const auto &connection = *static_cast<TPlConnection *>(sqlite3_user_data(context));
    const auto *table = reinterpret_cast<const char *>(sqlite3_value_text(values[0]));
    sqlite3_result_int(context, table != nullptr && connection.Applying.count(table) == 0 ? 1 : 0);
}

// qm_plsql_call(name, kind, value, ...): a stored function called from SQL.
void CallFunction(sqlite3_context *context, int count, sqlite3_value **values)
{
    // The arguments are the function name, then one kind and value pair per argument.
    const auto &connection = *static_cast<TPlConnection *>(sqlite3_user_data(context));
    sqlite3 *db = sqlite3_context_db_handle(context);
    const std::string name = reinterpret_cast<const char *>(sqlite3_value_text(values[0]));
    try {
        TPlUnit unit;
        std::string status;
        // A name with no stored function fails with ORA-00904.
        if (!LoadStoredUnit(db, name, "FUNCTION", unit, status))
            throw EOracle{904, "\"" + name + "\": invalid identifier"};
        // Database Error Messages, ORA-06575: a function that does not compile cannot run.
        if (status != "VALID" && !RevalidateStoredUnit(db, connection.Owner, unit))
            throw EOracle{6575, "Package or function " + name + " is in an invalid state"};
        // For example, 5 arguments give (5 - 1) / 2 = 2 given values. Parameters past the given
        // ones keep an empty TValue.
        const std::size_t given = static_cast<std::size_t>(count - 1) / 2;
        if (given > unit.Parameters.size())
            throw EOracle{6553, "PLS-306: wrong number or types of arguments in call to '" + name + "'"};
        std::vector<TPlVariable> variables;
        TPlRunner::AddImplicitVariables(variables);
        for (std::size_t i = 0; i < unit.Parameters.size(); ++i) {
            const std::string declared = TPlRunner::DeclaredType(db, unit.Parameters[i].Type);
            TValue value;
            if (i < given) {
                // Each given value is converted from the kind it was passed with to the
                // parameter's declared type. A NULL kind is treated as CHAR.
                const auto *kind = reinterpret_cast<const char *>(sqlite3_value_text(values[1 + 2 * i]));
                value = TPlRunner::Converted(db, ArgumentValue(values[2 + 2 * i]), kind != nullptr ? kind : "CHAR",
                                             declared);
            }
            variables.push_back({unit.Parameters[i].Name, declared, value, false, false});
        }
        // The error stack names the unit OWNER.NAME. The function's returned value becomes the SQL
        // result.
        TPlRunner runner(db, connection.Owner, connection.Owner + "." + name);
        runner.Run(unit, variables);
        ResultValue(context, runner.Returned());
    } catch (const EOracle &failure) {
        ResultFailure(context, failure);
    }
}

} // namespace

void InstallPlsqlFunctions(sqlite3 *db, const std::string &owner)
{
    // One state per handle, registered as user data of all three functions. Only qm_plsql_row
    // carries a destructor, so SQLite frees the state once, when that function is dropped or
    // replaced, including when the connection closes.
    auto *connection = new TPlConnection;
    connection->Owner = Upper(owner);
    Connections()[db] = connection;
    sqlite3_create_function_v2(db, "qm_plsql_row", -1, SQLITE_UTF8, connection, RowFunction, nullptr, nullptr,
                               [](void *data) {
                                   auto *gone = static_cast<TPlConnection *>(data);
                                   for (auto entry = Connections().begin(); entry != Connections().end(); ++entry)
                                       if (entry->second == gone) {
                                           Connections().erase(entry);
                                           break;
                                       }
                                   delete gone;
                               });
    sqlite3_create_function(db, "qm_plsql_armed", 1, SQLITE_UTF8, connection, ArmedFunction, nullptr, nullptr);
    sqlite3_create_function(db, "qm_plsql_call", -1, SQLITE_UTF8, connection, CallFunction, nullptr, nullptr);
}

// Drops every existing QM$PLSQL_ hook. It then deletes the catalog rows of triggers whose table no
// longer exists, and recreates hooks for each table that still has triggers, so their column lists
// match the tables as they are now. It returns true when there is nothing to run or Exec succeeds;
// otherwise failure holds the message.
bool InstallTriggerHooks(sqlite3 *db, std::string &failure)
{
    std::string script;
    ForEachRow(db,
               "SELECT name FROM main.sqlite_master WHERE type = 'trigger' AND name LIKE 'QM$PLSQL\\_%' ESCAPE '\\'",
               {}, [&](sqlite3_stmt *row) { script += "DROP TRIGGER " + QuotedName(ColumnText(row, 0)) + ";"; });
    // A table's triggers go with it (SQL Language Reference, DROP TABLE).
    const char *orphans = "(SELECT OBJECT_NAME FROM main.\"QM$PLSQL_OBJECTS\" WHERE OBJECT_TYPE = 'TRIGGER' AND "
                          "TABLE_NAME NOT IN (SELECT name FROM main.sqlite_master WHERE type = 'table'))";
    std::vector<std::string> tables;
    // The probe reads no rows. A false result is taken as no trigger catalog, and then only the
    // drops run.
    const bool known =
        ForEachRow(db, std::string("SELECT 1 FROM main.\"QM$PLSQL_OBJECTS\" LIMIT 0"), {}, [](sqlite3_stmt *) {});
    if (!known)
        return script.empty() || Exec(db, script, failure);
    // Errors and source rows go before the object rows, because the orphans subquery reads the
    // trigger names from QM$PLSQL_OBJECTS.
    script += std::string("DELETE FROM main.\"QM$PLSQL_ERRORS\" WHERE OBJECT_TYPE = 'TRIGGER' AND OBJECT_NAME IN ") +
              orphans + ";DELETE FROM main.\"QM$PLSQL_SOURCE\" WHERE OBJECT_TYPE = 'TRIGGER' AND OBJECT_NAME IN " +
              orphans + ";DELETE FROM main.\"QM$PLSQL_OBJECTS\" WHERE OBJECT_TYPE = 'TRIGGER' AND OBJECT_NAME IN " +
              orphans + ";";
    ForEachRow(db,
               "SELECT DISTINCT TABLE_NAME FROM main.\"QM$PLSQL_OBJECTS\" WHERE OBJECT_TYPE = 'TRIGGER' AND TABLE_NAME "
               "IN (SELECT name FROM main.sqlite_master WHERE type = 'table')",
               {}, [&](sqlite3_stmt *row) { tables.push_back(ColumnText(row, 0)); });
    for (const std::string &table : tables)
        script += HookScript(db, table);
    return script.empty() || Exec(db, script, failure);
}

// Runs the statement-level triggers of one timing for an INSERT, UPDATE or DELETE. A cheap lookup
// first skips parsing when no statement trigger exists at all.
void FireStatementTriggers(sqlite3 *db, const std::string &owner, const std::string &sql, const char *timing)
{
    bool any = false;
    ForEachRow(db, "SELECT 1 FROM main.\"QM$PLSQL_OBJECTS\" WHERE OBJECT_TYPE = 'TRIGGER' AND EACH_ROW = 0 LIMIT 1", {},
               [&](sqlite3_stmt *) { any = true; });
    if (!any)
        return;
    const std::unique_ptr<TStatement> statement = Parse(sql);
    const char *event = statement->Kind == TStatement::Insert   ? "INSERT"
                        : statement->Kind == TStatement::Update ? "UPDATE"
                        : statement->Kind == TStatement::Delete ? "DELETE"
                                                                : nullptr;
    // Other statement kinds, and statements with no target name, fire nothing.
    if (event == nullptr || statement->Target.Name.empty())
        return;
    // The last part of the target name is taken as the table.
    const std::string table = statement->Target.Name.back().Text;
    std::vector<TTrigger> triggers;
    ForEachRow(db,
               "SELECT OBJECT_NAME, STATUS, SOURCE FROM main.\"QM$PLSQL_OBJECTS\" WHERE OBJECT_TYPE = 'TRIGGER' AND "
               "TABLE_NAME = ?1 AND TIMING = ?2 AND EACH_ROW = 0 AND instr(EVENTS, ?3) > 0 ORDER BY OBJECT_ID",
               {table, timing, event}, [&](sqlite3_stmt *row) {
                   triggers.push_back({ColumnText(row, 0), ColumnText(row, 1), ColumnText(row, 2)});
               });
    for (const TTrigger &trigger : triggers) {
        const std::string where = owner + "." + trigger.Name;
        const TPlUnit unit = ReadPlsql("CREATE " + trigger.Source);
        if (trigger.Status != "VALID" && !RevalidateStoredUnit(db, owner, unit))
            throw EOracle{4098, "trigger '" + where + "' is invalid and failed re-validation"};
        // Each trigger gets fresh implicit variables with its event flag set to 1, and no :NEW or
        // :OLD. Its failure leaves as an EOracle to the caller.
        std::vector<TPlVariable> variables;
        TPlRunner::AddImplicitVariables(variables);
        const std::string kind = event;
        const std::string flag = kind == "INSERT" ? "QM$INSERTING" : kind == "UPDATE" ? "QM$UPDATING" : "QM$DELETING";
        for (TPlVariable &variable : variables)
            if (variable.Name == flag)
                variable.Value.Integer = 1;
        TPlRunner runner(db, owner, where);
        runner.Run(unit, variables);
    }
}

// Returns the rows the hooks applied since the last call, and resets the count. A handle without
// the installed functions gives 0.
sqlite3_int64 TakeTriggeredRows(sqlite3 *db)
{
    const auto found = Connections().find(db);
    if (found == Connections().end())
        return 0;
    const sqlite3_int64 rows = found->second->Rows;
    found->second->Rows = 0;
    return rows;
}

// Adds rows to the handle's count. A handle without the installed functions is ignored.
void CountTriggeredRows(sqlite3 *db, sqlite3_int64 rows)
{
    const auto found = Connections().find(db);
    if (found != Connections().end())
        found->second->Rows += rows;
}

} // namespace OciDouble
