/*
 * Shows each item's result in a grid row. A delegate installed on the state column colours each
 * state's text. SetCurrentItem finds the row whose source cell holds the item's name. SetState,
 * SetRows and SetDest then write into that row. The grid and both delegates are held as QPointer,
 * so a deleted grid or delegate reads as null here.
 */
#include "engine/forms/UGridBatchOutputer.h"

#include <QComboBox>
#include <QTableWidget>

// Olive is the colour of scOlive and of any other value outside the switch.
QColor TStateCellDelegate::Colour(TBatchOutputer::TStateColour colour)
{
    switch (colour) {
    case TBatchOutputer::scRed:
        return QColor(255, 0, 0);
    case TBatchOutputer::scPurple:
        return QColor(128, 0, 128);
    case TBatchOutputer::scGreen:
        return QColor(0, 128, 0);
    case TBatchOutputer::scOlive:
        break;
    }
    return QColor(128, 128, 0);
}

void TStateCellDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The colour comes from the text the cell shows, so it follows each new state text without
    // extra bookkeeping.
    const QColor colour = Colour(TBatchOutputer::StateColour(index.data(Qt::DisplayRole).toString()));
    option->palette.setColor(QPalette::Text, colour);
    // Setting HighlightedText too keeps the state's colour in a selected row.
    option->palette.setColor(QPalette::HighlightedText, colour);
}

QColor TStateCellDelegate::TextColour(const QModelIndex &index) const
{
    // Runs the same style path that painting uses, so the colour returned is the one drawn.
    QStyleOptionViewItem option;
    initStyleOption(&option, index);
    return option.palette.color(QPalette::Text);
}

TGridBatchOutputer::TGridBatchOutputer(int sourceColumn, int stateColumn, int rowsColumn, int destColumn)
    : m_sourceColumn(sourceColumn), m_stateColumn(stateColumn), m_rowsColumn(rowsColumn),
      m_destColumn(destColumn)
{}

TGridBatchOutputer::~TGridBatchOutputer()
{
    RemoveFormatting();
}

void TGridBatchOutputer::RemoveFormatting()
{
    // Restores the earlier delegate only while ours is still the column's delegate, so a delegate
    // installed later is left in place.
    if (m_grid != nullptr && m_delegate != nullptr &&
        m_grid->itemDelegateForColumn(m_stateColumn) == m_delegate)
        m_grid->setItemDelegateForColumn(m_stateColumn, m_previousDelegate);
    // If the grid was destroyed first, the QPointer is null and nothing is deleted twice.
    delete m_delegate;
}

void TGridBatchOutputer::SetGrid(QTableWidget *grid)
{
    // Switching grids first returns the old grid's state column to its earlier delegate.
    RemoveFormatting();
    m_grid = grid;
    // A negative state column gets no colouring.
    if (grid == nullptr || m_stateColumn < 0)
        return;
    m_previousDelegate = grid->itemDelegateForColumn(m_stateColumn);
    m_delegate = new TStateCellDelegate(grid);
    grid->setItemDelegateForColumn(m_stateColumn, m_delegate);
}

QTableWidgetItem *TGridBatchOutputer::Cell(int row, int column) const
{
    // Out-of-range rows or columns give null, so writes to them do nothing.
    if (m_grid == nullptr || row < 0 || row >= m_grid->rowCount() || column < 0 ||
        column >= m_grid->columnCount())
        return nullptr;
    QTableWidgetItem *item = m_grid->item(row, column);
    if (item == nullptr) {
        // Cells never filled have no item, so one is created to take the text.
        item = new QTableWidgetItem;
        m_grid->setItem(row, column, item);
    }
    return item;
}

void TGridBatchOutputer::SetCellText(int row, int column, const QString &text) const
{
    if (QTableWidgetItem *item = Cell(row, column))
        item->setText(text);
}

void TGridBatchOutputer::SetCurrentItem(const QString &name)
{
    m_currentItem = name;
    if (m_grid == nullptr)
        return;
    // A missing source item counts as an empty name, so list index and grid row stay equal.
    QStringList names;
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        const QTableWidgetItem *item = m_grid->item(row, m_sourceColumn);
        names << (item != nullptr ? item->text() : QString());
    }
    // The previous current row goes to FindItemRow along with the names.
    m_currentRow = FindItemRow(names, name, m_currentRow);
}

void TGridBatchOutputer::SetState(const QString &state)
{
    SetCellText(m_currentRow, m_stateColumn, state);
}

void TGridBatchOutputer::SetRows(int rows)
{
    SetCellText(m_currentRow, m_rowsColumn, QString::number(rows));
}

void TGridBatchOutputer::SetDest(const QString &name)
{
    if (m_destColumn < 0 || m_grid == nullptr || m_currentRow >= m_grid->rowCount())
        return;
    QWidget *widget = m_grid->cellWidget(m_currentRow, m_destColumn);
    // A combo-box cell gets the name added to every row's list where it is missing, then selects
    // it.
    if (auto *list = qobject_cast<QComboBox *>(widget)) {
        // The column's choices are the same in every row.
        for (int row = 0; row < m_grid->rowCount(); ++row)
            if (auto *other = qobject_cast<QComboBox *>(m_grid->cellWidget(row, m_destColumn)))
                if (other->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
                    other->addItem(name);
        // The name was added just above if missing, so findText locates it here.
        list->setCurrentIndex(list->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive));
        return;
    }
    if (widget != nullptr)
        return;
    const QTableWidgetItem *existing = m_grid->item(m_currentRow, m_destColumn);
    if (existing != nullptr && (existing->flags() & Qt::ItemIsUserCheckable))
        return;
    SetCellText(m_currentRow, m_destColumn, name);
}

void TGridBatchOutputer::Start()
{
    if (m_grid == nullptr)
        return;
    // Clears state and rows for every row before a run; destinations keep their values.
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        SetCellText(row, m_stateColumn, QString());
        SetCellText(row, m_rowsColumn, QString());
    }
}
