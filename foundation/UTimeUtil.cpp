#include "foundation/UTimeUtil.h"

#include <QElapsedTimer>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
QString TwoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

constexpr char DigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                               "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";

// At least width digits, zero-padded, as printf's "%0*u" writes them; written from the right,
// two digits per division.
template<typename Char>
Char *PutDigits(Char *out, std::uint32_t value, int width)
{
    int count = 1;
    for (std::uint32_t rest = value; rest >= 10; rest /= 10)
        ++count;
    Char *end = out + (count > width ? count : width);
    Char *at = end;
    while (value >= 100) {
        const std::uint32_t pair = value % 100 * 2;
        value /= 100;
        *--at = static_cast<Char>(DigitPairs[pair + 1]);
        *--at = static_cast<Char>(DigitPairs[pair]);
    }
    if (value >= 10) {
        *--at = static_cast<Char>(DigitPairs[value * 2 + 1]);
        *--at = static_cast<Char>(DigitPairs[value * 2]);
    } else {
        *--at = static_cast<Char>('0' + value);
    }
    while (at != out)
        *--at = static_cast<Char>('0');
    return end;
}

// Two digits of a value below 100 at out.
template<typename Char>
void PutPair(Char *out, std::uint32_t value)
{
    if constexpr (sizeof(Char) == 1) {
        std::memcpy(out, DigitPairs + value * 2, 2);
    } else {
        out[0] = static_cast<Char>(DigitPairs[value * 2]);
        out[1] = static_cast<Char>(DigitPairs[value * 2 + 1]);
    }
}

// The usual text's length: a four-digit year and nine fraction digits.
constexpr qsizetype UsualLength = 29;

bool IsUsual(const TSQLTimeStamp &value)
{
    return value.Year >= 0 && value.Year <= 9999 && value.Month < 100 && value.Day < 100 && value.Hour < 100 &&
           value.Minute < 100 && value.Second < 100 && value.Fractions < 1000000000u;
}

// Nearly every value has a four-digit year and parts in range: each part goes to its fixed
// place, with no digit counting. Writes UsualLength characters.
template<typename Char>
void PutUsual(Char *out, const TSQLTimeStamp &value)
{
    const auto year = static_cast<std::uint32_t>(value.Year);
    PutPair(out, year / 100);
    PutPair(out + 2, year % 100);
    out[4] = static_cast<Char>('-');
    PutPair(out + 5, value.Month);
    out[7] = static_cast<Char>('-');
    PutPair(out + 8, value.Day);
    out[10] = static_cast<Char>(' ');
    PutPair(out + 11, value.Hour);
    out[13] = static_cast<Char>(':');
    PutPair(out + 14, value.Minute);
    out[16] = static_cast<Char>(':');
    PutPair(out + 17, value.Second);
    out[19] = static_cast<Char>('.');
    out[28] = static_cast<Char>('0' + value.Fractions % 10);
    std::uint32_t rest = value.Fractions / 10;
    for (int at = 26; at >= 20; at -= 2, rest /= 100)
        PutPair(out + at, rest % 100);
}

// Any value: a part wider than its place keeps all its digits.
template<typename Char>
Char *PutGeneral(Char *out, const TSQLTimeStamp &value)
{
    if (value.Year < 0)
        *out++ = static_cast<Char>('-');
    out = PutDigits(out, static_cast<std::uint32_t>(std::abs(value.Year)), 4);
    *out++ = static_cast<Char>('-');
    out = PutDigits(out, value.Month, 2);
    *out++ = static_cast<Char>('-');
    out = PutDigits(out, value.Day, 2);
    *out++ = static_cast<Char>(' ');
    out = PutDigits(out, value.Hour, 2);
    *out++ = static_cast<Char>(':');
    out = PutDigits(out, value.Minute, 2);
    *out++ = static_cast<Char>(':');
    out = PutDigits(out, value.Second, 2);
    *out++ = static_cast<Char>('.');
    return PutDigits(out, value.Fractions, SQLTimeStampFractionDigits);
}

QString DateTimePart(const TSQLTimeStamp &value)
{
    if (IsUsual(value)) {
        // Written straight into the text's own characters.
        QString text(UsualLength, Qt::Uninitialized);
        PutUsual(reinterpret_cast<char16_t *>(text.data()), value);
        return text;
    }
    char16_t text[UTimeUtil::SQLTimeStampMaxChars];
    const char16_t *end = PutGeneral(text, value);
    return QString(reinterpret_cast<const QChar *>(text), end - text);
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

double UTimeUtil::Tick()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return static_cast<double>(clock.elapsed());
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

QDateTime UTimeUtil::CalendarDateTime(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, Qt::UTC);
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
    return DateTimePart(value);
}

qsizetype UTimeUtil::SQLTimeStampToChars(const TSQLTimeStamp &value, char *out)
{
    if (IsUsual(value)) {
        PutUsual(out, value);
        return UsualLength;
    }
    return PutGeneral(out, value) - out;
}

QString UTimeUtil::SQLTimeStampOffsetToText(const TSQLTimeStampOffset &value)
{
    // One sign for the whole offset: -03:30, never -03:-30; and always a sign, since a zone
    // without one reads back as a time of day.
    const bool negative = value.TimeZoneHour < 0 || value.TimeZoneMinute < 0;
    return DateTimePart(TSQLTimeStamp(value)) + QLatin1Char(' ') + QLatin1Char(negative ? '-' : '+') +
           TwoDigits(std::abs(value.TimeZoneHour)) + QLatin1Char(':') + TwoDigits(std::abs(value.TimeZoneMinute)) +
           (value.TimeZoneName.isEmpty() ? QString() : QLatin1Char(' ') + value.TimeZoneName);
}
