#pragma once
// File-dialog filters are written as the program always wrote them, "Description|pattern"
// pairs joined by "|"; Qt's dialogs take "Description (pattern)" entries joined by ";;".

#include <QString>
#include <QStringList>

namespace UFileFilter {
inline QString ToQtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype index = 0; index + 1 < parts.size(); index += 2) {
        const QString description = parts.at(index).trimmed();
        const QString patterns = QString(parts.at(index + 1)).replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << (description.contains(QLatin1Char('('))
                        ? description
                        : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return entries.isEmpty() ? filter : entries.join(QStringLiteral(";;"));
}
} // namespace UFileFilter
