#pragma once
// Database timestamp values as the data-access layer hands them over. Fractions holds
// nanoseconds, so TIMESTAMP(9) values travel without loss.

#include <cstdint>

struct TSQLTimeStamp
{
    std::int16_t Year = 0;
    std::uint16_t Month = 0;
    std::uint16_t Day = 0;
    std::uint16_t Hour = 0;
    std::uint16_t Minute = 0;
    std::uint16_t Second = 0;
    std::uint32_t Fractions = 0;
    bool operator==(const TSQLTimeStamp &) const = default;
};

struct TSQLTimeStampOffset
{
    std::int16_t Year = 0;
    std::uint16_t Month = 0;
    std::uint16_t Day = 0;
    std::uint16_t Hour = 0;
    std::uint16_t Minute = 0;
    std::uint16_t Second = 0;
    std::uint32_t Fractions = 0;
    // Both carry the zone's sign: -03:30 is TimeZoneHour -3, TimeZoneMinute -30.
    std::int16_t TimeZoneHour = 0;
    std::int16_t TimeZoneMinute = 0;
    bool operator==(const TSQLTimeStampOffset &) const = default;
};

// Digits of TSQLTimeStamp::Fractions.
constexpr int SQLTimeStampFractionDigits = 9;
