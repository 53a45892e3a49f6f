#include "platform/dac/UDacValueText.h"

#include "foundation/UException.h"

#include <QLocale>
#include <QTimeZone>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {
// One parser for UTF-16 texts and for the UTF-8 bytes providers hand over: the texts it
// reads are ASCII only.
template<typename Char>
class TTextReader
{
public:
    TTextReader(const Char *data, qsizetype size) : m_data(data), m_size(size) {}
    bool AtEnd() const { return m_pos >= m_size; }
    char Peek() const { return AtEnd() ? '\0' : Ascii(m_data[m_pos]); }
    void Skip() { ++m_pos; }
    bool Accept(char c)
    {
        if (Peek() != c)
            return false;
        ++m_pos;
        return true;
    }
    // Exactly count digits.
    bool Digits(int count, int &value)
    {
        value = 0;
        for (int i = 0; i < count; ++i) {
            const char c = Peek();
            if (c < '0' || c > '9')
                return false;
            value = value * 10 + (c - '0');
            ++m_pos;
        }
        return true;
    }
    // One to nine digits, scaled to nanoseconds.
    // A time zone region's name ("Europe/Berlin", "America/Port-au-Prince", "Etc/GMT+5"):
    // a letter, then letters, digits and "/_+-", to the end of the text.
    bool RegionName(QString &name)
    {
        const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
        if (!letter(Peek()))
            return false;
        name.clear();
        while (!AtEnd()) {
            const char c = Peek();
            if (!letter(c) && !(c >= '0' && c <= '9') && c != '/' && c != '_' && c != '+' && c != '-')
                return false;
            name.append(QLatin1Char(c));
            ++m_pos;
        }
        return true;
    }
    bool Fraction(std::uint32_t &nanoseconds)
    {
        nanoseconds = 0;
        int digits = 0;
        while (Peek() >= '0' && Peek() <= '9') {
            if (digits == SQLTimeStampFractionDigits)
                return false;
            nanoseconds = nanoseconds * 10 + static_cast<std::uint32_t>(Peek() - '0');
            ++digits;
            ++m_pos;
        }
        if (digits == 0)
            return false;
        for (int i = digits; i < SQLTimeStampFractionDigits; ++i)
            nanoseconds *= 10;
        return true;
    }

private:
    static char Ascii(Char c)
    {
        const auto code = static_cast<std::uint32_t>(c);
        return code < 128 ? static_cast<char>(code) : '\x7f';
    }
    const Char *m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
};

template<typename Char>
bool ReadDate(TTextReader<Char> &reader, int &year, int &month, int &day)
{
    const bool negative = reader.Accept('-');
    if (!reader.Digits(4, year) || !reader.Accept('-') || !reader.Digits(2, month) || !reader.Accept('-')
        || !reader.Digits(2, day))
        return false;
    if (negative)
        year = -year;
    return QDate::isValid(year, month, day);
}

template<typename Char>
bool ReadTime(TTextReader<Char> &reader, int &hour, int &minute, int &second, std::uint32_t &nanoseconds)
{
    nanoseconds = 0;
    if (!reader.Digits(2, hour) || !reader.Accept(':') || !reader.Digits(2, minute) || !reader.Accept(':')
        || !reader.Digits(2, second))
        return false;
    if (reader.Accept('.') && !reader.Fraction(nanoseconds))
        return false;
    return hour < 24 && minute < 60 && second < 60;
}

template<typename Char>
bool ReadTimeStamp(TTextReader<Char> &reader, TSQLTimeStamp &value)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::uint32_t nanoseconds = 0;
    if (!ReadDate(reader, year, month, day))
        return false;
    if (reader.Peek() == ' ' || reader.Peek() == 'T') {
        reader.Skip();
        if (!ReadTime(reader, hour, minute, second, nanoseconds))
            return false;
    }
    value = TSQLTimeStamp(year, month, day, hour, minute, second, nanoseconds);
    return true;
}

// The digit at at, or a value above 9 for any other character.
template<typename Char>
std::uint32_t DigitAt(const Char *at)
{
    return static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Char>>(*at)) - '0';
}

// Two digits at at; above 99 when either is no digit.
template<typename Char>
std::uint32_t TwoDigitsAt(const Char *at)
{
    const std::uint32_t tens = DigitAt(at);
    const std::uint32_t ones = DigitAt(at + 1);
    return tens > 9 || ones > 9 ? 100 : tens * 10 + ones;
}

