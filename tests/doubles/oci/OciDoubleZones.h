#pragma once
// Time zone regions as the server knows them: a region's offset at a reading, the reading of
// an instant in a region, and its abbreviation. The rules come from Qt's copy of the tz
// database, which is the same data the server's time zone files are made from.

#include "tests/doubles/oci/OciDoubleDateMasks.h"

#include <string>

struct sqlite3;

namespace OciDouble {

struct TSession;

// A local reading: Year is negative before Christ, as the double's dates count.
struct TReading
{
    int Year = 1, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
};

inline TReading ReadingOf(const TStamp &stamp)
{
    return {stamp.Year, stamp.Month, stamp.Day, stamp.Hour, stamp.Minute, stamp.Second};
}

inline void SetReading(TStamp &stamp, const TReading &reading)
{
    stamp.Year = reading.Year;
    stamp.Month = reading.Month;
    stamp.Day = reading.Day;
    stamp.Hour = reading.Hour;
    stamp.Minute = reading.Minute;
    stamp.Second = reading.Second;
}

// The region's name as the time zone file spells it, for a name in any letter case; empty
// for a name the file does not hold.
std::string CanonicalRegion(const std::string &name);

// The offset in minutes in force in region at reading. A reading the region skips when its
// clocks go forward is ORA-01878. Of the two a repeated hour has, the standard-time one is
// taken (the server's ERROR_ON_OVERLAP_TIME is FALSE), unless abbreviation ("CEST") names
// the other; an abbreviation the region never uses at that reading is ORA-01857.
int RegionOffsetAt(const std::string &region, const TReading &reading, const std::string &abbreviation = {});

// The reading in region of the instant that reading at offsetMinutes is; returns the
// region's offset then.
int ReadingInRegion(const std::string &region, TReading &reading, int offsetMinutes);

// The reading at toMinutes of the instant that reading at fromMinutes is.
void ShiftReading(TReading &reading, int fromMinutes, int toMinutes);

// The abbreviation (TZD) in force in region at the instant of reading at offsetMinutes.
std::string RegionAbbreviation(const std::string &region, const TReading &reading, int offsetMinutes);

// Reads a zone as a value's text, a literal or OCIDateTimeConstruct gives it: "+02:00",
// "-3:30", a region ("Europe/Berlin") or a region and its abbreviation ("Europe/Berlin
// CEST"). Sets the offset at reading and the region (empty for an offset). False when the
// text is no zone; an unknown region is ORA-01882.
bool ReadZoneText(const std::string &text, const TReading &reading, int &zoneMinutes, std::string &region);

// The database's own zone (DBTIMEZONE), in which TIMESTAMP WITH LOCAL TIME ZONE columns keep
// their values.
constexpr int DatabaseZoneMinutes = 0;

// The session's TIME_ZONE as ALTER SESSION SET TIME_ZONE sets it: LOCAL is the client's own
// zone (kept as empty), DBTIMEZONE the database's, else an offset or a region; any other
// text is ORA-01857, an unknown region ORA-01882.
std::string SessionTimeZoneSetting(const std::string &value);

// The offset of the session's zone at a local reading; region is set to its region, or
// emptied for a zone given by its offset. The client's own zone is its offset now.
int SessionOffsetAt(const std::string &sessionZone, const TReading &reading, std::string &region);

// A local time zone column's kept value (the database zone's reading) as the session sees
// it: the reading in the session's zone, with that zone's offset and region.
std::string InSessionZone(const std::string &stored, const std::string &sessionZone);

// A value as a local time zone column keeps it: stamp's instant read in the database's zone,
// without a zone of its own.
TStamp InDatabaseZone(const TStamp &stamp);

// QM_AT_TIME_ZONE, QM_IN_SESSION_ZONE and QM_SESSIONTIMEZONE (OciDoubleZoneFunctions.cpp).
void RegisterZoneFunctions(sqlite3 *db, TSession *session);

} // namespace OciDouble
