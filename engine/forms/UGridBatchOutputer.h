#pragma once
// Writes each item's result into the item-map grid of the set run page: the state (in
// its colour), the rows and the destination, in the row whose source name is the item's.
//
// Destination cells follow the cell's kind: a cell with a combo box is a list column (its
// entries are the column's choices), a cell with another widget or a check box is left
// alone, any other cell takes the name as its text.

#include "engine/run/UBatchOutputer.h"

#include <QPointer>
#include <QStyledItemDelegate>

class QTableWidget;
class QTableWidgetItem;

// Colours the text of the state column by the state it shows.
class TStateCellDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QColor TextColour(const QModelIndex &index) const;
    static QColor Colour(TBatchOutputer::TStateColour colour);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

class TGridBatchOutputer final : public TBatchOutputer
{
    QM_OBJECT(UGridBatchOutputer, TGridBatchOutputer)
public:
    // A negative destination column: the grid has none.
    TGridBatchOutputer(int sourceColumn, int stateColumn, int rowsColumn, int destColumn);
    ~TGridBatchOutputer() override;

    void SetGrid(QTableWidget *grid);

    void SetCurrentItem(const QString &name) override;
    void SetState(const QString &state) override;
    void SetRows(int rows) override;
    void SetDest(const QString &name) override;
    void Start() override;
    void SetItemCount(int count) override {}
    void Finish(int totalRows) override {}
    void Notify(const QString &text) override {}

    int CurrentRow() const { return m_currentRow; }

private:
    void RemoveFormatting();
    QTableWidgetItem *Cell(int row, int column) const;
    void SetCellText(int row, int column, const QString &text) const;

    QString m_currentItem;
    int m_currentRow = 0;
    int m_sourceColumn;
    int m_stateColumn;
    int m_rowsColumn;
    int m_destColumn;
    QPointer<QTableWidget> m_grid;           // not owned
    QPointer<TStateCellDelegate> m_delegate; // owned by the grid while installed
    QPointer<QAbstractItemDelegate> m_previousDelegate;
};