// QDate::isValid for the years 0 to 9999 (0 is none), without leaving the reader.
bool IsUsualDate(int year, std::uint32_t month, std::uint32_t day)
{
    static constexpr std::uint8_t MonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year == 0 || month - 1 >= 12 || day == 0)
        return false;
    if (day <= MonthDays[month - 1])
        return true;
    return month == 2 && day == 29 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// The layouts databases write ("yyyy-mm-dd", with " hh:nn:ss" and a fraction of one to nine
// digits), read by position: every timestamp a copy reads passes here. False for any other
// text, which the general reader then takes or refuses.
template<typename Char>
bool ReadUsualTimeStamp(const Char *data, qsizetype size, TSQLTimeStamp &value)
{
    if (size != 10 && (size < 19 || size == 20 || size > 29))
        return false;
    const std::uint32_t century = TwoDigitsAt(data);
    const std::uint32_t yearOfCentury = TwoDigitsAt(data + 2);
    const std::uint32_t month = TwoDigitsAt(data + 5);
    const std::uint32_t day = TwoDigitsAt(data + 8);
    if (century > 99 || yearOfCentury > 99 || data[4] != '-' || data[7] != '-')
        return false;
    const int year = static_cast<int>(century * 100 + yearOfCentury);
    if (!IsUsualDate(year, month, day))
        return false;
    std::uint32_t hour = 0, minute = 0, second = 0, fraction = 0;
    if (size > 10) {
        hour = TwoDigitsAt(data + 11);
        minute = TwoDigitsAt(data + 14);
        second = TwoDigitsAt(data + 17);
        if ((data[10] != ' ' && data[10] != 'T') || data[13] != ':' || data[16] != ':' || hour >= 24 ||
            minute >= 60 || second >= 60)
            return false;
        if (size > 19) {
            if (data[19] != '.')
                return false;
            static constexpr std::uint32_t Scale[] = {100000000, 10000000, 1000000, 100000, 10000,
                                                      1000,      100,      10,      1};
            for (qsizetype at = 20; at < size; ++at) {
                const std::uint32_t digit = DigitAt(data + at);
                if (digit > 9)
                    return false;
                fraction = fraction * 10 + digit;
            }
            fraction *= Scale[size - 21];
        }
    }
    value = TSQLTimeStamp(year, static_cast<int>(month), static_cast<int>(day), static_cast<int>(hour),
                          static_cast<int>(minute), static_cast<int>(second), fraction);
    return true;
}

template<typename Char>
bool ParseTimeStampText(const Char *data, qsizetype size, TSQLTimeStamp &value)
{
    if (ReadUsualTimeStamp(data, size, value))
        return true;
    TTextReader<Char> reader(data, size);
    TSQLTimeStamp result;
    if (!ReadTimeStamp(reader, result) || !reader.AtEnd())
        return false;
    value = result;
    return true;
}

template<typename Char>
bool ParseTimeStampOffsetText(const Char *data, qsizetype size, TSQLTimeStampOffset &value)
{
    TTextReader<Char> reader(data, size);
    TSQLTimeStamp stamp;
    if (!ReadTimeStamp(reader, stamp))
        return false;
    int zoneHour = 0;
    int zoneMinute = 0;
    reader.Accept(' ');
    if (reader.Accept('Z')) {
    } else if (reader.Peek() == '+' || reader.Peek() == '-') {
        const bool negative = reader.Peek() == '-';
        reader.Skip();
        if (!reader.Digits(2, zoneHour))
            return false;
        if (reader.Accept(':')) {
            if (!reader.Digits(2, zoneMinute))
                return false;
        } else if (!reader.AtEnd() && !reader.Digits(2, zoneMinute)) {
            return false;
        }
        if (zoneHour > 15 || zoneMinute > 59)
            return false;
        if (negative) {
            zoneHour = -zoneHour;
            zoneMinute = -zoneMinute;
        }
    }
    // The region follows the offset, which alone tells the two readings of a repeated hour
    // apart; it is a region only when the time zone database knows it.
    QString region;
    if (reader.Accept(' ') &&
        (!reader.RegionName(region) || !QTimeZone::isTimeZoneIdAvailable(region.toLatin1())))
        return false;
    if (!reader.AtEnd())
        return false;
    value = TSQLTimeStampOffset(stamp, zoneHour, zoneMinute, region);
    return true;
}

template<typename Char>
bool ParseDateText(const Char *data, qsizetype size, QDate &value)
{
    TTextReader<Char> reader(data, size);
    int year = 0, month = 0, day = 0;
    if (!ReadDate(reader, year, month, day) || !reader.AtEnd())
        return false;
    value = QDate(year, month, day);
    return true;
}

