#include "foundation/UNumberFormatParser.h"

#include "foundation/UException.h"
#include "foundation/UStringUtil.h"

#include <QLocale>
#include <QRegularExpression>

namespace {
const QChar Comma = QLatin1Char(',');
const QChar Point = QLatin1Char('.');
const QChar Minus = QLatin1Char('-');

QString Trimmed(const QString &text)
{
    return UStringUtil::Trim(text);
}

bool IsBooleanWord(const QString &word)
{
    static const QStringList words = {QStringLiteral("true"), QStringLiteral("false"), QStringLiteral("y"),
                                      QStringLiteral("n"),    QStringLiteral("yes"),   QStringLiteral("no"),
                                      QStringLiteral("是"),   QStringLiteral("否")};
    return words.contains(word);
}

// Decimal and scientific numbers ("1E5") are made of the same characters as hexadecimal
// ones; read as hexadecimal they would silently change value.
bool IsDecimalNumber(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    return pattern.match(text).hasMatch();
}

bool IsHex(const QString &text)
{
    if (text.isEmpty())
        return false;
    bool hasLetter = false;
    for (const QChar c : text) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
            hasLetter = true;
        else if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return hasLetter && !IsDecimalNumber(text);
}

QString NethedlandToPlain(const QString &text)
{
    QString result = text;
    if (result.endsWith(Minus))
        result = Minus + UStringUtil::TextBefore(result, QString(Minus));
    result.remove(Point);
    result.replace(Comma, Point);
    return result;
}

// Written as the exact integer: a floating-point form would round values beyond 15 digits.
QString HexToDecimal(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 16);
    if (!ok)
        throw EConvertError(QStringLiteral("'$%1' is not a valid integer value").arg(text));
    return QString::number(value);
}

QString Unwrap(const QString &text, const QString &opening)
{
    return UStringUtil::TrimTrailingChar(UStringUtil::TextAfter(text, opening), QLatin1Char(')'));
}

QString DequoteAndTrim(const QString &text)
{
    QString result = UStringUtil::RemoveQuoteLevel(text, QLatin1Char('\''));
    result = UStringUtil::RemoveQuoteLevel(result, QLatin1Char('"'));
    return Trimmed(result);
}

QChar LocaleDecimalSeparator()
{
    const QString separator = QLocale().decimalPoint();
    return separator.isEmpty() ? QChar() : separator.at(0);
}
} // namespace

QString NumberFormatName(TNumberFormat format)
{
    switch (format) {
    case nfUndefined:
        return QStringLiteral("nfUndefined");
    case nfNethedland:
        return QStringLiteral("nfNethedland");
    case nfBoolean:
        return QStringLiteral("nfBoolean");
    case nfHex:
        return QStringLiteral("nfHex");
    case nfDollar:
        return QStringLiteral("nfDollar");
    case nfNumberInt:
        return QStringLiteral("nfNumberInt");
    case nfNumberLong:
        return QStringLiteral("nfNumberLong");
    case nfNormal:
        return QStringLiteral("nfNormal");
    }
    return QString::number(static_cast<int>(format));
}

TNumberFormatParser::TNumberFormatParser() : DecimalSeparator(LocaleDecimalSeparator()) {}

TNumberFormatParser::TNumberFormatParser(QChar decimalSeparator) : DecimalSeparator(decimalSeparator) {}

// A trailing minus, or a decimal comma: exactly three characters after the comma are a
// thousands group unless the number starts "0," or the user writes decimal commas. A point
// after the comma makes the comma a thousands separator ("1,234.56"): read as a decimal
// comma the value would shrink a thousandfold.
bool TNumberFormatParser::IsNethedland(const QString &text) const
{
    if (text.endsWith(Minus))
        return true;
    const QString afterComma = UStringUtil::TextAfter(text, QString(Comma));
    if (afterComma.isEmpty() || afterComma.contains(Point))
        return false;
    if (afterComma.size() == 3)
        return UStringUtil::TextBefore(text, QString(Comma)) == QLatin1String("0") ||
               DecimalSeparator == Comma;
    return !afterComma.contains(Comma);
}

TNumberFormat TNumberFormatParser::DetectFormat(const QString &text) const
{
    if (IsNethedland(text))
        return nfNethedland;
    const QString trimmed = Trimmed(text);
    if (IsBooleanWord(trimmed.toLower()))
        return nfBoolean;
    if (IsHex(text))
        return nfHex;
    if (trimmed.startsWith(QLatin1Char('$')) || trimmed.startsWith(QLatin1String("US$")))
        return nfDollar;
    if (trimmed.startsWith(QLatin1String("NumberInt")))
        return nfNumberInt;
    if (trimmed.startsWith(QLatin1String("NumberLong")))
        return nfNumberLong;
    return nfNormal;
}

QString TNumberFormatParser::Convert(const QString &text, TNumberFormat format) const
{
    switch (format) {
    case nfNethedland:
        return NethedlandToPlain(text);
    case nfBoolean: {
        const QString word = Trimmed(text).toLower();
        const bool isTrue = word == QLatin1String("true") || word == QLatin1String("y") ||
                            word == QLatin1String("yes") || word == QStringLiteral("是");
        return isTrue ? QStringLiteral("1") : QStringLiteral("0");
    }
    case nfHex:
        return HexToDecimal(text);
    case nfDollar:
        return UStringUtil::TextAfter(text, QStringLiteral("$"));
    case nfNumberInt:
        return Unwrap(text, QStringLiteral("NumberInt("));
    case nfNumberLong:
        return Unwrap(text, QStringLiteral("NumberLong("));
    case nfUndefined:
    case nfNormal:
        break;
    }
    return text;
}

QString TNumberFormatParser::Normalize(const QString &text, TNumberFormat format, const QString &target) const
{
    QString result;
    const bool converted = format >= nfNethedland && format <= nfNumberLong;
    if (target == QLatin1String("DB")) {
        if (format == nfNethedland && DecimalSeparator == Comma) {
            result = text;
        } else if (converted) {
            result = Convert(text, format);
        } else if (DecimalSeparator == Comma) {
            result = text;
            result.replace(Point, Comma);
        } else {
            result = text;
            result.remove(Comma);
        }
        if (!DecimalSeparator.isNull() && DecimalSeparator != Comma)
            result.replace(Point, DecimalSeparator);
    } else if (converted) {
        result = Convert(text, format);
    } else {
        result = text;
        result.remove(Comma);
    }
    return DequoteAndTrim(result);
}
