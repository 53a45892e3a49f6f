/*
 * Two static helpers: a name's row in a list, with an exact match before a case-insensitive one,
 * and the colour of a state word.
 */
#include "engine/run/UBatchOutputer.h"

int TBatchOutputer::FindItemRow(const QStringList &names, const QString &name, int currentRow)
{
    const int exact = static_cast<int>(names.indexOf(name));
    if (exact >= 0)
        return exact;
    for (int row = 0; row < names.size(); ++row)
        if (names.at(row).compare(name, Qt::CaseInsensitive) == 0)
            return row;
    // No match either way keeps the caller's row.
    return currentRow;
}

TBatchOutputer::TStateColour TBatchOutputer::StateColour(const QString &state)
{
    if (state == QLatin1String("Failed"))
        return scRed;
    if (state == QLatin1String("Partly"))
        return scPurple;
    if (state == QLatin1String("Success"))
        return scGreen;
    // Any other word, the empty one included, is olive.
    return scOlive;
}
