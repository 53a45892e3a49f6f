#pragma once
// Oracle's catalog views over what the definitions made: SQLite's own schema and pragmas,
// and the constraints the double records after each definition, with the columns and types
// the server's views have.

#include "tests/doubles/oci/OciDoubleCatalogViews.h"

#include <sqlite3.h>
#include <string>
#include <vector>

namespace OciDouble {

// The views of stored PL/SQL and of every object (OciDoublePlsqlCatalog.cpp); owner is the
// session user as an SQL literal.
void AddPlsqlViews(std::vector<TCatalogView> &views, const std::string &owner);

// The side tables a database keeps from its creation on.
bool PrepareCatalogTables(sqlite3 *db, std::string &failure);

// A session's catalog: the functions its views call, SYS.ALL_USERS and temp.QM$VIEW_COLUMNS,
// which holds each installed view column's Oracle type. The views themselves come one by one
// as statements name them (InstallCatalogView): building all of them took most of a logon.
bool InstallCatalog(sqlite3 *db, const std::string &owner, std::string &failure);

// Whether name is one of the dictionary's views (ALL_..., USER_...).
bool IsCatalogView(const std::string &name);

// The dictionary's view of that name in the session's temp schema, if it is one and is not
// there yet; a USER_ view with the ALL_ view it reads.
bool InstallCatalogView(sqlite3 *db, const std::string &name, std::string &failure);

// After a definition ran: its text as the user wrote it, which the catalog shows (defaults,
// check conditions, index expressions, view queries) where SQLite keeps only the text the
// double made of it; then the constraints of every table.
bool RecordDefinition(sqlite3 *db, const std::string &statement, std::string &failure);

// The constraints of every table as the definitions name them, the server's own names for
// those given none, kept from one definition to the next.
bool RecordConstraints(sqlite3 *db, std::string &failure);

} // namespace OciDouble
