#pragma once
// The column type a database kind gets for a query result column of which only the
// data-access field type is known (ftString, ftFloat, ...). Static data built once.

#include "foundation/UObject.h"

#include <QString>
#include <QStringList>

class TStringList;

class TDataSetFieldTypeMap final : public TObject
{
    QM_OBJECT(UDataSetFieldTypeMap, TDataSetFieldTypeMap)
public:
    // An unknown kind leaves the previous selection.
    void SetDBType(const QString &kindName);
    // The column type of a field type name; a name without a row gives the "unknown" row,
    // and a string the configured default column type when one is set. Empty while no
    // kind is selected.
    QString GetColumnType(const QString &fieldTypeName) const;

    // The field type name lower-cased without its "ft" marks ("ftWideString" gives
    // "widestring").
    static QString FieldTypeKey(const QString &fieldTypeName);
    // key=column type for a kind word of the field-type maps; nullptr for an unknown word.
    static const TStringList *KindTable(const QString &kindWord);
    static QStringList Keys();

private:
    const TStringList *m_table = nullptr;
    QString m_kindName;
};
