/*
 * Tests how TSQLTimeStamp is built from Qt date-times and how its zoned form TSQLTimeStampOffset
 * behaves. Data rows feed readsQtDateTimesWallClock, which checks that the QDateTime constructor
 * and the date-plus-time constructor give the same stamp. A sweep over Julian days checks UTC
 * readings across the whole calendar range QDate supports, and the last two tests check the signed
 * zone fields and the all-zero default.
 */
#include "foundation/USQLTimeStamp.h"

#include <QDateTime>
#include <QTest>

// Lets QTest columns hold TSQLTimeStamp values so QFETCH can read them.
Q_DECLARE_METATYPE(TSQLTimeStamp)

class TestSQLTimeStamp : public QObject
{
    Q_OBJECT

private slots:
    void readsQtDateTimesWallClock_data()
    {
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<TSQLTimeStamp>("expected");
        // Milliseconds scale by one million into the nanosecond field: 123 ms becomes 123000000.
        QTest::newRow("milliseconds become nanoseconds")
            << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 123))
            << TSQLTimeStamp(2024, 2, 29, 23, 59, 58, 123000000);
        // The offset of -12600 seconds is ignored; the stamp keeps the clock reading 01:02:03 and
        // does not shift it to UTC.
        QTest::newRow("zone dropped, not converted")
            << QDateTime(QDate(1999, 12, 31), QTime(1, 2, 3), Qt::OffsetFromUTC, -12600)
            << TSQLTimeStamp(1999, 12, 31, 1, 2, 3, 0);
        QTest::newRow("midnight of year one")
            << QDateTime(QDate(1, 1, 1), QTime(0, 0)) << TSQLTimeStamp(1, 1, 1, 0, 0, 0, 0);
    }
    void readsQtDateTimesWallClock()
    {
        QFETCH(QDateTime, value);
        QFETCH(TSQLTimeStamp, expected);
        QCOMPARE(TSQLTimeStamp(value), expected);
        QCOMPARE(TSQLTimeStamp(value.date(), value.time()), expected);
    }

    // A calendar reading (a date-time in UTC) gives the parts of its date and time, whatever
    // its year: before the epoch, around the leap days of centuries, before year one.
    void utcReadingsGiveTheirDateAndTime()
    {
        const QTime times[] = {QTime(0, 0), QTime(0, 0, 0, 1), QTime(12, 34, 56, 789), QTime(23, 59, 59, 999)};
        int checked = 0;
        // Stepping 37 days and checking each day plus the next two spreads checks over every month
        // position; the range of about 14700 years gives roughly 145000 steps and 435000 checks,
        // well above the floor of 100000 tested at the end.
        for (qint64 day = QDate(-4713, 1, 1).toJulianDay(); day <= QDate(9999, 12, 31).toJulianDay(); day += 37) {
            for (const qint64 near : {day, day + 1, day + 2}) {
                const QDate date = QDate::fromJulianDay(near);
                // Each day's time is taken from the table by its Julian day number, so
                // neighbouring days use different times.
                const QTime &time = times[near % 4];
                const QDateTime value(date, time, Qt::UTC);
                const TSQLTimeStamp expected(date, time);
                if (TSQLTimeStamp(value) != expected)
                    QFAIL(qPrintable(value.toString(Qt::ISODateWithMs)));
                ++checked;
            }
        }
        // Fixed edge dates at the last millisecond: the day before year one, century years with
        // and without a leap day, and both sides of the 1970 epoch.
        for (const QDate &date : {QDate(-1, 12, 31), QDate(1, 1, 1), QDate(1600, 2, 29), QDate(1900, 2, 28),
                                  QDate(1900, 3, 1), QDate(1969, 12, 31), QDate(1970, 1, 1), QDate(2000, 2, 29)}) {
            const QDateTime value(date, QTime(23, 59, 59, 999), Qt::UTC);
            QCOMPARE(TSQLTimeStamp(value), TSQLTimeStamp(date, QTime(23, 59, 59, 999)));
        }
        QVERIFY(checked > 100000);
    }

    void zonedValueKeepsItsStampAndSignedZone()
    {
        const TSQLTimeStamp stamp(1999, 12, 31, 1, 2, 3, 987654321);
        const TSQLTimeStampOffset zoned(stamp, -3, -30);
        // The nine-part constructor must equal the one built from a stamp plus a zone.
        QCOMPARE(zoned, TSQLTimeStampOffset(1999, 12, 31, 1, 2, 3, 987654321, -3, -30));
        // Both zone parts carry the sign, so -03:30 is stored as -3 and -30, not as a negative
        // hour with positive minutes.
        QCOMPARE(zoned.TimeZoneHour, std::int16_t(-3));
        QCOMPARE(zoned.TimeZoneMinute, std::int16_t(-30));
        // Converting back drops the zone and returns the original stamp with its nanoseconds
        // intact.
        QCOMPARE(TSQLTimeStamp(zoned), stamp);
    }

    void emptyValueIsAllZero()
    {
        QCOMPARE(TSQLTimeStamp(), TSQLTimeStamp(0, 0, 0, 0, 0, 0, 0));
        QCOMPARE(TSQLTimeStampOffset(), TSQLTimeStampOffset(TSQLTimeStamp(), 0, 0));
    }
};

QTEST_GUILESS_MAIN(TestSQLTimeStamp)
#include "tst_USQLTimeStamp.moc"
