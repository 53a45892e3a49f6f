#pragma once
// What the double keeps of synonyms and global temporary tables beside SQLite's own catalog.

#include <sqlite3.h>
#include <string>

namespace OciDouble {

// OWNER ("PUBLIC" for a public synonym), SYNONYM_NAME, TABLE_OWNER, TABLE_NAME.
constexpr const char *SynonymsTable = "QM$SYNONYMS";

// The side tables of synonyms and temporary tables, made with the database.
bool PrepareObjectTables(sqlite3 *db, std::string &failure);

// Whether the owner has a private synonym of that name, which shares the schema's namespace.
bool PrivateSynonymExists(sqlite3 *db, const std::string &owner, const std::string &name);

} // namespace OciDouble
