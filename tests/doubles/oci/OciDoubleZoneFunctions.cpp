// The SQL functions of time zones in expressions:
//   QM_AT_TIME_ZONE(x, zoned, zone)  x AT TIME ZONE zone (zoned: whether x has a zone)
//   QM_IN_SESSION_ZONE(x)            a local time zone column's value in the session's zone
//   QM_SESSIONTIMEZONE()             SESSIONTIMEZONE

#include "tests/doubles/oci/OciDoubleValueCalls.h"
#include "tests/doubles/oci/OciDoubleZones.h"

#include <cstdio>

namespace OciDouble {

namespace {

std::string OffsetText(int minutes)
{
    const int magnitude = minutes < 0 ? -minutes : minutes;
    char text[8];
    std::snprintf(text, sizeof(text), "%c%02d:%02d", minutes < 0 ? '-' : '+', magnitude / 60 % 100, magnitude % 60);
    return text;
}

// SQL Language Reference, Datetime Expressions: the value in the zone given, an offset or a
// region; a TIMESTAMP without a zone is read in the session's zone first (Datetime Data
// Types: a TIMESTAMP converts to TIMESTAMP WITH TIME ZONE in the session time zone).
void AtTimeZoneFunction(sqlite3_context *context, int count, sqlite3_value **values)
{
    Guarded(context, [&] {
        Arguments(count, 3, 3);
        if (IsNull(values[0]) || IsNull(values[2])) {
            sqlite3_result_null(context);
            return;
        }
        TStamp stamp = StoredStamp(values[0]);
        TReading reading = ReadingOf(stamp);
        int from = stamp.ZoneMinutes;
        if (sqlite3_value_int(values[1]) == 0) {
            std::string region;
            from = SessionOffsetAt(NlsOf(context).TimeZone, reading, region);
        }
        const std::string zone = TextOf(values[2]);
        int to = 0;
        std::string region;
        if (!ReadZoneText(zone, reading, to, region))
            throw TOraError(1857, "not a valid time zone");
        if (region.empty())
            ShiftReading(reading, from, to);
        else
            to = ReadingInRegion(region, reading, from);
        SetReading(stamp, reading);
        stamp.ZoneMinutes = to;
        stamp.Region = region;
        ResultText(context, StoredText(stamp, TDateKind::TimestampTz));
    });
}

void InSessionZoneFunction(sqlite3_context *context, int count, sqlite3_value **values)
{
    Guarded(context, [&] {
        Arguments(count, 1, 1);
        if (IsNull(values[0])) {
            sqlite3_result_null(context);
            return;
        }
        ResultText(context, InSessionZone(TextOf(values[0]), NlsOf(context).TimeZone));
    });
}

// SQL Language Reference, SESSIONTIMEZONE: the session's zone as an offset ('-05:00') or a
// region name, as ALTER SESSION set it; the client's own zone for LOCAL, as its offset now.
void SessionTimeZoneFunction(sqlite3_context *context, int count, sqlite3_value **)
{
    Guarded(context, [&] {
        Arguments(count, 0, 0);
        const std::string &setting = NlsOf(context).TimeZone;
        std::string region;
        const int minutes = SessionOffsetAt(setting, TReading{}, region);
        ResultText(context, region.empty() ? OffsetText(minutes) : region);
    });
}

} // namespace

void RegisterZoneFunctions(sqlite3 *db, TSession *session)
{
    using TFunction = void (*)(sqlite3_context *, int, sqlite3_value **);
    const std::pair<const char *, TFunction> functions[] = {
        {"QM_AT_TIME_ZONE", AtTimeZoneFunction},
        {"QM_IN_SESSION_ZONE", InSessionZoneFunction},
        {"QM_SESSIONTIMEZONE", SessionTimeZoneFunction},
    };
    for (const auto &[name, function] : functions)
        sqlite3_create_function(db, name, -1, SQLITE_UTF8, session, function, nullptr, nullptr);
}

} // namespace OciDouble
