// BOOLEAN, INTERVAL and the special BINARY_DOUBLE values: how the double reads, keeps and
// writes them, and the SQL functions its translation calls for them:
//   QM_INTERVAL(text, leading, trailing, leading_precision, fraction_digits)
//   QM_IS_NAN(x)  QM_IS_INFINITE(x)  QM_TO_BINARY(x, float)

#include "tests/doubles/oci/OciDoubleTypedValues.h"

#include "tests/doubles/oci/OciDoubleNumbers.h"
#include "tests/doubles/oci/OciDoubleValueCalls.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace OciDouble {

namespace {

// Every parse failure in the interval reader and in StoredInterval ends here, so all malformed
// interval texts raise this one error.
[[noreturn]] void InvalidInterval()
{
    throw TOraError(1867, "the interval is invalid");
}

// Strips only space characters from both ends, not tabs or other whitespace; an empty or all-space
// text gives an empty string, e.g. " 5 " becomes "5".
std::string Trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Reads the text of an interval literal field by field.
class TIntervalReader
{
public:
    // The reader keeps a reference to the text, so that string must outlive the reader;
    // StoredInterval passes its own local trimmed copy.
    explicit TIntervalReader(const std::string &text) : m_text(text) {}

    // Consumes an optional leading sign and reports whether it was a minus; with no sign the
    // position is unchanged and the result is false.
    bool Sign()
    {
        if (m_at < m_text.size() && (m_text[m_at] == '-' || m_text[m_at] == '+'))
            return m_text[m_at++] == '-';
        return false;
    }

    // Digits; their count in digits.
    long long Number(int &digits)
    {
        digits = 0;
        long long value = 0;
        // More than 18 digits is rejected before the multiply, which keeps value within long long;
        // zero digits is also rejected, so no field may be empty.
        while (m_at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_at]))) {
            if (++digits > 18)
                InvalidInterval();
            value = value * 10 + (m_text[m_at++] - '0');
        }
        if (digits == 0)
            InvalidInterval();
        return value;
    }

    // Expects the separator at the current position, then one or two digits no greater than most;
    // e.g. Field(':', 59) gives 7 for ":07" but fails on ":60" or ":007".
    long long Field(char separator, long long most)
    {
        if (m_at >= m_text.size() || m_text[m_at] != separator)
            InvalidInterval();
        ++m_at;
        int digits = 0;
        const long long value = Number(digits);
        if (digits > 2 || value > most)
            InvalidInterval();
        return value;
    }

    // ".fffffffff" as nanoseconds; none when the text has no point.
    std::uint32_t Fraction()
    {
        // With no point the result is 0 and nothing is consumed; with a point, at least one and at
        // most nine digits must follow.
        if (m_at >= m_text.size() || m_text[m_at] != '.')
            return 0;
        ++m_at;
        std::string digits;
        while (m_at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_at])))
            digits += m_text[m_at++];
        if (digits.empty() || digits.size() > 9)
            InvalidInterval();
        // Right-padding to nine digits makes the text read as nanoseconds: ".5" becomes
        // "500000000".
        digits.append(9 - digits.size(), '0');
        return static_cast<std::uint32_t>(std::strtoul(digits.c_str(), nullptr, 10));
    }

    // Fails unless every character has been consumed, so any text after the last expected field is
    // rejected.
    void End() const
    {
        if (m_at != m_text.size())
            InvalidInterval();
    }

private:
    const std::string &m_text;
    std::size_t m_at = 0;
};

