// The time zone rules of the client-library double, each as the server's documentation
// states it: the SQL on the left, the value or the error a server gives on the right, the
// rule's place in the SQL Language Reference, the Globalization Support Guide or the OCI
// Programmer's Guide beside the row.

#include "foundation/UTimeUtil.h"
#include "platform/oci/UOciApi.h"
#include "tests/doubles/oci/rules/TRuleDatabase.h"

#include <QScopeGuard>

using namespace OciTest;
using namespace OciRules;

namespace {

// A value written back by a mask that shows its zone.
QString Shown(const QString &value, const QString &mask = QStringLiteral("YYYY-MM-DD HH24:MI:SS TZH:TZM TZR"))
{
    return QStringLiteral("TO_CHAR(%1, '%2')").arg(value, mask);
}

QString Literal(const QString &text)
{
    return QStringLiteral("TIMESTAMP '%1'").arg(text);
}

const QString Skipped = QStringLiteral("ORA-01878: specified field not found in datetime or interval");

} // namespace

class TestOracleZoneRules : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<IDacDriverConnection> m_connection;

    void compareRow()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(Evaluate(*m_connection, sql), expected);
    }

    static void addColumns()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
    }

private slots:
    void initTestCase()
    {
        OpenDatabase(m_connection, QStringLiteral("ZONES"));
    }

    void cleanupTestCase() { m_connection.reset(); }

    void readsRegionsInLiteralsAndTexts_data()
    {
        addColumns();
        // Literals, TIMESTAMP Literals: a region name in place of the offset, whose offset is
        // the one in force at that date and time.
        QTest::newRow("region in summer")
            << Shown(Literal("2024-07-01 12:00:00 Europe/Berlin")) << "2024-07-01 12:00:00 +02:00 Europe/Berlin";
        QTest::newRow("region in winter")
            << Shown(Literal("2024-01-15 12:00:00 Europe/Berlin")) << "2024-01-15 12:00:00 +01:00 Europe/Berlin";
        QTest::newRow("region south of the equator")
            << Shown(Literal("2024-07-01 12:00:00 America/Sao_Paulo"))
            << "2024-07-01 12:00:00 -03:00 America/Sao_Paulo";
        QTest::newRow("offset literal is a TIMESTAMP WITH TIME ZONE")
            << Shown(Literal("2024-07-01 12:00:00 +05:30")) << "2024-07-01 12:00:00 +05:30 +05:30";
        // Globalization Support Guide, Datetime Data Types and Time Zone Support: a time that
        // does not exist in the region, since its clocks go forward then, is an error.
        QTest::newRow("reading the region skips") << Shown(Literal("2024-03-31 02:30:00 Europe/Berlin")) << Skipped;
        QTest::newRow("first reading after the gap")
            << Shown(Literal("2024-03-31 03:00:00 Europe/Berlin")) << "2024-03-31 03:00:00 +02:00 Europe/Berlin";
        // Globalization Support Guide, Support for Daylight Saving Time: with
        // ERROR_ON_OVERLAP_TIME FALSE (the default) an ambiguous time is standard time; TZD
        // names the other reading.
        QTest::newRow("repeated reading is standard time")
            << Shown(Literal("2024-10-27 02:30:00 Europe/Berlin")) << "2024-10-27 02:30:00 +01:00 Europe/Berlin";
        QTest::newRow("TZD names the summer reading")
            << Shown(Literal("2024-10-27 02:30:00 Europe/Berlin CEST"))
            << "2024-10-27 02:30:00 +02:00 Europe/Berlin";
        QTest::newRow("TZD the region never uses")
            << Shown(Literal("2024-10-27 02:30:00 Europe/Berlin PDT")) << "ORA-01857: not a valid time zone";
        // Error Messages: ORA-01882 for a region the time zone file does not hold.
        QTest::newRow("unknown region")
            << Shown(Literal("2024-07-01 12:00:00 Europe/Atlantis")) << "ORA-01882: timezone region not found";
        // Datetime Format Models: TZR reads a region name as TO_TIMESTAMP_TZ's input.
        QTest::newRow("TZR reads a region")
            << Shown(QStringLiteral("TO_TIMESTAMP_TZ('2024-07-01 12:00:00 America/Sao_Paulo', "
                                    "'YYYY-MM-DD HH24:MI:SS TZR')"))
            << "2024-07-01 12:00:00 -03:00 America/Sao_Paulo";
        QTest::newRow("TZR and TZD read the summer reading")
            << Shown(QStringLiteral("TO_TIMESTAMP_TZ('2024-10-27 02:30:00 Europe/Berlin CEST', "
                                    "'YYYY-MM-DD HH24:MI:SS TZR TZD')"))
            << "2024-10-27 02:30:00 +02:00 Europe/Berlin";
        QTest::newRow("TZR reads a region in a gap")
            << Shown(QStringLiteral("TO_TIMESTAMP_TZ('2024-03-31 02:30:00 Europe/Berlin', "
                                    "'YYYY-MM-DD HH24:MI:SS TZR')"))
            << Skipped;
        QTest::newRow("TZR reads an unknown region")
            << Shown(QStringLiteral("TO_TIMESTAMP_TZ('2024-07-01 12:00:00 Nowhere/City', "
                                    "'YYYY-MM-DD HH24:MI:SS TZR')"))
            << "ORA-01882: timezone region not found";
    }
    void readsRegionsInLiteralsAndTexts() { compareRow(); }

    void writesRegionsByMask_data()
    {
        addColumns();
        const QString summer = Literal("2024-07-01 12:00:00 Europe/Berlin");
        const QString offset = Literal("2024-07-01 12:00:00 +02:00");
        // Datetime Format Elements: TZR is the region name, or the offset of a value that has
        // no region; TZD the daylight-saving abbreviation, which a value without a region has
        // not.
        QTest::newRow("TZR of a region") << Shown(summer, "TZR") << "Europe/Berlin";
        QTest::newRow("TZD in summer") << Shown(summer, "TZD") << "CEST";
        QTest::newRow("TZD in winter") << Shown(Literal("2024-01-15 12:00:00 Europe/Berlin"), "TZD") << "CET";
        QTest::newRow("TZR of an offset") << Shown(offset, "TZR") << "+02:00";
        QTest::newRow("TZD of an offset") << QStringLiteral("'[' || %1 || ']'").arg(Shown(offset, "TZD")) << "[]";
        // Datetime Data Types: a TIMESTAMP WITH TIME ZONE column keeps the region.
        QTest::newRow("column keeps the region")
            << Shown(QStringLiteral("CAST(%1 AS TIMESTAMP WITH TIME ZONE)").arg(summer))
            << "2024-07-01 12:00:00 +02:00 Europe/Berlin";
        QTest::newRow("TIMESTAMP column drops the zone")
            << QStringLiteral("TO_CHAR(CAST(%1 AS TIMESTAMP), 'YYYY-MM-DD HH24:MI:SS')").arg(summer)
            << "2024-07-01 12:00:00";
    }
    void writesRegionsByMask() { compareRow(); }

    void regionsTravelThroughBindsAndDefines()
    {
        // OCI Programmer's Guide, OCIDateTimeGetTimeZoneName: the region of a fetched value;
        // OCIDateTimeConstruct takes a region name as the time zone.
        DropIfExists(*m_connection, QStringLiteral("STAMPS"));
        Exec(*m_connection, QStringLiteral("CREATE TABLE STAMPS (ID NUMBER(9), TAKEN TIMESTAMP(9) WITH TIME ZONE)"));
        const TSQLTimeStampOffset region(2024, 3, 31, 3, 30, 0, 5, 2, 0, QStringLiteral("Europe/Berlin"));
        Exec(*m_connection, QStringLiteral("INSERT INTO STAMPS VALUES (1, :TAKEN)"),
             {Param(QStringLiteral("TAKEN"), ftTimeStampOffset, TDacValue::FromTimeStampOffset(region))});
        Exec(*m_connection,
             QStringLiteral("INSERT INTO STAMPS VALUES (2, TIMESTAMP '2024-03-31 03:30:00.000000005 +02:00')"));
        const TResult result = Query(*m_connection, QStringLiteral("SELECT TAKEN, TO_CHAR(TAKEN, 'TZR') FROM STAMPS ORDER BY ID"));
        QCOMPARE(result.Rows.size(), std::size_t(2));
        QCOMPARE(result.Rows[0][0].AsTimeStampOffset(), region);
        QCOMPARE(result.Rows[0][1].AsString(), QStringLiteral("Europe/Berlin"));
        // A value given by its offset has no region: its zone name is the offset.
        QCOMPARE(result.Rows[1][0].AsTimeStampOffset(), TSQLTimeStampOffset(2024, 3, 31, 3, 30, 0, 5, 2, 0));
        QCOMPARE(result.Rows[1][1].AsString(), QStringLiteral("+02:00"));
    }

    void localTimeZoneColumnsShowTheSessionZone_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QStringList>("rows");
        // Datetime Data Types, TIMESTAMP WITH LOCAL TIME ZONE: the value is kept normalized to
        // the database time zone and shown in the session's, which ALTER SESSION SET TIME_ZONE
        // sets to an offset, a region, DBTIMEZONE or LOCAL.
        QTest::newRow("offset") << "+00:00"
                                << QStringList{"2024-07-01 07:00:00.000000000 +00:00",
                                               "2024-07-01 15:00:00.000000000 +00:00",
                                               "2024-01-15 15:00:00.000000000 +00:00"};
        QTest::newRow("database zone") << "DBTIMEZONE"
                                       << QStringList{"2024-07-01 07:00:00.000000000 +00:00",
                                                      "2024-07-01 15:00:00.000000000 +00:00",
                                                      "2024-01-15 15:00:00.000000000 +00:00"};
        QTest::newRow("region with daylight saving")
            << "Europe/Berlin"
            << QStringList{"2024-07-01 09:00:00.000000000 +02:00 Europe/Berlin",
                           "2024-07-01 17:00:00.000000000 +02:00 Europe/Berlin",
                           "2024-01-15 16:00:00.000000000 +01:00 Europe/Berlin"};
        QTest::newRow("region west") << "America/Sao_Paulo"
                                     << QStringList{"2024-07-01 04:00:00.000000000 -03:00 America/Sao_Paulo",
                                                    "2024-07-01 12:00:00.000000000 -03:00 America/Sao_Paulo",
                                                    "2024-01-15 12:00:00.000000000 -03:00 America/Sao_Paulo"};
    }
    void localTimeZoneColumnsShowTheSessionZone()
    {
        QFETCH(QString, zone);
        QFETCH(QStringList, rows);
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("ZONES"));
        DropIfExists(*connection, QStringLiteral("LOCALS"));
        Exec(*connection, QStringLiteral("CREATE TABLE LOCALS (ID NUMBER(9), SEEN TIMESTAMP(9) WITH LOCAL TIME ZONE)"));
        // Written in a session three hours west: a value with a zone keeps its instant, one
        // without is read in the session's zone.
        Exec(*connection, QStringLiteral("ALTER SESSION SET TIME_ZONE = '-03:00'"));
        Exec(*connection, QStringLiteral("INSERT INTO LOCALS VALUES (1, TIMESTAMP '2024-07-01 12:00:00 +05:00')"));
        Exec(*connection, QStringLiteral("INSERT INTO LOCALS VALUES (2, TIMESTAMP '2024-07-01 12:00:00')"));
        Exec(*connection, QStringLiteral("INSERT INTO LOCALS VALUES (3, TIMESTAMP '2024-01-15 12:00:00')"));
        const QString setting = zone == QLatin1String("DBTIMEZONE") ? zone : QLatin1Char('\'') + zone + QLatin1Char('\'');
        Exec(*connection, QStringLiteral("ALTER SESSION SET TIME_ZONE = ") + setting);
        QStringList shown;
        for (const std::vector<TDacValue> &row :
             Query(*connection, QStringLiteral("SELECT SEEN FROM LOCALS ORDER BY ID")).Rows)
            shown << UTimeUtil::SQLTimeStampOffsetToText(row.front().AsTimeStampOffset());
        QCOMPARE(shown, rows);
    }

    void convertsAtTimeZone_data()
    {
        addColumns();
        const QString summerUtc = Literal("2024-07-01 12:00:00 +00:00");
        // SQL Language Reference, Datetime Expressions: the value in the zone AT TIME ZONE
        // names, an offset '[+|-]hh:mi', a region name, DBTIMEZONE, SESSIONTIMEZONE or a text
        // expression giving a zone; AT LOCAL is the session's zone. The session here is in
        // Europe/Berlin.
        QTest::newRow("offset") << Shown(summerUtc + " AT TIME ZONE '-03:00'") << "2024-07-01 09:00:00 -03:00 -03:00";
        QTest::newRow("region in summer")
            << Shown(summerUtc + " AT TIME ZONE 'Europe/Berlin'") << "2024-07-01 14:00:00 +02:00 Europe/Berlin";
        QTest::newRow("region in winter") << Shown(Literal("2024-01-15 12:00:00 +00:00") + " AT TIME ZONE 'Europe/Berlin'")
                                          << "2024-01-15 13:00:00 +01:00 Europe/Berlin";
        QTest::newRow("region west") << Shown(summerUtc + " AT TIME ZONE 'America/Sao_Paulo'")
                                     << "2024-07-01 09:00:00 -03:00 America/Sao_Paulo";
        QTest::newRow("across the date line") << Shown(Literal("2024-12-31 23:30:00 +00:00") + " AT TIME ZONE '+14:00'")
                                              << "2025-01-01 13:30:00 +14:00 +14:00";
        QTest::newRow("database zone") << Shown(Literal("2024-07-01 12:00:00 +05:00") + " AT TIME ZONE DBTIMEZONE")
                                       << "2024-07-01 07:00:00 +00:00 +00:00";
        QTest::newRow("session zone") << Shown(summerUtc + " AT TIME ZONE SESSIONTIMEZONE")
                                      << "2024-07-01 14:00:00 +02:00 Europe/Berlin";
        QTest::newRow("AT LOCAL") << Shown(summerUtc + " AT LOCAL") << "2024-07-01 14:00:00 +02:00 Europe/Berlin";
        QTest::newRow("a text expression") << Shown(summerUtc + " AT TIME ZONE ('+0' || '5:30')")
                                           << "2024-07-01 17:30:00 +05:30 +05:30";
        // Datetime Data Types: a TIMESTAMP without a zone is taken in the session's zone.
        QTest::newRow("a timestamp without zone")
            << Shown(Literal("2024-07-01 12:00:00") + " AT TIME ZONE '+00:00'") << "2024-07-01 10:00:00 +00:00 +00:00";
        QTest::newRow("nested in parentheses")
            << Shown("(" + summerUtc + " AT TIME ZONE '-03:00') AT TIME ZONE 'Europe/Berlin'")
            << "2024-07-01 14:00:00 +02:00 Europe/Berlin";
        // Error Messages: ORA-01882 for a region the time zone file does not hold.
        QTest::newRow("unknown region") << Shown(summerUtc + " AT TIME ZONE 'Europe/Atlantis'")
                                        << "ORA-01882: timezone region not found";
        // SQL Language Reference, DBTIMEZONE and SESSIONTIMEZONE: the zone as an offset or as
        // the region name it was set to.
        QTest::newRow("DBTIMEZONE") << "DBTIMEZONE" << "+00:00";
        QTest::newRow("SESSIONTIMEZONE") << "SESSIONTIMEZONE" << "Europe/Berlin";
        // AT is no reserved word: a column alias may be AT.
        QTest::newRow("an alias AT") << Shown(summerUtc) + " AT" << "2024-07-01 12:00:00 +00:00 +00:00";
    }
    void convertsAtTimeZone()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("ZONES"));
        Exec(*connection, QStringLiteral("ALTER SESSION SET TIME_ZONE = 'Europe/Berlin'"));
        QCOMPARE(Evaluate(*connection, sql), expected);
    }

    // SQL Language Reference, TO_CHAR (datetime): a TIMESTAMP WITH LOCAL TIME ZONE value is
    // written in the session's zone, without a format in the default timestamp format, as an
    // implicit conversion to text writes it (Data Type Comparison Rules, Implicit Data
    // Conversion: the default format); Datetime Expressions: AT TIME ZONE takes its instant.
    void localTimeZoneValuesInExpressionsAreInTheSessionZone_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("offset") << "-08:00"
                                << QStringList{"1999-12-01 10:00:00 -08:00|1999-12-01 10:00:00.000000|1999-12-01 "
                                               "18:00:00 +00:00|[1999-12-01 10:00:00.000000]"};
        QTest::newRow("region") << "Europe/Berlin"
                                << QStringList{"1999-12-01 19:00:00 +01:00|1999-12-01 19:00:00.000000|1999-12-01 "
                                               "18:00:00 +00:00|[1999-12-01 19:00:00.000000]"};
    }
    void localTimeZoneValuesInExpressionsAreInTheSessionZone()
    {
        QFETCH(QString, zone);
        QFETCH(QStringList, rows);
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("ZONES"));
        DropIfExists(*connection, QStringLiteral("LOCAL_TEXTS"));
        Exec(*connection, QStringLiteral("CREATE TABLE LOCAL_TEXTS (SEEN TIMESTAMP WITH LOCAL TIME ZONE)"));
        Exec(*connection, QStringLiteral("ALTER SESSION SET TIME_ZONE = '-8:00'"));
        Exec(*connection, QStringLiteral("INSERT INTO LOCAL_TEXTS VALUES (TIMESTAMP '1999-12-01 10:00:00')"));
        Exec(*connection, QStringLiteral("ALTER SESSION SET TIME_ZONE = '%1'").arg(zone));
        Exec(*connection, QStringLiteral("ALTER SESSION SET NLS_TIMESTAMP_FORMAT = 'YYYY-MM-DD HH24:MI:SS.FF'"));
        QStringList shown;
        for (const std::vector<TDacValue> &row :
             Query(*connection, QStringLiteral("SELECT TO_CHAR(SEEN, 'YYYY-MM-DD HH24:MI:SS TZH:TZM'), TO_CHAR(SEEN), "
                                               "TO_CHAR(SEEN AT TIME ZONE '+00:00', 'YYYY-MM-DD HH24:MI:SS TZH:TZM'), "
                                               "'[' || SEEN || ']' FROM LOCAL_TEXTS"))
                 .Rows)
            shown << row[0].AsString() + QLatin1Char('|') + row[1].AsString() + QLatin1Char('|') + row[2].AsString() +
                         QLatin1Char('|') + row[3].AsString();
        QCOMPARE(shown, rows);
    }

    void refusesSessionZonesTheServerRefuses()
    {
        // Error Messages: ORA-01882 for a region the time zone file does not hold, ORA-01857
        // for a text that is no time zone.
        QCOMPARE(ErrorOf(*m_connection, QStringLiteral("ALTER SESSION SET TIME_ZONE = 'Europe/Atlantis'")),
                 QStringLiteral("ORA-01882: timezone region not found"));
        QCOMPARE(ErrorOf(*m_connection, QStringLiteral("ALTER SESSION SET TIME_ZONE = '+25'")),
                 QStringLiteral("ORA-01874: time zone hour must be between -15 and 15"));
    }

    void constructAndZoneNameFollowTheClientLibrary_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<int>("hour");
        QTest::addColumn<QString>("expected");
        // OCI Programmer's Guide, OCIDateTimeConstruct: the time zone is an offset or a region
        // name; OCIDateTimeGetTimeZoneName gives the region, or the offset of a value without one.
        QTest::newRow("region") << "Europe/Berlin" << 12 << "Europe/Berlin +02:00";
        QTest::newRow("region in any case") << "EUROPE/BERLIN" << 12 << "Europe/Berlin +02:00";
        QTest::newRow("offset") << "-03:30" << 12 << "-03:30 -03:30";
        QTest::newRow("reading the region skips") << "Europe/Berlin" << 2 << "ORA-01878";
        QTest::newRow("unknown region") << "Europe/Atlantis" << 12 << "ORA-01882";
    }
    void constructAndZoneNameFollowTheClientLibrary()
    {
        QFETCH(QString, zone);
        QFETCH(int, hour);
        QFETCH(QString, expected);
        using namespace UOci;
        OCIEnv *env = nullptr;
        DoubleFunction<TOCIEnvNlsCreate>("OCIEnvNlsCreate")(&env, OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr, 0,
                                                            nullptr, 0, 0);
        const auto freeEnv = qScopeGuard([env] { DoubleFunction<TOCIHandleFree>("OCIHandleFree")(env, OCI_HTYPE_ENV); });
        void *error = nullptr;
        void *stamp = nullptr;
        DoubleFunction<TOCIHandleAlloc>("OCIHandleAlloc")(env, &error, OCI_HTYPE_ERROR, 0, nullptr);
        DoubleFunction<TOCIDescriptorAlloc>("OCIDescriptorAlloc")(env, &stamp, OCI_DTYPE_TIMESTAMP_TZ, 0, nullptr);
        const auto freeStamp = qScopeGuard(
            [stamp] { DoubleFunction<TOCIDescriptorFree>("OCIDescriptorFree")(stamp, OCI_DTYPE_TIMESTAMP_TZ); });
        auto *err = static_cast<OCIError *>(error);
        auto *value = static_cast<OCIDateTime *>(stamp);
        QByteArray zoneText = zone.toLatin1();
        const sword constructed = DoubleFunction<TOCIDateTimeConstruct>("OCIDateTimeConstruct")(
            env, err, value, 2024, 3, 31, static_cast<ub1>(hour), 30, 0, 0,
            reinterpret_cast<OraText *>(zoneText.data()), static_cast<size_t>(zoneText.size()));
        QString got;
        if (constructed != OCI_SUCCESS) {
            sb4 code = 0;
            char message[512] = {};
            DoubleFunction<TOCIErrorGet>("OCIErrorGet")(err, 1, nullptr, &code, reinterpret_cast<OraText *>(message),
                                                        sizeof(message), OCI_HTYPE_ERROR);
            got = QString::fromLatin1(message).left(9);
        } else {
            ub1 name[64];
            ub4 length = sizeof(name);
            sb1 zoneHour = 0, zoneMinute = 0;
            QCOMPARE(DoubleFunction<TOCIDateTimeGetTimeZoneName>("OCIDateTimeGetTimeZoneName")(env, err, value, name,
                                                                                             &length),
                     OCI_SUCCESS);
            QCOMPARE(DoubleFunction<TOCIDateTimeGetTimeZoneOffset>("OCIDateTimeGetTimeZoneOffset")(
                         env, err, value, &zoneHour, &zoneMinute),
                     OCI_SUCCESS);
            const bool negative = zoneHour < 0 || zoneMinute < 0;
            got = QString::fromLatin1(reinterpret_cast<const char *>(name), static_cast<int>(length)) +
                  QStringLiteral(" %1%2:%3")
                      .arg(negative ? QLatin1Char('-') : QLatin1Char('+'))
                      .arg(qAbs(zoneHour), 2, 10, QLatin1Char('0'))
                      .arg(qAbs(zoneMinute), 2, 10, QLatin1Char('0'));
        }
        QCOMPARE(got, expected);
    }
};

QTEST_GUILESS_MAIN(TestOracleZoneRules)
#include "tst_OracleZoneRules.moc"
