#pragma once
// Values written as text and read back from it: decimals, floats, integers, dates, times and
// timestamps in the forms databases and providers exchange them.

#include "foundation/USQLTimeStamp.h"

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>
#include <cstdint>

// The texts values take when they travel as text: providers that store dates, times and
// decimals as text, and conversions of string values. Parsers answer false for anything
// they do not accept fully, so callers can keep such a value as plain text.
namespace UDacValueText {
// Sign, digits and at most one "."; no exponent, no blanks ("-12.50", "7", ".5").
bool IsDecimalText(QStringView text);
bool IsDecimalText(QByteArrayView text);
// Sign and digits ("-12", "+7").
bool IsWholeNumberText(QStringView text);
// A decimal as IsDecimalText takes it, with an optional exponent ("1e-05", "-1.25E+2").
bool IsNumberText(QStringView text);
// The exact decimal text of a number in exponent form, the digits only moved ("1.25E+2"
// gives "125", "-1e-3" gives "-0.001"); empty for a text without an exponent, one that is
// no number, and an exponent beyond 1000.
QString ExponentToDecimalText(QStringView text);
// What QString::toLongLong and toDouble read, as fast as std::from_chars for the texts
// databases write (whole numbers; numbers with an optional exponent).
qint64 TextToInteger(const QString &text, bool &ok);
double TextToFloat(const QString &text, bool &ok);
// The shortest text that reads back as the same double, never with an exponent.
QString FloatToDecimalText(double value);
// The shortest text that reads back as the same double, in exponent form when that is
// shorter: what QString::number(value, 'g', QLocale::FloatingPointShortest) writes.
QString FloatText(double value);
// The digits of an integer, "-" before a negative one: what QString::number writes, without
// its locale machinery, since every integer a copy reads passes here.
QString IntegerText(qint64 value);
// "yyyy-mm-dd".
bool ParseDate(QStringView text, QDate &value);
bool ParseDate(QByteArrayView text, QDate &value);
// "hh:nn:ss" with an optional fraction of up to nine digits.
bool ParseTime(QStringView text, QTime &value, std::uint32_t &nanoseconds);
bool ParseTime(QByteArrayView text, QTime &value, std::uint32_t &nanoseconds);
// "yyyy-mm-dd hh:nn:ss[.fffffffff]" ("T" may stand for the blank); a date alone is
// midnight.
bool ParseTimeStamp(QStringView text, TSQLTimeStamp &value);
bool ParseTimeStamp(QByteArrayView text, TSQLTimeStamp &value);
// A timestamp followed by its zone: "+hh:mm", "-hh:mm", "+hhmm", "+hh" or "Z", with or
// without a blank before it; no zone is +00:00.
bool ParseTimeStampOffset(QStringView text, TSQLTimeStampOffset &value);
bool ParseTimeStampOffset(QByteArrayView text, TSQLTimeStampOffset &value);
// "yyyy-mm-dd hh:nn:ss" plus ".zzz" when the milliseconds are not 0.
QString DateTimeToText(const QDateTime &value);
// "hh:nn:ss" plus ".zzz" when the milliseconds are not 0.
QString TimeToText(const QTime &value);
} // namespace UDacValueText
