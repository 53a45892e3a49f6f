#pragma once
// Oracle's catalog views over what the definitions made: SQLite's own schema and pragmas,
// and the constraints the double records after each definition, with the columns and types
// the server's views have.

#include <sqlite3.h>
#include <string>

namespace OciDouble {

// The side tables a database keeps from its creation on.
bool PrepareCatalogTables(sqlite3 *db, std::string &failure);

// A session's catalog: the functions its views call, SYS.ALL_USERS, the views themselves and
// temp.QM$VIEW_COLUMNS with each view column's Oracle type.
bool InstallCatalog(sqlite3 *db, const std::string &owner, std::string &failure);

// After a definition ran: its text as the user wrote it, which the catalog shows (defaults,
// check conditions, index expressions, view queries) where SQLite keeps only the text the
// double made of it; then the constraints of every table.
bool RecordDefinition(sqlite3 *db, const std::string &statement, std::string &failure);

// The constraints of every table as the definitions name them, the server's own names for
// those given none, kept from one definition to the next.
bool RecordConstraints(sqlite3 *db, std::string &failure);

} // namespace OciDouble
