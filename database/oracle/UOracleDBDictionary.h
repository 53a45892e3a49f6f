#pragma once
// The Oracle catalog through the ALL_ and USER_ views. Schema and table names go to the
// server as bound parameters; a name in double quotes is read without them.

#include "database/UUniDBDictionary.h"

class TOracleDBDictionary final : public TUniDBDictionary
{
    QM_OBJECT(UOracleDBDictionary, TOracleDBDictionary)
public:
    // Every user of the database plus PUBLIC, sorted.
    TStringList GetSchemas() override;
    // Empty when the server cannot say.
    QString GetCurrentSchema() override;
    // column = DATA_TYPE exactly as the catalog spells it.
    TStringList GetDBFieldTypes(const QString &schema, const QString &table) override;
    // Columns, the user's own indexes and the primary key; an unknown table gives a
    // definition without columns.
    std::unique_ptr<TTableInfo> GetTableInfo(const QString &schema, const QString &table) override;
    std::unique_ptr<TTableInfo> GetColumnKinds(const QString &schema, const QString &table) override;

private:
    // The columns of GetTableInfo, with what makes their values (identity, virtual) and
    // whether they are invisible.
    void LoadColumns(const QString &schema, const QString &table, TTableInfo &info);
    // Runs a catalog query whose text ends in its table condition (":p_table_name"),
    // restricted to the owner when there is a schema; each row goes to onRow.
    template <typename RowHandler>
    void ForEachCatalogRow(const QString &sql, const QString &ownerColumn, const QString &orderBy,
                           const QString &schema, const QString &table, RowHandler onRow);
};
