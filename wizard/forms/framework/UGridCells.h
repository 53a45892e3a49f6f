#pragma once
// The cell kinds of the wizard's item grids (the schema pages' table lists and the item
// map): check boxes the person ticks, names the person reads but never types, and the
// "..." button at the right edge of a cell that opens more about its row; and the look that
// every grid of the wizard's pages and dialogs shares.

#include <QStyledItemDelegate>
#include <functional>

class QTableWidget;

namespace UGridCells {
// Rows as high as the font needs, headers as the parts fill them, alternating row colours.
void SetUp(QTableWidget &grid);
void SetChecked(QTableWidget &grid, int row, int column, bool checked);
bool IsChecked(const QTableWidget &grid, int row, int column);
void CheckAll(QTableWidget &grid, int column, bool checked);
// Selectable, not editable.
void SetText(QTableWidget &grid, int row, int column, const QString &text);
QString Text(const QTableWidget &grid, int row, int column);
// Focuses the grid, selects the row and scrolls it into view.
void FocusRow(QTableWidget &grid, int row);
} // namespace UGridCells

// Paints a "..." button at the right edge of each cell of its column and reports a click on
// it; the rest of the cell behaves as the grid's own.
class TGridButtonDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    // Where the button of a cell of that rectangle is.
    static QRect ButtonRect(const QRect &cell);

signals:
    void ButtonClicked(int row);
};
