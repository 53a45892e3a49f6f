#include "wizard/framework/UListValueText.h"

#include "foundation/UBoolText.h"
#include "foundation/UException.h"
#include "foundation/UStringList.h"
#include "foundation/UStringUtil.h"

#include <algorithm>

namespace {
const QChar DoubleQuote = QLatin1Char('"');

bool IsEnclosedInOneQuote(const QString &text)
{
    return text.size() >= 2 && (text.front() == DoubleQuote || text.front() == QLatin1Char('\'')) &&
           text.back() == text.front();
}

void Parse(const QString &text, TStringList &list, bool strictDelimiter)
{
    list.Delimiter = QLatin1Char(',');
    list.QuoteChar = DoubleQuote;
    list.StrictDelimiter = strictDelimiter;
    list.SetDelimitedText(text);
}

// True when every double quote of the text belongs to a quoted entry: one that starts with
// the quote, ends with a single quote (a doubled one stands for itself) and is followed by
// a comma or the end.
bool HasOnlyQuotedEntries(const QString &text)
{
    const qsizetype length = text.size();
    qsizetype p = 0;
    bool entryStart = true;
    while (p < length) {
        const QChar c = text.at(p);
        if (c == QLatin1Char(',')) {
            entryStart = true;
            ++p;
            continue;
        }
        if (c != DoubleQuote) {
            entryStart = entryStart && c.unicode() <= 0x20;
            ++p;
            continue;
        }
        if (!entryStart)
            return false;
        ++p;
        for (;;) {
            if (p >= length)
                return false;
            if (text.at(p) == DoubleQuote) {
                if (p + 1 < length && text.at(p + 1) == DoubleQuote) {
                    p += 2;
                    continue;
                }
                ++p;
                break;
            }
            ++p;
        }
        while (p < length && text.at(p).unicode() <= 0x20)
            ++p;
        if (p < length && text.at(p) != QLatin1Char(','))
            return false;
        entryStart = false;
    }
    return true;
}
// The writer quotes every entry that holds a blank, so a value of one entry with blanks
// and no quote or comma at all is that entry after the reader took its quotes off.
bool IsBareQuotedEntry(const QString &text)
{
    if (text.contains(DoubleQuote) || text.contains(QLatin1Char(',')))
        return false;
    const QString trimmed = UStringUtil::Trim(text);
    return std::any_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c.unicode() <= 0x20; });
}
} // namespace

QString UListValueText::CommaTextValue(const TStringList &list)
{
    const QString text = list.CommaText();
    return IsEnclosedInOneQuote(text) ? DoubleQuote + text + DoubleQuote : text;
}

void UListValueText::ReadCommaTextValue(const QString &value, TStringList &list, bool strictDelimiter)
{
    QString text = value;
    // The writer never leaves a double quote outside a quoted entry; one that stands there
    // is what is left of a quoted first and last entry after the reader took the pair off.
    if (text.contains(DoubleQuote) && !HasOnlyQuotedEntries(text)) {
        const QString restored = DoubleQuote + text + DoubleQuote;
        if (HasOnlyQuotedEntries(restored))
            text = restored;
    } else if (!strictDelimiter && IsBareQuotedEntry(text)) {
        text = DoubleQuote + text + DoubleQuote;
    }
    Parse(text, list, strictDelimiter);
}

QString UListValueText::WithCurrentSeparators(const QString &text)
{
    if (text.contains(QLatin1Char(';')))
        return text;
    QString result = text;
    result.replace(QLatin1Char('#'), QLatin1Char(';'));
    return result;
}

std::vector<QStringList> UListValueText::CheckedTableMapEntries(const QString &value, int minParts,
                                                                const QString &tooFew)
{
    std::vector<QStringList> checked;
    TStringList entries;
    UStringUtil::Split(WithCurrentSeparators(value), QLatin1Char('|'), entries);
    for (int i = 0; i < entries.Count(); ++i) {
        QStringList parts = entries[i].split(QLatin1Char(';'));
        const auto fail = [&](const QString &reason) {
            return EConvertError(
                QStringLiteral("TableMaps entry %1 \"%2\": %3").arg(i + 1).arg(entries[i], reason));
        };
        if (parts.size() < minParts)
            throw fail(tooFew);
        bool isChecked = false;
        try {
            isChecked = UBoolText::ReadListPart(parts[0]);
        } catch (const EConvertError &e) {
            throw fail(e.Message());
        }
        if (isChecked)
            checked.push_back(std::move(parts));
    }
    return checked;
}