template<typename Char>
bool ParseTimeText(const Char *data, qsizetype size, QTime &value, std::uint32_t &nanoseconds)
{
    TTextReader<Char> reader(data, size);
    int hour = 0, minute = 0, second = 0;
    std::uint32_t fraction = 0;
    if (!ReadTime(reader, hour, minute, second, fraction) || !reader.AtEnd())
        return false;
    value = QTime(hour, minute, second, static_cast<int>(fraction / 1000000));
    nanoseconds = fraction;
    return true;
}

template <typename Char> qsizetype SkipDigits(const Char *data, qsizetype size, qsizetype at)
{
    while (at < size && data[at] >= '0' && data[at] <= '9')
        ++at;
    return at;
}

template <typename Char> qsizetype SkipSign(const Char *data, qsizetype size, qsizetype at)
{
    return at < size && (data[at] == '+' || data[at] == '-') ? at + 1 : at;
}

// The one decimal grammar, [+-]?(\d+\.?\d*|\.\d+): where the decimal at the start of the
// text ends, -1 for none.
template <typename Char> qsizetype DecimalEnd(const Char *data, qsizetype size)
{
    const qsizetype start = SkipSign(data, size, 0);
    qsizetype at = SkipDigits(data, size, start);
    const bool integerDigits = at > start;
    if (at < size && data[at] == '.') {
        const qsizetype fraction = at + 1;
        at = SkipDigits(data, size, fraction);
        if (!integerDigits && at == fraction)
            return -1;
    } else if (!integerDigits) {
        return -1;
    }
    return at;
}

template<typename Char>
bool IsDecimal(const Char *data, qsizetype size)
{
    return DecimalEnd(data, size) == size;
}

// Where a decimal with an optional exponent ("1e-05") ends, -1 for none.
qsizetype NumberEnd(QStringView text)
{
    const char16_t *data = text.utf16();
    const qsizetype size = text.size();
    qsizetype at = DecimalEnd(data, size);
    if (at < 0)
        return -1;
    if (at < size && (data[at] == 'e' || data[at] == 'E')) {
        const qsizetype exponent = SkipSign(data, size, at + 1);
        at = SkipDigits(data, size, exponent);
        if (at == exponent)
            return -1;
    }
    return at;
}

// Exponents beyond this are left to the float path: their plain text would be a page of
// zeros, and no database column keeps such a number exactly anyway.
constexpr qint64 MaxPlainExponent = 1000;

// Number texts, as database readers write them, are read without the locale machinery of
// QString::toDouble and toLongLong, which costs more than the rest of a row's binding;
// anything else, and anything out of range, still goes that way.
constexpr qsizetype PlainNumberLength = 64;

// The ASCII text of a number without a leading "+", which std::from_chars refuses.
bool PlainNumberChars(QStringView text, char (&buffer)[PlainNumberLength], qsizetype &size)
{
    if (text.size() >= PlainNumberLength)
        return false;
    if (!text.isEmpty() && text[0] == QLatin1Char('+'))
        text = text.mid(1);
    size = text.size();
    for (qsizetype i = 0; i < size; ++i)
        buffer[i] = static_cast<char>(text[i].unicode());
    return true;
}

