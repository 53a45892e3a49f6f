#pragma once
// Column types for a new table whose columns come from a query: each result column's
// field type becomes a column type of the destination kind. The create-table command and
// the item-map destination columns read the result.

#include "database/UDataSetFieldTypeMap.h"
#include "foundation/UObject.h"
#include "foundation/UStringList.h"

#include <QString>

class TTableCreateHelper final : public TObject
{
    QM_OBJECT(UTableCreateHelper, TTableCreateHelper)
public:
    // fieldTypes holds name=field type name entries ("ftString"); refills the mapped
    // column list with name=column type entries in the same order.
    void MapFieldTypes(const TStringList &fieldTypes, const QString &destKindName);

    // The last mapping's name=column type list.
    const TStringList &FieldList() const { return m_fieldList; }

    // Preselected in the create-table dialog; empty unless set.
    QString DestSchema;
    // The dialog's initial table name.
    QString NewTableName;

private:
    void AdjustForDestKind(const QString &destKindName);

    TStringList m_fieldList;
    TDataSetFieldTypeMap m_typeMap;
};
