#include "UDacTypes.h"

#include "UException.h"
#include "UTimeUtil.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <type_traits>

QString FieldTypeName(TFieldType type)
{
    static const char *const names[] = {
        "ftUnknown",
        "ftString",
        "ftSmallint",
        "ftInteger",
        "ftWord",
        "ftBoolean",
        "ftFloat",
        "ftCurrency",
        "ftBCD",
        "ftDate",
        "ftTime",
        "ftDateTime",
        "ftBytes",
        "ftVarBytes",
        "ftAutoInc",
        "ftBlob",
        "ftMemo",
        "ftGraphic",
        "ftFmtMemo",
        "ftParadoxOle",
        "ftDBaseOle",
        "ftTypedBinary",
        "ftCursor",
        "ftFixedChar",
        "ftWideString",
        "ftLargeint",
        "ftADT",
        "ftArray",
        "ftReference",
        "ftDataSet",
        "ftOraBlob",
        "ftOraClob",
        "ftVariant",
        "ftInterface",
        "ftIDispatch",
        "ftGuid",
        "ftTimeStamp",
        "ftFMTBcd",
        "ftFixedWideChar",
        "ftWideMemo",
        "ftOraTimeStamp",
        "ftOraInterval",
        "ftLongWord",
        "ftShortint",
        "ftByte",
        "ftExtended",
        "ftConnection",
        "ftParams",
        "ftStream",
        "ftTimeStampOffset",
        "ftObject",
        "ftSingle",
    };
    const auto index = static_cast<std::size_t>(type);
    if (index >= sizeof(names) / sizeof(names[0]))
        return QStringLiteral("ftUnknown");
    return QString::fromLatin1(names[index]);
}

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

