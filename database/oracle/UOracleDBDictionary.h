#pragma once
// The Oracle catalog through the ALL_ and USER_ views. Schema and table names go to the
// server as bound parameters; a name in double quotes is read without them.

#include "database/UTableInfo.h"
#include "database/UUniDBDictionary.h"

#include <QHash>
#include <utility>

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
    // One read of a table's columns: the columns of GetTableInfo with what makes their
    // values (identity, virtual) and whether they are invisible, and the DATA_TYPE of each
    // visible column (the columns ALL_TAB_COLUMNS shows).
    struct TColumnsRead
    {
        TStringList FieldNames, FieldTypes, NotNullFields, IndexTypes, DefaultValues, IdentityFields,
            VirtualFields, InvisibleFields;
        TStringList DBFieldTypes;
    };
    // The columns read once per read epoch of a run (UDacReadEpoch), else at every call.
    const TColumnsRead &ReadColumns(const QString &schema, const QString &table);
    void LoadColumns(const QString &schema, const QString &table, TTableInfo &info);
    void LoadColumns(const QString &schema, const QString &table, TTableInfo &info, TStringList &dbFieldTypes);
    // Runs a catalog query whose text ends in its table condition (":p_table_name"),
    // restricted to the owner when there is a schema; each row goes to onRow.
    template <typename RowHandler>
    void ForEachCatalogRow(const QString &sql, const QString &ownerColumn, const QString &orderBy,
                           const QString &schema, const QString &table, RowHandler onRow);

    // Schema and table (as given) to the last read of their columns, under its epoch key.
    QHash<QString, std::pair<QString, TColumnsRead>> m_columnReads;
};
