#pragma once
// Oracle's table creator: its column types, upper-case names as long as the target takes
// them, index names unique in the schema, and default clauses for values brought from other
// kinds.

#include "database/UTableCreator.h"

#include <optional>

class TOracleTableCreator final : public TTableCreator
{
    QM_OBJECT(UOracleTableCreator, TOracleTableCreator)
public:
    // Table, column, index and constraint names alike: 128 where the target takes such names,
    // else 30 (MaxNameLength). The target is asked once, when a name is first made for it.
    int MaxTableNameLength() const override;
    int MaxFieldNameLength() const override;
    // A new target is asked again.
    void SetSqlExecutor(TSqlExecutor *executor) override;
    // 128 from release 12.2 on with the COMPATIBLE parameter at 12.2 or higher, as Oracle
    // gives them ("19.0.0.0.0", "12.2.0"); 30 when either is lower or empty (not readable).
    static int MaxNameLength(const QString &version, const QString &compatible);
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

private:
    int NameLength() const;
    // The target's answer, read when first needed.
    mutable std::optional<int> m_nameLength;
};