// What QString::number(value, 'g' or 'f', QLocale::FloatingPointShortest) writes, about four
// times faster: the shortest digits that read back as the same double, in fixed notation,
// or for 'g' in exponent notation when that is shorter (a tie keeps the fixed one). Zeros
// and non-finite values, whose texts Qt writes its own way, go through Qt.
// Most reals a database keeps for a decimal column were written with few digits
// ("115356.42"). For the fewest fraction digits k at which the integer m nearest to
// |value| * 10^k gives |value| back as m / 10^k, m's digits with k of them after the point
// are the shortest text that reads back as value: the division and reading the text back
// both round the same exact quotient, and while m stays below 10^15 no other text of that
// length reads back as the same double. Writes that text to out (room for 40 characters)
// and its length; false when there is no such m below 10^15, which leaves the value to the
// general path.
bool ShortFixedText(double value, char *out, qsizetype &length)
{
    static constexpr double Powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr double Limit = 1e15;
    const double magnitude = std::fabs(value);
    if (!(magnitude < Limit))
        return false;
    for (int fractionDigits = 0; fractionDigits < static_cast<int>(std::size(Powers)); ++fractionDigits) {
        const double power = Powers[fractionDigits];
        const double scaled = magnitude * power;
        if (scaled >= Limit)
            return false;
        const double nearest = std::nearbyint(scaled);
        if (nearest / power != magnitude)
            continue;
        char digits[24];
        const auto written = std::to_chars(digits, digits + sizeof digits, static_cast<std::uint64_t>(nearest));
        const int count = static_cast<int>(written.ptr - digits);
        char *at = out;
        if (value < 0)
            *at++ = '-';
        if (fractionDigits == 0) {
            std::memcpy(at, digits, count);
            at += count;
        } else if (count <= fractionDigits) {
            *at++ = '0';
            *at++ = '.';
            for (int i = count; i < fractionDigits; ++i)
                *at++ = '0';
            std::memcpy(at, digits, count);
            at += count;
        } else {
            std::memcpy(at, digits, count - fractionDigits);
            at += count - fractionDigits;
            *at++ = '.';
            std::memcpy(at, digits + count - fractionDigits, fractionDigits);
            at += fractionDigits;
        }
        length = at - out;
        return true;
    }
    return false;
}

QString ShortestFloatText(double value, bool fixedOnly)
{
    if (!std::isfinite(value) || value == 0.0)
        return QString::number(value, fixedOnly ? 'f' : 'g', QLocale::FloatingPointShortest);
    if (fixedOnly) {
        char shortText[40];
        qsizetype shortLength = 0;
        if (ShortFixedText(value, shortText, shortLength))
            return QString::fromLatin1(shortText, shortLength);
    }
    char scientific[40];
    const auto written =
        std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific);
    const char *at = scientific;
    const bool negative = *at == '-';
    if (negative)
        ++at;
    char digits[24];
    int count = 0;
    for (; *at != 'e'; ++at)
        if (*at != '.')
            digits[count++] = *at;
    int exponent = 0;
    ++at;
    if (*at == '+')
        ++at;
    std::from_chars(at, written.ptr, exponent);

    char fixed[400];
    char *out = fixed;
    if (negative)
        *out++ = '-';
    const int point = exponent + 1; // digits before the decimal point
    if (point <= 0) {
        *out++ = '0';
        *out++ = '.';
        for (int i = point; i < 0; ++i)
            *out++ = '0';
        std::memcpy(out, digits, count);
        out += count;
    } else if (point >= count) {
        std::memcpy(out, digits, count);
        out += count;
        for (int i = count; i < point; ++i)
            *out++ = '0';
    } else {
        std::memcpy(out, digits, point);
        out += point;
        *out++ = '.';
        std::memcpy(out, digits + point, count - point);
        out += count - point;
    }
    const qsizetype fixedLength = out - fixed;
    if (fixedOnly)
        return QString::fromLatin1(fixed, fixedLength);
    // The shortest scientific text is already Qt's exponent form ("1.5e+10", "1e-05").
    const qsizetype exponentialLength = written.ptr - scientific;
    return exponentialLength < fixedLength ? QString::fromLatin1(scientific, exponentialLength)
                                           : QString::fromLatin1(fixed, fixedLength);
}
} // namespace

bool UDacValueText::IsDecimalText(QStringView text) { return IsDecimal(text.utf16(), text.size()); }
bool UDacValueText::IsDecimalText(QByteArrayView text) { return IsDecimal(text.data(), text.size()); }

QString UDacValueText::IntegerText(qint64 value)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return QString::fromLatin1(digits, result.ptr - digits);
}

QString UDacValueText::FloatToDecimalText(double value)
{
    if (!std::isfinite(value))
        throw EConvertError(QStringLiteral("%1 is not a decimal number").arg(value));
    return ShortestFloatText(value, true);
}

bool UDacValueText::ParseDate(QStringView text, QDate &value) { return ParseDateText(text.utf16(), text.size(), value); }
bool UDacValueText::ParseDate(QByteArrayView text, QDate &value) { return ParseDateText(text.data(), text.size(), value); }

bool UDacValueText::ParseTime(QStringView text, QTime &value, std::uint32_t &nanoseconds)
{
    return ParseTimeText(text.utf16(), text.size(), value, nanoseconds);
}
bool UDacValueText::ParseTime(QByteArrayView text, QTime &value, std::uint32_t &nanoseconds)
{
    return ParseTimeText(text.data(), text.size(), value, nanoseconds);
}

