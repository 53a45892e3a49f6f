// Reading a text into a date by a mask, as the server does: without FX, blanks are skipped,
// any punctuation character stands for any other, punctuation may be left out between
// numbers written with all their digits, a two-digit year may be written with four, a month
// number with its name, and fields missing at the end take their defaults. With FX the text
// must follow the mask exactly.

#include "tests/doubles/oci/OciDoubleDateElements.h"

#include "tests/doubles/oci/OciDoubleCore.h"
#include "tests/doubles/oci/OciDoubleZones.h"

#include <cctype>
#include <optional>

namespace OciDouble {

using namespace DateMask;

namespace {

// Everything a text gave, before the defaults fill the rest.
struct TFields
{
    std::optional<int> Year, Month, Day, DayOfYear, WeekDay, Hour, Minute, Second, SecondsOfDay, Julian;
    std::optional<int> ZoneHour, ZoneMinute, ZoneMinutes;
    std::string Region, ZoneAbbreviation;
    std::optional<std::uint32_t> Fraction;
    std::optional<bool> Afternoon, BeforeChrist;
};

void CheckRange(long long value, long long low, long long high, int code, const char *text)
{
    if (value < low || value > high)
        Refuse(code, text);
}

// Each field once: the server refuses a mask that names one twice for input.
void CheckInputElements(const std::vector<TElement> &elements)
{
    std::vector<TCode> seen;
    int years = 0, months = 0, hours = 0, weekDays = 0;
    bool hour24 = false, meridian = false, julian = false, dayOfYear = false;
    for (const TElement &element : elements) {
        const TCode code = element.Code;
        if (code == TCode::Literal || code == TCode::Punctuation || code == TCode::FillMode ||
            code == TCode::ExactMode)
            continue;
        if (code == TCode::Century || code == TCode::Quarter || code == TCode::WeekOfYear ||
            code == TCode::WeekOfMonth)
            Refuse(1820, "format code cannot appear in date input format");
        for (const TCode earlier : seen)
            if (earlier == code)
                Refuse(1810, "format code appears twice");
        seen.push_back(code);
        switch (code) {
        case TCode::Year4:
        case TCode::SignedYear4:
        case TCode::Year3:
        case TCode::Year2:
        case TCode::Year1:
        case TCode::RoundYear4:
        case TCode::RoundYear2:
            if (++years > 1)
                Refuse(1812, "year may only be specified once");
            break;
        case TCode::Month:
        case TCode::MonthAbbreviation:
        case TCode::MonthName:
            if (++months > 1)
                Refuse(1816, "month may only be specified once");
            break;
        case TCode::Hour12:
        case TCode::Hour24:
            if (++hours > 1)
                Refuse(1813, "hour may only be specified once");
            hour24 = hour24 || code == TCode::Hour24;
            break;
        case TCode::WeekDay:
        case TCode::DayName:
        case TCode::DayAbbreviation:
            if (++weekDays > 1)
                Refuse(1817, "day of week may only be specified once");
            break;
        case TCode::Meridian:
        case TCode::MeridianDots:
            if (meridian)
                Refuse(1810, "format code appears twice");
            meridian = true;
            break;
        case TCode::Julian:
            julian = true;
            break;
        case TCode::DayOfYear:
            dayOfYear = true;
            break;
        default:
            break;
        }
    }
    if (hour24 && meridian)
        Refuse(1818, "'HH24' precludes use of meridian indicator");
    if (julian && dayOfYear)
        Refuse(1811, "Julian date precludes use of day of year");
}

bool IsNumeric(const TElement &element)
{
    return WidthOf(element) > 0;
}

class TReader
{
public:
    TReader(const std::string &text, const std::vector<TElement> &elements, const TNls &nls)
        : m_text(text), m_upper(Upper(text)), m_elements(elements), m_nls(nls)
    {}

    TFields Read()
    {
        SkipBlanks(); // leading blanks never count
        for (std::size_t i = 0; i < m_elements.size(); ++i) {
            const TElement &element = m_elements[i];
            if (element.Code == TCode::FillMode) {
                m_fill = !m_fill;
                continue;
            }
            if (element.Code == TCode::ExactMode) {
                m_exact = !m_exact;
                continue;
            }
            if (AtEnd()) {
                // Fields missing at the end take their defaults, unless the mask is exact.
                if (m_exact)
                    Refuse(1840, "input value not long enough for date format");
                break;
            }
            ReadElement(i);
        }
        SkipBlanks();
        if (m_at < m_text.size())
            Refuse(1830, "date format picture ends before converting entire input string");
        return m_fields;
    }

private:
    bool AtEnd() const
    {
        std::size_t at = m_at;
        if (!m_exact)
            while (at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[at])))
                ++at;
        return at >= m_text.size();
    }

