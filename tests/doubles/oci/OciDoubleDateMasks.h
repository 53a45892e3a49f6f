#pragma once
// Oracle's datetime format models: reading a text into a date by a mask (the server's
// string-to-date conversion rules, FX included) and writing a date by a mask, with the
// server's errors. Month and day names are those of the AMERICAN date language.

#include "tests/doubles/oci/OciDoubleNls.h"

#include <cstdint>
#include <string>

namespace OciDouble {

enum class TDateKind { Date, Timestamp, TimestampTz };

// A date-time value; Year is negative before Christ.
struct TStamp
{
    int Year = 1;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    std::uint32_t Fraction = 0; // nanoseconds
    int ZoneMinutes = 0;        // signed offset from UTC
    std::string Region;         // the time zone region; empty for an offset only
};

// The double keeps dates in SQLite as "YYYY-MM-DD HH:MI:SS", timestamps with
// ".fffffffff" and zoned ones with " +hh:mm" after that, and their region after the offset.
bool ReadStoredStamp(const std::string &text, TStamp &stamp);
std::string StoredText(const TStamp &stamp, TDateKind kind);

// Reads text by mask. A part the text leaves out takes the server's default: the current
// year and month (of now), day 1, midnight, the session's time zone (now's offset).
TStamp ReadByMask(const std::string &text, const std::string &mask, TDateKind kind, const TNls &nls,
                  const TStamp &now);
// Writes stamp by mask; FF without digits writes fractionDigits digits.
std::string WriteByMask(const TStamp &stamp, const std::string &mask, TDateKind kind, int fractionDigits,
                        const TNls &nls);

// The current local time with its offset, as SYSDATE and SYSTIMESTAMP see it.
TStamp LocalNow();

// Fractional seconds rounded to digits (0 to 9), carrying into the seconds and beyond.
TStamp RoundedFraction(const TStamp &stamp, int digits);

} // namespace OciDouble
