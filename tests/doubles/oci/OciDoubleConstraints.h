#pragma once
// Foreign keys enforced as Oracle enforces them, and the names Oracle's constraint errors
// carry.

#include <sqlite3.h>
#include <string>
#include <vector>

namespace OciDouble {

// qm_raise(code, text), which fails the statement with "ORA-code: text".
void InstallConstraintFunctions(sqlite3 *db);

// After a definition: the triggers that check every foreign key of the schema, errors
// naming owner's constraints.
bool InstallForeignKeys(sqlite3 *db, const std::string &owner, std::string &failure);

// Whether a foreign key of another table references the table's keys.
bool ReferencedByOtherTables(sqlite3 *db, const std::string &table);

// The primary key, unique constraint or unique index of the table on exactly these columns
// in this order; empty when none is.
std::string UniqueConstraintName(sqlite3 *db, const std::string &table, const std::vector<std::string> &columns);

// The session's schema, as SYS_CONTEXT gives it.
std::string SessionSchema(sqlite3 *db);

} // namespace OciDouble
