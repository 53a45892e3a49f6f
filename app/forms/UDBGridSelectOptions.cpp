/*
 * Records the kind of selection the grid holds, with its column and row (-1 where unused), and
 * sets the view's selection behaviour to match.
 */
#include "app/forms/UDBGridSelectOptions.h"

#include <QTableView>

void TDBGridSelectOptions::SelectColumn(int column)
{
    m_kind = skColumn;
    m_column = column;
    m_row = -1;
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->selectColumn(column);
}

void TDBGridSelectOptions::SelectRow(int row)
{
    m_kind = skRow;
    m_column = -1;
    m_row = row;
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->selectRow(row);
}

void TDBGridSelectOptions::SelectCell(int column, int row)
{
    m_kind = skCell;
    m_column = column;
    m_row = row;
    // This only records the cell and its behaviour; unlike the other methods, it selects nothing
    // in the view.
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
}

void TDBGridSelectOptions::SelectAll()
{
    // A repeated call while everything is selected changes nothing.
    if (m_kind == skAll)
        return;
    m_kind = skAll;
    m_column = -1;
    m_row = -1;
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->selectAll();
}

void TDBGridSelectOptions::Clear()
{
    // This resets only the record; the view keeps whatever it has selected.
    m_kind = skNone;
    m_column = -1;
    m_row = -1;
}
