#pragma once
// Database timestamp values as the data-access layer hands them over. Fractions holds
// nanoseconds, so TIMESTAMP(9) values travel without loss.

#include <QString>

#include <cstdint>

class QDate;
class QDateTime;
class QTime;
struct TSQLTimeStampOffset;

struct TSQLTimeStamp
{
    std::int16_t Year = 0;
    std::uint16_t Month = 0;
    std::uint16_t Day = 0;
    std::uint16_t Hour = 0;
    std::uint16_t Minute = 0;
    std::uint16_t Second = 0;
    std::uint32_t Fractions = 0;

    TSQLTimeStamp() = default;
    constexpr TSQLTimeStamp(int year, int month, int day, int hour, int minute, int second,
                            std::uint32_t fractions)
        : Year(static_cast<std::int16_t>(year)), Month(static_cast<std::uint16_t>(month)),
          Day(static_cast<std::uint16_t>(day)), Hour(static_cast<std::uint16_t>(hour)),
          Minute(static_cast<std::uint16_t>(minute)), Second(static_cast<std::uint16_t>(second)),
          Fractions(fractions)
    {}
    // Qt's time holds milliseconds; they become the fraction's first three digits.
    TSQLTimeStamp(const QDate &date, const QTime &time);
    // The value's own wall-clock reading; its zone is dropped, not converted.
    explicit TSQLTimeStamp(const QDateTime &value);
    // The zoned value's wall-clock reading without its zone.
    explicit constexpr TSQLTimeStamp(const TSQLTimeStampOffset &value);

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
    // The time zone region the value was given in ("Europe/Berlin"); empty when it holds an
    // offset only. The offset stays the one in force at the reading, so the value names one
    // instant even in the hour a region repeats when its clocks go back.
    QString TimeZoneName;

    TSQLTimeStampOffset() = default;
    TSQLTimeStampOffset(const TSQLTimeStamp &stamp, int zoneHour, int zoneMinute,
                        const QString &zoneName = QString())
        : Year(stamp.Year), Month(stamp.Month), Day(stamp.Day), Hour(stamp.Hour), Minute(stamp.Minute),
          Second(stamp.Second), Fractions(stamp.Fractions), TimeZoneHour(static_cast<std::int16_t>(zoneHour)),
          TimeZoneMinute(static_cast<std::int16_t>(zoneMinute)), TimeZoneName(zoneName)
    {}
    TSQLTimeStampOffset(int year, int month, int day, int hour, int minute, int second, std::uint32_t fractions,
                        int zoneHour, int zoneMinute, const QString &zoneName = QString())
        : TSQLTimeStampOffset(TSQLTimeStamp(year, month, day, hour, minute, second, fractions), zoneHour,
                              zoneMinute, zoneName)
    {}

    bool operator==(const TSQLTimeStampOffset &) const = default;
};

constexpr TSQLTimeStamp::TSQLTimeStamp(const TSQLTimeStampOffset &value)
    : Year(value.Year), Month(value.Month), Day(value.Day), Hour(value.Hour), Minute(value.Minute),
      Second(value.Second), Fractions(value.Fractions)
{}

// Digits of TSQLTimeStamp::Fractions.
constexpr int SQLTimeStampFractionDigits = 9;
