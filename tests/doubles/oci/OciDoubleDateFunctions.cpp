// Oracle's date functions as SQL functions on every session's connection (SQL Language
// Reference, ADD_MONTHS, LAST_DAY, MONTHS_BETWEEN, ROUND and TRUNC (date) and "ROUND and
// TRUNC Date Functions"). Each takes a stored DATE or TIMESTAMP and gives a DATE: a
// TIMESTAMP is converted to a DATE first, as the server does.
//   QM_TRUNC_DATE(d [, fmt])  QM_ROUND_DATE(d [, fmt])  QM_ADD_MONTHS(d, n)
//   QM_MONTHS_BETWEEN(d1, d2)  QM_LAST_DAY(d)

#include "tests/doubles/oci/OciDoubleDateElements.h"
#include "tests/doubles/oci/OciDoubleNumbers.h"
#include "tests/doubles/oci/OciDoubleValueCalls.h"
#include "tests/doubles/oci/OciDoubleValues.h"

#include <cmath>
#include <cstdlib>

namespace OciDouble {

namespace {

using namespace DateMask;

// The calendar day of a day number, at midnight.
TStamp Midnight(long long days)
{
    TStamp stamp;
    int year = 0;
    CivilFromDays(days, year, stamp.Month, stamp.Day);
    stamp.Year = OracleYear(year);
    return stamp;
}

TStamp FirstOfMonth(const TStamp &stamp, int month)
{
    TStamp result;
    result.Year = stamp.Year;
    result.Month = month;
    return result;
}

// The first day of the week that holds day, weeks starting on the week day of start.
TStamp WeekStart(const TStamp &stamp, long long start)
{
    const long long day = DayNumber(stamp);
    return Midnight(day - (((day - start) % 7) + 7) % 7);
}

// Monday of the first ISO week of the ISO year that holds stamp.
long long IsoYearStart(int calendarYear)
{
    const long long january4 = DaysFromCivil(calendarYear, 1, 4);
    return january4 - (((january4 - 4) % 7) + 7) % 7; // 1970-01-05 was a Monday: (day - 4) % 7 == 0
}

enum class TUnit { Century, Year, IsoYear, Quarter, Month, Week, IsoWeek, MonthWeek, Day, WeekDay, Hour, Minute };

TUnit UnitOf(const std::string &format)
{
    static const std::pair<const char *, TUnit> units[] = {
        {"CC", TUnit::Century},   {"SCC", TUnit::Century},  {"SYYYY", TUnit::Year},  {"YYYY", TUnit::Year},
        {"YEAR", TUnit::Year},    {"SYEAR", TUnit::Year},   {"YYY", TUnit::Year},    {"YY", TUnit::Year},
        {"Y", TUnit::Year},       {"IYYY", TUnit::IsoYear}, {"IYY", TUnit::IsoYear}, {"IY", TUnit::IsoYear},
        {"I", TUnit::IsoYear},    {"Q", TUnit::Quarter},    {"MONTH", TUnit::Month}, {"MON", TUnit::Month},
        {"MM", TUnit::Month},     {"RM", TUnit::Month},     {"WW", TUnit::Week},     {"IW", TUnit::IsoWeek},
        {"W", TUnit::MonthWeek},  {"DDD", TUnit::Day},      {"DD", TUnit::Day},      {"J", TUnit::Day},
        {"DAY", TUnit::WeekDay},  {"DY", TUnit::WeekDay},   {"D", TUnit::WeekDay},   {"HH", TUnit::Hour},
        {"HH12", TUnit::Hour},    {"HH24", TUnit::Hour},    {"MI", TUnit::Minute},
    };
    const std::string name = Upper(format);
    for (const auto &[text, unit] : units)
        if (name == text)
            return unit;
    // Error Messages, ORA-01899: a format the function does not round or truncate to, such
    // as SS.
    throw TOraError(1899, "bad precision specifier");
}

// The start of the unit that holds stamp.
TStamp Truncated(const TStamp &stamp, TUnit unit)
{
    TStamp result = stamp;
    result.Fraction = 0;
    result.ZoneMinutes = 0;
    switch (unit) {
    case TUnit::Century: {
        // Centuries begin with their year 1: 2001, 1901; before Christ, -100 ... -1 is one.
        const int year = stamp.Year > 0 ? (stamp.Year - 1) / 100 * 100 + 1 : -((-stamp.Year - 1) / 100 * 100 + 100);
        result = TStamp();
        result.Year = year;
        return result;
    }
    case TUnit::Year:
        return FirstOfMonth(stamp, 1);
    case TUnit::IsoYear: {
        const int calendarYear = CalendarYear(stamp.Year);
        long long start = IsoYearStart(calendarYear + 1);
        if (DayNumber(stamp) < start)
            start = IsoYearStart(calendarYear);
        if (DayNumber(stamp) < start)
            start = IsoYearStart(calendarYear - 1);
        return Midnight(start);
    }
    case TUnit::Quarter:
        return FirstOfMonth(stamp, (stamp.Month - 1) / 3 * 3 + 1);
    case TUnit::Month:
        return FirstOfMonth(stamp, stamp.Month);
    case TUnit::Week:
        return WeekStart(stamp, DaysFromCivil(CalendarYear(stamp.Year), 1, 1));
    case TUnit::IsoWeek:
        return WeekStart(stamp, 4); // Monday
    case TUnit::MonthWeek:
        return WeekStart(stamp, DaysFromCivil(CalendarYear(stamp.Year), stamp.Month, 1));
    case TUnit::Day:
        return Midnight(DayNumber(stamp));
    case TUnit::WeekDay:
        return WeekStart(stamp, 3); // Sunday, as the AMERICA territory starts its weeks
    case TUnit::Hour:
        result.Minute = result.Second = 0;
        return result;
    case TUnit::Minute:
        result.Second = 0;
        return result;
    }
    return result;
}

// The start of the next unit after the one that starts at start.
TStamp NextStart(const TStamp &start, TUnit unit)
{
    TStamp next = start;
    switch (unit) {
    case TUnit::Century:
        next.Year = start.Year + 100;
        if (start.Year < 0 && next.Year >= 0)
            next.Year += 1; // no year 0
        return next;
    case TUnit::Year:
        next.Year = start.Year == -1 ? 1 : start.Year + 1;
        return next;
    case TUnit::IsoYear:
        return Truncated(Midnight(DayNumber(start) + 7 * 53), TUnit::IsoYear);
    case TUnit::Quarter:
    case TUnit::Month: {
        const int months = unit == TUnit::Quarter ? 3 : 1;
        next.Month = start.Month + months;
        if (next.Month > 12) {
            next.Month -= 12;
            next.Year = start.Year == -1 ? 1 : start.Year + 1;
        }
        return next;
    }
    case TUnit::Week:
    case TUnit::IsoWeek:
    case TUnit::MonthWeek:
    case TUnit::WeekDay:
        return Midnight(DayNumber(start) + 7);
    case TUnit::Day:
        return Midnight(DayNumber(start) + 1);
    case TUnit::Hour:
    case TUnit::Minute: {
        const long long seconds = unit == TUnit::Hour ? 3600 : 60;
        const long long at = DayNumber(start) * 86400 + start.Hour * 3600 + start.Minute * 60 + seconds;
        TStamp result = Midnight(at / 86400);
        result.Hour = static_cast<int>(at % 86400 / 3600);
        result.Minute = static_cast<int>(at % 3600 / 60);
        return result;
    }
    }
    return next;
}

// Seconds since 1970-01-01 of a stamp's date and time.
long long SecondsOf(const TStamp &stamp)
{
    return DayNumber(stamp) * 86400 + stamp.Hour * 3600 + stamp.Minute * 60 + stamp.Second;
}

// ROUND rounds up from the middle of a unit; the middle the reference names for each: the
// 16th of a month, the 16th day of a quarter's second month, 1 July of a year, the year 51 of
// a century. Weeks, days, hours and minutes round at their half.
TStamp Rounded(const TStamp &stamp, TUnit unit)
{
    const TStamp start = Truncated(stamp, unit);
    const TStamp next = NextStart(start, unit);
    TStamp middle;
    switch (unit) {
    case TUnit::Century:
        middle = start;
        middle.Year = start.Year + 50;
        break;
    case TUnit::Year:
        middle = FirstOfMonth(start, 7);
        break;
    case TUnit::Quarter:
        middle = FirstOfMonth(start, start.Month + 1);
        middle.Day = 16;
        break;
    case TUnit::Month:
        middle = start;
        middle.Day = 16;
        break;
    default: {
        const long long half = (SecondsOf(next) - SecondsOf(start)) / 2;
        return SecondsOf(stamp) - SecondsOf(start) >= half ? next : start;
    }
    }
    const bool up = SecondsOf(stamp) >= SecondsOf(middle);
    return up ? next : start;
}

TStamp DateArgument(sqlite3_value *value)
{
    TStamp stamp = StoredStamp(value);
    stamp.Fraction = 0;
    stamp.ZoneMinutes = 0;
    return stamp;
}

template <bool Round> void RoundOrTruncate(sqlite3_context *context, int count, sqlite3_value **values)
{
    Guarded(context, [&] {
        Arguments(count, 1, 2);
        if (AnyNull(count, values)) {
            sqlite3_result_null(context);
            return;
        }
        const TUnit unit = count == 2 ? UnitOf(TextOf(values[1])) : TUnit::Day;
        const TStamp stamp = DateArgument(values[0]);
        ResultText(context, StoredText(Round ? Rounded(stamp, unit) : Truncated(stamp, unit), TDateKind::Date));
    });
}

bool IsLastDay(const TStamp &stamp)
{
    return stamp.Day == DaysInMonth(stamp.Year, stamp.Month);
}

// ADD_MONTHS: the same day n months on; the last day of a month, or a day the other month
// lacks, gives that month's last day. n is truncated to a whole number.
void AddMonths(sqlite3_context *context, int count, sqlite3_value **values)
{
    Guarded(context, [&] {
        Arguments(count, 2, 2);
        if (AnyNull(count, values)) {
            sqlite3_result_null(context);
            return;
        }
        const TStamp stamp = DateArgument(values[0]);
        const auto months = static_cast<long long>(std::trunc(sqlite3_value_double(values[1])));
        const long long index = static_cast<long long>(CalendarYear(stamp.Year)) * 12 + (stamp.Month - 1) + months;
        TStamp result = stamp;
        const long long year = index >= 0 ? index / 12 : -((-index + 11) / 12);
        result.Month = static_cast<int>(index - year * 12) + 1;
        result.Year = OracleYear(static_cast<int>(year));
        if (result.Year < -4712 || result.Year > 9999)
            throw TOraError(1841, "(full) year must be between -4713 and +9999, and not be 0");
        const int last = DaysInMonth(result.Year, result.Month);
        if (IsLastDay(stamp) || result.Day > last)
            result.Day = last;
        ResultText(context, StoredText(result, TDateKind::Date));
    });
}

// MONTHS_BETWEEN: whole months when both days are the same day of the month or both are
// last days; else the difference of the days and times counted in months of 31 days.
void MonthsBetween(sqlite3_context *context, int count, sqlite3_value **values)
{
    Guarded(context, [&] {
        Arguments(count, 2, 2);
        if (AnyNull(count, values)) {
            sqlite3_result_null(context);
            return;
        }
        const TStamp a = DateArgument(values[0]);
        const TStamp b = DateArgument(values[1]);
        const long long months = (static_cast<long long>(CalendarYear(a.Year)) - CalendarYear(b.Year)) * 12 +
                                 (a.Month - b.Month);
        if (a.Day == b.Day || (IsLastDay(a) && IsLastDay(b))) {
            sqlite3_result_int64(context, months);
            return;
        }
        const long long seconds = (a.Day - b.Day) * 86400LL + (a.Hour - b.Hour) * 3600LL +
                                  (a.Minute - b.Minute) * 60LL + (a.Second - b.Second);
        sqlite3_result_double(context, static_cast<double>(months) + static_cast<double>(seconds) / (31.0 * 86400));
    });
}

// LAST_DAY: the last day of the month, at the same time of day.
void LastDay(sqlite3_context *context, int count, sqlite3_value **values)
{
    Guarded(context, [&] {
        Arguments(count, 1, 1);
        if (AnyNull(count, values)) {
            sqlite3_result_null(context);
            return;
        }
        TStamp stamp = DateArgument(values[0]);
        stamp.Day = DaysInMonth(stamp.Year, stamp.Month);
        ResultText(context, StoredText(stamp, TDateKind::Date));
    });
}

// QM_ADD_DAYS(date, days, sign): a date plus (sign 1) or minus (-1) a number of days,
// fractions of a day included, to the second (SQL Language Reference, Datetime/Interval
// Arithmetic), on the double's own calendar, which holds the years before Christ as SQLite's
// datetime() does not; ORA-01841 past the years a DATE holds.
void AddDays(sqlite3_context *context, int count, sqlite3_value **values)
{
    Guarded(context, [&] {
        Arguments(count, 3, 3);
        if (AnyNull(count, values)) {
            sqlite3_result_null(context);
            return;
        }
        const TStamp stamp = DateArgument(values[0]);
        const double days = sqlite3_value_int(values[2]) * std::strtod(PlainText(DecimalOfValue(values[1])).c_str(), nullptr);
        // Milliseconds first, as SQLite's date arithmetic kept them, then whole seconds.
        const long long milliseconds = SecondsOf(stamp) * 1000 + std::llround(days * 86400000.0);
        const long long seconds = milliseconds >= 0 ? milliseconds / 1000 : -((-milliseconds + 999) / 1000);
        const long long day = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
        TStamp result = Midnight(day);
        const long long inDay = seconds - day * 86400;
        result.Hour = static_cast<int>(inDay / 3600);
        result.Minute = static_cast<int>(inDay % 3600 / 60);
        result.Second = static_cast<int>(inDay % 60);
        if (result.Year < -4712 || result.Year > 9999)
            throw TOraError(1841, "(full) year must be between -4713 and +9999, and not be 0");
        ResultText(context, StoredText(result, TDateKind::Date));
    });
}

// QM_DAYS_BETWEEN(a, b): a - b in days, fractions of a day included (SQL Language Reference,
// Datetime/Interval Arithmetic: DATE - DATE is a number of days).
void DaysBetween(sqlite3_context *context, int count, sqlite3_value **values)
{
    Guarded(context, [&] {
        Arguments(count, 2, 2);
        if (AnyNull(count, values)) {
            sqlite3_result_null(context);
            return;
        }
        const long long seconds = SecondsOf(DateArgument(values[0])) - SecondsOf(DateArgument(values[1]));
        if (seconds % 86400 == 0)
            sqlite3_result_int64(context, seconds / 86400);
        else
            sqlite3_result_double(context, static_cast<double>(seconds) / 86400.0);
    });
}

} // namespace

void RegisterDateFunctions(sqlite3 *db, TSession *session)
{
    using TFunction = void (*)(sqlite3_context *, int, sqlite3_value **);
    const std::pair<const char *, TFunction> functions[] = {
        {"QM_TRUNC_DATE", RoundOrTruncate<false>}, {"QM_ROUND_DATE", RoundOrTruncate<true>},
        {"QM_ADD_MONTHS", AddMonths},              {"QM_MONTHS_BETWEEN", MonthsBetween},
        {"QM_LAST_DAY", LastDay},                  {"QM_ADD_DAYS", AddDays},
        {"QM_DAYS_BETWEEN", DaysBetween},
    };
    for (const auto &[name, function] : functions)
        sqlite3_create_function(db, name, -1, SQLITE_UTF8, session, function, nullptr, nullptr);
}

} // namespace OciDouble