TSQLTimeStamp MakeTimeStamp(int year, int month, int day, int hour, int minute, int second,
                            std::uint32_t fractions)
{
    TSQLTimeStamp value;
    value.Year = static_cast<std::int16_t>(year);
    value.Month = static_cast<std::uint16_t>(month);
    value.Day = static_cast<std::uint16_t>(day);
    value.Hour = static_cast<std::uint16_t>(hour);
    value.Minute = static_cast<std::uint16_t>(minute);
    value.Second = static_cast<std::uint16_t>(second);
    value.Fractions = fractions;
    return value;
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
    value = MakeTimeStamp(year, month, day, hour, minute, second, nanoseconds);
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
    value = MakeTimeStamp(year, static_cast<int>(month), static_cast<int>(day), static_cast<int>(hour),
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
    if (!reader.AtEnd())
        return false;
    value.Year = stamp.Year;
    value.Month = stamp.Month;
    value.Day = stamp.Day;
    value.Hour = stamp.Hour;
    value.Minute = stamp.Minute;
    value.Second = stamp.Second;
    value.Fractions = stamp.Fractions;
    value.TimeZoneHour = static_cast<std::int16_t>(zoneHour);
    value.TimeZoneMinute = static_cast<std::int16_t>(zoneMinute);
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

template<typename Char>
bool IsDecimal(const Char *data, qsizetype size)
{
    qsizetype i = 0;
    if (i < size && (data[i] == '-' || data[i] == '+'))
        ++i;
    int digits = 0;
    bool point = false;
    for (; i < size; ++i) {
        if (data[i] >= '0' && data[i] <= '9')
            ++digits;
        else if (data[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits > 0;
}

QString KindName(TDacValue::Kind kind)
{
    static const char *const names[] = {"Null", "Boolean",  "Integer",   "Float",          "Decimal",
                                        "String", "Date",   "Time",      "DateTime",       "TimeStamp",
                                        "TimeStampOffset", "Bytes"};
    return QString::fromLatin1(names[kind]);
}

[[noreturn]] void RaiseKind(TDacValue::Kind kind, const char *target)
{
    throw EConvertError(QStringLiteral("Cannot convert a value of type %1 to %2")
                            .arg(KindName(kind), QString::fromLatin1(target)));
}

[[noreturn]] void RaiseText(const QString &text, const char *target)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid %2 value").arg(text, QString::fromLatin1(target)));
}

TSQLTimeStamp StampFromDateTime(const QDateTime &value)
{
    const QDate date = value.date();
    const QTime time = value.time();
    TSQLTimeStamp result;
    result.Year = static_cast<std::int16_t>(date.year());
    result.Month = static_cast<std::uint16_t>(date.month());
    result.Day = static_cast<std::uint16_t>(date.day());
    result.Hour = static_cast<std::uint16_t>(time.hour());
    result.Minute = static_cast<std::uint16_t>(time.minute());
    result.Second = static_cast<std::uint16_t>(time.second());
    result.Fractions = static_cast<std::uint32_t>(time.msec()) * 1000000u;
    return result;
}

QDateTime DateTimeFromStamp(const TSQLTimeStamp &value)
{
    return QDateTime(QDate(value.Year, value.Month, value.Day),
                     QTime(value.Hour, value.Minute, value.Second, static_cast<int>(value.Fractions / 1000000)));
}

TSQLTimeStamp StampOf(const TSQLTimeStampOffset &value)
{
    return TSQLTimeStamp{value.Year, value.Month, value.Day, value.Hour, value.Minute, value.Second,
                         value.Fractions};
}

TSQLTimeStampOffset OffsetOf(const TSQLTimeStamp &value, int offsetSeconds)
{
    return TSQLTimeStampOffset{value.Year,
                               value.Month,
                               value.Day,
                               value.Hour,
                               value.Minute,
                               value.Second,
                               value.Fractions,
                               static_cast<std::int16_t>(offsetSeconds / 3600),
                               static_cast<std::int16_t>(offsetSeconds % 3600 / 60)};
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

// The day the platform's time-only values stand on.
const QDate TimeOnlyDate(1899, 12, 30);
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

TDacValue TDacValue::FromBoolean(bool value)
{
    TDacValue result;
    result.m_value = value;
    return result;
}

TDacValue TDacValue::FromInteger(qint64 value)
{
    TDacValue result;
    result.m_value = value;
    return result;
}

TDacValue TDacValue::FromFloat(double value)
{
    TDacValue result;
    result.m_value = value;
    return result;
}

TDacValue TDacValue::FromDecimal(const QString &exactText)
{
    if (!UDacValueText::IsDecimalText(exactText))
        RaiseText(exactText, "decimal");
    TDacValue result;
    result.m_value = TDecimalText{exactText};
    return result;
}

TDacValue TDacValue::FromFloatAsDecimal(double value)
{
    TDacValue result;
    result.m_value = TDecimalText{UDacValueText::FloatToDecimalText(value)};
    return result;
}

TDacValue TDacValue::FromString(const QString &value)
{
    TDacValue result;
    result.m_value = value;
    return result;
}

namespace {
// How many bytes at the start are ASCII, eight at a time: nearly every text a copy reads is
// ASCII throughout, and Qt's check goes byte by byte.
qsizetype AsciiPrefix(QByteArrayView bytes)
{
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype at = 0;
    for (; at + 8 <= size; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, data + at, sizeof word);
        if ((word & 0x8080808080808080u) != 0)
            break;
    }
    while (at < size && static_cast<unsigned char>(data[at]) < 0x80)
        ++at;
    return at;
}
} // namespace

namespace {
// Large enough that a block of rows takes a few; a text of more than a quarter of it gets
// a chunk of its own rather than leave much of the current one unused.
constexpr std::uint32_t Utf8ChunkSize = 16384;

TUtf8Text OwnUtf8Text(QByteArrayView bytes)
{
    const auto size = static_cast<std::uint32_t>(bytes.size());
    std::shared_ptr<char[]> own = std::make_shared_for_overwrite<char[]>(std::max<std::uint32_t>(size, 1));
    if (size > 0)
        std::memcpy(own.get(), bytes.data(), size);
    return TUtf8Text(std::move(own), 0, size);
}
} // namespace

TUtf8Text TUtf8TextArena::Keep(QByteArrayView bytes)
{
    const auto size = static_cast<std::uint32_t>(bytes.size());
    if (size > Utf8ChunkSize / 4)
        return OwnUtf8Text(bytes);
    if (m_chunk == nullptr || m_capacity - m_used < size) {
        m_chunk = std::make_shared_for_overwrite<char[]>(Utf8ChunkSize);
        m_used = 0;
        m_capacity = Utf8ChunkSize;
    }
    if (size > 0)
        std::memcpy(m_chunk.get() + m_used, bytes.data(), size);
    const std::uint32_t offset = m_used;
    m_used += size;
    return TUtf8Text(m_chunk, offset, size);
}

TDacValue TDacValue::FromUtf8(QByteArrayView bytes, TUtf8TextArena *arena)
{
    // An ASCII byte ends any character before it, so the rest is checked on its own. A
    // byte-order mark is not ASCII: a text with an ASCII start has none.
    const qsizetype ascii = AsciiPrefix(bytes);
    if (ascii != bytes.size() &&
        ((ascii == 0 && bytes.startsWith("\xEF\xBB\xBF")) || !bytes.sliced(ascii).isValidUtf8()))
        return FromString(QString::fromUtf8(bytes));
    // Beyond what a chunk can address the text goes as UTF-16, as any text did before.
    if (bytes.size() > std::numeric_limits<std::int32_t>::max())
        return FromString(QString::fromUtf8(bytes));
    TDacValue result;
    result.m_value.emplace<TUtf8Text>(arena != nullptr ? arena->Keep(bytes) : OwnUtf8Text(bytes));
    return result;
}

TDacValue TDacValue::FromDate(const QDate &value)
{
    TDacValue result;
    result.m_value = value;
    return result;
}

TDacValue TDacValue::FromTime(const QTime &value)
{
    TDacValue result;
    result.m_value = value;
    return result;
}

TDacValue TDacValue::FromDateTime(const QDateTime &value)
{
    TDacValue result;
    result.m_value = value;
    return result;
}

TDacValue TDacValue::FromTimeStamp(const TSQLTimeStamp &value)
{
    TDacValue result;
    result.m_value = value;
    return result;
}

TDacValue TDacValue::FromTimeStampOffset(const TSQLTimeStampOffset &value)
{
    TDacValue result;
    result.m_value = value;
    return result;
}

TDacValue TDacValue::FromBytes(const QByteArray &value)
{
    TDacValue result;
    result.m_value = value;
    return result;
}

QString TDacValue::AsString() const
{
    switch (GetKind()) {
    case vkNull:
        return QString();
    case vkBoolean:
        return std::get<bool>(m_value) ? QStringLiteral("True") : QStringLiteral("False");
    case vkInteger:
        return UDacValueText::IntegerText(std::get<qint64>(m_value));
    case vkFloat:
        return ShortestFloatText(std::get<double>(m_value), false);
    case vkDecimal:
        return std::get<TDecimalText>(m_value).Text;
    case vkString:
        if (const auto utf8 = Utf8Bytes())
            return QString::fromUtf8(*utf8);
        return std::get<QString>(m_value);
    case vkDate:
        return std::get<QDate>(m_value).toString(QStringLiteral("yyyy-MM-dd"));
    case vkTime:
        return std::get<QTime>(m_value).toString(QStringLiteral("hh:mm:ss"));
    case vkDateTime:
        return std::get<QDateTime>(m_value).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case vkTimeStamp:
        return UTimeUtil::SQLTimeStampToText(std::get<TSQLTimeStamp>(m_value));
    case vkTimeStampOffset:
        return UTimeUtil::SQLTimeStampOffsetToText(std::get<TSQLTimeStampOffset>(m_value));
    case vkBytes:
        return QString::fromLatin1(std::get<QByteArray>(m_value));
    }
    return QString();
}

bool TDacValue::AsBoolean() const
{
    switch (GetKind()) {
    case vkBoolean:
        return std::get<bool>(m_value);
    case vkInteger:
        return std::get<qint64>(m_value) != 0;
    case vkFloat:
        return std::get<double>(m_value) != 0.0;
    case vkDecimal:
    case vkString: {
        const QString text = AsString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (!ok)
            RaiseText(text, "boolean");
        return number != 0.0;
    }
    default:
        RaiseKind(GetKind(), "Boolean");
    }
}

qint64 TDacValue::AsInteger() const
{
    switch (GetKind()) {
    case vkBoolean:
        return std::get<bool>(m_value) ? 1 : 0;
    case vkInteger:
        return std::get<qint64>(m_value);
    case vkFloat: {
        const double value = std::round(std::get<double>(m_value));
        // 2^63 is exactly representable; anything at or beyond it does not fit.
        if (!std::isfinite(value) || value >= 9223372036854775808.0 || value < -9223372036854775808.0)
            RaiseText(AsString(), "integer");
        return static_cast<qint64>(value);
    }
    case vkDecimal:
    case vkString: {
        const QString text = AsString().trimmed();
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        if (ok)
            return value;
        // "12.00" and "12.5" read as the nearest integer, as a float would.
        if (UDacValueText::IsDecimalText(text))
            return FromFloat(text.toDouble()).AsInteger();
        RaiseText(text, "integer");
    }
    default:
        RaiseKind(GetKind(), "Integer");
    }
}

double TDacValue::AsFloat() const
{
    switch (GetKind()) {
    case vkBoolean:
        return std::get<bool>(m_value) ? 1.0 : 0.0;
    case vkInteger:
        return static_cast<double>(std::get<qint64>(m_value));
    case vkFloat:
        return std::get<double>(m_value);
    case vkDecimal:
    case vkString: {
        const QString text = AsString().trimmed();
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok)
            RaiseText(text, "floating point");
        return value;
    }
    default:
        RaiseKind(GetKind(), "Float");
    }
}

QString TDacValue::AsDecimalText() const
{
    switch (GetKind()) {
    case vkBoolean:
        return std::get<bool>(m_value) ? QStringLiteral("1") : QStringLiteral("0");
    case vkInteger:
        return UDacValueText::IntegerText(std::get<qint64>(m_value));
    case vkFloat:
        return UDacValueText::FloatToDecimalText(std::get<double>(m_value));
    case vkDecimal:
        return std::get<TDecimalText>(m_value).Text;
    case vkString: {
        const QString text = AsString().trimmed();
        if (!UDacValueText::IsDecimalText(text))
            RaiseText(text, "decimal");
        return text;
    }
    default:
        RaiseKind(GetKind(), "Decimal");
    }
}

QDateTime TDacValue::AsDateTime() const
{
    switch (GetKind()) {
    case vkDate:
        return QDateTime(std::get<QDate>(m_value), QTime(0, 0));
    case vkTime:
        return QDateTime(TimeOnlyDate, std::get<QTime>(m_value));
    case vkDateTime:
        return std::get<QDateTime>(m_value);
    case vkTimeStamp:
        return DateTimeFromStamp(std::get<TSQLTimeStamp>(m_value));
    case vkTimeStampOffset: {
        const auto &value = std::get<TSQLTimeStampOffset>(m_value);
        QDateTime result = DateTimeFromStamp(StampOf(value));
        result.setOffsetFromUtc(value.TimeZoneHour * 3600 + value.TimeZoneMinute * 60);
        return result;
    }
    case vkString: {
        const QString text = AsString();
        TSQLTimeStamp stamp;
        if (UDacValueText::ParseTimeStamp(text, stamp))
            return DateTimeFromStamp(stamp);
        QTime time;
        std::uint32_t nanoseconds = 0;
        if (UDacValueText::ParseTime(text, time, nanoseconds))
            return QDateTime(TimeOnlyDate, time);
        RaiseText(text, "date and time");
    }
    default:
        RaiseKind(GetKind(), "DateTime");
    }
}

TSQLTimeStamp TDacValue::AsTimeStamp() const
{
    switch (GetKind()) {
    case vkTimeStamp:
        return std::get<TSQLTimeStamp>(m_value);
    case vkTimeStampOffset:
        return StampOf(std::get<TSQLTimeStampOffset>(m_value));
    case vkDate:
    case vkTime:
    case vkDateTime:
        return StampFromDateTime(AsDateTime());
    case vkString: {
        const QString text = AsString();
        TSQLTimeStamp stamp;
        if (!UDacValueText::ParseTimeStamp(text, stamp))
            RaiseText(text, "timestamp");
        return stamp;
    }
    default:
        RaiseKind(GetKind(), "TimeStamp");
    }
}

TSQLTimeStampOffset TDacValue::AsTimeStampOffset() const
{
    switch (GetKind()) {
    case vkTimeStampOffset:
        return std::get<TSQLTimeStampOffset>(m_value);
    case vkTimeStamp:
        return OffsetOf(std::get<TSQLTimeStamp>(m_value), 0);
    case vkDateTime: {
        const QDateTime &value = std::get<QDateTime>(m_value);
        return OffsetOf(StampFromDateTime(value), value.timeSpec() == Qt::OffsetFromUTC ? value.offsetFromUtc() : 0);
    }
    case vkDate:
    case vkTime:
        return OffsetOf(StampFromDateTime(AsDateTime()), 0);
    case vkString: {
        const QString text = AsString();
        TSQLTimeStampOffset value;
        if (!UDacValueText::ParseTimeStampOffset(text, value))
            RaiseText(text, "timestamp with time zone");
        return value;
    }
    default:
        RaiseKind(GetKind(), "TimeStampOffset");
    }
}

QByteArray TDacValue::AsBytes() const
{
    switch (GetKind()) {
    case vkNull:
        return QByteArray();
    case vkBytes:
        return std::get<QByteArray>(m_value);
    default:
        return AsUtf8();
    }
}

QByteArray TDacValue::AsUtf8() const
{
    if (const auto utf8 = Utf8Bytes())
        return utf8->toByteArray();
    return AsString().toUtf8();
}

bool TDacValue::operator==(const TDacValue &other) const
{
    const auto utf8 = Utf8Bytes();
    const auto otherUtf8 = other.Utf8Bytes();
    if (!utf8 && !otherUtf8)
        return m_value == other.m_value;
    if (GetKind() != vkString || other.GetKind() != vkString)
        return false;
    // Kept UTF-8 bytes encode their text one way only, so equal bytes are equal texts.
    if (utf8 && otherUtf8)
        return *utf8 == *otherUtf8;
    return AsString() == other.AsString();
}
