#pragma once
// Texts and values between the Oracle client's forms and ours: number texts, the 7-byte
// DATE, connect strings and connect modes.

#include "platform/oci/UOciApi.h"

#include <QDateTime>
#include <QString>

namespace UOciConvert {
// A NUMBER as the client wrote it into a text buffer, as exact decimal text with "." as
// separator: the session's decimal character becomes ".", ".5" becomes "0.5", and the
// exponent form used for very large or small magnitudes ("1.5E+20") is written out.
QString NumberText(const char *text, int length);
// A number's text in the plain form of an integer of at most 18 digits ("0", "-42"), read
// without passing through a QString; false for any other text, which NumberText reads.
bool PlainIntegerText(const char *text, int length, qint64 &value);

// The client's 7-byte DATE (century and year excess 100, time parts plus 1).
void EncodeDate(const QDate &date, const QTime &time, ub1 *target);
void EncodeDate(int year, int month, int day, int hour, int minute, int second, ub1 *target);
// The date as the calendar reading it is (UTimeUtil::CalendarDateTime): a DATE has no zone,
// so none is applied and every date and time it can hold comes out as itself.
QDateTime DecodeDate(const ub1 *source);
// The region of a time zone name as OCIDateTimeGetTimeZoneName gives it: the name itself
// ("Europe/Berlin"), or empty for a value that holds an offset only, whose name is that
// offset ("+02:00").
QString ZoneRegion(const char *name, int length);

// An INTERVAL value as the client's descriptors hold it: every field carries the value's
// sign, the fraction is in nanoseconds.
struct TOciInterval
{
    bool YearToMonth = false;
    sb4 Years = 0, Months = 0;
    sb4 Days = 0, Hours = 0, Minutes = 0, Seconds = 0, Nanoseconds = 0;
    bool operator==(const TOciInterval &) const = default;
};
// The interval's text as the server writes one without a format: a sign, the leading field
// in at least leadingDigits digits, the fraction in fractionDigits digits or as many more as
// it needs to stay exact ("+01-02", "-000000003 04:05:06.123456789").
QString IntervalText(const TOciInterval &interval, int leadingDigits, int fractionDigits);
// Reads "[+|-]Y-M" or "[+|-]D HH:MI:SS[.fffffffff]" (blanks around allowed), the texts
// IntervalText writes; false for any other text.
bool ParseInterval(QStringView text, TOciInterval &interval);

// The connect string for OCIServerAttach: a "host:port:SID" server becomes a full connect
// descriptor; a plain host with a port above 0 becomes one too, with the database as SID
// (or "host:port" when there is none); anything else (a client alias, an easy-connect text,
// a descriptor) goes as it is. connectDataKey names the database in the descriptor: "SID",
// or "SERVICE_NAME" for a pluggable database, which a listener knows by its service only.
QString ConnectString(const QString &server, int port, const QString &database,
                      const QString &connectDataKey = QStringLiteral("SID"));
QString ConnectDescriptor(const QString &host, const QString &port, const QString &database,
                          const QString &connectDataKey = QStringLiteral("SID"));

// The session mode of the option "ConnectMode" (cmNormal, cmSysDBA, cmSysOper; empty is
// normal); raises EDatabaseError for any other text.
ub4 SessionMode(const QString &connectMode);
} // namespace UOciConvert
