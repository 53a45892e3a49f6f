#pragma once
// The table creator of the SQLite test kind: SQLite's type names, defaults as quoted
// literals, an auto-increment column that is its table's key, and index names that must
// be unique in the whole database.

#include "database/UTableCreator.h"

class TSqliteTableCreator final : public TTableCreator
{
    QM_OBJECT(USqliteTableCreator, TSqliteTableCreator)
public:
    bool SupportsAutoIncrement() const override;

protected:
    std::unique_ptr<TDBHelper> CreateDBHelper() override;
    // CREATE INDEX takes no schema before the table name, so tables are made in the main
    // database whatever schema the definition names.
    QString GetTableName() override;
    QString GetDefaultClause() override;
    // SQLite allows AUTOINCREMENT only on the INTEGER PRIMARY KEY column.
    QString GetAutoIncClause() override;
    bool IndexNamesPerTable() const override;
    void FillDataTypes(TStringList &dataTypes, QString &defaultType) override;
    void FillNoKeyTypes(TStringList &noKeyTypes) override;
};
