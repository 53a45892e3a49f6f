#include "wizard/forms/framework/UStringGrid.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>

namespace {
constexpr int MaxFittedWidth = 200;
}

void UStringGrid::SetUp(QTableWidget *grid)
{
    grid->verticalHeader()->hide();
    // Widths are the parts' to set, down to a column shown zero wide.
    grid->horizontalHeader()->setMinimumSectionSize(0);
    grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void UStringGrid::SetColCount(QTableWidget *grid, int count)
{
    grid->setColumnCount(count);
}

int UStringGrid::ColCount(const QTableWidget *grid)
{
    return grid->columnCount();
}

void UStringGrid::SetRowCount(QTableWidget *grid, int count)
{
    grid->setRowCount(qMax(count, 1) - 1);
}

int UStringGrid::RowCount(const QTableWidget *grid)
{
    return grid->rowCount() + 1;
}

void UStringGrid::SetCell(QTableWidget *grid, int column, int row, const QString &text)
{
    if (row == 0) {
        QTableWidgetItem *header = grid->horizontalHeaderItem(column);
        if (header == nullptr) {
            header = new QTableWidgetItem(text);
            grid->setHorizontalHeaderItem(column, header);
        } else {
            header->setText(text);
        }
        // A name longer than its column is cut: the hint shows it whole.
        header->setToolTip(text);
        return;
    }
    QTableWidgetItem *item = grid->item(row - 1, column);
    if (item == nullptr)
        grid->setItem(row - 1, column, new QTableWidgetItem(text));
    else
        item->setText(text);
}

QString UStringGrid::Cell(const QTableWidget *grid, int column, int row)
{
    const QTableWidgetItem *item =
        row == 0 ? grid->horizontalHeaderItem(column) : grid->item(row - 1, column);
    return item == nullptr ? QString() : item->text();
}

int UStringGrid::TextWidth(const QTableWidget *grid, const QString &text)
{
    // As the grid's delegate sizes a cell of that text, and the grid line beside it.
    QStyleOptionViewItem option;
    option.initFrom(grid);
    option.font = grid->font();
    option.fontMetrics = grid->fontMetrics();
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    option.textElideMode = grid->textElideMode();
    const QSize size = grid->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), grid);
    return size.width() + (grid->showGrid() ? 1 : 0);
}

void UStringGrid::FitColumn(QTableWidget *grid, int column, const QString &text)
{
    const int width = grid->columnWidth(column);
    if (width > MaxFittedWidth) {
        grid->setColumnWidth(column, MaxFittedWidth);
        return;
    }
    const int wanted = TextWidth(grid, text);
    if (width < wanted)
        grid->setColumnWidth(column, wanted);
}

void UStringGrid::FitHeader(QTableWidget *grid, int column)
{
    const int wanted = grid->horizontalHeader()->sectionSizeHint(column);
    if (grid->columnWidth(column) < wanted)
        grid->setColumnWidth(column, wanted);
}
