#pragma once
// The double's own reads of SQLite: its side tables and SQLite's catalog.

#include <functional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace OciDouble {

// A column of the current row as text; NULL as empty.
std::string ColumnText(sqlite3_stmt *statement, int index);

// Runs sql with the texts bound to ?1, ?2, ... and calls onRow for each row it gives. False
// when the statement does not prepare, as when a database made by an older double lacks a
// side table.
bool ForEachRow(sqlite3 *db, const std::string &sql, const std::vector<std::string> &arguments,
                const std::function<void(sqlite3_stmt *)> &onRow);

} // namespace OciDouble
