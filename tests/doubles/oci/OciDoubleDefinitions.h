#pragma once
// What the catalog reads back from the definitions SQLite keeps as text: the constraints of
// a table, the keys of an index and the query of a view. SQLite's pragmas know columns and
// index keys but not the names a definition gave its constraints, nor an index expression.
// The texts read are the user's own definitions where the double kept them (see
// RecordDefinition), else what SQLite keeps.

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

// The default of a column in a CREATE TABLE text as the server keeps it: from after DEFAULT
// to what follows the value, blanks and line breaks included ("SYSDATE " before NOT NULL,
// "0\n" before a comma on the next line). False when the column has none there.
bool ColumnDefault(const std::string &createTable, const std::string &column, std::string &text);

// The kind ("table", "index", "view", as SQLite's schema names them) and the name of what a
// CREATE statement makes, unquoted names in upper case; an empty kind for anything else.
struct TDefinedObject
{
    std::string Kind;
    std::string Name;
};
TDefinedObject DefinedObject(const std::string &statement);

} // namespace OciDouble
