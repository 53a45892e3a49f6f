#pragma once
// Creates the target table of an item whose destination is "To Be Created": from the source
// table's definition, mapped to the target kind, or from a source's field list; the index
// statements of a table built from a definition run later, once its rows are in.

#include "foundation/UObject.h"

#include <QString>
#include <memory>

class TDBDictionary;
class TDBObjectFactory;
class TSqlExecutor;
class TStringList;
class TTableCreator;
class TTableInfo;

class TCreateDestTableCommand final : public TObject
{
    QM_OBJECT(UCreateDestTableCommand, TCreateDestTableCommand)
public:
    // Tables are made on the database object's connection; a table creator of its kind
    // builds the statements.
    explicit TCreateDestTableCommand(TDBObjectFactory &database);
    ~TCreateDestTableCommand() override;

    // Runs CREATE TABLE now and keeps the index statements for CreateIndexes. Returns the
    // created table's name. Raises when the table is not created.
    QString CreateFromSourceTable(const QString &sourceKindName, const QString &sourceSchema,
                                  const QString &sourceTable, const QString &targetKindName,
                                  const QString &targetSchema, const QString &newTableName);
    // columns: name=type lines. Every column is nullable and unindexed. Returns the created
    // table's name as the creator's name rules made it. Raises when the table is not created.
    QString CreateFromFieldList(const QString &targetSchema, const QString &newTableName,
                                const TStringList &columns);
    // The index statements of the table last made from a definition, each table's once: a
    // later call without a new table runs nothing.
    void CreateIndexes();
    bool HasPendingIndexes() const { return m_indexesPending; }

    TTableCreator &TableCreator() const { return *m_tableCreator; }

private:
    QString CreateTable(std::unique_ptr<TTableInfo> info, bool tableOnly);

    TSqlExecutor *m_sqlExecutor; // not owned
    const TDBDictionary *m_targetDictionary; // not owned
    std::unique_ptr<TTableCreator> m_tableCreator;
    // The definition the creator's statements were built from; the creator reads it.
    std::unique_ptr<TTableInfo> m_tableInfo;
    bool m_indexesPending = false;
};
