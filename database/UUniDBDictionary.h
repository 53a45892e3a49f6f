#pragma once
// The dictionary of a data-access connection: table and view lists through the metadata.

#include "database/UDBDictionary.h"

class TDacQuery;

class TUniDBDictionary : public TDBDictionary
{
    QM_OBJECT(UUniDBDictionary, TUniDBDictionary)
public:
    QString GetConnectionText() const override;
    TStringList GetTableNames(const QString &schema) override;
    TStringList GetViewNames(const QString &schema) override;

    // A query on the dictionary's connection; the caller owns it.
    std::unique_ptr<TDacQuery> NewQuery() const;

protected:
    TStringList GetTableNamesOfType(const QString &schema, const QString &tableType);
};
