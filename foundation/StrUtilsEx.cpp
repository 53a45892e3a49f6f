#include "foundation/StrUtilsEx.h"

#include <vector>

namespace {
// Per-character upper case keeps positions aligned with the original text.
QString UpperSameLength(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        c = c.toUpper();
    return result;
}

QString LowerSameLength(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        c = c.toLower();
    return result;
}
} // namespace

QString StrUtilsEx::FastStringReplace(const QString &text, const QString &oldText, const QString &newText,
                                      int flags)
{
    if (text.isEmpty())
        return QString();
    if (oldText.isEmpty())
        return text;

    QString searchIn = text;
    QString searchFor = oldText;
    if ((flags & rfIgnoreCase) != 0) {
        const QString upper = UpperSameLength(oldText);
        if (upper != LowerSameLength(oldText)) {
            searchIn = UpperSameLength(text);
            searchFor = upper;
        }
    }

    std::vector<qsizetype> hits;
    hits.reserve(32);
    const qsizetype oldLength = searchFor.size();
    const qsizetype last = searchIn.size() - oldLength;
    const QChar first = searchFor.at(0);
    const QChar *data = searchIn.constData();
    const QChar *pattern = searchFor.constData();
    for (qsizetype i = 0; i <= last;) {
        if (data[i] == first && QStringView(data + i, oldLength) == QStringView(pattern, oldLength)) {
            hits.push_back(i);
            if ((flags & rfReplaceAll) == 0)
                break;
            i += oldLength;
        } else {
            ++i;
        }
    }
    if (hits.empty())
        return text;

    if (newText.size() == oldLength) {
        QString result = text;
        for (const qsizetype hit : hits)
            result.replace(hit, oldLength, newText);
        return result;
    }

    QString result;
    result.reserve(text.size() + static_cast<qsizetype>(hits.size()) * (newText.size() - oldLength));
    qsizetype from = 0;
    for (const qsizetype hit : hits) {
        result.append(QStringView(text).mid(from, hit - from));
        result.append(newText);
        from = hit + oldLength;
    }
    result.append(QStringView(text).mid(from));
    return result;
}
