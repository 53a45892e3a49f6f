#pragma once
// A table definition as the dictionaries read it and the table creator, the type maps and
// the create-table dialog exchange it. The name-keyed lists hold name=value entries looked
// up without case; setting a name to an empty value removes its entry.

#include "foundation/UBoolText.h"
#include "foundation/UObject.h"
#include "foundation/UStringList.h"

#include <QString>

class TTableInfo final : public TObject
{
    QM_OBJECT(UTableInfo, TTableInfo)
public:
    TTableInfo();
    TTableInfo(const QString &schema, const QString &tableName);

    QString Schema;
    QString TableName;
    TStringList FieldNames;       // column order
    TStringList FieldTypes;       // column = lower-case type text with its size part
    TStringList NotNullFields;    // column = "-1" / "0"
    TStringList PrimaryKeyFields; // column = "-1"
    TStringList AutoIncFields;    // column = boolean text
    TStringList DefaultValues;    // column = default expression, untrimmed
    TStringList IndexFields;      // index = its columns joined by ","
    TStringList IndexTypes;       // column = "No"; index = "UNIQUE" / "NON_UNIQUE"
    // Columns whose values the database makes: column = "ALWAYS", "BY DEFAULT" or
    // "BY DEFAULT ON NULL" for an identity; column = its expression for a virtual column.
    // Their catalog defaults (the identity's sequence, the expression) are no defaults to copy.
    TStringList IdentityFields;
    TStringList VirtualFields;
    TStringList InvisibleFields; // column = "-1": left out of SELECT *, read and written by name
    // True when DefaultValues hold SQL expressions of the table creator's own kind (a
    // catalog's defaults copied within one kind), which go into statements as they stand.
    // False when they are plain values (typed by the user, or simplified from another
    // kind) that the creator turns into literals.
    bool DefaultsAreExpressions = false;

    bool IsNotNull(const QString &column) const { return UBoolText::ReadCatalogFlag(NotNullFields.Values(column)); }
    bool IsPrimaryKey(const QString &column) const
    {
        return UBoolText::ReadCatalogFlag(PrimaryKeyFields.Values(column));
    }
    bool IsAutoInc(const QString &column) const { return UBoolText::ReadCatalogFlag(AutoIncFields.Values(column)); }
    bool IsIdentity(const QString &column) const { return !IdentityFields.Values(column).isEmpty(); }
    bool IsVirtual(const QString &column) const { return !VirtualFields.Values(column).isEmpty(); }
    bool IsInvisible(const QString &column) const
    {
        return UBoolText::ReadCatalogFlag(InvisibleFields.Values(column));
    }
    bool IsUniqueIndex(const QString &indexName) const
    {
        return IndexTypes.Values(indexName) == QStringLiteral("UNIQUE");
    }

    // Creates the index's column text or extends it by "," + column.
    void AddIndexColumn(const QString &indexName, const QString &column);
};

// One column as the table creator fills it from a table definition.
class TFieldInfo final : public TObject
{
    QM_OBJECT(UTableInfo, TFieldInfo)
public:
    QString Name;
    QString DataType;
    bool NotNull = false;
    bool PrimaryKey = false;
    bool AutoIncrement = false;
    QString DefaultValue;
    QString Identity;          // as TTableInfo.IdentityFields
    QString VirtualExpression; // as TTableInfo.VirtualFields
    bool Invisible = false;
};
