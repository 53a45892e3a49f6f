#pragma once
// The translator's inside: the catalog as Oracle's name resolution sees it, the static Oracle
// type of every expression, and the emitter of SQLite's text.

#include "tests/doubles/oci/OciDoubleAst.h"
#include "tests/doubles/oci/OciDoubleTranslate.h"

namespace OciDouble {

// The Oracle type of an expression, as far as the double converts and stores by it.
struct TType
{
    // NUMBER, CHAR, DATE, TIMESTAMP, TIMESTAMP_TZ, RAW, CLOB, BLOB, LONG or NULL
    std::string Kind = "CHAR";
    std::string Declared = "VARCHAR2(4000)"; // as SQLite keeps a column's type
    bool Known = true;                        // false: a view column nothing declares
    // CHAR and NCHAR values, text literals and USER compare with blank-padded semantics
    // among themselves (SQL Language Reference, Blank-Padded and Nonpadded Comparison
    // Semantics); VARCHAR2 values and binds without.
    bool BlankPadded = false;
};

TType TypeOfDeclared(const std::string &declared);
// The value kind the value functions take: a timestamp's with its fraction digits.
std::string KindText(const TType &type);
// A TIMESTAMP WITH LOCAL TIME ZONE value, which keeps the database zone's reading; in an
// expression it is the session's (SQL Language Reference, Datetime Data Types).
bool IsLocalZone(const TType &type);
TType TypeOfKind(const std::string &kind);
bool IsDateKind(const std::string &kind);

struct TObjectColumn
{
    std::string Name;
    TType Type;
    // A table column's kind, as its definition made it (OciDoubleColumnKinds.cpp).
    std::string Identity; // ALWAYS or BY DEFAULT; empty: none
    bool OnNull = false;
    bool Virtual = false;
    bool Invisible = false;
};

struct TObject
{
    std::string Database; // SQLite's name of the database holding it: main, temp, SYS
    std::string Name;
    bool View = false;
    std::vector<TObjectColumn> Columns;
    std::string Via; // the synonym the name found it through, which exposes it
    bool Temporary = false; // a global temporary table: Database names the session's copy
};

std::string Joined(const std::vector<std::string> &parts, const char *separator = ", ");
// [schema.]sequence.NEXTVAL or CURRVAL, which a value that names no column may hold.
bool IsSequencePseudocolumn(const std::vector<TName> &names);
// How the emitted text names an object: main's objects unqualified, others with their database.
std::string ObjectSql(const TObject &object);

// A table, view or subquery that a query block reads, under the name Oracle exposes it by.
struct TSource
{
    TName Exposed;          // the alias, else the table's name
    bool HasAlias = false;
    std::string Schema;     // the table's schema when named without an alias
    std::string Sql;        // the name the emitted text qualifies its columns with; empty: none
    std::vector<TObjectColumn> Columns;
    std::vector<std::string> Using; // columns a JOIN ... USING made shared with the left side
};

struct TScope
{
    std::vector<TSource> Sources;
    const TScope *Outer = nullptr;
    // In ORDER BY: the names of the select list, which win over the sources' columns.
    std::vector<std::string> OutputNames;
};

struct TEmitted
{
    std::string Sql;
    TType Type;
};

struct TQuerySql
{
    std::string Sql;
    std::vector<std::string> Names;
    std::vector<TType> Types;
    std::vector<bool> Named; // false: an expression without an alias
};

class TEmitter
{
public:
    explicit TEmitter(const TTranslateContext &context);

    // One call of an SQL function as its handler sees it: the arguments already emitted, with
    // the conversions Oracle makes of them (OciDoubleFunctions.cpp).
    struct TCall
    {
        TEmitter &Emitter;
        const TExpr &Expr;
        std::vector<TEmitted> Args;

        const std::string &Sql(std::size_t i) const { return Args[i].Sql; }
        std::string Number(std::size_t i) const { return Emitter.AsKind(Args[i], "NUMBER"); }
        std::string Text(std::size_t i) const { return Emitter.AsChar(Args[i]); }
        std::string Kind(std::size_t i, const std::string &kind) const { return Emitter.AsKind(Args[i], kind); }
        std::string As(const TEmitted &value, const std::string &kind) const { return Emitter.AsKind(value, kind); }
        std::string Call(const std::string &name, const std::vector<std::string> &arguments) const
        {
            return Emitter.Call(name, arguments);
        }
        // ORA-00909 unless the call has least to most arguments.
        void Arity(std::size_t least, std::size_t most) const;
    };

    TTranslation Statement(const TStatement &statement);

