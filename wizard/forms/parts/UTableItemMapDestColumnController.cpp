/*
 * Fills the destination column of the table item map with one combo box per row, whose entries
 * come from a TItemMapDestChoices built for the target database, so a row's selected index becomes
 * a name only through that object. Lists are made for the rows present when the view is built and
 * for each row inserted later. The controller loads and saves items by source name, swaps the
 * choices when the destination set changes, and after a run puts the created table's name into
 * rows still marked to be created.
 */
#include "wizard/forms/parts/UTableItemMapDestColumnController.h"

#include "database/UDBDictionary.h"
#include "database/UDBObjectFactory.h"
#include "foundation/UStringList.h"
#include "foundation/UUserDialogs.h"
#include "wizard/forms/framework/UGridCells.h"
#include "wizard/forms/framework/UItemMapUIPackage.h"
#include "wizard/framework/UNItemDestSetOptions.h"
#include "wizard/framework/UNToNItemMapOptions.h"
#include "wizard/parts/UItemMapDestChoices.h"
#include "wizard/parts/UPartObjects.h"
#include "wizard/parts/USchemaContainOptions.h"
#include "wizard/parts/UTableItemMapDestColumnOptions.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>

using namespace UItemMapGrid;

TTableItemMapDestColumnView::TTableItemMapDestColumnView(TItemMapUIPackage &package)
    : TItemMapDestColumnView(package),
      m_choices(std::make_unique<TItemMapDestChoices>(UPartObjects::TargetDB().GetName()))
{
    QTableWidget &grid = Grid();
    QObject::connect(grid.model(), &QAbstractItemModel::rowsInserted, &grid,
                     [this](const QModelIndex &, int first, int last) { AddCells(first, last); });
    // Connected first and then run for the rows already there; on an empty grid last is -1 and
    // nothing is added.
    AddCells(0, grid.rowCount() - 1);
}

TTableItemMapDestColumnView::~TTableItemMapDestColumnView() = default;

void TTableItemMapDestColumnView::SetUpColumns()
{
    QTableWidget &grid = Grid();
    // Parented to the grid, which deletes it along with itself.
    auto *buttons = new TGridButtonDelegate(&grid);
    grid.setItemDelegateForColumn(RowsColumn, buttons);
    // Room for "To Be Created" and a table name beside it.
    grid.setColumnWidth(SourceItemColumn, 160);
    grid.setColumnWidth(DestItemColumn, 160);
    // A row's Rows button shows its destination rows through ShowDestData, which checks
    // SelectSqlOf at the time of the click.
    QObject::connect(buttons, &TGridButtonDelegate::ButtonClicked, &grid,
                     [this](int row) { UUserDialogs::Guarded([this, row] { ShowDestData(row); }); });
    TDBDictionary &dictionary = *UPartObjects::TargetDB().GetDBDictionary();
    SetDestChoices(dictionary.GetTableNames(dictionary.GetCurrentSchema()));
    AutoMatch();
}

void TTableItemMapDestColumnView::AddCells(int first, int last)
{
    QTableWidget &grid = Grid();
    for (int row = first; row <= last; ++row) {
        // A row that already has a list keeps it, so a repeated insert notice does not reset its
        // selection.
        if (DestCell(grid, row) != nullptr)
            continue;
        auto *cell = new QComboBox;
        cell->setObjectName(QStringLiteral("cbbDestItem"));
        FillCell(*cell);
        cell->setCurrentIndex(-1);
        grid.setCellWidget(row, DestItemColumn, cell);
    }
}

void TTableItemMapDestColumnView::FillCell(QComboBox &cell) const
{
    // Signals stay blocked while refilling. The selection is kept by position, not by name: index
    // 4 of five entries becomes -1 after a refill to three entries, while index 1 stays 1 even if
    // another name now sits there.
    const QSignalBlocker blocker(cell);
    const int index = cell.currentIndex();
    cell.clear();
    cell.addItems(m_choices->Choices().ToQStringList());
    cell.setCurrentIndex(index < cell.count() ? index : -1);
}

void TTableItemMapDestColumnView::SetIndex(int row, int index)
{
    if (QComboBox *cell = DestCell(Grid(), row)) {
        const QSignalBlocker blocker(cell);
        cell->setCurrentIndex(index < cell->count() ? index : -1);
    }
}

void TTableItemMapDestColumnView::SetDestChoices(const TStringList &names)
{
    m_choices->SetDestChoices(names);
    for (int row = 0; row < RowCount(); ++row)
        if (QComboBox *cell = DestCell(Grid(), row))
            FillCell(*cell);
}

void TTableItemMapDestColumnView::AutoMatch()
{
    // With no rows or no choices, ticks and selections stay as they are.
    if (RowCount() == 0 || m_choices->Choices().IsEmpty())
        return;
    for (int row = 0; row < RowCount(); ++row) {
        UGridCells::SetChecked(Grid(), row, IncludeColumn, true);
        SetIndex(row, m_choices->MatchIndex(SourceNameAt(row)));
    }
}

