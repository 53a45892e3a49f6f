#pragma once
// The bases of the three column parts of the item-map grid of two sets: the source items,
// the destination items (which also says where the run writes each item's result) and the
// per-item field maps. The composite item-map controller drives them through these slots;
// the database kinds' column parts fill them in.

#include "wizard/forms/framework/UDataConvertController.h"

#include <memory>

class TItemMapSourceColumnOptions;
class TItemMapSourceColumnView;
class TNToNItemMapOptions;

class TItemMapSourceColumnController : public TDataConvertController
{
    QM_OBJECT(UItemMapColumnControllers, TItemMapSourceColumnController)
public:
    // The item map of two sets; its source-column options serve this column.
    void SetModel(TDataConvertModel *model) override;
    // The hook first; then the rows the item list names are ticked (the grid filled from the
    // list when it has no rows).
    void DoLoadSessionOptions() override;
    // The item list becomes the ticked rows, without destinations: the destination column
    // saves after this one and gives the items theirs.
    void DoSaveSessionOptions() override;
    virtual void BeforeLoad() {}
    // Refills the rows, all checked, with the items the source set has chosen.
    virtual void FillFromSourceSet();

    TNToNItemMapOptions *ItemMap() const { return m_itemMap; }
    TItemMapSourceColumnOptions *SourceColumnOptions() const { return m_options; }
    TItemMapSourceColumnView *SourceView() const { return m_sourceView; }

protected:
    // The kind's own view, made in its BindUIPackage.
    void SetSourceView(std::unique_ptr<TItemMapSourceColumnView> view);

private:
    TNToNItemMapOptions *m_itemMap = nullptr;
    TItemMapSourceColumnOptions *m_options = nullptr;
    TItemMapSourceColumnView *m_sourceView = nullptr;
};

class TItemMapDestColumnController : public TDataConvertController
{
    QM_OBJECT(UItemMapColumnControllers, TItemMapDestColumnController)
public:
    // The item map of two sets.
    void SetModel(TDataConvertModel *model) override;
    TNToNItemMapOptions *ItemMap() const { return m_itemMap; }
    virtual void RefreshDestView() = 0;
    virtual void DestSetChanged(QObject *sender) = 0;
    // Destination items that the last run made become known items.
    virtual void ResolveNewItems() = 0;
    // The grid columns of "Source Item", "Result", "Rows" and "Destination Item".
    virtual int SourceItemColumn() const { return 1; }
    virtual int StateColumn() const { return 4; }
    virtual int RowsColumn() const { return 5; }
    virtual int DestItemColumn() const { return 2; }

private:
    TNToNItemMapOptions *m_itemMap = nullptr;
};

class TItemMapFiledsConfigColumnController : public TDataConvertController
{
    QM_OBJECT(UItemMapColumnControllers, TItemMapFiledsConfigColumnController)
public:
    virtual void BuildDefaultFieldMaps() = 0;
};