    void SkipBlanks()
    {
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
    }

    bool DigitAt(std::size_t at) const
    {
        return at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[at]));
    }

    bool AlphanumericAt(std::size_t at) const
    {
        return at < m_text.size() && std::isalnum(static_cast<unsigned char>(m_text[at]));
    }

    const TElement *NextElement(std::size_t index) const
    {
        for (std::size_t k = index + 1; k < m_elements.size(); ++k)
            if (m_elements[k].Code != TCode::FillMode && m_elements[k].Code != TCode::ExactMode)
                return &m_elements[k];
        return nullptr;
    }

    bool Matches(const std::string &word) const
    {
        return m_upper.compare(m_at, word.size(), word) == 0;
    }

    // Full names first, then their first three letters: MON reads a whole name and MONTH an
    // abbreviated one. Returns the index of the name, or -1.
    int ReadName(const char *const *names, int count)
    {
        for (int pass = 0; pass < 2; ++pass) {
            for (int k = 0; k < count; ++k) {
                const std::string name = pass == 0 ? std::string(names[k]) : std::string(names[k], 3);
                if (Matches(name)) {
                    m_at += name.size();
                    return k;
                }
            }
        }
        return -1;
    }

    void ReadPunctuation(char expected)
    {
        if (m_exact) {
            if (m_text[m_at] != expected)
                Refuse(1861, "literal does not match format string");
            ++m_at;
            return;
        }
        SkipBlanks();
        if (expected == ' ')
            return;
        if (m_at < m_text.size() && !AlphanumericAt(m_at)) {
            ++m_at; // any punctuation stands for any other
            SkipBlanks();
            return;
        }
        // Left out: only between numbers, the one before written with all its digits.
        const TElement *next = NextElement(m_index);
        if (!m_lastComplete || next == nullptr || !IsNumeric(*next))
            Refuse(1861, "literal does not match format string");
    }

    void ReadLiteral(const std::string &literal)
    {
        if (!m_exact)
            SkipBlanks();
        if (!Matches(Upper(literal)))
            Refuse(1861, "literal does not match format string");
        m_at += literal.size();
    }

    void ReadMonthName()
    {
        const int month = ReadName(MonthNames, 12);
        if (month < 0)
            Refuse(1843, "not a valid month");
        m_fields.Month = month + 1;
    }

    void ReadNumber(const TElement &element)
    {
        if (!m_exact)
            SkipBlanks();
        int sign = 1;
        if ((element.Code == TCode::SignedYear4 || element.Code == TCode::ZoneHour) && m_at < m_text.size() &&
            (m_text[m_at] == '-' || m_text[m_at] == '+')) {
            sign = m_text[m_at] == '-' ? -1 : 1;
            m_zoneNegative = sign < 0 && element.Code == TCode::ZoneHour;
            ++m_at;
        }
        const int width = WidthOf(element);
        int count = 0;
        long long value = 0;
        while (count < width && DigitAt(m_at)) {
            value = value * 10 + (m_text[m_at++] - '0');
            ++count;
        }
        if (count == 0) {
            if (element.Code == TCode::Month && m_at < m_text.size() &&
                std::isalpha(static_cast<unsigned char>(m_text[m_at]))) {
                ReadMonthName();
                m_lastComplete = false;
                return;
            }
            Refuse(1858, "a non-numeric character was found where a numeric was expected");
        }
        bool fullYear = false;
        // A two-digit year written with four digits is read as the four-digit year.
        const TElement *next = NextElement(m_index);
        if ((element.Code == TCode::Year2 || element.Code == TCode::RoundYear2) && count == 2 && DigitAt(m_at) &&
            (next == nullptr || !IsNumeric(*next))) {
            while (count < 4 && DigitAt(m_at)) {
                value = value * 10 + (m_text[m_at++] - '0');
                ++count;
            }
            fullYear = true;
        }
        if (m_exact && !m_fill && count != width && element.Code != TCode::Fraction && !fullYear)
            Refuse(1862, "the numeric value does not match the length of the format item");
        m_lastComplete = count >= width;
        Store(element, sign * value, count, fullYear);
    }

    void Store(const TElement &element, long long value, int digits, bool fullYear)
    {
        switch (element.Code) {
        case TCode::Year4:
        case TCode::SignedYear4:
        case TCode::RoundYear4:
            CheckRange(value, -4713, 9999, 1841, "(full) year must be between -4713 and +9999, and not be 0");
            if (value == 0)
                Refuse(1841, "(full) year must be between -4713 and +9999, and not be 0");
            m_fields.Year = static_cast<int>(value);
            break;
        case TCode::Year3:
        case TCode::Year2:
        case TCode::Year1:
        case TCode::RoundYear2:
            if (fullYear && value == 0)
                Refuse(1841, "(full) year must be between -4713 and +9999, and not be 0");
            m_fields.Year = static_cast<int>(value);
            m_yearDigits = fullYear ? 4 : digits;
            m_roundYear = element.Code == TCode::RoundYear2 && !fullYear;
            m_partialYear = !fullYear;
            m_yearUnit = element.Code == TCode::Year3 ? 1000 : element.Code == TCode::Year1 ? 10 : 100;
            break;
        case TCode::Month:
            CheckRange(value, 1, 12, 1843, "not a valid month");
            m_fields.Month = static_cast<int>(value);
            break;
        case TCode::Day:
            CheckRange(value, 1, 31, 1847, "day of month must be between 1 and last day of month");
            m_fields.Day = static_cast<int>(value);
            break;
        case TCode::DayOfYear:
            CheckRange(value, 1, 366, 1848, "day of year must be between 1 and 365 (366 for leap year)");
            m_fields.DayOfYear = static_cast<int>(value);
            break;
        case TCode::WeekDay:
            CheckRange(value, 1, 7, 1846, "not a valid day of the week");
            m_fields.WeekDay = static_cast<int>(value);
            break;
        case TCode::Hour12:
            CheckRange(value, 1, 12, 1849, "hour must be between 1 and 12");
            m_fields.Hour = static_cast<int>(value);
            m_twelveHour = true;
            break;
        case TCode::Hour24:
            CheckRange(value, 0, 23, 1850, "hour must be between 0 and 23");
            m_fields.Hour = static_cast<int>(value);
            break;
        case TCode::Minute:
            CheckRange(value, 0, 59, 1851, "minutes must be between 0 and 59");
            m_fields.Minute = static_cast<int>(value);
            break;
        case TCode::Second:
            CheckRange(value, 0, 59, 1852, "seconds must be between 0 and 59");
            m_fields.Second = static_cast<int>(value);
            break;
        case TCode::SecondsOfDay:
            CheckRange(value, 0, 86399, 1853, "seconds in day must be between 0 and 86399");
            m_fields.SecondsOfDay = static_cast<int>(value);
            break;
        case TCode::Fraction: {
            long long nanoseconds = value;
            for (int k = digits; k < 9; ++k)
                nanoseconds *= 10;
            m_fields.Fraction = static_cast<std::uint32_t>(nanoseconds);
            break;
        }
        case TCode::Julian:
            CheckRange(value, 1, 5373484, 1854, "julian date must be between 1 and 5373484");
            m_fields.Julian = static_cast<int>(value);
            break;
        case TCode::ZoneHour:
            CheckRange(value, -15, 15, 1874, "time zone hour must be between -15 and 15");
            m_fields.ZoneHour = static_cast<int>(value);
            break;
        case TCode::ZoneMinute:
            CheckRange(value, 0, 59, 1875, "time zone minute must be between -59 and 59");
            m_fields.ZoneMinute = static_cast<int>(value);
            break;
        default:
            break;
        }
    }

    void ReadZoneRegion()
    {
        SkipBlanks();
        if (m_at < m_text.size() && (m_text[m_at] == '+' || m_text[m_at] == '-')) {
            const int sign = m_text[m_at] == '-' ? -1 : 1;
            ++m_at;
            int hours = 0, minutes = 0, count = 0;
            while (count < 2 && DigitAt(m_at)) {
                hours = hours * 10 + (m_text[m_at++] - '0');
                ++count;
            }
            if (count == 0)
                Refuse(1857, "not a valid time zone");
            if (m_at < m_text.size() && m_text[m_at] == ':') {
                ++m_at;
                for (count = 0; count < 2 && DigitAt(m_at); ++count)
                    minutes = minutes * 10 + (m_text[m_at++] - '0');
            }
            CheckRange(hours, 0, 15, 1874, "time zone hour must be between -15 and 15");
            CheckRange(minutes, 0, 59, 1875, "time zone minute must be between -59 and 59");
            m_fields.ZoneMinutes = sign * (hours * 60 + minutes);
            return;
        }
        std::size_t end = m_at;
        while (end < m_text.size() && (m_text[end] == '-' || m_text[end] == '+' ||
                                       std::isalnum(static_cast<unsigned char>(m_text[end])) ||
                                       m_text[end] == '/' || m_text[end] == '_'))
            ++end;
        m_fields.Region = CanonicalRegion(m_text.substr(m_at, end - m_at));
        if (m_fields.Region.empty())
            Refuse(1882, "timezone region not found");
        m_at = end;
    }

    void ReadElement(std::size_t index)
    {
        m_index = index;
        const TElement &element = m_elements[index];
        switch (element.Code) {
        case TCode::Punctuation:
            ReadPunctuation(element.Text[0]);
            return;
        case TCode::Literal:
            ReadLiteral(element.Text);
            m_lastComplete = false;
            return;
        case TCode::MonthAbbreviation:
        case TCode::MonthName:
            SkipBlanks();
            ReadMonthName();
            break;
        case TCode::DayName:
        case TCode::DayAbbreviation: {
            SkipBlanks();
            const int day = ReadName(DayNames, 7);
            if (day < 0)
                Refuse(1846, "not a valid day of the week");
            m_fields.WeekDay = day + 1;
            break;
        }
        case TCode::Meridian:
        case TCode::MeridianDots:
            SkipBlanks();
            if (Matches("A.M.") || Matches("P.M."))
                m_fields.Afternoon = m_upper[m_at] == 'P', m_at += 4;
            else if (Matches("AM") || Matches("PM"))
                m_fields.Afternoon = m_upper[m_at] == 'P', m_at += 2;
            else
                Refuse(1855, "AM/A.M. or PM/P.M. required");
            break;
        case TCode::Era:
        case TCode::EraDots:
            SkipBlanks();
            if (Matches("A.D.") || Matches("B.C."))
                m_fields.BeforeChrist = m_upper[m_at] == 'B', m_at += 4;
            else if (Matches("AD") || Matches("BC"))
                m_fields.BeforeChrist = m_upper[m_at] == 'B', m_at += 2;
            else
                Refuse(1856, "BC/B.C. or AD/A.D. required");
            break;
        case TCode::Radix:
            if (m_text[m_at] == m_nls.DecimalCharacter || (!m_exact && !AlphanumericAt(m_at)))
                ++m_at;
            else if (m_exact || !m_lastComplete)
                Refuse(1861, "literal does not match format string");
            return;
        case TCode::ZoneRegion:
            ReadZoneRegion();
            break;
        case TCode::ZoneAbbreviation: {
            SkipBlanks();
            const std::size_t start = m_at;
            while (m_at < m_text.size() && std::isalpha(static_cast<unsigned char>(m_text[m_at])))
                ++m_at;
            m_fields.ZoneAbbreviation = m_upper.substr(start, m_at - start);
            break;
        }
        default:
            ReadNumber(element);
            return;
        }
        m_lastComplete = false;
    }

