// The constraints SQLite does not enforce as Oracle does: foreign keys (checked by triggers
// the double rebuilds after each definition, since SQLite's own check names no constraint),
// and the messages of the constraints SQLite does check, which must name the schema and the
// constraint as the server's do.

#include "tests/doubles/oci/OciDoubleConstraints.h"

#include "tests/doubles/oci/OciDoubleCore.h"
#include "tests/doubles/oci/OciDoubleRows.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace OciDouble {

namespace {

// A constraint's columns in key order.
std::vector<std::string> ConstraintColumns(sqlite3 *db, const std::string &table, const std::string &constraint)
{
    std::vector<std::string> columns;
    ForEachRow(db,
         "SELECT COLUMN_NAME FROM main.\"QM$CONS_COLUMNS\" WHERE TABLE_NAME = ?1 AND CONSTRAINT_NAME = ?2 ORDER "
         "BY POSITION",
         {table, constraint}, [&](sqlite3_stmt *row) { columns.push_back(ColumnText(row, 0)); });
    return columns;
}

struct TForeignKey
{
    std::string Name, Child, Parent, DeleteRule;
    std::vector<std::string> ChildColumns, ParentColumns;
};

std::vector<TForeignKey> ForeignKeys(sqlite3 *db)
{
    std::vector<TForeignKey> keys;
    ForEachRow(db,
         "SELECT r.CONSTRAINT_NAME, r.TABLE_NAME, k.TABLE_NAME, r.DELETE_RULE, k.CONSTRAINT_NAME FROM "
         "main.\"QM$CONSTRAINTS\" r JOIN main.\"QM$CONSTRAINTS\" k ON k.CONSTRAINT_NAME = r.R_CONSTRAINT_NAME "
         "WHERE r.CONSTRAINT_TYPE = 'R' AND EXISTS (SELECT 1 FROM main.sqlite_master m WHERE m.type = 'table' "
         "AND m.name = k.TABLE_NAME)",
         {}, [&](sqlite3_stmt *row) {
             TForeignKey key;
             key.Name = ColumnText(row, 0);
             key.Child = ColumnText(row, 1);
             key.Parent = ColumnText(row, 2);
             key.DeleteRule = ColumnText(row, 3);
             key.ParentColumns = {ColumnText(row, 4)}; // the key's name until its columns are read
             keys.push_back(key);
         });
    for (TForeignKey &key : keys) {
        key.ChildColumns = ConstraintColumns(db, key.Child, key.Name);
        key.ParentColumns = ConstraintColumns(db, key.Parent, key.ParentColumns.front());
    }
    return keys;
}

std::string Matches(const std::vector<std::string> &left, const std::string &leftRow,
                    const std::vector<std::string> &right, const std::string &rightRow)
{
    std::string sql;
    for (std::size_t i = 0; i < left.size() && i < right.size(); ++i)
        sql += (i == 0 ? "" : " AND ") + rightRow + QuotedName(right[i]) + " = " + leftRow + QuotedName(left[i]);
    return sql;
}

std::string AllSet(const std::vector<std::string> &columns, const std::string &row)
{
    std::string sql;
    for (const std::string &column : columns)
        sql += (sql.empty() ? "" : " AND ") + row + QuotedName(column) + " IS NOT NULL";
    return sql;
}

std::string Raise(int code, const std::string &text)
{
    return "SELECT qm_raise(" + std::to_string(code) + ", " + Quoted(text) + ")";
}

void RaiseFunction(sqlite3_context *context, int, sqlite3_value **values)
{
    char prefix[16];
    std::snprintf(prefix, sizeof(prefix), "ORA-%05d: ", sqlite3_value_int(values[0]));
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(values[1]));
    const std::string message = prefix + std::string(text != nullptr ? text : "");
    sqlite3_result_error(context, message.c_str(), -1);
}

} // namespace

void InstallConstraintFunctions(sqlite3 *db)
{
    sqlite3_create_function(db, "qm_raise", 2, SQLITE_UTF8, nullptr, RaiseFunction, nullptr, nullptr);
}

