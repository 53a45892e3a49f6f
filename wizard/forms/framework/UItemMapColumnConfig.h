#pragma once
// The item-map grid's column numbers, which the run page's grid output writes into.

#include "foundation/UObject.h"

#include <QtGlobal>

// A negative DestColumn means the grid has none.
class TItemMapColumnConfig final : public TObject
{
    QM_OBJECT(UItemMapColumnConfig, TItemMapColumnConfig)
public:
    qint32 SourceColumn = 0;
    qint32 StateColumn = 0;
    qint32 RowsColumn = 0;
    qint32 DestColumn = -1;
};
