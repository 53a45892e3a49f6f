// Dates and timestamps through the program on the file-backed client-library double, under
// machine zones with daylight saving: every hour of a day whose clock springs forward and of
// one whose clock falls back, and the first and last values an Oracle column can hold, copied
// table to table and within an all-tables session of more than one table. A database date has
// no zone, so each value must arrive as it left, whatever the zone the program runs in.

#include "foundation/UTimeUtil.h"
#include "tests/app/oracle/TOracleProgramSession.h"
#include "tests/engine/oracle/TOracleDoubleFixture.h"

#include <QRegularExpression>
#include <QTest>

namespace {
const QString SourceDatabase = QStringLiteral("DATESOURCE");
// Column names of 1, 15, 16, 30 and 128 bytes: the reader takes each from the server's
// describe, the writer and the table creator write it back.
const QString DayColumn = QStringLiteral("D");
const QString StampColumn = QStringLiteral("STAMP_FIFTEEN_B");
const QString ZonedColumn = QStringLiteral("ZONED_SIXTEEN_BY");
const QString NoteColumn = QStringLiteral("NOTE_OF_THIRTY_BYTES_XXXXXXXXX");
const QString LongColumn = QStringLiteral("LONG_NAME_") + QString(118, QLatin1Char('X'));

QString Columns()
{
    return QStringLiteral(
               "(ID NUMBER(9) PRIMARY KEY, %1 DATE, %2 TIMESTAMP(9), %3 TIMESTAMP(9) WITH TIME ZONE, "
               "%4 VARCHAR2(10), %5 NUMBER(3))")
        .arg(DayColumn, StampColumn, ZonedColumn, NoteColumn, LongColumn);
}

// By position: a table the copy makes has its names cut to 30 characters.
const QString SelectDates = QStringLiteral("SELECT * FROM DATES ORDER BY ID");

// Days on which a local clock skips an hour or shows one twice.
const struct
{
    QDate Day;
} ShiftDays[] = {
    {QDate(2024, 3, 31)},  // Europe/Berlin: 02:00 becomes 03:00
    {QDate(2024, 10, 27)}, // Europe/Berlin: 03:00 becomes 02:00
    {QDate(2018, 11, 4)},  // America/Sao_Paulo: 00:00 becomes 01:00
    {QDate(2019, 2, 16)},  // America/Sao_Paulo: 24:00 becomes 23:00
};
} // namespace

class TestOracleProgramDates : public QObject
{
    Q_OBJECT

    std::unique_ptr<TOracleProgramSession> m_session;
    std::unique_ptr<TDacConnection> m_source;
    QStringList m_sourceCells;