bool InstallForeignKeys(sqlite3 *db, const std::string &owner, std::string &failure)
{
    std::string script;
    ForEachRow(db,
         "SELECT name FROM main.sqlite_master WHERE type = 'trigger' AND name LIKE 'QM$FK\\_%' ESCAPE '\\'", {},
         [&](sqlite3_stmt *row) { script += "DROP TRIGGER " + QuotedName(ColumnText(row, 0)) + ";"; });
    for (const TForeignKey &key : ForeignKeys(db)) {
        if (key.ChildColumns.empty() || key.ChildColumns.size() != key.ParentColumns.size())
            continue;
        const std::string named = "integrity constraint (" + owner + "." + key.Name + ") violated - ";
        const std::string trigger = "QM$FK_" + key.Name + "_";
        const std::string child = QuotedName(key.Child), parent = QuotedName(key.Parent);
        // Oracle SQL Language Reference, Constraints, "Foreign Key Constraints": a child row
        // whose key columns are all set needs its parent (ORA-02291); one with a null column
        // needs none.
        const std::string orphan = AllSet(key.ChildColumns, "NEW.") + " AND NOT EXISTS (SELECT 1 FROM " + parent +
                                   " p WHERE " + Matches(key.ChildColumns, "NEW.", key.ParentColumns, "p.") + ")";
        std::string childColumns;
        for (const std::string &column : key.ChildColumns)
            childColumns += (childColumns.empty() ? "" : ", ") + QuotedName(column);
        script += "CREATE TRIGGER " + QuotedName(trigger + "INSERT") + " BEFORE INSERT ON " + child + " WHEN " +
                  orphan + " BEGIN " + Raise(2291, named + "parent key not found") + "; END;";
        script += "CREATE TRIGGER " + QuotedName(trigger + "UPDATE") + " BEFORE UPDATE OF " + childColumns +
                  " ON " + child + " WHEN " + orphan + " BEGIN " + Raise(2291, named + "parent key not found") +
                  "; END;";
        // A parent row that child rows name: deleted with them (ON DELETE CASCADE), leaving
        // them without a parent (ON DELETE SET NULL), else kept (ORA-02292).
        const std::string children = " FROM " + child + " WHERE " +
                                     Matches(key.ParentColumns, "OLD.", key.ChildColumns, child + ".");
        std::string onDelete;
        if (key.DeleteRule == "CASCADE") {
            onDelete = "DELETE" + children;
        } else if (key.DeleteRule == "SET NULL") {
            std::string set;
            for (const std::string &column : key.ChildColumns)
                set += (set.empty() ? "" : ", ") + QuotedName(column) + " = NULL";
            onDelete = "UPDATE " + child + " SET " + set + " WHERE " +
                       Matches(key.ParentColumns, "OLD.", key.ChildColumns, child + ".");
        } else {
            onDelete = Raise(2292, named + "child record found") + " WHERE EXISTS (SELECT 1" + children + ")";
        }
        script += "CREATE TRIGGER " + QuotedName(trigger + "DELETE") + " BEFORE DELETE ON " + parent + " BEGIN " +
                  onDelete + "; END;";
        std::string parentColumns, changed;
        for (const std::string &column : key.ParentColumns) {
            parentColumns += (parentColumns.empty() ? "" : ", ") + QuotedName(column);
            changed += (changed.empty() ? "" : " OR ") + std::string("OLD.") + QuotedName(column) + " IS NOT NEW." +
                       QuotedName(column);
        }
        script += "CREATE TRIGGER " + QuotedName(trigger + "KEY") + " BEFORE UPDATE OF " + parentColumns + " ON " +
                  parent + " WHEN " + changed + " BEGIN " + Raise(2292, named + "child record found") +
                  " WHERE EXISTS (SELECT 1" + children + "); END;";
    }
    return script.empty() || Exec(db, script, failure);
}

bool ReferencedByOtherTables(sqlite3 *db, const std::string &table)
{
    bool referenced = false;
    for (const TForeignKey &key : ForeignKeys(db))
        referenced = referenced || (key.Parent == table && key.Child != table);
    return referenced;
}

std::string UniqueConstraintName(sqlite3 *db, const std::string &table, const std::vector<std::string> &columns)
{
    std::string found;
    ForEachRow(db,
         "SELECT CONSTRAINT_NAME FROM main.\"QM$CONSTRAINTS\" WHERE TABLE_NAME = ?1 AND CONSTRAINT_TYPE IN ('P', "
         "'U')",
         {table}, [&](sqlite3_stmt *row) {
             const std::string name = ColumnText(row, 0);
             if (found.empty() && ConstraintColumns(db, table, name) == columns)
                 found = name;
         });
    if (!found.empty())
        return found;
    // A unique index the user made: Oracle names it in place of a constraint.
    ForEachRow(db, "SELECT il.name FROM pragma_index_list(?1, 'main') il WHERE il.\"unique\" = 1 AND il.origin = 'c'",
         {table}, [&](sqlite3_stmt *row) {
             const std::string index = ColumnText(row, 0);
             std::vector<std::string> keys;
             ForEachRow(db, "SELECT name FROM pragma_index_info(?1, 'main') ORDER BY seqno", {index},
                  [&](sqlite3_stmt *key) { keys.push_back(ColumnText(key, 0)); });
             if (found.empty() && keys == columns)
                 found = index;
         });
    return found;
}

std::string SessionSchema(sqlite3 *db)
{
    std::string schema;
    ForEachRow(db, "SELECT SYS_CONTEXT('USERENV', 'CURRENT_SCHEMA')", {},
         [&](sqlite3_stmt *row) { schema = ColumnText(row, 0); });
    return schema;
}

} // namespace OciDouble
