#pragma once
// PL/SQL as far as scripts and triggers use it: anonymous blocks, stored procedures, functions
// and triggers over the translator's own expressions and statements. A unit is read into the
// tree below; its expressions and embedded statements stay text, rewritten so that :NEW.X,
// INSERTING or SQL%ROWCOUNT read as variables, and are translated when they run, so whatever
// the translator can evaluate a unit can too.

#include "tests/doubles/oci/OciDoubleCore.h"
#include "tests/doubles/oci/OciDoubleLexer.h"

#include <memory>
#include <string>
#include <vector>

namespace OciDouble {

// A place in a unit's text: line and column count from 1.
struct TPlPlace
{
    std::size_t Line = 1;
    std::size_t Column = 1;
};

struct TPlBlock;

struct TPlStatement
{
    enum EKind { Null, Assign, If, SelectInto, Sql, RaiseError, Raise, Call, Return, Block, Commit, Rollback, Execute };
    EKind Kind = Null;
    TPlPlace Place;
    std::string Target;                 // Assign: the variable ("NEW.X" for :NEW.X)
    std::string Text;                   // an expression, or an embedded statement without INTO
    std::vector<std::string> Into;      // SelectInto: the variables
    std::vector<std::string> Arguments; // RaiseError: number and message; Call: its arguments
    std::vector<std::string> Conditions;                // If: the IF and ELSIF conditions
    std::vector<std::vector<TPlStatement>> Branches;    // If: one per condition, then ELSE
    std::shared_ptr<TPlBlock> Nested;                   // Block
};

struct TPlDeclaration
{
    std::string Name;
    std::string Type; // as SQLite keeps a column's declared type
    std::string Default;
    bool Constant = false;
    TPlPlace Place;
};

struct TPlHandler
{
    std::vector<std::string> Exceptions; // OTHERS, NO_DATA_FOUND, ...
    std::vector<TPlStatement> Statements;
};

struct TPlBlock
{
    std::vector<TPlDeclaration> Declarations;
    std::vector<TPlStatement> Statements;
    std::vector<TPlHandler> Handlers;
};

struct TPlParameter
{
    std::string Name;
    std::string Mode = "IN"; // IN, OUT, IN OUT
    std::string Type;
    std::string Default;
};

// A compilation error as the dictionary keeps it (Database Reference, ALL_ERRORS).
struct TPlError
{
    TPlPlace Place;
    std::string Text;
    int MessageNumber = 0;
};

struct TPlUnit
{
    enum EKind { Anonymous, Procedure, Function, Trigger };
    EKind Kind = Anonymous;
    std::string Name;
    bool OrReplace = false;
    std::vector<TPlParameter> Parameters;
    std::string Returns; // a function's type
    // A trigger's firing: BEFORE or AFTER, its events, its table, FOR EACH ROW, WHEN.
    std::string Timing;
    std::vector<std::string> Events;
    std::string Table;
    bool EachRow = false;
    std::string When;
    std::string WhenWritten; // the WHEN condition as written, which ALL_TRIGGERS shows
    std::string Source;      // what ALL_SOURCE keeps: from the unit's kind to its end
    std::string Body;        // a trigger's block as written (ALL_TRIGGERS.TRIGGER_BODY)
    std::size_t BodyLine = 1; // the line of the statement a trigger's block starts on
    TPlBlock Block;
    // Set when the text could not be read: the first error, the unit being invalid.
    bool Unreadable = false;
    TPlError ReadError;
};

// Reads a unit: BEGIN or DECLARE, or CREATE [OR REPLACE] PROCEDURE, FUNCTION or TRIGGER. A body
// the grammar refuses leaves the header read and ReadError set (PLS-00103); a text whose header
// cannot be read is refused with EOracle.
TPlUnit ReadPlsql(const std::string &text);

// The object types a unit of each kind has in the dictionary.
const char *ObjectType(TPlUnit::EKind kind);

// The OCI side: runs an anonymous block or creates a stored unit, as OCIStmtExecute does with
// a statement of PL/SQL (OCI_SUCCESS_WITH_INFO and ORA-24344 for a unit with compilation
// errors). DROP TRIGGER, PROCEDURE and FUNCTION too.
sword ExecutePlsql(TStmt &stmt, const std::string &text, ub4 mode, OCIError *errhp);
bool IsPlsqlDrop(const std::string &upper);

// The functions the trigger hooks and calls from SQL use, on each connection.
void InstallPlsqlFunctions(sqlite3 *db, const std::string &owner);
// After every definition: the hooks through which each table with triggers fires them.
bool InstallTriggerHooks(sqlite3 *db, std::string &failure);
// The rows the hooks wrote on the table's behalf since the last call (SQLite counts none of
// them for the statement whose rows they take over).
sqlite3_int64 TakeTriggeredRows(sqlite3 *db);
void CountTriggeredRows(sqlite3 *db, sqlite3_int64 rows);

// A stored unit of that name and type as the schema keeps it, read again from its source,
// with its status (VALID, INVALID); false when there is none.
bool LoadStoredUnit(sqlite3 *db, const std::string &name, const char *type, TPlUnit &unit, std::string &status);
// Compiles a stored unit again where it is used, as the server revalidates an invalid one;
// true when it is valid now.
bool RevalidateStoredUnit(sqlite3 *db, const std::string &owner, const TPlUnit &unit);

// Runs the statement-level triggers of one timing (BEFORE, AFTER) of the table the DML
// statement writes, once for the execution (PL/SQL Language Reference, "Statement-Level
// Triggers"); EOracle for a trigger that fails.
void FireStatementTriggers(sqlite3 *db, const std::string &owner, const std::string &sql, const char *timing);

// Whether the schema holds a stored function of that name, and its return type.
bool StoredFunction(sqlite3 *db, const std::string &name, std::string &returns);

// The side tables of the stored units, their sources and their errors.
bool PreparePlsqlTables(sqlite3 *db, std::string &failure);

} // namespace OciDouble
