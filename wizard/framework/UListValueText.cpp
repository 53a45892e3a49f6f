#include "UListValueText.h"

#include "UException.h"
#include "UStringList.h"
#include "UStringUtil.h"

namespace {
const QChar DoubleQuote = QLatin1Char('"');

bool IsEnclosedInOneQuote(const QString &text)
{
    return text.size() >= 2 && (text.front() == DoubleQuote || text.front() == QLatin1Char('\''))
           && text.back() == text.front();
}

void Parse(const QString &text, TStringList &list, bool strictDelimiter)
{
    list.Delimiter = QLatin1Char(',');
    list.QuoteChar = DoubleQuote;
    list.StrictDelimiter = strictDelimiter;
    list.SetDelimitedText(text);
}

// True when the text is exactly what the list's writer makes of the entries it holds.
bool IsWrittenForm(const QString &text, bool strictDelimiter)
{
    TStringList list;
    Parse(text, list, strictDelimiter);
    return list.CommaText() == text;
}
} // namespace

QString UListValueText::BoolToStr(bool value)
{
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

bool UListValueText::StrToBool(const QString &text)
{
    const QString trimmed = UStringUtil::Trim(text);
    bool isNumber = false;
    const qlonglong number = trimmed.toLongLong(&isNumber);
    if (isNumber)
        return number != 0;
    if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(text));
}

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
    if (text.contains(DoubleQuote) && !IsWrittenForm(text, strictDelimiter)) {
        const QString restored = DoubleQuote + text + DoubleQuote;
        if (IsWrittenForm(restored, strictDelimiter))
            text = restored;
    }
    Parse(text, list, strictDelimiter);
}
