#pragma once
// How a grid tells a NULL from a text: the model answers true for Role at a NULL cell and
// shows Text() there, and the grid's delegate (TNullCellDelegate) greys it, so no text
// value, not even "(null)" or an empty one, looks like it. Copies and edits take a NULL as
// empty, as before.

#include <QString>
#include <Qt>

namespace UNullCell {
constexpr int Role = Qt::UserRole + 0x4E;
inline QString Text()
{
    return QStringLiteral("(null)");
}
} // namespace UNullCell
