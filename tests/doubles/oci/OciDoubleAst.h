#pragma once
// The statements of Oracle's SQL as the parser reads them, before any name is looked up.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace OciDouble {

// A name as Oracle compares it: unquoted names were folded to upper case.
struct TName
{
    std::string Text;
    bool Quoted = false;
};

struct TQuery;

enum class EExpr {
    Column,    // Names: [schema.]table.column, table.column or column
    String,    // Text
    Number,    // Text
    Null,
    Bind,      // Text: the bind's name
    Function,  // Text: the function's name; Args; Star for COUNT(*)
    Unary,     // Text: "-", "+" or "PRIOR"; Args[0]
    Binary,    // Text: "+", "-", "*", "/", "||"; Args[0], Args[1]
    Compare,   // Text: "=", "<>", "<", "<=", ">", ">="; Args[0], Args[1]; Query for ANY/ALL
    And,       // Args
    Or,        // Args
    Not,       // Args[0]
    IsNull,    // Args[0]; Negated for IS NOT NULL
    Between,   // Args[0] BETWEEN Args[1] AND Args[2]; Negated
    Like,      // Args[0] LIKE Args[1] [ESCAPE Args[2]]; Negated
    InList,    // Args[0] IN (Args[1..]); Negated
    InQuery,   // Args[0..n-1] IN (Query); Negated
    Exists,    // Query
    Subquery,  // Query, a scalar subquery
    Case,      // Args: [operand], WHEN, THEN pairs, [ELSE]; HasOperand, HasElse
    Pseudo,    // Text: ROWNUM, SYSDATE, SYSTIMESTAMP, USER, LEVEL, ROWID
    DateLiteral, // Text: the literal; Op: DATE or TIMESTAMP
    List       // a parenthesised list of expressions (a, b)
};

struct TExpr
{
    EExpr Kind = EExpr::Null;
    std::string Text;
    std::string Op;
    std::vector<TName> Names;
    std::vector<std::unique_ptr<TExpr>> Args;
    std::unique_ptr<TQuery> Query;
    bool Negated = false;
    bool Distinct = false;
    bool Star = false;
    bool HasOperand = false;
    bool HasElse = false;
    bool OuterJoin = false; // a column marked (+)
    bool National = false;
    std::string Heading;    // the expression as a server names its column
    std::size_t Position = 0;
};

using TExprPtr = std::unique_ptr<TExpr>;

struct TSelectItem
{
    TExprPtr Expr; // null for * and table.*
    std::vector<TName> StarOf; // table.* or schema.table.*; empty with Expr null for *
    TName Alias;
    bool HasAlias = false;
};

struct TFromItem
{
    enum EKind { Table, Subquery, Join } Kind = Table;
    std::vector<TName> Name; // [schema.]table
    std::unique_ptr<TQuery> Query;
    TName Alias;
    bool HasAlias = false;
    std::string JoinKind; // INNER, LEFT, RIGHT, FULL, CROSS
    std::unique_ptr<TFromItem> Left, Right;
    TExprPtr On;
    std::vector<TName> Using;
    std::size_t Position = 0;
};

struct TOrderItem
{
    TExprPtr Expr;
    bool Descending = false;
    std::string Nulls; // FIRST, LAST or empty
};

struct TSelectBlock
{
    bool Distinct = false;
    std::vector<TSelectItem> Items;
    std::vector<std::unique_ptr<TFromItem>> From;
    TExprPtr Where;
    std::vector<TExprPtr> GroupBy;
    TExprPtr Having;
    std::size_t Position = 0;
};

// One query: a block, a query in parentheses, or a chain of them joined by set operators;
// ORDER BY and the row-limiting clause belong to the whole.
struct TQuery
{
    struct TTerm
    {
        std::unique_ptr<TSelectBlock> Block;
        std::unique_ptr<TQuery> Nested;
    };
    std::vector<TTerm> Terms;
    std::vector<std::string> Operators; // UNION, UNION ALL, INTERSECT, MINUS between terms
    std::vector<TOrderItem> OrderBy;
    TExprPtr Offset, Fetch;
};

struct TTableName
{
    std::vector<TName> Name;
    TName Alias;
    bool HasAlias = false;
    std::size_t Position = 0;
};

struct TAssignment
{
    TName Column;
    TExprPtr Value;
};

// A constraint of a definition, inline or of the table.
struct TConstraint
{
    std::string Kind; // PRIMARY KEY, UNIQUE, CHECK, FOREIGN KEY, NOT NULL, NULL
    TName Name;
    bool Named = false;
    std::vector<TName> Columns;
    TExprPtr Check;
    std::string CheckText; // as written
    std::vector<TName> References;
    std::vector<TName> ReferencedColumns;
    bool CascadeDelete = false;
    bool SetNullDelete = false;
};

