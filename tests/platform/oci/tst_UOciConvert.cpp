/*
 * Checks the conversions between Oracle client forms and Qt values. Numbers that arrive as client
 * text are rewritten as exact plain decimals, and a plain-integer reader must agree with that
 * general path. Seven-byte DATE values must encode and decode unchanged in any time zone, zone
 * names must yield their region, and intervals must go to text and back. Server settings must
 * become connect strings and session modes. Each check is a _data slot that builds named rows,
 * paired with a slot QtTest runs once per row; the zone test changes the process TZ variable and
 * puts it back through a scope guard before the next row runs.
 */
#include "foundation/UException.h"
#include "platform/oci/UOciConvert.h"

#include <QScopeGuard>
#include <QTest>
#include <ctime>

class TestOciConvert : public QObject
{
    Q_OBJECT

private slots:
    // The client column holds text as the client session writes it (comma separators, no leading
    // zero, exponents, blanks); the exact column is plain decimal with a point and no exponent.
    void writesNumberTextExactly_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("exact");
        QTest::newRow("integer") << "42"
                                 << "42";
        QTest::newRow("session comma") << "-1234,5"
                                       << "-1234.5";
        QTest::newRow("no leading zero") << ".5"
                                         << "0.5";
        QTest::newRow("negative no leading zero") << "-,25"
                                                  << "-0.25";
        // 28 and 10 digits make 38, more than a double keeps, so the text must be carried digit
        // for digit and never pass through floating point.
        QTest::newRow("38 digits") << "1234567890123456789012345678,9012345678"
                                   << "1234567890123456789012345678.9012345678";
        // 1.5E+20 moves the point 20 places: 1 and 5 followed by 19 zeros.
        QTest::newRow("large exponent") << "1.5E+20"
                                        << "150000000000000000000";
        QTest::newRow("small exponent") << "-1.25E-3"
                                        << "-0.00125";
        QTest::newRow("lower-case exponent") << "1e+20"
                                             << "100000000000000000000";
        // 9.99E+2 moves the point past every fraction digit, so nothing is left after it and no
        // point is written.
        QTest::newRow("exponent on integer part") << "9.99E+2"
                                                  << "999";
        // The sign of a zero is dropped.
        QTest::newRow("negative zero") << "-0"
                                       << "0";
        QTest::newRow("padded") << " 7 "
                                << "7";
    }
    void writesNumberTextExactly()
    {
        QFETCH(QString, client);
        QFETCH(QString, exact);
        // The client text is byte text, so it is passed as Latin-1 bytes with an explicit length
        // rather than relying on a terminator.
        const QByteArray bytes = client.toLatin1();
        QCOMPARE(UOciConvert::NumberText(bytes.constData(), static_cast<int>(bytes.size())), exact);
    }

    // The plain integer reading, where it answers, is what the general path reads; forms it
    // declines (signs of zero, leading zeros, blanks, separators, 19 digits) go that way.
    void readsPlainIntegersAsTheGeneralPath_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("plain");
        QTest::newRow("zero") << "0" << true;
        QTest::newRow("negative") << "-42" << true;
        // 18 digits are accepted while the 19-digit row below is declined even though it fits in
        // qint64, so the cut is made on digit count, not on value.
        QTest::newRow("18 digits") << "-123456789012345678" << true;
        QTest::newRow("19 digits") << "1234567890123456789" << false;
        QTest::newRow("negative zero") << "-0" << false;
        QTest::newRow("leading zero") << "007" << false;
        QTest::newRow("padded") << " 7 " << false;
        QTest::newRow("separator") << "7,0" << false;
        QTest::newRow("exponent") << "1E+2" << false;
        QTest::newRow("sign only") << "-" << false;
        QTest::newRow("empty") << "" << false;
    }
    void readsPlainIntegersAsTheGeneralPath()
    {
        QFETCH(QString, client);
        QFETCH(bool, plain);
        const QByteArray bytes = client.toLatin1();
        // value is only compared when the plain reader answers; for declined forms it is left
        // unchecked.
        qint64 value = 0;
        QCOMPARE(UOciConvert::PlainIntegerText(bytes.constData(), static_cast<int>(bytes.size()), value), plain);
        if (plain)
            QCOMPARE(value, UOciConvert::NumberText(bytes.constData(), static_cast<int>(bytes.size())).toLongLong());
    }

    void roundTripsDates_data()
    {
        QTest::addColumn<QDateTime>("value");
        // 23:59:58 on a leap day checks both the day that only some years have and the top of the
        // time range.
        QTest::newRow("leap day") << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58));
        QTest::newRow("first day") << QDateTime(QDate(1, 1, 1), QTime(0, 0));
        QTest::newRow("before Christ") << QDateTime(QDate(-4712, 1, 1), QTime(12, 30, 1));
        QTest::newRow("last day") << QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59));
    }
    void roundTripsDates()
    {
        QFETCH(QDateTime, value);
        // Seven bytes hold century, year, month, day, hour, minute and second in that order, as
        // the expected bytes in encodesDateAsTheClientDoes show.
        ub1 bytes[7] = {};
        UOciConvert::EncodeDate(value.date(), value.time(), bytes);
        QCOMPARE(UOciConvert::DecodeDate(bytes), value);
    }

    // A DATE has no zone: whatever zone the machine runs in, every reading it can hold comes
    // back as itself, the hours a local clock skips or repeats included.
    void decodesDatesAsCalendarReadings_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        const struct
        {
            const char *Name;
            QDate Date;
            QTime Time;
        } dates[] = {
            {"summer noon", QDate(2024, 6, 1), QTime(12, 0)},
            {"Berlin gap", QDate(2024, 3, 31), QTime(2, 30)},
            {"Berlin repeated hour", QDate(2024, 10, 27), QTime(2, 30)},
            {"Sao Paulo gap at midnight", QDate(2018, 11, 4), QTime(0, 0)},
            {"Sao Paulo repeated hour", QDate(2019, 2, 16), QTime(23, 30)},
            {"first day", QDate(1, 1, 1), QTime(0, 0)},
            {"before Christ", QDate(-4712, 1, 1), QTime(12, 30, 1)},
            {"last day", QDate(9999, 12, 31), QTime(23, 59, 59)},
        };
        // Three zones times eight readings make 24 rows, each tagged "zone, reading".
        for (const char *zone : {"UTC", "Europe/Berlin", "America/Sao_Paulo"})
            for (const auto &date : dates)
                QTest::addRow("%s, %s", zone, date.Name) << QByteArray(zone) << date.Date << date.Time;
    }
    void decodesDatesAsCalendarReadings()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        const QByteArray before = qgetenv("TZ");
        // qgetenv gives an empty array both for an unset TZ and for an empty one, so whether it
        // was set is kept apart so that an unset variable is restored as unset.
        const bool hadZone = qEnvironmentVariableIsSet("TZ");
        // A failing QCOMPARE returns from the slot early; the guard's destructor still runs, so
        // one row's zone never leaks into the next row or the next test.
        const auto restore = qScopeGuard([&] {
            if (hadZone)
                qputenv("TZ", before);
            else
                qunsetenv("TZ");
            // tzset makes the C runtime read TZ again; without it the restored value would not
            // take effect.
            tzset();
        });
        qputenv("TZ", zone);
        // Set before encoding so every local-time lookup in this row sees the new zone.
        tzset();
        ub1 bytes[7] = {};
        UOciConvert::EncodeDate(date, time, bytes);
        const QDateTime decoded = UOciConvert::DecodeDate(bytes);
        // A reading in a skipped hour, such as 02:30 on the Berlin gap day or midnight on the Sao
        // Paulo one, must still come back valid and unchanged.
        QVERIFY(decoded.isValid());
        QCOMPARE(decoded.date(), date);
        QCOMPARE(decoded.time(), time);
        ub1 again[7] = {};
        // Encoding the decoded value again must give the same seven bytes, so the decoding can't
        // shift a repeated hour to its other occurrence.
        UOciConvert::EncodeDate(decoded.date(), decoded.time(), again);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(again), 7),
                 QByteArray(reinterpret_cast<const char *>(bytes), 7));
    }

    void encodesDateAsTheClientDoes()
    {
        // 2024-02-29 23:59:58: century and year excess 100, time parts plus one.
        ub1 bytes[7] = {};
        UOciConvert::EncodeDate(QDate(2024, 2, 29), QTime(23, 59, 58), bytes);
        // Traced: 2024 gives century 20+100=120 and year 24+100=124, month 2 and day 29 stay as
        // they are, and 23, 59, 58 become 24, 60, 59.
        const ub1 expected[7] = {120, 124, 2, 29, 24, 60, 59};
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(bytes), 7),
                 QByteArray(reinterpret_cast<const char *>(expected), 7));
    }

    // OCIDateTimeGetTimeZoneName names the region of a value given in one, and the offset of
    // a value that has none.
    void readsTheRegionOfAZoneName_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("region");
        QTest::newRow("region") << QByteArray("Europe/Berlin") << "Europe/Berlin";
        // A sign inside a region name, as in Etc/GMT+5, must not make it read as an offset.
        QTest::newRow("region with a sign") << QByteArray("Etc/GMT+5") << "Etc/GMT+5";
        QTest::newRow("east offset") << QByteArray("+02:00") << "";
        QTest::newRow("west offset") << QByteArray("-03:30") << "";
        // A null QByteArray still gives a usable constData pointer and a size of 0, and no name
        // means no region.
        QTest::newRow("nothing") << QByteArray() << "";
    }
    void readsTheRegionOfAZoneName()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, region);
        QCOMPARE(UOciConvert::ZoneRegion(name.constData(), static_cast<int>(name.size())), region);
    }

    // An interval travels as its text between the reader and the writer: the text of its
    // fields must read back as the same fields, whatever digits the column shows.
    void writesAndReadsIntervalsExactly_data()
    {
        // Year-to-month rows use the first two fields and day-to-second rows use all five;
        // leadingDigits and fractionDigits are the column's display widths.
        QTest::addColumn<bool>("yearToMonth");
        QTest::addColumn<QList<int>>("fields");
        QTest::addColumn<int>("leadingDigits");
        QTest::addColumn<int>("fractionDigits");
        QTest::addColumn<QString>("text");
        QTest::newRow("years and months") << true << QList<int>{1, 2} << 2 << 0 << "+01-02";
        // Every field is stored negative, while the text writes a single sign in front and no sign
        // on the fields.
        QTest::newRow("negative, every field") << true << QList<int>{-1, -6} << 2 << 0 << "-01-06";
        QTest::newRow("nine leading digits") << true << QList<int>{-999999999, -11} << 9 << 0 << "-999999999-11";
        QTest::newRow("zero") << false << QList<int>{0, 0, 0, 0, 0} << 2 << 6 << "+00 00:00:00.000000";
        QTest::newRow("day to second") << false << QList<int>{3, 4, 5, 6, 700000000} << 2 << 6
                                       << "+03 04:05:06.700000";
        QTest::newRow("negative, nine digits each side")
            << false << QList<int>{-999999999, -23, -59, -59, -999999999} << 9 << 9 << "-999999999 23:59:59.999999999";
        QTest::newRow("more digits than the column shows")
            << false << QList<int>{1, 0, 0, 0, 5} << 2 << 2 << "+01 00:00:00.000000005";
        // Days are padded to 3 digits (004), and with no fraction digits the point is left out.
        QTest::newRow("no fraction digits") << false << QList<int>{-4, -5, -6, -7, 0} << 3 << 0 << "-004 05:06:07";
        // -1000 nanoseconds are 1 microsecond, written in 6 digits as .000001; the sign comes from
        // the fraction alone even though every other field is zero.
        QTest::newRow("a fraction alone negative") << false << QList<int>{0, 0, 0, 0, -1000} << 2 << 6
                                                   << "-00 00:00:00.000001";
    }
    void writesAndReadsIntervalsExactly()
    {
        QFETCH(bool, yearToMonth);
        QFETCH(QList<int>, fields);
        QFETCH(int, leadingDigits);
        QFETCH(int, fractionDigits);
        QFETCH(QString, text);
        UOciConvert::TOciInterval interval;
        interval.YearToMonth = yearToMonth;
        if (yearToMonth) {
            interval.Years = fields[0];
            interval.Months = fields[1];
        } else {
            interval.Days = fields[0];
            interval.Hours = fields[1];
            interval.Minutes = fields[2];
            interval.Seconds = fields[3];
            interval.Nanoseconds = fields[4];
        }
        QCOMPARE(UOciConvert::IntervalText(interval, leadingDigits, fractionDigits), text);
        UOciConvert::TOciInterval read;
        // The written text must parse back, and the parsed fields, signs included, must equal the
        // ones the text was made from.
        QVERIFY(UOciConvert::ParseInterval(text, read));
        QVERIFY(read == interval);
    }

    void readsOnlyIntervalTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        // Blanks around the text and a missing sign are accepted.
        QTest::newRow("no sign, blanks around") << " 1-2 " << true;
        QTest::newRow("fraction of one digit") << "1 02:03:04.5" << true;
        QTest::newRow("no fraction") << "-1 02:03:04" << true;
        // Months run up to 11 and hours up to 23, so 12 and 24 are refused.
        QTest::newRow("month 12") << "1-12" << false;
        QTest::newRow("hour 24") << "1 24:00:00" << false;
        // At most nine leading digits and nine fraction digits are read, the same widths the
        // writer uses at most.
        QTest::newRow("ten leading digits") << "1234567890-1" << false;
        QTest::newRow("ten fraction digits") << "1 00:00:00.1234567890" << false;
        // A point must be followed by digits, both parts must be present, and nothing may follow
        // the last field.
        QTest::newRow("point without digits") << "1 00:00:00." << false;
        QTest::newRow("days alone") << "5" << false;
        QTest::newRow("trailing text") << "1-2 years" << false;
        QTest::newRow("empty") << "" << false;
        // A date has a third part after the month, so it is not read as years and months.
        QTest::newRow("a date") << "2024-01-01" << false;
    }
    void readsOnlyIntervalTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, read);
        UOciConvert::TOciInterval interval;
        QCOMPARE(UOciConvert::ParseInterval(text, interval), read);
    }

    void buildsConnectStrings_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("expected");
        // %1, %2 and %3 take host, port and SID, in that order.
        const QString descriptor =
            QStringLiteral("(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=%1)(PORT=%2))(CONNECT_DATA=(SID=%3)))");
        // Text with no colon and no port given passes through as an alias.
        QTest::newRow("alias") << "ORCL.WORLD" << 0 << ""
                               << "ORCL.WORLD";
        QTest::newRow("host:port:SID") << "db1:1521:ORCL" << 0 << "" << descriptor.arg("db1", "1521", "ORCL");
        // Blanks around each part of host:port:SID are trimmed before the descriptor is built.
        QTest::newRow("host:port:SID with blanks")
            << " db1 : 1522 : XE " << 0 << "" << descriptor.arg("db1", "1522", "XE");
        QTest::newRow("plain host, port and database")
            << "127.0.0.1" << 4217 << "ORCL" << descriptor.arg("127.0.0.1", "4217", "ORCL");
        // With no database, a port given apart from the host yields host:port rather than a
        // descriptor.
        QTest::newRow("plain host and port") << "127.0.0.1" << 4217 << ""
                                             << "127.0.0.1:4217";
        QTest::newRow("easy connect") << "db1:1521/sales.example.com" << 0 << ""
                                      << "db1:1521/sales.example.com";
        // Text that is already a descriptor is kept as it is, even when a port and database are
        // given.
        QTest::newRow("descriptor") << "(DESCRIPTION=(ADDRESS=(HOST=x)))" << 1521 << "ORCL"
                                    << "(DESCRIPTION=(ADDRESS=(HOST=x)))";
        // A port part that is not a number leaves the text untouched instead of building a
        // descriptor.
        QTest::newRow("port text not a number") << "a:b:c" << 0 << ""
                                                << "a:b:c";
    }
    void buildsConnectStrings()
    {
        QFETCH(QString, server);
        QFETCH(int, port);
        QFETCH(QString, database);
        QFETCH(QString, expected);
        QCOMPARE(UOciConvert::ConnectString(server, port, database), expected);
    }

    void readsConnectModes()
    {
        // An empty setting means the default mode, and the names are matched without regard to
        // case.
        QCOMPARE(UOciConvert::SessionMode(QString()), UOci::OCI_DEFAULT);
        QCOMPARE(UOciConvert::SessionMode(QStringLiteral("cmNormal")), UOci::OCI_DEFAULT);
        QCOMPARE(UOciConvert::SessionMode(QStringLiteral("cmSysDBA")), UOci::OCI_SYSDBA);
        QCOMPARE(UOciConvert::SessionMode(QStringLiteral("CMSYSOPER")), UOci::OCI_SYSOPER);
        try {
            UOciConvert::SessionMode(QStringLiteral("cmSysASM"));
            // Only reached when no exception is thrown, which turns acceptance of the unknown mode
            // into a failure.
            QFAIL("an unknown connect mode was accepted");
        } catch (const EDatabaseError &error) {
            // The message must name both the rejected value and the ConnectMode setting, so a user
            // can find what to change.
            QVERIFY(error.Message().contains(QLatin1String("cmSysASM")));
            QVERIFY(error.Message().contains(QLatin1String("ConnectMode")));
        }
    }
};

QTEST_GUILESS_MAIN(TestOciConvert)
#include "tst_UOciConvert.moc"
