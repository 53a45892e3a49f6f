#pragma once
// The recursive-descent reader of Oracle's SQL: queries and their expressions here, the
// statements around them in OciDoubleStatementParser.cpp.

#include "tests/doubles/oci/OciDoubleAst.h"
#include "tests/doubles/oci/OciDoubleLexer.h"

namespace OciDouble {

class TParser
{
public:
    explicit TParser(const std::string &sql);

    std::unique_ptr<TStatement> Statement();

private:
    // Tokens
    const TToken &Peek(std::size_t ahead = 0) const;
    const TToken &Take();
    bool IsWord(const char *word, std::size_t ahead = 0) const;
    bool IsSign(const char *sign, std::size_t ahead = 0) const;
    bool AcceptWord(const char *word);
    bool AcceptSign(const char *sign);
    void ExpectWord(const char *word, int code, const char *text);
    void ExpectSign(const char *sign, int code, const char *text);
    void ExpectEnd();
    TName Name(int code = 904, const char *text = "invalid identifier");
    bool AtName() const;
    bool AtAlias() const;
    std::vector<TName> DottedName(int code, const char *text);
    std::string Heading(std::size_t first, std::size_t last) const;
    // The statement's own text of the tokens from first up to the current one.
    std::string SourceSince(std::size_t first) const;

    // Queries
    std::unique_ptr<TQuery> Query();
    std::unique_ptr<TSelectBlock> Block();
    std::unique_ptr<TFromItem> FromItem();
    std::unique_ptr<TFromItem> FromPrimary();
    std::vector<TOrderItem> OrderList();
    void RowLimit(TQuery &query);
    bool AtQuery() const;

    // Expressions, loosest first
    TExprPtr Condition();
    TExprPtr AndCondition();
    TExprPtr NotCondition();
    TExprPtr Predicate();
    TExprPtr Additive();
    TExprPtr Multiplicative();
    TExprPtr Unary();
    TExprPtr AtTimeZone(TExprPtr value);
    TExprPtr Primary();
    TExprPtr FunctionCall(const std::string &name, std::size_t position);
    TExprPtr CaseExpression(std::size_t position);
    std::string DataType(bool &known);
    // An interval qualifier: "LEADING TRAILING p s", the trailing field the leading one
    // when it names none, the precisions as Oracle defaults them (2 and 6).
    std::string IntervalQualifier();

    // Statements
    void Insert(TStatement &statement);
    void Update(TStatement &statement);
    void Delete(TStatement &statement);
    void Merge(TStatement &statement);
    void Create(TStatement &statement);
    void CreateTable(TStatement &statement);
    // After a table's columns: ORGANIZATION, TABLESPACE and the partitioning clauses
    // (OciDoubleStorageParser.cpp).
    void TableStorage(TTableStorage &storage);
    void Partitions(TTableStorage &storage);
    std::string PartitionBound();
    void CreateIndex(TStatement &statement);
    void CreateView(TStatement &statement);
    void Drop(TStatement &statement);
    void AlterTable(TStatement &statement);
    void Comment(TStatement &statement);
    // Sequences and synonyms (OciDoubleSchemaObjectParser.cpp)
    void CreateSchemaObject(TStatement &statement);
    void DropSchemaObject(TStatement &statement);
    void AlterSequence(TStatement &statement);
    void SequenceOptions(TSequenceOptions &options, bool alter);
    std::string SequenceNumber(const char *option);
    void TemporaryTable(TStatement &statement);
    TTableName TableName(bool withAlias);
    std::vector<TName> NameList();
    std::vector<TAssignment> Assignments();
    TColumnDefinition ColumnDefinition();
    void GeneratedColumn(TColumnKind &kind);
    void IdentityOptions(TColumnKind &kind);
    bool Constraint(std::vector<TConstraint> &constraints, bool inline_);

    std::string m_sql;
    std::vector<TToken> m_tokens;
    std::size_t m_at = 0;
};

} // namespace OciDouble