// How a column gets its value when it is not a plain one.
struct TColumnKind
{
    std::string Identity; // ALWAYS or BY DEFAULT; empty: no identity
    bool OnNull = false;  // BY DEFAULT ON NULL
    long long StartWith = 1;
    long long IncrementBy = 1;
    bool StartWithLimit = false; // START WITH LIMIT VALUE (ALTER TABLE ... MODIFY only)
    TExprPtr Virtual;            // GENERATED ALWAYS AS (expression)
    std::string VirtualText;     // the expression as written
    bool Invisible = false;
};

struct TColumnDefinition
{
    TName Name;
    std::string Type; // the declared type SQLite keeps ("VARCHAR2 QM_CHAR_SEMANTICS(20)")
    TExprPtr Default;
    std::vector<TConstraint> Constraints;
    TColumnKind Kind;
};

// CREATE or ALTER SEQUENCE's options as written: an empty text is a number not given.
struct TSequenceOptions
{
    std::string StartWith, IncrementBy, MinValue, MaxValue, Cache;
    bool NoMinValue = false, NoMaxValue = false, NoCache = false;
    int Cycle = -1, Order = -1; // -1: not given; 0: NOCYCLE, NOORDER; 1: CYCLE, ORDER
    bool Restart = false;
};

// One partition of a partitioned table's definition.
struct TPartitionDefinition
{
    TName Name; // empty: the server names it SYS_Pn
    std::vector<std::string> Bounds; // VALUES LESS THAN or VALUES, each as written; MAXVALUE, DEFAULT, NULL
};

// How a table keeps its rows: index-organized (with an overflow segment, a mapping table),
// partitioned by RANGE, LIST or HASH (OciDoubleStorage.cpp).
struct TTableStorage
{
    bool IndexOrganized = false;
    bool Overflow = false;
    bool MappingTable = false;
    std::string Partitioning; // RANGE, LIST, HASH; empty: not partitioned
    std::vector<TName> PartitionKey;
    std::string Interval; // as written; empty: none
    std::vector<TPartitionDefinition> Partitions;
};

struct TStatement
{
    enum EKind {
        Select, Insert, Update, Delete, Merge, CreateTable, CreateIndex, CreateView, Drop, Truncate,
        AlterTable, Comment, AlterSession, Commit, Rollback,
        Sequence, // CREATE, ALTER or DROP SEQUENCE, by AlterAction
        Synonym   // CREATE or DROP [PUBLIC] SYNONYM, by AlterAction
    } Kind = Select;

    std::unique_ptr<TQuery> Query; // SELECT; INSERT ... SELECT; CREATE VIEW / TABLE AS
    TTableName Target;
    std::vector<TName> Columns;          // INSERT's columns; a view's column names
    std::vector<TExprPtr> Values;        // INSERT ... VALUES
    std::vector<TAssignment> Assignments; // UPDATE SET, MERGE's update
    TExprPtr Where;                       // UPDATE, DELETE; MERGE's update condition
    // MERGE
    std::unique_ptr<TFromItem> Source;
    TExprPtr On;
    bool HasUpdate = false, HasInsert = false;
    std::vector<TName> InsertColumns;
    std::vector<TExprPtr> InsertValues;
    TExprPtr InsertWhere;
    TExprPtr DeleteWhere;
    // Definitions
    std::string ObjectKind; // TABLE, VIEW, INDEX, SEQUENCE ...
    bool OrReplace = false;
    bool Unique = false;
    bool CascadeConstraints = false; // DROP TABLE ... CASCADE CONSTRAINTS
    std::vector<TColumnDefinition> Definitions;
    TTableStorage Storage;                      // CREATE TABLE's physical properties
    bool Bitmap = false;                        // CREATE BITMAP INDEX
    std::vector<TConstraint> TableConstraints;
    TTableName Index;                           // CREATE INDEX's name
    std::vector<TOrderItem> IndexKeys;
    // ALTER TABLE: ADD (columns), ADD constraint, DROP COLUMN, RENAME COLUMN, RENAME TO, MODIFY IDENTITY
    std::string AlterAction;
    std::vector<TName> AlterNames;
    std::string Setting;                        // ALTER SESSION: the text after SET
    TName CommentColumn;
    std::string CommentText;
    // Sequences, synonyms and global temporary tables
    TSequenceOptions SequenceOptions;
    bool Public = false;              // a PUBLIC SYNONYM
    std::vector<TName> SynonymFor;    // [schema.]object
    std::string OnCommit;             // a global temporary table's DELETE or PRESERVE (ROWS)
};

// Reads one statement. Faults are refused with the error a server gives (ORA-00900 ...).
std::unique_ptr<TStatement> Parse(const std::string &sql);

} // namespace OciDouble
