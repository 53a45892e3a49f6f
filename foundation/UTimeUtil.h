#pragma once
// Elapsed-time texts, date placeholders in file names and the fixed texts of database
// date and time values.

#include "foundation/USQLTimeStamp.h"

#include <QDateTime>
#include <QString>

namespace UTimeUtil {
// The system's millisecond tick counter: the clock a run's and a transfer's times are read on.
double Tick();
// "hh:mm:ss"; hours are not capped at 24, seconds are rounded half to even.
QString FormatElapsed(double milliseconds);
double EstimateRemaining(double elapsed, double done, double total);
// Replaces #yyyy#, #mm#, #dd#, #hh#, #mi#, #ss# (any letter case) by the current time.
QString ExpandDateMacros(const QString &text);
QString ExpandDateMacros(const QString &text, const QDateTime &now);
// A database date and time as the plain calendar reading it is. Database values carry no
// zone, and the local zone would shift or refuse a reading in its daylight-saving gap and
// make one of the repeated hour ambiguous; UTC has neither, so every reading exists once
// and compares, sorts and prints as itself.
QDateTime CalendarDateTime(const QDate &date, const QTime &time);
QString DateToText(const QDateTime &value);
QString TimeToText(const QDateTime &value);
QString DateTimeToText(const QDateTime &value);
// The fraction is printed to its full width (nine digits), so the text reads back as the
// same instant.
QString SQLTimeStampToText(const TSQLTimeStamp &value);
// Room for the longest text SQLTimeStampToText writes (every part at its widest).
constexpr qsizetype SQLTimeStampMaxChars = 48;
// The same text as ASCII characters at out, which has room for SQLTimeStampMaxChars; returns
// its length. For writers that hand the text on as bytes.
qsizetype SQLTimeStampToChars(const TSQLTimeStamp &value, char *out);
// The reading, its offset and, for a value given in a region, the region's name after it
// ("2024-03-31 03:30:00.000000000 +02:00 Europe/Berlin").
QString SQLTimeStampOffsetToText(const TSQLTimeStampOffset &value);
} // namespace UTimeUtil