bool UDacValueText::ParseTimeStamp(QStringView text, TSQLTimeStamp &value)
{
    return ParseTimeStampText(text.utf16(), text.size(), value);
}
bool UDacValueText::ParseTimeStamp(QByteArrayView text, TSQLTimeStamp &value)
{
    return ParseTimeStampText(text.data(), text.size(), value);
}

bool UDacValueText::ParseTimeStampOffset(QStringView text, TSQLTimeStampOffset &value)
{
    return ParseTimeStampOffsetText(text.utf16(), text.size(), value);
}
bool UDacValueText::ParseTimeStampOffset(QByteArrayView text, TSQLTimeStampOffset &value)
{
    return ParseTimeStampOffsetText(text.data(), text.size(), value);
}

QString UDacValueText::DateTimeToText(const QDateTime &value)
{
    return value.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + TimeToText(value.time());
}

QString UDacValueText::TimeToText(const QTime &value)
{
    return value.toString(value.msec() != 0 ? QStringLiteral("hh:mm:ss.zzz") : QStringLiteral("hh:mm:ss"));
}

QString UDacValueText::FloatText(double value)
{
    return ShortestFloatText(value, false);
}

bool UDacValueText::IsWholeNumberText(QStringView text)
{
    const qsizetype start = SkipSign(text.utf16(), text.size(), 0);
    const qsizetype end = SkipDigits(text.utf16(), text.size(), start);
    return end > start && end == text.size();
}

bool UDacValueText::IsNumberText(QStringView text)
{
    return NumberEnd(text) == text.size();
}

QString UDacValueText::ExponentToDecimalText(QStringView text)
{
    if (!IsNumberText(text))
        return QString();
    qsizetype at = SkipSign(text.utf16(), text.size(), 0);
    const bool negative = at > 0 && text[0] == QLatin1Char('-');
    QString digits;
    digits.reserve(text.size());
    qsizetype integerDigits = 0;
    for (; at < text.size() && text[at].isDigit(); ++at, ++integerDigits)
        digits += text[at];
    if (at < text.size() && text[at] == QLatin1Char('.'))
        for (++at; at < text.size() && text[at].isDigit(); ++at)
            digits += text[at];
    if (at == text.size())
        return QString();
    const qsizetype exponentStart = at + 1;
    qint64 exponent = 0;
    const qsizetype digitsStart = SkipSign(text.utf16(), text.size(), exponentStart);
    for (qsizetype i = digitsStart; i < text.size(); ++i) {
        exponent = exponent * 10 + (text[i].unicode() - '0');
        if (exponent > MaxPlainExponent)
            return QString();
    }
    if (text[exponentStart] == QLatin1Char('-'))
        exponent = -exponent;
    const qint64 point = integerDigits + exponent;
    QString result;
    if (point <= 0)
        result = QStringLiteral("0.") + QString(static_cast<qsizetype>(-point), QLatin1Char('0')) + digits;
    else if (point >= digits.size())
        result = digits + QString(static_cast<qsizetype>(point - digits.size()), QLatin1Char('0'));
    else
        result = digits.left(static_cast<qsizetype>(point)) + QLatin1Char('.') +
                 digits.mid(static_cast<qsizetype>(point));
    // Leading zeros of the whole part go ("0012.5E+1" is 125), one stays before a point.
    qsizetype zeros = 0;
    while (zeros + 1 < result.size() && result[zeros] == QLatin1Char('0') &&
           result[zeros + 1] != QLatin1Char('.'))
        ++zeros;
    result.remove(0, zeros);
    return negative ? QLatin1Char('-') + result : result;
}

qint64 UDacValueText::TextToInteger(const QString &text, bool &ok)
{
    char buffer[PlainNumberLength];
    qsizetype size = 0;
    if (IsWholeNumberText(text) && PlainNumberChars(text, buffer, size)) {
        qint64 value = 0;
        const auto result = std::from_chars(buffer, buffer + size, value);
        if (result.ec == std::errc() && result.ptr == buffer + size) {
            ok = true;
            return value;
        }
    }
    return text.toLongLong(&ok);
}

double UDacValueText::TextToFloat(const QString &text, bool &ok)
{
    char buffer[PlainNumberLength];
    qsizetype size = 0;
    if (IsNumberText(text) && PlainNumberChars(text, buffer, size)) {
        double value = 0;
        const auto result = std::from_chars(buffer, buffer + size, value);
        if (result.ec == std::errc() && result.ptr == buffer + size) {
            ok = true;
            return value;
        }
    }
    return text.toDouble(&ok);
}
