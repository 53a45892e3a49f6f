#include "UTimeUtil.h"

#include <cmath>
#include <cstdlib>

namespace {
QString TwoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

constexpr char DigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                               "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";

// At least width digits, zero-padded, as printf's "%0*u" writes them; written from the right
// straight into the text's own characters, two digits per division.
char16_t *PutDigits(char16_t *out, std::uint32_t value, int width)
{
    int count = 1;
    for (std::uint32_t rest = value; rest >= 10; rest /= 10)
        ++count;
    char16_t *end = out + (count > width ? count : width);
    char16_t *at = end;
    while (value >= 100) {
        const std::uint32_t pair = value % 100 * 2;
        value /= 100;
        *--at = static_cast<char16_t>(DigitPairs[pair + 1]);
        *--at = static_cast<char16_t>(DigitPairs[pair]);
    }
    if (value >= 10) {
        *--at = static_cast<char16_t>(DigitPairs[value * 2 + 1]);
        *--at = static_cast<char16_t>(DigitPairs[value * 2]);
    } else {
        *--at = static_cast<char16_t>(u'0' + value);
    }
    while (at != out)
        *--at = u'0';
    return end;
}

// Two digits of a value below 100 at out.
void PutPair(char16_t *out, std::uint32_t value)
{
    out[0] = static_cast<char16_t>(DigitPairs[value * 2]);
    out[1] = static_cast<char16_t>(DigitPairs[value * 2 + 1]);
}

QString DateTimePart(int year, int month, int day, int hour, int minute, int second, std::uint32_t fractions)
{
    // Nearly every value has a four-digit year and parts in range: each part goes to its
    // fixed place, with no digit counting.
    if (year >= 0 && year <= 9999 && month < 100 && day < 100 && hour < 100 && minute < 100 && second < 100 &&
        fractions < 1000000000u) {
        char16_t fixed[29] = {u'0', u'0', u'0', u'0', u'-', u'0', u'0', u'-', u'0', u'0', u' ', u'0', u'0', u':', u'0',
                              u'0', u':', u'0', u'0', u'.', u'0', u'0', u'0', u'0', u'0', u'0', u'0', u'0', u'0'};
        PutPair(fixed, static_cast<std::uint32_t>(year / 100));
        PutPair(fixed + 2, static_cast<std::uint32_t>(year % 100));
        PutPair(fixed + 5, static_cast<std::uint32_t>(month));
        PutPair(fixed + 8, static_cast<std::uint32_t>(day));
        PutPair(fixed + 11, static_cast<std::uint32_t>(hour));
        PutPair(fixed + 14, static_cast<std::uint32_t>(minute));
        PutPair(fixed + 17, static_cast<std::uint32_t>(second));
        fixed[28] = static_cast<char16_t>(u'0' + fractions % 10);
        std::uint32_t rest = fractions / 10;
        for (int at = 26; at >= 20; at -= 2, rest /= 100)
            PutPair(fixed + at, rest % 100);
        return QString(reinterpret_cast<const QChar *>(fixed), 29);
    }
    char16_t text[80];
    char16_t *out = text;
    if (year < 0)
        *out++ = u'-';
    out = PutDigits(out, static_cast<std::uint32_t>(std::abs(year)), 4);
    *out++ = u'-';
    out = PutDigits(out, static_cast<std::uint32_t>(month), 2);
    *out++ = u'-';
    out = PutDigits(out, static_cast<std::uint32_t>(day), 2);
    *out++ = u' ';
    out = PutDigits(out, static_cast<std::uint32_t>(hour), 2);
    *out++ = u':';
    out = PutDigits(out, static_cast<std::uint32_t>(minute), 2);
    *out++ = u':';
    out = PutDigits(out, static_cast<std::uint32_t>(second), 2);
    *out++ = u'.';
    out = PutDigits(out, fractions, SQLTimeStampFractionDigits);
    return QString(reinterpret_cast<const QChar *>(text), out - text);
}
} // namespace

QString UTimeUtil::FormatElapsed(double milliseconds)
{
    qint64 hours = 0;
    qint64 minutes = 0;
    if (milliseconds >= 3600000.0) {
        hours = static_cast<qint64>(std::floor(milliseconds / 3600000.0));
        milliseconds -= static_cast<double>(hours) * 3600000.0;
    }
    if (milliseconds >= 60000.0) {
        minutes = static_cast<qint64>(std::floor(milliseconds / 60000.0));
        milliseconds -= static_cast<double>(minutes) * 60000.0;
    }
    const qint64 seconds = static_cast<qint64>(std::nearbyint(milliseconds / 1000.0));
    return TwoDigits(hours) + QLatin1Char(':') + TwoDigits(minutes) + QLatin1Char(':') + TwoDigits(seconds);
}

double UTimeUtil::EstimateRemaining(double elapsed, double done, double total)
{
    if (done == 0.0 || total == 0.0)
        return 0.0;
    return elapsed / (done / total) - elapsed;
}

QString UTimeUtil::ExpandDateMacros(const QString &text)
{
    if (text.isEmpty() || !text.contains(QLatin1Char('#')))
        return text;
    return ExpandDateMacros(text, QDateTime::currentDateTime());
}

QString UTimeUtil::ExpandDateMacros(const QString &text, const QDateTime &now)
{
    if (text.isEmpty() || !text.contains(QLatin1Char('#')))
        return text;
    QString result = text;
    const QDate date = now.date();
    const QTime time = now.time();
    result.replace(QStringLiteral("#yyyy#"), QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0')),
                   Qt::CaseInsensitive);
    result.replace(QStringLiteral("#mm#"), TwoDigits(date.month()), Qt::CaseInsensitive);
    result.replace(QStringLiteral("#dd#"), TwoDigits(date.day()), Qt::CaseInsensitive);
    result.replace(QStringLiteral("#hh#"), TwoDigits(time.hour()), Qt::CaseInsensitive);
    result.replace(QStringLiteral("#mi#"), TwoDigits(time.minute()), Qt::CaseInsensitive);
    result.replace(QStringLiteral("#ss#"), TwoDigits(time.second()), Qt::CaseInsensitive);
    return result;
}

QString UTimeUtil::DateToText(const QDateTime &value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd"));
}

QString UTimeUtil::TimeToText(const QDateTime &value)
{
    return value.toString(QStringLiteral("hh:mm:ss"));
}

QString UTimeUtil::DateTimeToText(const QDateTime &value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString UTimeUtil::SQLTimeStampToText(const TSQLTimeStamp &value)
{
    return DateTimePart(value.Year, value.Month, value.Day, value.Hour, value.Minute, value.Second,
                        value.Fractions);
}

QString UTimeUtil::SQLTimeStampOffsetToText(const TSQLTimeStampOffset &value)
{
    // One sign for the whole offset: -03:30, never -03:-30; and always a sign, since a zone
    // without one reads back as a time of day.
    const bool negative = value.TimeZoneHour < 0 || value.TimeZoneMinute < 0;
    return DateTimePart(value.Year, value.Month, value.Day, value.Hour, value.Minute, value.Second,
                        value.Fractions) +
           QLatin1Char(' ') + QLatin1Char(negative ? '-' : '+') + TwoDigits(std::abs(value.TimeZoneHour)) +
           QLatin1Char(':') + TwoDigits(std::abs(value.TimeZoneMinute));
}
