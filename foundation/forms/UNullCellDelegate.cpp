#include "foundation/forms/UNullCellDelegate.h"

#include "foundation/UNullCell.h"

bool TNullCellDelegate::IsNull(const QModelIndex &index)
{
    return index.isValid() && index.data(UNullCell::Role).toBool();
}

void TNullCellDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!IsNull(index))
        return;
    const QColor grey = option->palette.color(QPalette::PlaceholderText);
    option->palette.setColor(QPalette::Text, grey);
    option->font.setItalic(true);
}
