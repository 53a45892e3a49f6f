#pragma once
// What the catalog reads back from the definitions SQLite keeps as text: the constraints of
// a table, the keys of an index and the query of a view. SQLite's pragmas know columns and
// index keys but not the names a definition gave its constraints, nor an index expression.
// So a definition reaches SQLite with its constraint names (CONSTRAINT name ...), its check
// conditions and index expressions as the user wrote them, as far as SQLite runs them.

#include <string>
#include <vector>

namespace OciDouble {

struct TConstraintDefinition
{
    std::string Name; // empty: the server names it
    char Type = 0;    // 'P', 'U', 'R' or 'C', as the catalog's CONSTRAINT_TYPE
    std::vector<std::string> Columns;
    std::string Condition; // of a check, as written; "COL" IS NOT NULL for a NOT NULL column
    std::string ReferencedTable;
    std::vector<std::string> ReferencedColumns;
    std::string DeleteRule; // "NO ACTION", "CASCADE" or "SET NULL" for a foreign key
};

// The constraints of a CREATE TABLE text in the order the definition names them.
std::vector<TConstraintDefinition> TableConstraints(const std::string &createTable);

// The key at position (from 0) of a CREATE INDEX text as the server prints an index
// expression: names of the table's columns quoted in upper case, functions and words in upper
// case, no blanks between symbols ("UPPER("ENAME")", "SAL"+"COMM"). columns holds the table's
// column names, separated by '\1'.
std::string IndexKeyExpression(const std::string &createIndex, int position, const std::string &columns);

// The query of a CREATE VIEW text, as the definition wrote it.
std::string ViewQuery(const std::string &createView);

} // namespace OciDouble
