// Global temporary tables: the definition is the database's, the rows each session's own
// (SQL Language Reference, CREATE TABLE, GLOBAL TEMPORARY). The table in the database stays
// empty; a session's rows live in a copy of it in the session's own temp schema, made when a
// statement first names it, gone with the session, and emptied at each commit where the
// definition says ON COMMIT DELETE ROWS.

#include "tests/doubles/oci/OciDoubleTemporaryTables.h"

#include "tests/doubles/oci/OciDoubleCore.h"
#include "tests/doubles/oci/OciDoubleRows.h"
#include "tests/doubles/oci/OciDoubleSchemaObjects.h"

namespace OciDouble {

namespace {

std::string TemporaryTables()
{
    return "main." + QuotedName(TemporaryTablesTable);
}

} // namespace

bool IsTemporaryTable(sqlite3 *db, const std::string &table)
{
    bool temporary = false;
    ForEachRow(db, "SELECT 1 FROM " + TemporaryTables() + " WHERE TABLE_NAME = ?1", {table},
               [&](sqlite3_stmt *) { temporary = true; });
    return temporary;
}

bool SessionCopy(sqlite3 *db, const std::string &table, std::string &failure)
{
    bool made = false;
    std::string definition;
    const bool read =
        ForEachRow(db, "SELECT 1 FROM temp.sqlite_master WHERE type = 'table' AND name = ?1", {table},
                   [&](sqlite3_stmt *) { made = true; }) &&
        ForEachRow(db, "SELECT sql FROM main.sqlite_master WHERE type = 'table' AND name = ?1", {table},
                   [&](sqlite3_stmt *row) { definition = ColumnText(row, 0); });
    if (!read) {
        failure = sqlite3_errmsg(db);
        return false;
    }
    const std::string create = "CREATE TABLE ";
    if (made || definition.compare(0, create.size(), create) != 0)
        return true;
    return Exec(db, "CREATE TEMP TABLE " + definition.substr(create.size()), failure);
}

std::string TemporaryTableStatement(const std::string &table, const std::string &onCommit)
{
    return "INSERT INTO " + TemporaryTables() + " VALUES (" + Quoted(table) + ", " + Quoted(onCommit) + ")";
}

std::vector<std::string> DropTemporaryTable(const std::string &table)
{
    return {"DROP TABLE IF EXISTS temp." + QuotedName(table), "DROP TABLE main." + QuotedName(table),
            "DELETE FROM " + TemporaryTables() + " WHERE TABLE_NAME = " + Quoted(table)};
}

bool EndTransactionRows(sqlite3 *db, std::string &failure)
{
    std::vector<std::string> tables;
    ForEachRow(db,
               "SELECT t.TABLE_NAME FROM " + TemporaryTables() +
                   " t WHERE t.ON_COMMIT = 'DELETE' AND EXISTS (SELECT 1 FROM temp.sqlite_master m WHERE m.type "
                   "= 'table' AND m.name = t.TABLE_NAME)",
               {}, [&](sqlite3_stmt *row) { tables.push_back(ColumnText(row, 0)); });
    for (const std::string &table : tables)
        if (!Exec(db, "DELETE FROM temp." + QuotedName(table), failure))
            return false;
    return true;
}

} // namespace OciDouble
