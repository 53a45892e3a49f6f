/*
 * Sets up a table definition's name-keyed lists to match names without case and accept duplicates,
 * and builds an index's column text one column at a time.
 */
#include "database/UTableInfo.h"

namespace {
void PrepareList(TStringList &list)
{
    list.CaseSensitive = false;
    list.Duplicates = dupAccept;
}
} // namespace

TTableInfo::TTableInfo()
{
    for (TStringList *list : {&FieldNames, &FieldTypes, &NotNullFields, &PrimaryKeyFields, &AutoIncFields,
                              &DefaultValues, &IndexFields, &IndexTypes})
        PrepareList(*list);
}

TTableInfo::TTableInfo(const QString &schema, const QString &tableName) : TTableInfo()
{
    Schema = schema;
    TableName = tableName;
}

void TTableInfo::AddIndexColumn(const QString &indexName, const QString &column)
{
    // Example: adding ID and then NAME to PK_T gives PK_T=ID,NAME.
    const QString columns = IndexFields.Values(indexName);
    IndexFields.SetValues(indexName, columns.isEmpty() ? column : columns + QLatin1Char(',') + column);
}

