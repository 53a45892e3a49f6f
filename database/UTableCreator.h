#pragma once
// CREATE TABLE and CREATE INDEX statements of one database kind from a table definition,
// run through an SQL executor; also the kind's rules for valid table, column and index
// names. Each kind derives its class and registers it under the part "TableCreator".
//
// The kind's lists (types offered, default type, types barred from keys) come from
// virtual operations, so they are filled on first use, once the object is complete.

#include "foundation/UObject.h"
#include "foundation/UStringList.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TDBHelper;
class TFieldInfo;
class TSqlExecutor;
class TTableInfo;

class TTableCreator : public TObject
{
    QM_OBJECT(UTableCreator, TTableCreator)
public:
    // A number from 0 to 99 for making a repeated index name unique.
    using TRandomSource = std::function<int()>;

    TTableCreator();
    ~TTableCreator() override;

    // Not owned; the definition the next build reads.
    void SetTableInfo(TTableInfo *info) { m_tableInfo = info; }
    TTableInfo *GetTableInfo() const { return m_tableInfo; }
    // Not owned.
    virtual void SetSqlExecutor(TSqlExecutor *executor);
    TSqlExecutor *GetSqlExecutor() const { return m_sqlExecutor; }
    // Tests give a repeatable source; the default draws at random.
    void SetRandomSource(TRandomSource source);

    // Builds the statements from the definition and runs nothing. Raises without a
    // definition.
    void Build();
    // Builds, then runs CREATE TABLE and after it every CREATE INDEX in order, each statement
    // alone. A failing statement raises the executor's error at once: no later statement runs.
    bool CreateTable();
    // Builds everything, runs only CREATE TABLE.
    bool CreateTableOnly();
    // Runs the built CREATE INDEX statements in order; false when one reported failure
    // without raising, and the rest did not run. A failing one raises EDatabaseError naming
    // the statement and the database's message.
    bool ExecuteIndexSql();

    // CREATE TABLE, CR LF, then every index statement followed by CR LF.
    QString GetSqlText() const;
    const QString &GetCreateTableSql() const { return m_createTableSql; }
    const TStringList &GetIndexSqls() const { return m_indexSqls; }

    QString NormalizeTableName(const QString &name) const;
    QString NormalizeFieldName(const QString &name) const;
    // Empty when acceptable, else the message for the user.
    QString CheckTableName(const QString &name) const;
    QString CheckFieldName(const QString &name) const;
    QString CheckIndexName(const QString &name) const;

    // For the create-table dialog: the column types offered, the type of a column without
    // one, the text-type choices after "Auto Detect", the types barred from primary keys.
    const TStringList &GetDataTypes();
    QString GetDefaultFieldType();
    const TStringList &GetTextTypes();
    const TStringList &GetNoKeyTypes();
    bool IsNoKeyType(const QString &type);
    // The kind's dialect, owned by the creator.
    TDBHelper &DBHelper();

    virtual int MaxTableNameLength() const;
    // Also the limit of index and constraint names.
    virtual int MaxFieldNameLength() const;
    virtual QString ApplyNameCase(const QString &name) const;
    virtual bool SupportsAutoIncrement() const;
    virtual bool SupportsDefaultValue() const;
    virtual bool SupportsNotNull() const;
    virtual bool SupportsIndexes() const;

    // The column names of the last build, as the statement has them.
    const TStringList &GetColumnNames() const { return m_columnNames; }

protected:
    virtual void BeforeExecute();
    virtual void AfterExecute();
    virtual std::unique_ptr<TDBHelper> CreateDBHelper() = 0;
    virtual QString GetTableName();
    virtual QString GetColumnType(const QString &typeText);
    // For the current column, whose default is a plain value; the kind turns it into its
    // default clause.
    virtual QString GetDefaultClause() = 0;
    virtual QString GetAutoIncClause() = 0;
    // The current column's own way to its values (an identity, a virtual expression) and its
    // visibility, in place of a default; empty where the kind has no such column.
    virtual QString GetGeneratedClause();
    // After the rows: what an identity column's sequence needs to continue past them.
    virtual QString GetAfterRowsSql();
    virtual QString GetTableSuffix();
    // False where index names must be unique in the whole schema.
    virtual bool IndexNamesPerTable() const;
    // Fills the types offered and sets the default type.
    virtual void FillDataTypes(TStringList &dataTypes, QString &defaultType) = 0;
    virtual void FillNoKeyTypes(TStringList &noKeyTypes) = 0;

    // The column the clauses are asked for.
    const TFieldInfo &CurrentField() const { return *m_currentField; }
    // A string literal of the dialect: quotes doubled, enclosed in single quotes.
    QString QuotedLiteral(const QString &value);

private:
    void EnsurePrepared();
    void BuildColumnNames();
    void BuildCreateTable(const TStringList &notNullColumns);
    void BuildIndexes();
    QString IndexName(const QString &indexName, const TStringList &madeNames);
    QString IndexColumns(const QString &columns);
    QString RenamedColumn(const QString &column) const;
    // The first of an index's columns that the definition lacks; empty when it has them all.
    QString ColumnNotInTable(const QString &columns) const;
    QString CheckName(const QString &what, const QString &name, int maximumLength) const;
    QString RemoveAndReplace(const QString &name, bool simplifyDots) const;
    // Index and constraint names: the table-name rules within the column-name length.
    QString NormalizeObjectName(const QString &name) const;
    static QString SimplifyDottedName(const QString &name);
    int NextRandom();

    QString m_createTableSql;
    TStringList m_indexSqls;
    TStringList m_afterRowsSqls;
    const QStringList m_quoteChars;
    const QStringList m_removeChars;
    const QStringList m_separators;
    const QStringList m_fullWidthParentheses;
    TTableInfo *m_tableInfo = nullptr;
    std::unique_ptr<TFieldInfo> m_currentField;
    TSqlExecutor *m_sqlExecutor = nullptr;
    std::unique_ptr<TDBHelper> m_dbHelper;
    TStringList m_columnNames;
    // The definition's name of each statement column, in the same order.
    QStringList m_sourceColumnNames;
    QString m_defaultFieldType;
    TStringList m_dataTypes;
    TStringList m_textTypes;
    TStringList m_noKeyTypes;
    bool m_prepared = false;
    TRandomSource m_randomSource;
};
