/*
 * Finds a name's index, preferring an exact match and falling back to a case-insensitive one; an
 * empty name never matches.
 */
#include "wizard/forms/framework/UNameLookup.h"

#include <QComboBox>

int UNameLookup::IndexOf(const QStringList &names, const QString &name)
{
    if (name.isEmpty())
        return -1;
    const int exact = static_cast<int>(names.indexOf(name));
    if (exact >= 0)
        return exact;
    // For example, the names "Orders" and "ORDERS" looked up with "orders" return 0, the first
    // case-insensitive hit.
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int UNameLookup::IndexOf(const QComboBox &combo, const QString &name)
{
    if (name.isEmpty())
        return -1;
    const int exact = combo.findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    return exact >= 0 ? exact : combo.findText(name, Qt::MatchFixedString);
}
