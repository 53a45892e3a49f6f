/*
 * Gives each row of the all-tables item map a button in the source item column that shows that
 * table's rows. The controller makes the view, points its SelectSqlOf at the source column
 * options, sets up the columns and then hands the view on. A click goes through SelectSqlOf to get
 * a statement for the row's source name and shows the rows that statement returns.
 */
#include "wizard/forms/parts/UTableItemMapSourceColumnController.h"

#include "foundation/UStringList.h"
#include "foundation/UUserDialogs.h"
#include "wizard/forms/framework/UGridCells.h"
#include "wizard/forms/framework/UItemMapUIPackage.h"
#include "wizard/framework/UNItemSourceSetOptions.h"
#include "wizard/framework/UNToNItemMapOptions.h"
#include "wizard/parts/UPartObjects.h"
#include "wizard/parts/UTableItemMapSourceColumnOptions.h"

#include <QTableWidget>

void TTableItemMapSourceColumnView::SetUpColumns()
{
    QTableWidget &grid = Grid();
    auto *buttons = new TGridButtonDelegate(&grid);
    grid.setItemDelegateForColumn(UItemMapGrid::SourceItemColumn, buttons);
    QObject::connect(buttons, &TGridButtonDelegate::ButtonClicked, &grid,
                     [this](int row) { UUserDialogs::Guarded([this, row] { ShowSourceData(row); }); });
    HideSelection();
}

void TTableItemMapSourceColumnView::ShowSourceData(int row)
{
    // A click on a row that no longer exists shows nothing, as does a click before SelectSqlOf is
    // set. For example, with three rows a click on row 3 is out of range.
    if (row < 0 || row >= Grid().rowCount() || !SelectSqlOf)
        return;
    UItemMapGrid::ShowSourceRows(SelectSqlOf(SourceNameAt(row)));
}

void TTableItemMapSourceColumnController::BindUIPackage()
{
    auto view = std::make_unique<TTableItemMapSourceColumnView>(*PackageAs<TItemMapUIPackage>());
    // The pointer is taken before the move below, since the unique_ptr is empty after it.
    m_view = view.get();
    // The source column options are cast on each call, so the statement always comes from whatever
    // options the controller holds at that moment.
    m_view->SelectSqlOf = [this](const QString &name) {
        return TRttiUtil::Cast<TTableItemMapSourceColumnOptions>(SourceColumnOptions())->GetSelectSql(name);
    };
    m_view->SetUpColumns();
    SetSourceView(std::move(view));
}