void TTableItemMapDestColumnView::SetDestName(int row, const QString &name)
{
    const int count = m_choices->Choices().Count();
    const int index = m_choices->SetDestName(name);
    // A name that was no choice grows the list; every row's list is then refilled so all rows show
    // the same entries at the same indexes before this row is set.
    if (m_choices->Choices().Count() != count)
        for (int other = 0; other < RowCount(); ++other)
            if (QComboBox *cell = DestCell(Grid(), other))
                FillCell(*cell);
    SetIndex(row, index);
}

QString TTableItemMapDestColumnView::GetDestName(int row) const
{
    const QComboBox *cell = DestCell(Grid(), row);
    return cell == nullptr ? QString() : m_choices->GetDestName(cell->currentIndex());
}

void TTableItemMapDestColumnView::LoadItems(const TItemMapItemList &items)
{
    for (int row = 0; row < RowCount(); ++row) {
        const QString source = SourceNameAt(row);
        // The first item whose source name matches without case wins; a row with no item is
        // unticked and keeps its selection.
        const auto item = std::find_if(items.begin(), items.end(), [&source](const TItemMapItem &candidate) {
            return candidate.SourceItemName.compare(source, Qt::CaseInsensitive) == 0;
        });
        if (item == items.end()) {
            UGridCells::SetChecked(Grid(), row, IncludeColumn, false);
            continue;
        }
        UGridCells::SetChecked(Grid(), row, IncludeColumn, item->Checked);
        SetIndex(row, m_choices->LoadedIndex(*item));
    }
}

void TTableItemMapDestColumnView::SaveItems(TItemMapItemList &items) const
{
    items.clear();
    // Items are rebuilt from scratch in grid order, which ResolveNewItems relies on when it reads
    // items[row].
    for (int row = 0; row < RowCount(); ++row)
        items.push_back({IsRowChecked(row), SourceNameAt(row), GetDestName(row)});
}

bool TTableItemMapDestColumnView::Validate()
{
    // Stops at the first ticked row without a destination, numbered from one in the message: grid
    // row 0 reads as table #1.
    bool anyChecked = false;
    for (int row = 0; row < RowCount(); ++row) {
        if (!IsRowChecked(row))
            continue;
        anyChecked = true;
        if (GetDestName(row).isEmpty()) {
            UUserDialogs::ShowMessage(QStringLiteral("please config dest table #") +
                                      QString::number(row + 1));
            UGridCells::FocusRow(Grid(), row);
            return false;
        }
    }
    if (!anyChecked) {
        UUserDialogs::ShowMessage(QStringLiteral("please select tables"));
        Grid().setFocus();
        return false;
    }
    return true;
}

void TTableItemMapDestColumnView::ShowDestData(int row)
{
    if (row < 0 || row >= RowCount() || !SelectSqlOf)
        return;
    const QString name = GetDestName(row);
    // A table still to be created has no rows to show.
    if (name.isEmpty() || UItemMapItem::IsToBeCreated(name))
        return;
    UItemMapGrid::ShowTargetRows(SelectSqlOf(name));
}

void TTableItemMapDestColumnController::BindUIPackage()
{
    m_view = SetView(std::make_unique<TTableItemMapDestColumnView>(*PackageAs<TItemMapUIPackage>()));
    // The SQL comes from the item map's destination column options as they stand at each click.
    m_view->SelectSqlOf = [this](const QString &name) {
        return TRttiUtil::Cast<TTableItemMapDestColumnOptions>(ItemMap()->DestColumnOptions())
            ->GetSelectSql(name);
    };
    m_view->SetUpColumns();
    TItemMapDestColumnController::BindUIPackage();
}

void TTableItemMapDestColumnController::DoLoadSessionOptions()
{
    m_view->LoadItems(ItemMap()->Items());
}

void TTableItemMapDestColumnController::DoSaveSessionOptions()
{
    m_view->SaveItems(ItemMap()->Items());
}

void TTableItemMapDestColumnController::RefreshDestView()
{
    m_view->AutoMatch();
}

void TTableItemMapDestColumnController::DestSetChanged(QObject *)
{
    auto *destSet = TRttiUtil::Cast<TNItemDestSetOptions>(ItemMap()->DestColumnOptions()->DestSet());
    auto *container = TRttiUtil::Cast<TSchemaContainOptions>(destSet->ContainOptions());
    // AutoMatch after the new choices ticks every row again and discards earlier picks.
    m_view->SetDestChoices(container->TableNames());
    m_view->AutoMatch();
}

void TTableItemMapDestColumnController::ResolveNewItems()
{
    const TItemMapItemList &items = ItemMap()->Items();
    // Bounded by both counts; items[row] is taken as the item of the same grid row, the order
    // SaveItems writes.
    for (int row = 0; row < m_view->RowCount() && row < static_cast<int>(items.size()); ++row)
        if (m_view->IsRowChecked(row) && UItemMapItem::IsToBeCreated(m_view->GetDestName(row)))
            m_view->SetDestName(row, items[row].DestItemName);
}