    void Insert(TDacQuery &insert, int id, const TSQLTimeStamp &stamp, int zoneHour, int zoneMinute)
    {
        insert.ParamByName(QStringLiteral("ID")).AsInteger(id);
        insert.ParamByName(QStringLiteral("NOTE")).AsString(QStringLiteral("n%1").arg(id));
        insert.ParamByName(QStringLiteral("WIDE")).AsInteger(id % 1000);
        insert.ParamByName(QStringLiteral("DAY"))
            .AsDateTime(UTimeUtil::CalendarDateTime(QDate(stamp.Year, stamp.Month, stamp.Day),
                                                    QTime(stamp.Hour, stamp.Minute, stamp.Second)));
        insert.ParamByName(QStringLiteral("STAMP")).AsTimeStamp(stamp);
        insert.ParamByName(QStringLiteral("ZONED"))
            .AsTimeStampOffset(TSQLTimeStampOffset(stamp, zoneHour, zoneMinute));
        insert.ExecSQL();
    }

private slots:
    void initTestCase()
    {
        if (!TOracleProgramSession::DoubleConfigured())
            QSKIP("the client-library double is not configured");
        m_session = std::make_unique<TOracleProgramSession>();
        m_source = ConnectDouble(SourceDatabase);
        m_source->ExecSQL(QStringLiteral("CREATE TABLE DATES ") + Columns());
        m_source->ExecSQL(QStringLiteral("CREATE TABLE OTHER (ID NUMBER(9) PRIMARY KEY, SEEN DATE)"));
        m_source->ExecSQL(QStringLiteral("INSERT INTO OTHER (ID) VALUES (1)"));
        TDacQuery insert(m_source.get());
        insert.SetSQL(
            QStringLiteral(
                "INSERT INTO DATES (ID, %1, %2, %3, %4, %5) VALUES (:ID, :DAY, :STAMP, :ZONED, :NOTE, "
                ":WIDE)")
                .arg(DayColumn, StampColumn, ZonedColumn, NoteColumn, LongColumn));
        int id = 0;
        for (const auto &shift : ShiftDays)
            for (int hour = 0; hour < 24; ++hour)
                for (int minute : {0, 30})
                    Insert(insert, ++id,
                           TSQLTimeStamp(shift.Day.year(), shift.Day.month(), shift.Day.day(), hour, minute,
                                         0, 123456789u),
                           0, 0);
        // The ends of what the columns hold, at the ends of the offsets, and the years
        // either side of the missing year 0.
        Insert(insert, ++id, TSQLTimeStamp(-4712, 1, 1, 0, 0, 0, 0), -12, 0);
        Insert(insert, ++id, TSQLTimeStamp(-1, 12, 31, 23, 59, 59, 999999999u), -9, -30);
        Insert(insert, ++id, TSQLTimeStamp(1, 1, 1, 0, 0, 0, 1), 5, 45);
        Insert(insert, ++id, TSQLTimeStamp(9999, 12, 31, 23, 59, 59, 999999999u), 14, 0);
        m_source->Commit();
        m_sourceCells = ProgramCells(*m_source, SelectDates);
        QCOMPARE(m_sourceCells.size(), id);
        QVERIFY(m_sourceCells.filter(QStringLiteral("<null>")).isEmpty());
        QVERIFY(m_sourceCells.contains(QStringLiteral("4|2024-03-31 01:30:00|2024-03-31 01:30:00.123456789|"
                                                      "2024-03-31 01:30:00.123456789 +00:00|n4|4")));
        QVERIFY2(m_sourceCells.contains(QStringLiteral("5|2024-03-31 02:00:00|2024-03-31 02:00:00.123456789|"
                                                       "2024-03-31 02:00:00.123456789 +00:00|n5|5")),
                 qPrintable(m_sourceCells.mid(0, 8).join(QLatin1Char('\n'))));
    }

    void cleanupTestCase()
    {
        m_source.reset();
        m_session.reset();
    }

    void everyDateArrivesAsItLeft_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<bool>("allTables");
        for (const char *zone : {"Europe/Berlin", "America/Sao_Paulo", "UTC"}) {
            QTest::addRow("%s, table to table", zone) << QString::fromLatin1(zone) << false;
            QTest::addRow("%s, all tables", zone) << QString::fromLatin1(zone) << true;
        }
    }
    void everyDateArrivesAsItLeft()
    {
        QFETCH(QString, zone);
        QFETCH(bool, allTables);
        // A database of its own for each run, so that the all-tables copy makes its tables.
        const QString target =
            QStringLiteral("DATETARGET%1").arg(QTest::currentDataTag()).remove(QRegularExpression("\\W"));
        std::unique_ptr<TDacConnection> connection = ConnectDouble(target);
        QStringList lines;
        if (allTables) {
            lines = {QStringLiteral("ConvertType=TableSetToTableSet"),
                     QStringLiteral("SourceType=TableSet"),
                     QStringLiteral("DestType=TableSet"),
                     QStringLiteral("SourceSchema=SCOTT"),
                     QStringLiteral("SelectedItems=DATES,OTHER"),
                     QStringLiteral("DestSchema=SCOTT"),
                     QStringLiteral("LoadType=Append"),
                     QStringLiteral("TableMaps=-1;DATES;To Be Created|-1;OTHER;To Be Created")};
        } else {
            connection->ExecSQL(QStringLiteral("CREATE TABLE DATES ") + Columns());
            connection->Commit();
            lines = {QStringLiteral("ConvertType=TableToTable"), QStringLiteral("SourceType=Table"),
                     QStringLiteral("DestType=Table"),           QStringLiteral("SourceSchema=SCOTT"),
                     QStringLiteral("SourceTable=DATES"),        QStringLiteral("DestSchema=SCOTT"),
                     QStringLiteral("DestTable=DATES"),          QStringLiteral("LoadType=Append"),
                     QStringLiteral("LoadRowsType=All"),         QStringLiteral("ErrorsToAllow=0")};
        }
        const TOracleProgramSession::TRun run =
            m_session->Run(m_session->Write(target + QStringLiteral(".uld"), lines, SourceDatabase, target),
                           {{QStringLiteral("TZ"), zone}});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Log));
        QCOMPARE(ProgramCells(*ConnectDouble(target), SelectDates), m_sourceCells);
    }
};

QTEST_GUILESS_MAIN(TestOracleProgramDates)
#include "tst_OracleProgramDates.moc"
