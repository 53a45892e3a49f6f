/*
 * Reads and writes the item-map grid's rows for the source and destination column views, using the
 * fixed column numbers in UItemMapGrid. The source view fills one checked row per source name,
 * ticks rows against a saved list and collects the ticked names back; the destination view only
 * reads rows. Both views reach the grid through the package's grdTables, so the package must be
 * bound before any grid call.
 */
#include "wizard/forms/framework/UItemMapColumnViews.h"

#include "database/forms/UViewDataForm.h"
#include "foundation/UStringList.h"
#include "foundation/UUserDialogs.h"
#include "wizard/forms/framework/UGridCells.h"
#include "wizard/forms/framework/UItemMapUIPackage.h"
#include "wizard/parts/UPartObjects.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTableWidget>

using namespace UItemMapGrid;

bool UItemMapGrid::IsRowChecked(const QTableWidget &grid, int row)
{
    return UGridCells::IsChecked(grid, row, IncludeColumn);
}

QString UItemMapGrid::SourceNameAt(const QTableWidget &grid, int row)
{
    return UGridCells::Text(grid, row, SourceItemColumn);
}

QComboBox *UItemMapGrid::DestCell(const QTableWidget &grid, int row)
{
    return qobject_cast<QComboBox *>(grid.cellWidget(row, DestItemColumn));
}

QString UItemMapGrid::DestNameAt(const QTableWidget &grid, int row)
{
    const QComboBox *cell = DestCell(grid, row);
    // A list with no chosen entry gives an empty name rather than its current text.
    return cell == nullptr || cell->currentIndex() < 0 ? QString() : cell->currentText();
}

namespace {
void ShowRows(TDBObjectFactory &database, const QString &sql)
{
    // The form is local, so it is gone once ShowData returns.
    TViewDataForm form;
    form.SetDB(&database);
    form.ShowData(sql);
}
} // namespace

void UItemMapGrid::ShowSourceRows(const QString &sql)
{
    ShowRows(UPartObjects::SourceDB(), sql);
}

void UItemMapGrid::ShowTargetRows(const QString &sql)
{
    ShowRows(UPartObjects::TargetDB(), sql);
}

TItemMapSourceColumnView::TItemMapSourceColumnView(TItemMapUIPackage &package) : m_package(package)
{
    // Each button is optional. The button is also the connection's context, so the link ends when
    // the button is destroyed.
    if (m_package.btnSelectAll != nullptr)
        QObject::connect(m_package.btnSelectAll, &QAbstractButton::clicked, m_package.btnSelectAll,
                         [this] { SelectAll(true); });
    if (m_package.btnSelectNone != nullptr)
        QObject::connect(m_package.btnSelectNone, &QAbstractButton::clicked, m_package.btnSelectNone,
                         [this] { SelectAll(false); });
}

QTableWidget &TItemMapSourceColumnView::Grid() const
{
    return *m_package.grdTables;
}

bool TItemMapSourceColumnView::Validate()
{
    if (!GetCheckedItems()->IsEmpty())
        return true;
    UUserDialogs::ShowMessage(QStringLiteral("please select items"));
    Grid().setFocus();
    return false;
}

void TItemMapSourceColumnView::FillItems(const TStringList &names)
{
    TEventGate::TDetached detached(Gate());
    QTableWidget &grid = Grid();
    // Dropping to zero rows first deletes every old item, so no stale text or check survives into
    // the new rows.
    grid.setRowCount(0);
    grid.setRowCount(names.Count());
    for (int row = 0; row < names.Count(); ++row) {
        UGridCells::SetChecked(grid, row, IncludeColumn, true);
        UGridCells::SetText(grid, row, SourceItemColumn, names[row]);
    }
}

void TItemMapSourceColumnView::SetCheckedItems(const TStringList &names)
{
    QTableWidget &grid = Grid();
    // An empty grid, as on a first load, is filled from the list, so every saved name shows
    // checked.
    if (grid.rowCount() == 0) {
        FillItems(names);
        return;
    }
    TEventGate::TDetached detached(Gate());
    for (int row = 0; row < grid.rowCount(); ++row)
        UGridCells::SetChecked(grid, row, IncludeColumn, names.Contains(SourceNameAt(row)));
}

std::unique_ptr<TStringList> TItemMapSourceColumnView::GetCheckedItems() const
{
    auto names = std::make_unique<TStringList>();
    const QTableWidget &grid = Grid();
    for (int row = 0; row < grid.rowCount(); ++row)
        if (UItemMapGrid::IsRowChecked(grid, row))
            names->Add(SourceNameAt(row));
    return names;
}

QString TItemMapSourceColumnView::SourceNameAt(int row) const
{
    return UItemMapGrid::SourceNameAt(Grid(), row);
}

void TItemMapSourceColumnView::SelectAll(bool checked)
{
    UGridCells::CheckAll(Grid(), IncludeColumn, checked);
}

void TItemMapSourceColumnView::HideSelection()
{
    // The column is hidden but not cleared, so rows checked before still count in GetCheckedItems.
    Grid().setColumnHidden(IncludeColumn, true);
    if (m_package.btnSelectAll != nullptr)
        m_package.btnSelectAll->hide();
    if (m_package.btnSelectNone != nullptr)
        m_package.btnSelectNone->hide();
}

TItemMapDestColumnView::TItemMapDestColumnView(TItemMapUIPackage &package) : m_package(package) {}

QTableWidget &TItemMapDestColumnView::Grid() const
{
    return *m_package.grdTables;
}

int TItemMapDestColumnView::RowCount() const
{
    return Grid().rowCount();
}

bool TItemMapDestColumnView::IsRowChecked(int row) const
{
    return UItemMapGrid::IsRowChecked(Grid(), row);
}

QString TItemMapDestColumnView::SourceNameAt(int row) const
{
    return UItemMapGrid::SourceNameAt(Grid(), row);
}
