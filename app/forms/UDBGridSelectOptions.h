#pragma once
// What the user last picked in a result grid: a column (its title), a row (the row
// number), a cell, or everything (the corner); copying follows it.

class QTableView;

class TDBGridSelectOptions
{
public:
    enum TSelectKind
    {
        skNone = 0,
        skColumn = 1,
        skRow = 2,
        skCell = 3,
        skAll = 4
    };

    explicit TDBGridSelectOptions(QTableView *grid) : m_grid(grid) {}

    void SelectColumn(int column);
    void SelectRow(int row);
    void SelectCell(int column, int row);
    void SelectAll();
    void Clear();

    TSelectKind Kind() const { return m_kind; }
    int Column() const { return m_column; }
    int Row() const { return m_row; }

private:
    QTableView *m_grid;
    TSelectKind m_kind = skNone;
    int m_column = -1;
    int m_row = -1;
};
