#pragma once
// Finding a stored name among the names a page lists. The pages compare names without case,
// but a catalog where case counts (quoted names on Oracle) may list both BETA and beta: the
// entry spelled exactly as stored wins, so a page never swaps one object for another.

#include <QString>
#include <QStringList>

class QComboBox;

namespace UNameLookup {
// The entry equal to name, else the first one equal ignoring case; -1 for an empty name or none.
int IndexOf(const QStringList &names, const QString &name);
// The same over a combo box's items.
int IndexOf(const QComboBox &combo, const QString &name);
} // namespace UNameLookup
