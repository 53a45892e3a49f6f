#pragma once
// Oracle's table creator: its column types, 30-character upper-case names, index names
// unique in the schema, and default clauses for values brought from other kinds.

#include "database/UTableCreator.h"

class TOracleTableCreator final : public TTableCreator
{
    QM_OBJECT(UOracleTableCreator, TOracleTableCreator)
public:
    int MaxTableNameLength() const override;
    int MaxFieldNameLength() const override;
    QString ApplyNameCase(const QString &name) const override;

protected:
    std::unique_ptr<TDBHelper> CreateDBHelper() override;
    QString GetDefaultClause() override;
    QString GetAutoIncClause() override;
    QString GetGeneratedClause() override;
    QString GetAfterRowsSql() override;
    bool IndexNamesPerTable() const override;
    void FillDataTypes(TStringList &dataTypes, QString &defaultType) override;
    void FillNoKeyTypes(TStringList &noKeyTypes) override;
};
