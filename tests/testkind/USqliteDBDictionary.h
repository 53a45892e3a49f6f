#pragma once
// The SQLite catalog of the test kind, read from sqlite_master and the pragma functions.
// Schemas are SQLite's attached databases ("main" unless one is named).

#include "database/UUniDBDictionary.h"

class TSqliteDBDictionary final : public TUniDBDictionary
{
    QM_OBJECT(USqliteDBDictionary, TSqliteDBDictionary)
public:
    void LoadIndexes(const QString &schema, const QString &table, TTableInfo &info) override;
    TStringList GetSchemas() override;
    QString GetCurrentSchema() override;
    TStringList GetTableNames(const QString &schema) override;
    TStringList GetViewNames(const QString &schema) override;
    TStringList GetDBFieldTypes(const QString &schema, const QString &table) override;
    std::unique_ptr<TTableInfo> GetTableInfo(const QString &schema, const QString &table) override;

private:
    TStringList GetObjectNames(const QString &schema, const QString &objectType);
};