    // Queries and expressions (OciDoubleTranslate.cpp)
    TQuerySql Query(const TQuery &query, const TScope *outer);
    TEmitted Expr(const TExpr &expr, const TScope &scope);
    TEmitted Value(const TExpr &expr, const TScope &scope); // an operand: no LONG
    std::string Condition(const TExpr &expr, const TScope &scope);
    std::string Store(const TType &column, const TEmitted &value);
    TObject Find(const std::vector<TName> &name) const;
    bool Exists(const std::string &name, const char *type) const;
    TSource SourceOf(const TObject &object, const TName &exposed, bool hasAlias);

private:
    TQuerySql Block(const TSelectBlock &block, const TScope *outer, const TQuery *owner, bool inCompound);
    void AddSource(const TFromItem &item, TScope &scope, std::string &sql, const TScope *outer);
    TEmitted Column(const TExpr &expr, const TScope &scope);
    TEmitted Function(const TExpr &expr, const TScope &scope);
    TEmitted Compare(const TExpr &expr, const TScope &scope);
    std::string Call(const std::string &name, const std::vector<std::string> &arguments) const;
    std::string AsChar(const TEmitted &value) const;
    std::string AsKind(const TEmitted &value, const std::string &kind) const;
    std::string Alias();

    // Statements (OciDoubleTranslateStatements.cpp)
    TTranslation Insert(const TStatement &statement);
    TTranslation Update(const TStatement &statement);
    TTranslation Delete(const TStatement &statement);
    TTranslation Merge(const TStatement &statement);
    TTranslation CreateTable(const TStatement &statement);
    TTranslation CreateIndex(const TStatement &statement);
    TTranslation CreateView(const TStatement &statement);
    TTranslation Drop(const TStatement &statement);
    TTranslation AlterTable(const TStatement &statement);
    std::string ColumnSql(const TColumnDefinition &column, const TScope &scope);
    std::string ConstraintsSql(const TColumnDefinition &column, const TScope &scope);
    std::string ConstraintSql(const TConstraint &constraint, const TScope &scope);
    const TObjectColumn &TargetColumn(const TSource &target, const TName &name) const;

    // Identity, virtual and invisible columns (OciDoubleColumnKinds.cpp)
    void ReadColumnKinds(TObject &object) const;
    // The columns an INSERT writes: those it names, else every visible one; refuses a
    // virtual column and an explicit value into an identity generated always.
    std::vector<const TObjectColumn *> InsertColumns(const TSource &target, const std::vector<TName> &named) const;
    // The value an INSERT writes into a column: its sequence's next value where it gives none
    // (value empty) or, ON NULL, a NULL.
    std::string IdentityValue(const TObject &table, const TObjectColumn &column, const std::string &value) const;
    // The identity columns an INSERT leaves out, with their sequences' next values.
    void AddOmittedIdentities(const TObject &table, const TSource &target,
                              const std::vector<const TObjectColumn *> &written, std::vector<std::string> &names,
                              std::vector<std::string> &values) const;
    void CheckUpdatable(const TObjectColumn &column) const;
    // After a CREATE TABLE: what the catalog keeps of its columns' kinds, and the trigger that
    // computes each virtual column.
    void ColumnKindStatements(const TStatement &statement, const TScope &scope, std::vector<std::string> &statements);
    std::vector<std::string> ModifyIdentity(const TObject &table, const TSource &own, const TColumnDefinition &column);

    // Sequences, synonyms and global temporary tables (OciDoubleSchemaObjects.cpp)
    TTranslation Sequence(const TStatement &statement);
    TTranslation Synonym(const TStatement &statement);
    // A sequence's NEXTVAL or CURRVAL where the names ([schema.]sequence.NEXTVAL) are one and
    // no source of the scope takes them; false where they are not.
    bool SequenceValue(const std::vector<TName> &names, const TScope &scope, TEmitted &value) const;
    // The object a private or public synonym of that name stands for; false where none is.
    bool Synonymous(const std::vector<TName> &name, TObject &object) const;

    // Index-organized and partitioned tables (OciDoubleStorage.cpp): after a CREATE TABLE,
    // what the catalog keeps of its storage and the partition check; the index kinds such a
    // table refuses; ORA-25191 or ORA-28668 for a name of one of its segments.
    void StorageStatements(const TStatement &statement, const TScope &scope, std::vector<std::string> &statements);
    void CheckIndexStorage(const TStatement &statement, const TObject &table) const;
    void RefuseStorageSegment(const std::string &name) const;

    const TTranslateContext &m_context;
    int m_aliases = 0;
    mutable int m_synonymHops = 0;
};

} // namespace OciDouble
