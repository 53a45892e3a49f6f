#pragma once
// What the reading and the writing of datetime format models share: a mask's elements and
// the calendar.

#include "tests/doubles/oci/OciDoubleDateMasks.h"

#include <string>
#include <vector>

namespace OciDouble::DateMask {

enum class TCode {
    Literal,
    Punctuation,
    FillMode,
    ExactMode,
    Year4,
    SignedYear4,
    Year3,
    Year2,
    Year1,
    RoundYear4,
    RoundYear2,
    Month,
    MonthAbbreviation,
    MonthName,
    Day,
    DayOfYear,
    WeekDay,
    DayName,
    DayAbbreviation,
    Hour12,
    Hour24,
    Minute,
    Second,
    SecondsOfDay,
    Fraction,
    Meridian,
    MeridianDots,
    Era,
    EraDots,
    Julian,
    Radix,
    ZoneHour,
    ZoneMinute,
    ZoneRegion,
    ZoneAbbreviation,
    Century,
    Quarter,
    WeekOfYear,
    WeekOfMonth,
};

struct TElement
{
    TCode Code;
    std::string Text; // as the mask writes it: the literal, or the element's letters
    int Digits = 0;   // of FF1 to FF9
};


extern const char *const MonthNames[12];
extern const char *const DayNames[7];

[[noreturn]] void Refuse(int code, const char *text);
std::vector<TElement> Elements(const std::string &mask);
// A DATE has no fractions and no zone, a TIMESTAMP no zone: their masks cannot name them.
void CheckElementsFit(const std::vector<TElement> &elements, TDateKind kind);
// Digits a numeric element reads at most; 0 for the others.
int WidthOf(const TElement &element);

// Days since 1970-01-01 of a proleptic Gregorian date whose year 0 is 1 BC.
long long DaysFromCivil(int year, int month, int day);
void CivilFromDays(long long days, int &year, int &month, int &day);
// Oracle's years skip 0: -1 is 1 BC, the calendar's year 0.
int CalendarYear(int year);
int OracleYear(int calendarYear);
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
long long DayNumber(const TStamp &stamp);
// J counts days from 1 January 4712 BC; this is the J of 1970-01-01.
constexpr long long JulianOfEpoch = 2440588;
int WeekDayOf(const TStamp &stamp); // 1 = Sunday, as the AMERICA territory counts
int DayOfYearOf(const TStamp &stamp);

} // namespace OciDouble::DateMask
