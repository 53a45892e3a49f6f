#include "tests/doubles/oci/OciDoubleZones.h"

#include "tests/doubles/oci/OciDoubleCore.h"
#include "tests/doubles/oci/OciDoubleNls.h"

#include <QDateTime>
#include <QHash>
#include <QTimeZone>

#include <algorithm>
#include <cctype>
#include <vector>

namespace OciDouble {

namespace {

// The region names by their upper-case spelling, since the server reads them in any case.
const QHash<QByteArray, QByteArray> &RegionsByUpperName()
{
    static const QHash<QByteArray, QByteArray> regions = [] {
        QHash<QByteArray, QByteArray> result;
        for (const QByteArray &id : QTimeZone::availableTimeZoneIds())
            result.insert(id.toUpper(), id);
        return result;
    }();
    return regions;
}

QTimeZone ZoneOf(const std::string &region)
{
    const std::string canonical = CanonicalRegion(region);
    if (canonical.empty())
        throw TOraError(1882, "timezone region not found");
    return QTimeZone(QByteArray::fromStdString(canonical));
}

// Seconds since 1970 of the reading taken as UTC; QDate counts years as the server does,
// with no year 0.
qint64 SecondsOf(const TReading &reading)
{
    return QDateTime(QDate(reading.Year, reading.Month, reading.Day),
                     QTime(reading.Hour, reading.Minute, reading.Second), Qt::UTC)
        .toSecsSinceEpoch();
}

TReading ReadingAt(qint64 seconds)
{
    const QDateTime value = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    TReading reading;
    reading.Year = value.date().year();
    reading.Month = value.date().month();
    reading.Day = value.date().day();
    reading.Hour = value.time().hour();
    reading.Minute = value.time().minute();
    reading.Second = value.time().second();
    return reading;
}

QDateTime InstantOf(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

} // namespace

std::string CanonicalRegion(const std::string &name)
{
    const auto &regions = RegionsByUpperName();
    const auto found = regions.constFind(QByteArray::fromStdString(name).toUpper());
    return found == regions.constEnd() ? std::string() : found->toStdString();
}

int RegionOffsetAt(const std::string &region, const TReading &reading, const std::string &abbreviation)
{
    const QTimeZone zone = ZoneOf(region);
    const qint64 local = SecondsOf(reading);
    // The offsets a day either side hold every offset a reading of this day can have.
    std::vector<int> candidates;
    for (const qint64 probe : {local - 86400, local, local + 86400}) {
        const int offset = zone.offsetFromUtc(InstantOf(probe));
        if (std::find(candidates.begin(), candidates.end(), offset) == candidates.end())
            candidates.push_back(offset);
    }
    std::vector<int> valid;
    for (const int offset : candidates)
        if (zone.offsetFromUtc(InstantOf(local - offset)) == offset)
            valid.push_back(offset);
    if (valid.empty())
        throw TOraError(1878, "specified field not found in datetime or interval");
    if (!abbreviation.empty()) {
        for (const int offset : valid)
            if (zone.abbreviation(InstantOf(local - offset)).toUpper().toStdString() == abbreviation)
                return offset / 60;
        throw TOraError(1857, "not a valid time zone");
    }
    for (const int offset : valid)
        if (!zone.isDaylightTime(InstantOf(local - offset)))
            return offset / 60;
    return valid.front() / 60;
}

int ReadingInRegion(const std::string &region, TReading &reading, int offsetMinutes)
{
    const QTimeZone zone = ZoneOf(region);
    const qint64 instant = SecondsOf(reading) - offsetMinutes * 60;
    const int offset = zone.offsetFromUtc(InstantOf(instant)) / 60;
    reading = ReadingAt(instant + offset * 60);
    return offset;
}

void ShiftReading(TReading &reading, int fromMinutes, int toMinutes)
{
    reading = ReadingAt(SecondsOf(reading) + (toMinutes - fromMinutes) * 60);
}

std::string RegionAbbreviation(const std::string &region, const TReading &reading, int offsetMinutes)
{
    return ZoneOf(region).abbreviation(InstantOf(SecondsOf(reading) - offsetMinutes * 60)).toStdString();
}

bool ReadZoneText(const std::string &text, const TReading &reading, int &zoneMinutes, std::string &region)
{
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ')
        ++at;
    if (at == text.size())
        return false;
    if (text[at] == '+' || text[at] == '-') {
        int hours = 0, minutes = 0;
        std::size_t digits = 0;
        std::size_t i = at + 1;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && digits < 2; ++i, ++digits)
            hours = hours * 10 + (text[i] - '0');
        if (digits == 0)
            return false;
        if (i < text.size() && text[i] == ':') {
            ++i;
            for (digits = 0; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && digits < 2;
                 ++i, ++digits)
                minutes = minutes * 10 + (text[i] - '0');
        }
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (i != text.size())
            return false;
        if (hours > 15)
            throw TOraError(1874, "time zone hour must be between -15 and 15");
        if (minutes > 59)
            throw TOraError(1875, "time zone minute must be between -59 and 59");
        zoneMinutes = (text[at] == '-' ? -1 : 1) * (hours * 60 + minutes);
        region.clear();
        return true;
    }
    if (!std::isalpha(static_cast<unsigned char>(text[at])))
        return false;
    std::size_t end = at;
    while (end < text.size() && text[end] != ' ')
        ++end;
    std::size_t next = end;
    while (next < text.size() && text[next] == ' ')
        ++next;
    std::string abbreviation;
    for (std::size_t i = next; i < text.size() && text[i] != ' '; ++i)
        abbreviation += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    if (next + abbreviation.size() != text.size())
        return false;
    region = CanonicalRegion(text.substr(at, end - at));
    if (region.empty())
        throw TOraError(1882, "timezone region not found");
    zoneMinutes = RegionOffsetAt(region, reading, abbreviation);
    return true;
}

std::string SessionTimeZoneSetting(const std::string &value)
{
    const std::string upper = Upper(value);
    if (upper == "LOCAL")
        return std::string();
    if (upper == "DBTIMEZONE")
        return "+00:00";
    int minutes = 0;
    std::string region;
    if (!ReadZoneText(value, TReading{}, minutes, region))
        throw TOraError(1857, "not a valid time zone");
    return region.empty() ? value : region;
}

int SessionOffsetAt(const std::string &sessionZone, const TReading &reading, std::string &region)
{
    region.clear();
    if (sessionZone.empty())
        return LocalNow().ZoneMinutes;
    int minutes = 0;
    ReadZoneText(sessionZone, reading, minutes, region);
    return minutes;
}

std::string InSessionZone(const std::string &stored, const std::string &sessionZone)
{
    TDateTime value(UOci::OCI_DTYPE_TIMESTAMP_TZ);
    if (!ParseDateText(stored, value))
        return stored;
    TReading reading{value.Year, value.Month, value.Day, value.Hour, value.Minute, value.Second};
    std::string region;
    // The session's offset at the instant: a region's rules are asked for the instant itself,
    // a fixed offset is one.
    if (sessionZone.empty()) {
        value.ZoneMinutes = LocalNow().ZoneMinutes;
        ShiftReading(reading, DatabaseZoneMinutes, value.ZoneMinutes);
    } else {
        int minutes = 0;
        ReadZoneText(sessionZone, TReading{}, minutes, region);
        if (region.empty()) {
            value.ZoneMinutes = minutes;
            ShiftReading(reading, DatabaseZoneMinutes, minutes);
        } else {
            value.ZoneMinutes = ReadingInRegion(region, reading, DatabaseZoneMinutes);
        }
    }
    value.Year = reading.Year;
    value.Month = reading.Month;
    value.Day = reading.Day;
    value.Hour = reading.Hour;
    value.Minute = reading.Minute;
    value.Second = reading.Second;
    value.Region = region;
    return DateText(value, true, true);
}

TStamp InDatabaseZone(const TStamp &stamp)
{
    TStamp result = stamp;
    TReading reading = ReadingOf(stamp);
    ShiftReading(reading, stamp.ZoneMinutes, DatabaseZoneMinutes);
    SetReading(result, reading);
    result.ZoneMinutes = DatabaseZoneMinutes;
    result.Region.clear();
    return result;
}

} // namespace OciDouble
