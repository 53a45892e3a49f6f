/*
 * Wires the source-item column of a table item-map grid. The view puts a button delegate on the
 * source column, and a click opens that row's data through a select statement that the controller
 * supplies. The controller casts its model to the many-to-many item map and binds the view. On
 * load and save it moves the ticked source names between the grid and the options. SetModel has to
 * come before the load, save and fill calls, because they dereference m_options.
 */
#include "UTableItemMapSourceColumnController.h"

#include "UGridCells.h"
#include "UNItemSourceSetOptions.h"
#include "UNToNItemMapOptions.h"
#include "UPartObjects.h"
#include "UPartUIPackages.h"
#include "UStringList.h"
#include "UTableItemMapSourceColumnOptions.h"

#include <QTableWidget>

void TTableItemMapSourceColumnView::SetUpColumns()
{
    QTableWidget &grid = Grid();
    auto *buttons = new TGridButtonDelegate(&grid);
    grid.setItemDelegateForColumn(UItemMapGrid::SourceItemColumn, buttons);
    QObject::connect(buttons, &TGridButtonDelegate::ButtonClicked, &grid,
                     [this](int row) { UGridCells::Guarded([this, row] { ShowSourceData(row); }); });
    HideSelection();
}

void TTableItemMapSourceColumnView::ShowSourceData(int row)
{
    // A row outside 0..rowCount-1 returns without showing anything, as does a view whose
    // SelectSqlOf was never set. With 3 rows, row 3 is ignored.
    if (row < 0 || row >= Grid().rowCount() || !SelectSqlOf)
        return;
    UItemMapGrid::ShowSourceRows(SelectSqlOf(SourceNameAt(row)));
}

void TTableItemMapSourceColumnController::SetModel(TDataConvertModel *model)
{
    TItemMapSourceColumnController::SetModel(model);
    // m_options is read from this cast item map, so the model given here has to be a
    // TNToNItemMapOptions.
    m_itemMap = TRttiUtil::Cast<TNToNItemMapOptions>(model);
    m_options = m_itemMap->SourceColumnOptions();
}

void TTableItemMapSourceColumnController::BindUIPackage()
{
    m_view = SetView(std::make_unique<TTableItemMapSourceColumnView>(*PackageAs<TItemMapUIPackage>()));
    // The closure reads m_options when it is called, not when it is made.
    m_view->SelectSqlOf = [this](const QString &name) {
        return TRttiUtil::Cast<TTableItemMapSourceColumnOptions>(m_options)->GetSelectSql(name);
    };
    m_view->SetUpColumns();
}

void TTableItemMapSourceColumnController::DoLoadSessionOptions()
{
    m_view->SetCheckedItems(*m_options->GetSourceNames());
}

void TTableItemMapSourceColumnController::DoSaveSessionOptions()
{
    m_options->SetSourceItems(*m_view->GetCheckedItems());
}

void TTableItemMapSourceColumnController::FillFromSourceSet()
{
    auto *sourceSet = TRttiUtil::Cast<TNItemSourceSetOptions>(m_options->SourceSet());
    m_view->FillItems(sourceSet->GetItems());
}
