/*
 * Helpers that set up, fill and read the cells of a QTableWidget, and a delegate that draws a
 * "..." button at a cell's right edge and turns a left click on it into a row signal. The cell
 * writers go through ItemAt, so a cell without an item gets one on its first write. The readers
 * treat a missing item as unchecked or as empty text.
 */
#include "wizard/forms/framework/UGridCells.h"

#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UUserDialogs.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QTableWidget>

namespace {
// Returns the cell's item, making one and handing it to the grid when the cell has none; the grid
// then owns it.
QTableWidgetItem &ItemAt(QTableWidget &grid, int row, int column)
{
    QTableWidgetItem *item = grid.item(row, column);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        grid.setItem(row, column, item);
    }
    return *item;
}
} // namespace

void UGridCells::SetUp(QTableWidget &grid)
{
    // Rows are six pixels taller than the font, so a 14-pixel font height gives 20-pixel rows.
    grid.verticalHeader()->setDefaultSectionSize(grid.fontMetrics().height() + 6);
    grid.horizontalHeader()->setHighlightSections(false);
    grid.setAlternatingRowColors(true);
}

void UGridCells::SetChecked(QTableWidget &grid, int row, int column, bool checked)
{
    QTableWidgetItem &item = ItemAt(grid, row, column);
    // Without ItemIsEditable the box toggles, but the person cannot type into the cell.
    item.setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item.setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

bool UGridCells::IsChecked(const QTableWidget &grid, int row, int column)
{
    const QTableWidgetItem *item = grid.item(row, column);
    return item != nullptr && item->checkState() == Qt::Checked;
}

void UGridCells::CheckAll(QTableWidget &grid, int column, bool checked)
{
    for (int row = 0; row < grid.rowCount(); ++row)
        SetChecked(grid, row, column, checked);
}

void UGridCells::SetText(QTableWidget &grid, int row, int column, const QString &text)
{
    QTableWidgetItem &item = ItemAt(grid, row, column);
    item.setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item.setText(text);
}

QString UGridCells::Text(const QTableWidget &grid, int row, int column)
{
    const QTableWidgetItem *item = grid.item(row, column);
    return item == nullptr ? QString() : item->text();
}

void UGridCells::FocusRow(QTableWidget &grid, int row)
{
    grid.setFocus();
    grid.selectRow(row);
    // Scrolls only when column 0 of the row has an item; the row is selected either way.
    if (QTableWidgetItem *item = grid.item(row, 0))
        grid.scrollToItem(item);
}

QRect TGridButtonDelegate::ButtonRect(const QRect &cell)
{
    // The button is as wide as the cell is high plus 4, capped at the cell width, and sits one
    // pixel in from the top and bottom. For a 100x20 cell at x 0, the width is 24, so the button
    // starts at x 76 and is 23 by 18.
    const int width = qMin(cell.height() + 4, cell.width());
    return QRect(cell.right() - width + 1, cell.top() + 1, width - 1, cell.height() - 2);
}

void TGridButtonDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    QStyleOptionViewItem textOption(option);
    // The text is painted only left of the button, so the two never overlap.
    textOption.rect.setRight(ButtonRect(option.rect).left() - 1);
    QStyledItemDelegate::paint(painter, textOption, index);
    QStyleOptionButton button;
    button.rect = ButtonRect(option.rect);
    button.text = QStringLiteral("...");
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    QStyle *style = option.widget == nullptr ? QApplication::style() : option.widget->style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
}

bool TGridButtonDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                      const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton &&
            ButtonRect(option.rect).contains(mouse->position().toPoint())) {
            emit ButtonClicked(index.row());
            // Returning true consumes the release, so the base handler does not also act on it.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
