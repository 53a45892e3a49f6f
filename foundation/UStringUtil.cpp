#include "foundation/UStringUtil.h"

#include "foundation/UStringList.h"

namespace {
bool IsBlank(QChar c) { return c.unicode() <= 0x20; }
} // namespace

QString UStringUtil::Trim(const QString &text) { return TrimRight(TrimLeft(text)); }

QString UStringUtil::CaseInsensitiveKey(const QString &text)
{
    QString key(text.size(), Qt::Uninitialized);
    QChar *out = key.data();
    char16_t previous = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        char32_t folded = unit;
        if (QChar::isLowSurrogate(unit) && QChar::isHighSurrogate(previous))
            folded = QChar::lowSurrogate(QChar::toCaseFolded(QChar::surrogateToUcs4(previous, unit)));
        else if (!QChar::isSurrogate(unit))
            folded = QChar::toCaseFolded(char32_t(unit));
        out[i] = QChar(char16_t(folded));
        previous = unit;
    }
    return key;
}

QString UStringUtil::TrimLeft(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && IsBlank(text.at(start)))
        ++start;
    return start == 0 ? text : text.mid(start);
}

QString UStringUtil::TrimRight(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && IsBlank(text.at(end - 1)))
        --end;
    return end == text.size() ? text : text.left(end);
}

void UStringUtil::Split(const QString &text, QChar delimiter, TStringList &list)
{
    list.Clear();
    const QString trimmed = Trim(text);
    qsizetype start = 0;
    for (;;) {
        const qsizetype hit = trimmed.indexOf(delimiter, start);
        if (hit < 0)
            break;
        list.Add(trimmed.mid(start, hit - start));
        start = hit + 1;
    }
    list.Add(trimmed.mid(start));
}

QString UStringUtil::RemoveQuoteLevel(const QString &text, QChar quote)
{
    if (text.size() == 1 && text.at(0) == quote)
        return QString();
    if (text.isEmpty() || text.at(0) != quote)
        return text;
    QString inner;
    qsizetype i = 1;
    while (i < text.size()) {
        if (text.at(i) == quote) {
            if (i + 1 < text.size() && text.at(i + 1) == quote) {
                inner += quote;
                i += 2;
                continue;
            }
            return inner;
        }
        inner += text.at(i++);
    }
    return text;
}

QString UStringUtil::Dequote(const QString &text, QChar quote)
{
    QString result = RemoveQuoteLevel(text, quote);
    if (!result.isEmpty() && result.startsWith(quote) && !result.endsWith(quote))
        result.remove(0, 1);
    if (!result.isEmpty() && result.endsWith(quote) && !result.startsWith(quote))
        result.chop(1);
    if ((quote == QLatin1Char('"') || quote == QLatin1Char('\'')) && result.size() == 2
        && result.at(0) == quote && result.at(1) == quote)
        result.clear();
    return result;
}

int UStringUtil::CountOccurrences(const QString &substring, const QString &text)
{
    if (substring.isEmpty())
        return 0;
    int count = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype hit = text.indexOf(substring, from);
        if (hit < 0)
            return count;
        ++count;
        from = hit + substring.size();
    }
}

QString UStringUtil::BytesToHex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QString UStringUtil::TextAfter(const QString &text, const QString &marker)
{
    const qsizetype hit = text.indexOf(marker);
    return hit < 0 ? QString() : text.mid(hit + marker.size());
}

QString UStringUtil::TextBefore(const QString &text, const QString &marker)
{
    const qsizetype hit = text.indexOf(marker);
    return hit < 0 ? QString() : text.left(hit);
}

QString UStringUtil::TextBetween(const QString &text, const QString &startMarker, const QString &endMarker)
{
    return TextBefore(TextAfter(text, startMarker), endMarker);
}

QString UStringUtil::PadLeft(const QString &text, int width, QChar fill)
{
    return text.size() >= width ? text : QString(width - text.size(), fill) + text;
}

QString UStringUtil::LineBreaksToSpaces(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return result;
}

QString UStringUtil::DropLastChars(const QString &text, int count)
{
    return count >= text.size() ? QString() : text.left(text.size() - qMax(count, 0));
}

QString UStringUtil::TrimTrailingChar(const QString &text, QChar character)
{
    return text.endsWith(character) ? text.left(text.size() - 1) : text;
}

QString UStringUtil::Abbreviate(const QString &text, int maximumLength, int headLength, int tailLength)
{
    if (text.size() <= maximumLength)
        return text;
    return text.left(headLength) + QStringLiteral("   ......   ") + text.right(tailLength);
}
