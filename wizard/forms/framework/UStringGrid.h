#pragma once
// A QTableWidget used the way the pages' string grids are described: column 0 is the fixed
// column of row numbers, row 0 the fixed row of headers (the table's horizontal header), the
// data from row 1 on. Counts include the fixed row and column, so the parts' cell numbers
// stay those of the grid they show.

#include <QString>

class QTableWidget;

namespace UStringGrid {
// Hides the table's own row numbers: column 0 carries them.
void SetUp(QTableWidget *grid);
void SetColCount(QTableWidget *grid, int count);
int ColCount(const QTableWidget *grid);
// At least 1: the header row.
void SetRowCount(QTableWidget *grid, int count);
int RowCount(const QTableWidget *grid);
// Row 0 is the header.
void SetCell(QTableWidget *grid, int column, int row, const QString &text);
QString Cell(const QTableWidget *grid, int column, int row);
// The width a cell needs to show the text whole in the grid's font.
int TextWidth(const QTableWidget *grid, const QString &text);
// A column up to 200 wide grows to fit the text; a wider one goes back to 200, so one long
// value does not push the others out of sight.
void FitColumn(QTableWidget *grid, int column, const QString &text);
// The column grows to show its header's text whole.
void FitHeader(QTableWidget *grid, int column);
} // namespace UStringGrid
