#pragma once
// The "Source Item" column of the all-tables item map: the source tables chosen on the
// source-items page, each with a "..." that shows its rows. The tables are chosen on that
// page, so this grid offers no "Include" and no select buttons.

#include "wizard/forms/framework/UItemMapColumnControllers.h"
#include "wizard/forms/framework/UItemMapColumnViews.h"

#include <functional>

class TTableItemMapSourceColumnView final : public TItemMapSourceColumnView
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

class TTableItemMapSourceColumnController final : public TItemMapSourceColumnController
{
    QM_OBJECT(UTableItemMapSourceColumnController, TTableItemMapSourceColumnController)
public:
    void BindUIPackage() override;
    TTableItemMapSourceColumnView *TableSourceView() const { return m_view; }

private:
    TTableItemMapSourceColumnView *m_view = nullptr;
};
