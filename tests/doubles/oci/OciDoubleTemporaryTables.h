#pragma once
// Global temporary tables: one definition in the database, rows each session's own.

#include <sqlite3.h>
#include <string>
#include <vector>

namespace OciDouble {

// TABLE_NAME, ON_COMMIT ("DELETE" or "PRESERVE").
constexpr const char *TemporaryTablesTable = "QM$TEMPORARY_TABLES";

// Whether the database's table of that name is a global temporary table.
bool IsTemporaryTable(sqlite3 *db, const std::string &table);

// The session's copy of a global temporary table in its temp schema, made if it has none.
bool SessionCopy(sqlite3 *db, const std::string &table, std::string &failure);

// What a CREATE GLOBAL TEMPORARY TABLE adds to its CREATE TABLE, and what drops one: the
// session's copy, the definition and its entry.
std::string TemporaryTableStatement(const std::string &table, const std::string &onCommit);
std::vector<std::string> DropTemporaryTable(const std::string &table);

// Before a commit: the rows of the session's ON COMMIT DELETE ROWS tables go.
bool EndTransactionRows(sqlite3 *db, std::string &failure);

} // namespace OciDouble
