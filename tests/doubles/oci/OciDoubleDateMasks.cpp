// Datetime format models: a mask's elements, the calendar, and writing a date by a mask.

#include "tests/doubles/oci/OciDoubleDateElements.h"

#include "tests/doubles/oci/OciDoubleCore.h"
#include "tests/doubles/oci/OciDoubleZones.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace OciDouble {

namespace DateMask {

namespace {

// Longest names first: at each place of a mask the longest element that fits is taken.
constexpr std::pair<const char *, TCode> ElementNames[] = {
    {"SSSSS", TCode::SecondsOfDay}, {"SYYYY", TCode::SignedYear4}, {"MONTH", TCode::MonthName},
    {"RRRR", TCode::RoundYear4},    {"YYYY", TCode::Year4},        {"HH24", TCode::Hour24},
    {"HH12", TCode::Hour12},        {"A.M.", TCode::MeridianDots}, {"P.M.", TCode::MeridianDots},
    {"A.D.", TCode::EraDots},       {"B.C.", TCode::EraDots},      {"DAY", TCode::DayName},
    {"DDD", TCode::DayOfYear},      {"MON", TCode::MonthAbbreviation}, {"YYY", TCode::Year3},
    {"TZH", TCode::ZoneHour},       {"TZM", TCode::ZoneMinute},    {"TZR", TCode::ZoneRegion},
    {"TZD", TCode::ZoneAbbreviation}, {"AM", TCode::Meridian},     {"PM", TCode::Meridian},
    {"AD", TCode::Era},             {"BC", TCode::Era},            {"DD", TCode::Day},
    {"DY", TCode::DayAbbreviation}, {"FF", TCode::Fraction},       {"FM", TCode::FillMode},
    {"FX", TCode::ExactMode},       {"HH", TCode::Hour12},         {"MI", TCode::Minute},
    {"MM", TCode::Month},           {"RR", TCode::RoundYear2},     {"SS", TCode::Second},
    {"YY", TCode::Year2},           {"CC", TCode::Century},        {"WW", TCode::WeekOfYear},
    {"Q", TCode::Quarter},          {"W", TCode::WeekOfMonth},     {"D", TCode::WeekDay},
    {"J", TCode::Julian},           {"X", TCode::Radix},           {"Y", TCode::Year1},
};

// Names and words of a mask follow its case: "MON" JAN, "Mon" Jan, "mon" jan.
std::string InCaseOf(const std::string &elementText, const std::string &upperWord)
{
    std::string result = upperWord;
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    const bool firstLower = !elementText.empty() && std::islower(static_cast<unsigned char>(elementText[0]));
    const bool secondLower = elementText.size() > 1 && std::islower(static_cast<unsigned char>(elementText[1]));
    for (std::size_t k = 0; k < result.size(); ++k)
        if (firstLower || (k > 0 && secondLower))
            result[k] = lower(result[k]);
    return result;
}

std::string Padded(long long value, int width, bool fill)
{
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (!fill && static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return digits;
}

std::string PaddedName(const std::string &name, bool fill)
{
    return fill || name.size() >= 9 ? name : name + std::string(9 - name.size(), ' ');
}

} // namespace

const char *const MonthNames[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                  "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
const char *const DayNames[7] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};

[[noreturn]] void Refuse(int code, const char *text)
{
    throw TOraError(code, text);
}

namespace {

[[noreturn]] void Unrecognized()
{
    Refuse(1821, "date format not recognized");
}

bool IsZoneCode(TCode code)
{
    return code == TCode::ZoneHour || code == TCode::ZoneMinute || code == TCode::ZoneRegion ||
           code == TCode::ZoneAbbreviation;
}

} // namespace

std::vector<TElement> Elements(const std::string &mask)
{
    std::vector<TElement> result;
    const std::string upper = Upper(mask);
    for (std::size_t i = 0; i < mask.size();) {
        const auto c = static_cast<unsigned char>(mask[i]);
        if (c == '"') {
            const auto end = mask.find('"', i + 1);
            if (end == std::string::npos)
                Unrecognized();
            result.push_back({TCode::Literal, mask.substr(i + 1, end - i - 1)});
            i = end + 1;
            continue;
        }
        if (!std::isalnum(c)) {
            result.push_back({TCode::Punctuation, std::string(1, mask[i])});
            ++i;
            continue;
        }
        bool found = false;
        for (const auto &[name, code] : ElementNames) {
            const std::size_t length = std::strlen(name);
            if (upper.compare(i, length, name) != 0)
                continue;
            TElement element{code, mask.substr(i, length)};
            i += length;
            if (code == TCode::Fraction && i < mask.size() && mask[i] >= '1' && mask[i] <= '9') {
                element.Digits = mask[i] - '0';
                element.Text += mask[i];
                ++i;
            }
            result.push_back(element);
            found = true;
            break;
        }
        if (!found)
            Unrecognized();
    }
    return result;
}

// A DATE has no fractions and no zone, a TIMESTAMP no zone: their masks cannot name them.
void CheckElementsFit(const std::vector<TElement> &elements, TDateKind kind)
{
    for (const TElement &element : elements) {
        if (element.Code == TCode::Fraction && kind == TDateKind::Date)
            Unrecognized();
        if (IsZoneCode(element.Code) && kind != TDateKind::TimestampTz)
            Unrecognized();
    }
}

// Digits a numeric element reads at most; 0 for the others.
int WidthOf(const TElement &element)
{
    switch (element.Code) {
    case TCode::Year4:
    case TCode::SignedYear4:
    case TCode::RoundYear4:
        return 4;
    case TCode::Year3:
    case TCode::DayOfYear:
        return 3;
    case TCode::Year2:
    case TCode::RoundYear2:
    case TCode::Month:
    case TCode::Day:
    case TCode::Hour12:
    case TCode::Hour24:
    case TCode::Minute:
    case TCode::Second:
    case TCode::ZoneHour:
    case TCode::ZoneMinute:
        return 2;
    case TCode::Year1:
    case TCode::WeekDay:
        return 1;
    case TCode::SecondsOfDay:
        return 5;
    case TCode::Fraction:
        return element.Digits > 0 ? element.Digits : 9;
    case TCode::Julian:
        return 7;
    default:
        return 0;
    }
}

// Days since 1970-01-01 of a proleptic Gregorian date whose year 0 is 1 BC.
long long DaysFromCivil(int year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * static_cast<unsigned>(month + (month > 2 ? -3 : 9)) + 2) / 5 +
                               static_cast<unsigned>(day) - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

void CivilFromDays(long long days, int &year, int &month, int &day)
{
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shifted = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
    month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
    year = static_cast<int>(static_cast<long long>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0));
}

// Oracle's years skip 0: -1 is 1 BC, the calendar's year 0.
int CalendarYear(int year)
{
    return year < 0 ? year + 1 : year;
}

int OracleYear(int calendarYear)
{
    return calendarYear <= 0 ? calendarYear - 1 : calendarYear;
}

bool IsLeapYear(int year)
{
    const int y = CalendarYear(year);
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

long long DayNumber(const TStamp &stamp)
{
    return DaysFromCivil(CalendarYear(stamp.Year), stamp.Month, stamp.Day);
}


int WeekDayOf(const TStamp &stamp) // 1 = Sunday, as the AMERICA territory counts
{
    const long long days = DayNumber(stamp);
    return static_cast<int>(((days + 4) % 7 + 7) % 7) + 1;
}

int DayOfYearOf(const TStamp &stamp)
{
    return static_cast<int>(DayNumber(stamp) - DaysFromCivil(CalendarYear(stamp.Year), 1, 1)) + 1;
}

} // namespace DateMask

using namespace DateMask;

std::string WriteByMask(const TStamp &stamp, const std::string &mask, TDateKind kind, int fractionDigits,
                        const TNls &nls)
{
    const std::vector<TElement> elements = Elements(mask);
    CheckElementsFit(elements, kind);
    std::string result;
    bool fill = false;
    const int year = stamp.Year < 0 ? -stamp.Year : stamp.Year;
    const int hour12 = stamp.Hour % 12 == 0 ? 12 : stamp.Hour % 12;
    const int zone = stamp.ZoneMinutes < 0 ? -stamp.ZoneMinutes : stamp.ZoneMinutes;
    const std::string zoneSign = stamp.ZoneMinutes < 0 ? "-" : "+";
    for (const TElement &element : elements) {
        const std::string &text = element.Text;
        switch (element.Code) {
        case TCode::Literal:
        case TCode::Punctuation:
            result += text;
            break;
        case TCode::FillMode:
            fill = !fill;
            break;
        case TCode::ExactMode:
            break;
        case TCode::Year4:
        case TCode::RoundYear4:
            result += Padded(year, 4, fill);
            break;
        case TCode::SignedYear4:
            result += (stamp.Year < 0 ? "-" : fill ? "" : " ") + Padded(year, 4, fill);
            break;
        case TCode::Year3:
            result += Padded(year % 1000, 3, fill);
            break;
        case TCode::Year2:
        case TCode::RoundYear2:
            result += Padded(year % 100, 2, fill);
            break;
        case TCode::Year1:
            result += Padded(year % 10, 1, fill);
            break;
        case TCode::Month:
            result += Padded(stamp.Month, 2, fill);
            break;
        case TCode::MonthAbbreviation:
            result += InCaseOf(text, std::string(MonthNames[stamp.Month - 1], 3));
            break;
        case TCode::MonthName:
            result += PaddedName(InCaseOf(text, MonthNames[stamp.Month - 1]), fill);
            break;
        case TCode::Day:
            result += Padded(stamp.Day, 2, fill);
            break;
        case TCode::DayOfYear:
            result += Padded(DayOfYearOf(stamp), 3, fill);
            break;
        case TCode::WeekDay:
            result += std::to_string(WeekDayOf(stamp));
            break;
        case TCode::DayName:
            result += PaddedName(InCaseOf(text, DayNames[WeekDayOf(stamp) - 1]), fill);
            break;
        case TCode::DayAbbreviation:
            result += InCaseOf(text, std::string(DayNames[WeekDayOf(stamp) - 1], 3));
            break;
        case TCode::Hour12:
            result += Padded(hour12, 2, fill);
            break;
        case TCode::Hour24:
            result += Padded(stamp.Hour, 2, fill);
            break;
        case TCode::Minute:
            result += Padded(stamp.Minute, 2, fill);
            break;
        case TCode::Second:
            result += Padded(stamp.Second, 2, fill);
            break;
        case TCode::SecondsOfDay:
            result += Padded(stamp.Hour * 3600 + stamp.Minute * 60 + stamp.Second, 5, fill);
            break;
        case TCode::Fraction: {
            char digits[16];
            std::snprintf(digits, sizeof(digits), "%09u", static_cast<unsigned>(stamp.Fraction));
            result += std::string(digits, static_cast<std::size_t>(element.Digits > 0 ? element.Digits
                                                                                       : fractionDigits));
            break;
        }
        case TCode::Meridian:
            result += InCaseOf(text, stamp.Hour < 12 ? "AM" : "PM");
            break;
        case TCode::MeridianDots:
            result += InCaseOf(text, stamp.Hour < 12 ? "A.M." : "P.M.");
            break;
        case TCode::Era:
            result += InCaseOf(text, stamp.Year < 0 ? "BC" : "AD");
            break;
        case TCode::EraDots:
            result += InCaseOf(text, stamp.Year < 0 ? "B.C." : "A.D.");
            break;
        case TCode::Julian:
            result += Padded(DayNumber(stamp) + JulianOfEpoch, 7, fill);
            break;
        case TCode::Radix:
            result += nls.DecimalCharacter;
            break;
        case TCode::ZoneHour:
            result += zoneSign + Padded(zone / 60, 2, false);
            break;
        case TCode::ZoneMinute:
            result += Padded(zone % 60, 2, false);
            break;
        case TCode::ZoneRegion:
            if (!stamp.Region.empty())
                result += stamp.Region;
            else
                result += zoneSign + Padded(zone / 60, 2, false) + ":" + Padded(zone % 60, 2, false);
            break;
        case TCode::ZoneAbbreviation:
            // A zone given by its offset has no abbreviation.
            if (!stamp.Region.empty())
                result += RegionAbbreviation(stamp.Region, ReadingOf(stamp), stamp.ZoneMinutes);
            break;
        case TCode::Century:
            result += Padded((year + 99) / 100, 2, fill);
            break;
        case TCode::Quarter:
            result += std::to_string((stamp.Month - 1) / 3 + 1);
            break;
        case TCode::WeekOfYear:
            result += Padded((DayOfYearOf(stamp) - 1) / 7 + 1, 2, fill);
            break;
        case TCode::WeekOfMonth:
            result += std::to_string((stamp.Day - 1) / 7 + 1);
            break;
        }
    }
    return result;
}

bool ReadStoredStamp(const std::string &text, TStamp &stamp)
{
    TDateTime parsed(UOci::OCI_DTYPE_TIMESTAMP);
    if (!ParseDateText(text, parsed))
        return false;
    stamp.Year = parsed.Year;
    stamp.Month = parsed.Month;
    stamp.Day = parsed.Day;
    stamp.Hour = parsed.Hour;
    stamp.Minute = parsed.Minute;
    stamp.Second = parsed.Second;
    stamp.Fraction = parsed.Fraction;
    stamp.ZoneMinutes = parsed.ZoneMinutes;
    stamp.Region = parsed.Region;
    return true;
}

std::string StoredText(const TStamp &stamp, TDateKind kind)
{
    TDateTime value(UOci::OCI_DTYPE_TIMESTAMP);
    value.Year = stamp.Year;
    value.Month = stamp.Month;
    value.Day = stamp.Day;
    value.Hour = stamp.Hour;
    value.Minute = stamp.Minute;
    value.Second = stamp.Second;
    value.Fraction = stamp.Fraction;
    value.ZoneMinutes = stamp.ZoneMinutes;
    value.Region = stamp.Region;
    return DateText(value, kind != TDateKind::Date, kind == TDateKind::TimestampTz);
}

TStamp LocalNow()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    TStamp result;
    result.Year = local.tm_year + 1900;
    result.Month = local.tm_mon + 1;
    result.Day = local.tm_mday;
    result.Hour = local.tm_hour;
    result.Minute = local.tm_min;
    result.Second = local.tm_sec;
    // The server's clock gives microseconds.
    result.Fraction = static_cast<std::uint32_t>(now.tv_nsec / 1000 * 1000);
    result.ZoneMinutes = static_cast<int>(local.tm_gmtoff / 60);
    return result;
}

TStamp RoundedFraction(const TStamp &stamp, int digits)
{
    if (digits >= 9)
        return stamp;
    std::uint32_t unit = 1;
    for (int k = digits; k < 9; ++k)
        unit *= 10;
    TStamp result = stamp;
    const std::uint64_t rounded = (static_cast<std::uint64_t>(stamp.Fraction) + unit / 2) / unit * unit;
    if (rounded < 1000000000) {
        result.Fraction = static_cast<std::uint32_t>(rounded);
        return result;
    }
    result.Fraction = 0;
    long long seconds = DayNumber(stamp) * 86400 + stamp.Hour * 3600 + stamp.Minute * 60 + stamp.Second + 1;
    const long long days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    seconds -= days * 86400;
    int year = 0;
    CivilFromDays(days, year, result.Month, result.Day);
    result.Year = OracleYear(year);
    result.Hour = static_cast<int>(seconds / 3600);
    result.Minute = static_cast<int>(seconds / 60 % 60);
    result.Second = static_cast<int>(seconds % 60);
    return result;
}

} // namespace OciDouble