public:
    // How a year of fewer than four digits becomes a whole one.
    int WholeYear(int year, const TStamp &now) const
    {
        if (!m_partialYear)
            return year;
        if (!m_roundYear)
            return now.Year / m_yearUnit * m_yearUnit + year;
        // RR: the century that puts the year nearest to now's, by halves of a century.
        const int century = now.Year / 100 * 100;
        const bool nowLate = now.Year % 100 >= 50;
        if (year < 50)
            return nowLate ? century + 100 + year : century + year;
        return nowLate ? century + year : century - 100 + year;
    }

    bool TwelveHour() const { return m_twelveHour; }
    bool ZoneNegative() const { return m_zoneNegative; }

private:
    const std::string &m_text;
    const std::string m_upper;
    const std::vector<TElement> &m_elements;
    const TNls &m_nls;
    TFields m_fields;
    std::size_t m_at = 0;
    std::size_t m_index = 0;
    bool m_exact = false;
    bool m_fill = false;
    bool m_lastComplete = false;
    bool m_twelveHour = false;
    bool m_partialYear = false;
    bool m_roundYear = false;
    bool m_zoneNegative = false;
    int m_yearDigits = 4;
    int m_yearUnit = 100;
};

TStamp Assemble(const TFields &fields, const TReader &reader, TDateKind kind, const TStamp &now)
{
    TStamp result;
    result.Year = now.Year;
    result.Month = now.Month;
    result.ZoneMinutes = now.ZoneMinutes;
    if (fields.Year)
        result.Year = reader.WholeYear(*fields.Year, now);
    if (fields.BeforeChrist.value_or(false))
        result.Year = -result.Year;
    if (fields.Julian) {
        int year = 0, month = 0, day = 0;
        CivilFromDays(*fields.Julian - JulianOfEpoch, year, month, day);
        TStamp julian;
        julian.Year = OracleYear(year);
        julian.Month = month;
        julian.Day = day;
        if (fields.Year && result.Year != julian.Year)
            Refuse(1831, "year conflicts with Julian date");
        if (fields.Month && *fields.Month != month)
            Refuse(1833, "month conflicts with Julian date");
        if (fields.Day && *fields.Day != day)
            Refuse(1834, "day of month conflicts with Julian date");
        if (fields.WeekDay && *fields.WeekDay != WeekDayOf(julian))
            Refuse(1835, "day of week conflicts with Julian date");
        result.Year = julian.Year;
        result.Month = month;
        result.Day = day;
    } else {
        CheckRange(result.Year, -4712, 9999, 1841, "(full) year must be between -4713 and +9999, and not be 0");
        if (fields.DayOfYear) {
            if (*fields.DayOfYear > (IsLeapYear(result.Year) ? 366 : 365))
                Refuse(1848, "day of year must be between 1 and 365 (366 for leap year)");
            int year = 0, month = 0, day = 0;
            CivilFromDays(DaysFromCivil(CalendarYear(result.Year), 1, 1) + *fields.DayOfYear - 1, year, month,
                          day);
            result.Month = month;
            result.Day = day;
        } else {
            if (fields.Month)
                result.Month = *fields.Month;
            if (fields.Day)
                result.Day = *fields.Day;
        }
        if (result.Day > DaysInMonth(result.Year, result.Month))
            Refuse(1839, "date not valid for month specified");
    }
    int hour = fields.Hour.value_or(0);
    if (reader.TwelveHour() && fields.Afternoon)
        hour = hour % 12 + (*fields.Afternoon ? 12 : 0);
    result.Hour = hour;
    result.Minute = fields.Minute.value_or(0);
    result.Second = fields.Second.value_or(0);
    if (fields.SecondsOfDay) {
        const int seconds = *fields.SecondsOfDay;
        if (fields.Hour && result.Hour != seconds / 3600)
            Refuse(1836, "hour conflicts with seconds in day");
        if (fields.Minute && result.Minute != seconds / 60 % 60)
            Refuse(1837, "minutes of hour conflicts with seconds in day");
        if (fields.Second && result.Second != seconds % 60)
            Refuse(1838, "seconds of minute conflicts with seconds in day");
        result.Hour = seconds / 3600;
        result.Minute = seconds / 60 % 60;
        result.Second = seconds % 60;
    }
    result.Fraction = fields.Fraction.value_or(0);
    if (kind == TDateKind::TimestampTz) {
        if (fields.ZoneMinutes)
            result.ZoneMinutes = *fields.ZoneMinutes;
        if (fields.ZoneHour || fields.ZoneMinute) {
            const int hours = fields.ZoneHour.value_or(0);
            const int minutes = fields.ZoneMinute.value_or(0);
            const bool negative = hours < 0 || reader.ZoneNegative();
            result.ZoneMinutes = (negative ? -1 : 1) * ((hours < 0 ? -hours : hours) * 60 + minutes);
        }
        // A region's offset is the one in force at the reading; TZD picks one of a repeated hour.
        if (!fields.Region.empty()) {
            result.Region = fields.Region;
            result.ZoneMinutes = RegionOffsetAt(fields.Region, ReadingOf(result), fields.ZoneAbbreviation);
        }
    } else {
        result.ZoneMinutes = 0;
    }
    return result;
}

} // namespace

TStamp ReadByMask(const std::string &text, const std::string &mask, TDateKind kind, const TNls &nls,
                  const TStamp &now)
{
    const std::vector<TElement> elements = Elements(mask);
    CheckElementsFit(elements, kind);
    CheckInputElements(elements);
    TReader reader(text, elements, nls);
    const TFields fields = reader.Read();
    return Assemble(fields, reader, kind, now);
}

} // namespace OciDouble
