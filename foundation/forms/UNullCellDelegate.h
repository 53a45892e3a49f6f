#pragma once
// The item delegate of grids that show database values: a cell its model marks NULL
// (UNullCell::Role) is drawn in the palette's placeholder colour and in italics.

#include <QStyledItemDelegate>

// It has no signals or slots of its own, so it needs no meta-object.
class TNullCellDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Whether the cell is drawn as a NULL.
    static bool IsNull(const QModelIndex &index);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
