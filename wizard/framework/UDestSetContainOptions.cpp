/*
 * Returns a copy with both slash kinds swapped: "a/b\c" comes back as "a_b_c".
 */
#include "wizard/framework/UDestSetContainOptions.h"

QString TDestSetContainOptions::CleanItemName(const QString &name) const
{
    QString result = name;
    result.replace(QLatin1Char('\\'), QLatin1Char('_'));
    result.replace(QLatin1Char('/'), QLatin1Char('_'));
    return result;
}
