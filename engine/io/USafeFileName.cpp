#include "engine/io/USafeFileName.h"

QString USafeFileName::FileNamePart(const QString &name)
{
    QString result;
    result.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20) {
            result += QLatin1Char('_');
        } else if (c == QLatin1Char('.') && i + 1 < name.size() && name.at(i + 1) == QLatin1Char('.')) {
            while (i + 1 < name.size() && name.at(i + 1) == QLatin1Char('.'))
                ++i;
            result += QLatin1Char('_');
        } else {
            result += c;
        }
    }
    return result;
}
