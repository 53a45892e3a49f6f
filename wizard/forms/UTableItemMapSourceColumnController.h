#pragma once
// The "Source Item" column of the all-tables item map: the source tables chosen on the
// source-items page, each with a "..." that shows its rows. The tables are chosen on that
// page, so this grid offers no "Include" and no select buttons.

#include "UItemMapColumnControllers.h"
#include "UItemMapColumnViews.h"

#include <functional>

class TItemMapSourceColumnOptions;
class TNToNItemMapOptions;

class TTableItemMapSourceColumnView : public TItemMapSourceColumnView
{
    QM_OBJECT(UTableItemMapSourceColumnController, TTableItemMapSourceColumnView)
public:
    using TItemMapSourceColumnView::TItemMapSourceColumnView;
    void SetUpColumns() override;
    // The row's table in a "View Data" window on the source database.
    void ShowSourceData(int row);
    // The statement that shows a source item's rows.
    std::function<QString(const QString &sourceItemName)> SelectSqlOf;
};

class TTableItemMapSourceColumnController : public TItemMapSourceColumnController
{
    QM_OBJECT(UTableItemMapSourceColumnController, TTableItemMapSourceColumnController)
public:
    void SetModel(TDataConvertModel *model) override;
    void BindUIPackage() override;
    // The rows of the grid ticked as the item list names them (filled from it when empty).
    void DoLoadSessionOptions() override;
    // The item list becomes the ticked rows, without destinations: the destination column
    // saves after this one and gives every row its destination.
    void DoSaveSessionOptions() override;
    void FillFromSourceSet() override;
    TTableItemMapSourceColumnView *SourceView() const { return m_view; }

private:
    TNToNItemMapOptions *m_itemMap = nullptr;
    TItemMapSourceColumnOptions *m_options = nullptr;
    TTableItemMapSourceColumnView *m_view = nullptr;
};
