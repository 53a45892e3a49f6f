#pragma once
// What the destination table creator reads of a copy's source part. The source options
// live in the wizard, above this layer; the wizard registers how to read them, so the
// create-table commands never include a wizard header.

#include "foundation/UStringList.h"

#include <QString>
#include <functional>

class TObject;

struct TDestTableSource
{
    // One table of the source database: its definition is read and mapped. Anything else
    // (a query) gives its result's field types.
    bool IsTable = false;
    QString SourceKindName;
    QString SourceSchema;
    QString SourceTable;
    // The source part's item title: the table's name, "Data" for a query.
    QString ItemTitle;
    // name=field type name entries ("ftString") of a source that is no table.
    TStringList FieldTypes;
};

namespace UDestTableSource {
using TReader = std::function<TDestTableSource(TObject &sourceOptions)>;
// The wizard's reader; nullptr removes it.
void SetReader(TReader reader);
// Raises when no reader is registered.
TDestTableSource Read(TObject &sourceOptions);
} // namespace UDestTableSource
