#include "foundation/USQLTimeStamp.h"

#include <QDateTime>
#include <QTest>

Q_DECLARE_METATYPE(TSQLTimeStamp)

class TestSQLTimeStamp : public QObject
{
    Q_OBJECT

private slots:
    void readsQtDateTimesWallClock_data()
    {
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<TSQLTimeStamp>("expected");
        QTest::newRow("milliseconds become nanoseconds")
            << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 123))
            << TSQLTimeStamp(2024, 2, 29, 23, 59, 58, 123000000);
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

    void zonedValueKeepsItsStampAndSignedZone()
    {
        const TSQLTimeStamp stamp(1999, 12, 31, 1, 2, 3, 987654321);
        const TSQLTimeStampOffset zoned(stamp, -3, -30);
        QCOMPARE(zoned, TSQLTimeStampOffset(1999, 12, 31, 1, 2, 3, 987654321, -3, -30));
        QCOMPARE(zoned.TimeZoneHour, std::int16_t(-3));
        QCOMPARE(zoned.TimeZoneMinute, std::int16_t(-30));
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
