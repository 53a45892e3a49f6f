#pragma once
// The bases of the three column parts of the item-map grid of two sets: the source items,
// the destination items (which also says where the run writes each item's result) and the
// per-item field maps. The composite item-map controller drives them through these slots;
// the database kinds' column parts fill them in.

#include "UDataConvertController.h"

class TItemMapSourceColumnController : public TDataConvertController
{
    QM_OBJECT(UItemMapColumnControllers, TItemMapSourceColumnController)
public:
    // Refills the rows, all checked, with the items the source set has chosen.
    virtual void FillFromSourceSet() = 0;
};

class TItemMapDestColumnController : public TDataConvertController
{
    QM_OBJECT(UItemMapColumnControllers, TItemMapDestColumnController)
public:
    virtual void RefreshDestView() = 0;
    virtual void DestSetChanged(QObject *sender) = 0;
    // Destination items that the last run made become known items.
    virtual void ResolveNewItems() = 0;
    // The grid columns of "Source Item", "Result", "Rows" and "Destination Item".
    virtual int SourceItemColumn() const { return 1; }
    virtual int StateColumn() const { return 4; }
    virtual int RowsColumn() const { return 5; }
    virtual int DestItemColumn() const { return 2; }
};

class TItemMapFiledsConfigColumnController : public TDataConvertController
{
    QM_OBJECT(UItemMapColumnControllers, TItemMapFiledsConfigColumnController)
public:
    virtual void BuildDefaultFieldMaps() = 0;
};
