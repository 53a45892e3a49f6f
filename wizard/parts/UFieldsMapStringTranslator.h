#pragma once
// One line of text for the column map of one item: the column selection of a source and
// the field list of a destination. The item map of an all-tables copy stores one line per
// source item.
//
// The line: one entry per source column in source order, joined by "|"; an entry is
// selected ("-1" or "0"), source column, destination field, date/number format and row flag
// ("-1" or "0"), joined by ";". An unselected column has no destination and no format.

#include "foundation/UObject.h"

#include <QString>

class TDestOptions;
class TSourceOptions;

class TFieldsMapStringTranslator final : public TObject
{
    QM_OBJECT(UFieldsMapStringTranslator, TFieldsMapStringTranslator)
public:
    // Both not owned; set before each use.
    TSourceOptions *SourceOptions = nullptr;
    TDestOptions *DestOptions = nullptr;

    QString ToText() const;
    // Replaces the selection of the source and the field list of the destination. An entry
    // of fewer than three parts, or whose flags are not booleans, raises naming the entry.
    void FromText(const QString &line);

private:
    void CheckOptions(const QString &operation) const;
};