// The rank is the index in field order, so YEAR and MONTH get 0 and 1 and DAY to SECOND get 2 to
// 5; matching is exact and case sensitive, and any other name gives -1.
int FieldRank(const std::string &field)
{
    static const char *const fields[] = {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"};
    for (int i = 0; i < 6; ++i)
        if (field == fields[i])
            return i;
    return -1;
}

void CheckLeading(int digits, int precision)
{
    if (digits > precision)
        throw TOraError(1873, "the leading precision of the interval is too small");
}

// Zero-pads on the left up to width and leaves wider values whole: Padded(7, 2) is "07",
// Padded(123, 2) is "123".
std::string Padded(long long value, int width)
{
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

// A kept DAY TO SECOND interval's parts.
struct TDaySecond
{
    // The other fields hold magnitudes; the sign lives only in Negative.
    bool Negative = false;
    long long Days = 0;
    int Hours = 0, Minutes = 0, Seconds = 0;
    std::uint32_t Nanoseconds = 0;
};

// Writes "[-]D HH:MM:SS.NNNNNNNNN", e.g. a negative 1 day 2:03:04.5 becomes "-1
// 02:03:04.500000000"; a zero value drops the minus, so negative and positive zero store alike.
std::string StoredDaySecond(const TDaySecond &value)
{
    char time[32];
    std::snprintf(time, sizeof(time), " %02d:%02d:%02d.%09u", value.Hours, value.Minutes, value.Seconds,
                  static_cast<unsigned>(value.Nanoseconds));
    const bool zero = value.Days == 0 && value.Hours == 0 && value.Minutes == 0 && value.Seconds == 0 &&
                      value.Nanoseconds == 0;
    return (value.Negative && !zero ? "-" : "") + std::to_string(value.Days) + time;
}

// Reverses StoredDaySecond: a leading minus sets Negative, and sscanf must fill all five fields or
// the text is rejected.
TDaySecond ReadStoredDaySecond(const std::string &stored)
{
    TDaySecond value;
    const char *text = stored.c_str();
    value.Negative = *text == '-';
    if (value.Negative)
        ++text;
    unsigned nanoseconds = 0;
    if (std::sscanf(text, "%lld %d:%d:%d.%u", &value.Days, &value.Hours, &value.Minutes, &value.Seconds,
                    &nanoseconds) != 5)
        InvalidInterval();
    value.Nanoseconds = nanoseconds;
    return value;
}

// Seconds fractions rounded to digits, carrying into the seconds and on.
void RoundFraction(TDaySecond &value, int digits)
{
    // unit is 10 to the power of 9 minus digits, so digits of 9 leaves unit at 1 and nothing
    // changes.
    std::uint64_t unit = 1;
    for (int i = digits; i < 9; ++i)
        unit *= 10;
    // Rounds half up: with digits 2, unit is 10000000 and 123456789 becomes 120000000; with digits
    // 0, 999999999 rounds to a full second and carries.
    std::uint64_t nanoseconds = (value.Nanoseconds + unit / 2) / unit * unit;
    if (nanoseconds < 1000000000u) {
        value.Nanoseconds = static_cast<std::uint32_t>(nanoseconds);
        return;
    }
    // The carry runs through seconds, minutes and hours; days have no upper bound here.
    value.Nanoseconds = 0;
    if (++value.Seconds < 60)
        return;
    value.Seconds = 0;
    if (++value.Minutes < 60)
        return;
    value.Minutes = 0;
    if (++value.Hours < 24)
        return;
    value.Hours = 0;
    ++value.Days;
}

void IsNanFunction(sqlite3_context *context, int count, sqlite3_value **values)
{
    Guarded(context, [&] {
        Arguments(count, 1, 1);
        // NULL gives NULL; any other value is read by BinaryOf, so the stored "NaN" text counts as
        // NaN.
        if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
        sqlite3_result_int(context, std::isnan(BinaryOf(values[0])) ? 1 : 0);
    });
}

void IsInfiniteFunction(sqlite3_context *context, int count, sqlite3_value **values)
{
    Guarded(context, [&] {
        Arguments(count, 1, 1);
        // ResultBinary keeps infinities as plain doubles, so BinaryOf reads them back directly.
        if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
        sqlite3_result_int(context, std::isinf(BinaryOf(values[0])) ? 1 : 0);
    });
}

// TO_BINARY_DOUBLE and TO_BINARY_FLOAT: a number, or a text of one or of 'NaN', 'INF' or
// '-INF' in any case (SQL Language Reference, TO_BINARY_DOUBLE).
void ToBinaryFunction(sqlite3_context *context, int count, sqlite3_value **values)
{
    Guarded(context, [&] {
        // The second argument selects float precision when nonzero.
        Arguments(count, 2, 2);
        if (IsNull(values[0])) {
            sqlite3_result_null(context);
            return;
        }
        double number = 0;
        const int type = sqlite3_value_type(values[0]);
        // Numbers and the two special stored texts go straight to BinaryOf; any other text is
        // trimmed, upper-cased and then matched against the special words before being parsed as a
        // decimal.
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT || IsSpecialBinaryText(TextOf(values[0]))) {
            number = BinaryOf(values[0]);
        } else {
            const std::string text = Upper(Trimmed(TextOf(values[0])));
            if (text == "NAN")
                number = std::numeric_limits<double>::quiet_NaN();
            else if (text == "INF" || text == "+INF")
                number = std::numeric_limits<double>::infinity();
            else if (text == "-INF")
                number = -std::numeric_limits<double>::infinity();
            else if (const auto parsed = ParseDecimal(text, NlsOf(context).DecimalCharacter))
                number = parsed->Digits.empty() ? (parsed->Negative ? -0.0 : 0.0)
                                                : std::strtod(PlainText(*parsed).c_str(), nullptr);
            else
                throw TOraError(1722, "invalid number");
        }
        // The round trip through float leaves the nearest single-precision value in the double.
        if (sqlite3_value_int(values[1]) != 0)
            number = static_cast<double>(static_cast<float>(number));
        // ResultBinary is used so that NaN and negative zero keep their special stored form.
        ResultBinary(context, number);
    });
}

// QM_INTERVAL(text, leading, trailing, leading_precision, fraction_digits)
void IntervalFunction(sqlite3_context *context, int count, sqlite3_value **values)
{
    Guarded(context, [&] {
        Arguments(count, 5, 5);
        if (IsNull(values[0])) {
            sqlite3_result_null(context);
            return;
        }
        TIntervalQualifier qualifier;
        qualifier.Leading = TextOf(values[1]);
        qualifier.Trailing = IsNull(values[2]) ? std::string() : TextOf(values[2]);
        qualifier.LeadingPrecision = sqlite3_value_int(values[3]);
        qualifier.FractionDigits = sqlite3_value_int(values[4]);
        const std::string stored = StoredInterval(TextOf(values[0]), qualifier);
        // A year-to-month interval is returned as its integer month count; day-to-second as the
        // stored text.
        if (qualifier.YearToMonth())
            sqlite3_result_int64(context, std::strtoll(stored.c_str(), nullptr, 10));
        else
            ResultText(context, stored);
    });
}

// Compares two texts as if the shorter had blanks added up to the longer's length.
int BlankPaddedCompare(void *, int leftSize, const void *left, int rightSize, const void *right)
{
    const auto *a = static_cast<const unsigned char *>(left);
    const auto *b = static_cast<const unsigned char *>(right);
    for (int i = 0; i < leftSize || i < rightSize; ++i) {
        const unsigned char x = i < leftSize ? a[i] : ' ', y = i < rightSize ? b[i] : ' ';
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace

bool BooleanOfNumber(double number)
{
    // Any nonzero number, NaN included, is true.
    return number != 0;
}

bool BooleanOfText(const std::string &text)
{
    // Case is ignored, but nothing is trimmed, so " TRUE" is rejected.
    const std::string word = Upper(text);
    for (const char *truth : {"TRUE", "YES", "ON", "1", "T", "Y"})
        if (word == truth)
            return true;
    for (const char *falsehood : {"FALSE", "NO", "OFF", "0", "F", "N"})
        if (word == falsehood)
            return false;
    throw TOraError(61800, "invalid boolean value");
}

TIntervalQualifier QualifierOfType(const TOracleType &type)
{
    // The type's Precision becomes the leading precision and its Scale the fraction digits.
    TIntervalQualifier qualifier;
    const bool yearToMonth = type.SqlType == UOci::SQLT_INTERVAL_YM;
    qualifier.Leading = yearToMonth ? "YEAR" : "DAY";
    qualifier.Trailing = yearToMonth ? "MONTH" : "SECOND";
    qualifier.LeadingPrecision = type.Precision;
    qualifier.FractionDigits = type.Scale;
    return qualifier;
}

std::string StoredInterval(const std::string &text, const TIntervalQualifier &qualifier)
{
    const std::string trimmed = Trimmed(text);
    TIntervalReader reader(trimmed);
    const bool negative = reader.Sign();
    const int leading = FieldRank(qualifier.Leading);
    const int trailing = qualifier.Trailing.empty() ? leading : FieldRank(qualifier.Trailing);
    // The leading field must be known, the trailing must not come before it, and both must lie on
    // the same side of the MONTH/DAY split, so YEAR TO DAY is rejected.
    if (leading < 0 || trailing < leading || (leading < 2) != (trailing < 2))
        InvalidInterval();
    int digits = 0;
    const long long first = reader.Number(digits);
    // Leading zeros are no digits of the value.
    CheckLeading(static_cast<int>(std::to_string(first).size()), qualifier.LeadingPrecision);
    if (qualifier.YearToMonth()) {
        // Example YEAR TO MONTH "-3-04": first is 3, months become 36 plus 4, and "-40" is
        // returned; YEAR alone multiplies by 12 and reads no month field.
        long long months = leading == 0 ? first * 12 : first;
        if (leading == 0 && trailing == 1)
            months += reader.Field('-', 11);
        reader.End();
        return std::to_string(negative ? -months : months);
    }
    // The leading field takes any count of its unit; the others their ranges.
    long long seconds = 0;
    // Seconds per unit, indexed by field rank; the first two entries belong to year-to-month
    // fields and are unused here.
    const long long unit[] = {0, 0, 86400, 3600, 60, 1};
    seconds = first * unit[leading];
    static const char separators[] = {0, 0, 0, ' ', ':', ':'};
    static const long long ranges[] = {0, 0, 0, 23, 59, 59};
    // Example DAY TO SECOND "1 02:03:04.5": seconds sums to 86400 + 7200 + 180 + 4 = 93784, and
    // the fraction gives 500000000 nanoseconds.
    for (int field = leading + 1; field <= trailing; ++field)
        seconds += reader.Field(separators[field], ranges[field]) * unit[field];
    TDaySecond value;
    value.Negative = negative;
    // Only a trailing SECOND field may carry a fraction.
    value.Nanoseconds = trailing == 5 ? reader.Fraction() : 0;
    reader.End();
    // Splitting the total again normalises the leading field, so HOUR "49" becomes 2 days 1 hour.
    value.Days = seconds / 86400;
    value.Hours = static_cast<int>(seconds % 86400 / 3600);
    value.Minutes = static_cast<int>(seconds % 3600 / 60);
    value.Seconds = static_cast<int>(seconds % 60);
    RoundFraction(value, qualifier.FractionDigits);
    // The day count is checked against the leading precision only when DAY leads; otherwise it may
    // have up to 9 digits.
    CheckLeading(static_cast<int>(std::to_string(value.Days).size()),
                 leading == 2 ? qualifier.LeadingPrecision : 9);
    return StoredDaySecond(value);
}

std::string IntervalText(const std::string &stored, bool yearToMonth, int leadingPrecision, int fractionDigits)
{
    if (yearToMonth) {
        const long long months = std::strtoll(stored.c_str(), nullptr, 10);
        const long long magnitude = months < 0 ? -months : months;
        // A sign is always written, e.g. 40 months with precision 2 gives "+03-04" and -40 gives
        // "-03-04".
        return std::string(months < 0 ? "-" : "+") + Padded(magnitude / 12, leadingPrecision) + "-" +
               Padded(magnitude % 12, 2);
    }
    TDaySecond value = ReadStoredDaySecond(stored);
    // Rounding again to fractionDigits makes the cut below exact: after rounding, the digits past
    // fractionDigits are all zero.
    RoundFraction(value, fractionDigits);
    std::string text = std::string(value.Negative ? "-" : "+") + Padded(value.Days, leadingPrecision) + " " +
                       Padded(value.Hours, 2) + ":" + Padded(value.Minutes, 2) + ":" + Padded(value.Seconds, 2);
    if (fractionDigits > 0)
        text += "." + Padded(value.Nanoseconds, 9).substr(0, static_cast<std::size_t>(fractionDigits));
    return text;
}

std::string StoredIntervalOf(const TInterval &interval)
{
    if (interval.Type == UOci::OCI_DTYPE_INTERVAL_YM)
        return std::to_string(static_cast<long long>(interval.Years) * 12 + interval.Months);
    // The fields are added up, so a value whose fields disagree in sign is still one interval.
    const __int128 nanoseconds =
        ((((static_cast<__int128>(interval.Days) * 24 + interval.Hours) * 60 + interval.Minutes) * 60 +
          interval.Seconds) *
         1000000000) +
        interval.Fraction;
    const __int128 magnitude = nanoseconds < 0 ? -nanoseconds : nanoseconds;
    TDaySecond value;
    value.Negative = nanoseconds < 0;
    const __int128 seconds = magnitude / 1000000000;
    value.Nanoseconds = static_cast<std::uint32_t>(magnitude % 1000000000);
    value.Days = static_cast<long long>(seconds / 86400);
    value.Hours = static_cast<int>(seconds % 86400 / 3600);
    value.Minutes = static_cast<int>(seconds % 3600 / 60);
    value.Seconds = static_cast<int>(seconds % 60);
    return StoredDaySecond(value);
}

void SetIntervalFromStored(TInterval &interval, const std::string &stored)
{
    interval.HasValue = true;
    if (interval.Type == UOci::OCI_DTYPE_INTERVAL_YM) {
        const long long months = std::strtoll(stored.c_str(), nullptr, 10);
        // Truncating division gives both parts the sign of the total: -40 months becomes -3 years
        // and -4 months.
        interval.Years = static_cast<sb4>(months / 12);
        interval.Months = static_cast<sb4>(months % 12);
        return;
    }
    const TDaySecond value = ReadStoredDaySecond(stored);
    // The one sign is applied to every field, so all day-to-second fields share it.
    const sb4 sign = value.Negative ? -1 : 1;
    interval.Days = sign * static_cast<sb4>(value.Days);
    interval.Hours = sign * value.Hours;
    interval.Minutes = sign * value.Minutes;
    interval.Seconds = sign * value.Seconds;
    interval.Fraction = sign * static_cast<sb4>(value.Nanoseconds);
}

void ResultBinary(sqlite3_context *context, double value)
{
    // NaN and negative zero are stored as short blobs that BinaryOf and IsSpecialBinaryText
    // recognise, so both can be told apart when read back.
    if (std::isnan(value))
        sqlite3_result_blob(context, "NaN", 3, SQLITE_STATIC);
    else if (value == 0 && std::signbit(value))
        sqlite3_result_blob(context, "-0", 2, SQLITE_STATIC);
    else
        sqlite3_result_double(context, value);
}

bool IsSpecialBinaryText(const std::string &bytes)
{
    // The match is exact and case sensitive, covering only the two texts ResultBinary writes.
    return bytes == "NaN" || bytes == "-0";
}

double BinaryOf(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return static_cast<double>(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    default: {
        const std::string bytes = TextOf(value);
        if (bytes == "NaN")
            return std::numeric_limits<double>::quiet_NaN();
        if (bytes == "-0")
            return -0.0;
        // Any other text is parsed with '.' as the decimal character, whatever the session uses.
        const auto parsed = ParseDecimal(bytes, '.');
        if (!parsed)
            throw TOraError(1722, "invalid number");
        return std::strtod(PlainText(*parsed).c_str(), nullptr);
    }
    }
}

std::string SpecialBinaryText(double value)
{
    // Finite values give an empty string; NaN gives "Nan" and infinities "Inf" or "-Inf".
    if (std::isnan(value))
        return "Nan";
    if (std::isinf(value))
        return value < 0 ? "-Inf" : "Inf";
    return std::string();
}

void RegisterTypedValueFunctions(sqlite3 *db, TSession *session)
{
    using TFunction = void (*)(sqlite3_context *, int, sqlite3_value **);
    const std::pair<const char *, TFunction> functions[] = {
        {"QM_INTERVAL", IntervalFunction},
        {"QM_IS_NAN", IsNanFunction},
        {"QM_IS_INFINITE", IsInfiniteFunction},
        {"QM_TO_BINARY", ToBinaryFunction},
    };
    // Each function accepts any argument count and checks it itself through Arguments; the session
    // is passed as each function's user data.
    for (const auto &[name, function] : functions)
        sqlite3_create_function(db, name, -1, SQLITE_UTF8, session, function, nullptr, nullptr);
    sqlite3_create_collation(db, "QM_BLANK_PADDED", SQLITE_UTF8, nullptr, BlankPaddedCompare);
}

} // namespace OciDouble
