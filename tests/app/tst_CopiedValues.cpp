// Values copied by the program from one SQLite file into another arrive as they left: each
// cell is compared by its storage class and its SQL literal, so a NULL that became '', an
// empty BLOB that became NULL, or a text that lost digits, its zone or its encoding shows.

#include "tests/app/TProgramFixture.h"

#include <QTest>

namespace {
// typeof and quote (or hex) of every cell of V, in the order of ID.
QStringList Cells(TProgramDatabase &database, const QString &table,
                  const QString &show = QStringLiteral("quote"))
{
    QStringList cells;
    for (const QStringList &row : database.Rows(
             QStringLiteral("select typeof(V) || ':' || %2(V) from %1 order by ID").arg(table, show)))
        cells << row.value(0);
    return cells;
}
} // namespace

class CopiedValuesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TProgramFixture> m_fixture;

    // A table-to-table session from T into T_COPY, both with the columns ID and V.
    QString WriteSession(const QString &targetType, const QString &nullIf)
    {
        const QStringList lines = QStringList{QStringLiteral("[Load]"),
                                              QStringLiteral("ConvertType=TableToTable"),
                                              QStringLiteral("SourceType=Table"),
                                              QStringLiteral("DestType=Table"),
                                              QStringLiteral("SourceSchema=main"),
                                              QStringLiteral("SourceTable=T"),
                                              QStringLiteral("DestSchema=main"),
                                              QStringLiteral("DestTable=T_COPY"),
                                              QStringLiteral("DestFields=ID;integer;;|V;") + targetType +
                                                  QStringLiteral(";;") + nullIf,
                                              QStringLiteral("LoadType=1"),
                                              QStringLiteral("LoadRowsType=All"),
                                              QStringLiteral("ErrorsToAllow=100")} +
                                  m_fixture->LogonSections();
        return m_fixture->WriteText(QStringLiteral("s.uld"),
                                    lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }

    // Makes T with the values (SQL literals, one row each) and an empty T_COPY, runs the copy.
    TProgramResult Copy(const QString &sourceType, const QString &targetType, const QStringList &values,
                        const QString &nullIf = QString())
    {
        m_fixture->Source->Exec(QStringLiteral("drop table if exists T"));
        m_fixture->Source->Exec(
            QStringLiteral("create table T (ID integer primary key, V %1)").arg(sourceType));
        for (int i = 0; i < values.size(); ++i)
            m_fixture->Source->Exec(
                QStringLiteral("insert into T values (%1, %2)").arg(i + 1).arg(values[i]));
        m_fixture->Target->Exec(QStringLiteral("drop table if exists T_COPY"));
        m_fixture->Target->Exec(
            QStringLiteral("create table T_COPY (ID integer primary key, V %1)").arg(targetType));
        WriteSession(targetType, nullIf);
        QFile::remove(m_fixture->FilePath(QStringLiteral("l.log")));
        return m_fixture->RunTestKind({QStringLiteral("session=s.uld"), QStringLiteral("logfile=l.log")});
    }

    // A query-to-table session "q.ulq" of the statement text ("{<br>}" for a line break) into
    // an empty ORDERS_COPY.
    void WriteQuerySession(const QString &sql)
    {
        m_fixture->MakeTargetTable(QStringLiteral("ORDERS_COPY"));
        m_fixture->WriteSessionLines(
            QStringLiteral("q.ulq"),
            {QStringLiteral("ConvertType=QueryToTable"), QStringLiteral("SourceType=Query"),
             QStringLiteral("DestType=Table"), QStringLiteral("Sql=") + sql,
             QStringLiteral("DestSchema=main"), QStringLiteral("DestTable=ORDERS_COPY"),
             QStringLiteral("DestFields=ID;integer;;|CODE;varchar(10);;|PRICE;real;;"),
             QStringLiteral("LoadType=1"), QStringLiteral("LoadRowsType=All"),
             QStringLiteral("ErrorsToAllow=0")});
    }

private slots:
    void init() { m_fixture = std::make_unique<TProgramFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void everyCellArrivesAsItLeft_data()
    {
        QTest::addColumn<QString>("sourceType");
        QTest::addColumn<QString>("targetType");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("NULL and empty text") << "varchar(20)"
                                             << "varchar(20)" << QStringList{"NULL", "''", "'a'"}
                                             << QStringList{"null:NULL", "text:''", "text:'a'"};
        QTest::newRow("NULL and empty CLOB")
            << "clob"
            << "clob" << QStringList{"NULL", "''", "'a'"} << QStringList{"null:NULL", "text:''", "text:'a'"};
        QTest::newRow("NULL and empty BLOB") << "blob"
                                             << "blob" << QStringList{"NULL", "X''", "X'00FF7F80'"}
                                             << QStringList{"null:NULL", "blob:X''", "blob:X'00FF7F80'"};
        // The same encoding for every text of a column, whichever characters it holds.
        QTest::newRow("texts into BLOB")
            << "varchar(20)"
            << "blob" << QStringList{"'a'", "'\u00e9'", "'\u00e9\u20ac'", "''", "NULL"}
            << QStringList{"blob:X'61'", "blob:X'C3A9'", "blob:X'C3A9E282AC'", "blob:X''", "null:NULL"};
        QTest::newRow("zones keep their sign")
            << "timestamp with time zone"
            << "timestamp with time zone"
            << QStringList{"'2024-01-02 03:04:05.123456789 +02:00'", "'2024-01-02 03:04:05 -05:30'",
                           "'2024-01-02 03:04:05 +00:00'"}
            << QStringList{"text:'2024-01-02 03:04:05.123456789 +02:00'",
                           "text:'2024-01-02 03:04:05.000000000 -05:30'",
                           "text:'2024-01-02 03:04:05.000000000 +00:00'"};
        // Kept as text by SQLite, so every digit shows.
        QTest::newRow("exponent decimals exactly")
            << "decimal text(60,30)"
            << "decimal text(60,30)"
            << QStringList{"'1.23456789012345678901234567890E+5'", "'1e-40'", "'-2.5E3'",
                           "'123456789012345678901234567890.123456789012345678901234567890'"}
            << QStringList{"text:'123456.789012345678901234567890'",
                           "text:'0.0000000000000000000000000000000000000001'", "text:'-2500'",
                           "text:'123456789012345678901234567890.123456789012345678901234567890'"};
        // Row 1 lies in the sample the session reads while it loads, row 12 beyond it. The
        // writer's own rules make the empty date texts NULL; the others stay texts.
        QStringList dates{"'N/A'", "'2024-02-30'"};
        QStringList copiedDates{"null:NULL", "text:'2024-02-30'"};
        for (int day = 1; day <= 9; ++day) {
            dates << QStringLiteral("'2024-01-0%1'").arg(day);
            copiedDates << QStringLiteral("text:'2024-01-0%1'").arg(day);
        }
        dates << "''"
              << "'-'"
              << "'x'";
        copiedDates << "null:NULL"
                    << "null:NULL"
                    << "text:'x'";
        QTest::newRow("texts that are no dates") << "date"
                                                 << "date" << dates << copiedDates;
        // Three times over: the first rows are logged while they are written, the later ones
        // are not, and both must write the same texts.
        const QStringList stamps{"'2024-01-02 03:04:05'",      "'2024-01-02 03:04:05.5'",
                                 "'2024-01-02 03:04:05.123456789'", "'2024-01-02T03:04:05.000001'",
                                 "'2024-01-02'",                "'2000-02-29 23:59:59.99'",
                                 "'-0044-03-15 23:59:59.5'",    "'12345-01-02 00:00:00'",
                                 "'1900-02-29 00:00:00'",       "'2024-01-02 03:04:05 '",
                                 "NULL"};
        const QStringList copiedStamps{"text:'2024-01-02 03:04:05.000000000'", "text:'2024-01-02 03:04:05.500000000'",
                                       "text:'2024-01-02 03:04:05.123456789'", "text:'2024-01-02 03:04:05.000001000'",
                                       "text:'2024-01-02 00:00:00.000000000'", "text:'2000-02-29 23:59:59.990000000'",
                                       "text:'-0044-03-15 23:59:59.500000000'", "text:'12345-01-02 00:00:00'",
                                       "text:'1900-02-29 00:00:00'",           "text:'2024-01-02 03:04:05'",
                                       "null:NULL"};
        QTest::newRow("timestamps, early rows and later ones")
            << "timestamp"
            << "timestamp" << stamps + stamps + stamps << copiedStamps + copiedStamps + copiedStamps;
        // Stored as reals, read as the shortest decimal text that gives the same real back.
        QTest::newRow("reals of a decimal column")
            << "numeric(12,2)"
            << "numeric(12,2)"
            << QStringList{"0.1",   "123.45",    "-123.45", "1e21", "-0.0", "115356.42", "0.30000000000000004",
                           "2.5e-16", "999999999999999.9", "7"}
            << QStringList{"real:0.1",
                           "real:123.45",
                           "real:-123.45",
                           "real:1.0e+21",
                           "integer:0",
                           "real:115356.42",
                           "real:3.00000000000000044408e-01",
                           "real:2.5e-16",
                           "real:9.99999999999999875013e+14",
                           "integer:7"};
        QTest::newRow("fractions and time parts")
            << "datetime"
            << "datetime" << QStringList{"'2024-02-29 10:11:01.123'", "'2024-02-29 10:11:12'", "'2024-02-29'"}
            << QStringList{"text:'2024-02-29 10:11:01.123'", "text:'2024-02-29 10:11:12'",
                           "text:'2024-02-29 00:00:00'"};
        QTest::newRow("a date with its time of day")
            << "date"
            << "date" << QStringList{"'2024-02-29 10:11:12'", "'2024-02-29'"}
            << QStringList{"text:'2024-02-29 10:11:12'", "text:'2024-02-29'"};
    }
    void everyCellArrivesAsItLeft()
    {
        QFETCH(QString, sourceType);
        QFETCH(QString, targetType);
        QFETCH(QStringList, values);
        QFETCH(QStringList, expected);
        const TProgramResult result = Copy(sourceType, targetType, values);
        const QString log = m_fixture->ReadText(QStringLiteral("l.log"));
        QVERIFY2(result.ExitCode == 0, qPrintable(result.StdErr + log));
        QCOMPARE(Cells(*m_fixture->Target, QStringLiteral("T_COPY")), expected);
    }

    // Texts reach the target file as the bytes they left in; bytes that are no UTF-8 arrive as
    // their decoded text, the replacement character for each fault, and a leading byte-order
    // mark is dropped by decoding. With a NULLIF text a column's texts take another way.
    void textsArriveByteForByte_data()
    {
        QTest::addColumn<QString>("targetType");
        QTest::addColumn<QString>("nullIf");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("expected");
        const QStringList values{"'plain'",
                                 "'caf\u00e9'",
                                 "'\U0001F600 4 bytes'",
                                 "''",
                                 "NULL",
                                 "'null'",
                                 "'n/a'",
                                 "CAST(X'610062' AS TEXT)",
                                 "CAST(X'61C328' AS TEXT)",
                                 "CAST(X'ED' AS TEXT)",
                                 "CAST(X'EFBBBF61' AS TEXT)"};
        QStringList expected{"text:706C61696E", "text:636166C3A9", "text:F09F98802034206279746573",
                             "text:",           "null:",           "text:6E756C6C",
                             "text:6E2F61",     "text:610062",     "text:61EFBFBD28",
                             "text:EFBFBD",     "text:61"};
        QTest::newRow("varchar") << "varchar(40)"
                                 << "" << values << expected;
        QTest::newRow("text") << "text"
                              << "" << values << expected;
        expected[6] = QStringLiteral("null:");
        QTest::newRow("varchar with a NULLIF text") << "varchar(40)"
                                                    << "N/A" << values << expected;
    }
    void textsArriveByteForByte()
    {
        QFETCH(QString, targetType);
        QFETCH(QString, nullIf);
        QFETCH(QStringList, values);
        QFETCH(QStringList, expected);
        const TProgramResult result = Copy(QStringLiteral("varchar(40)"), targetType, values, nullIf);
        const QString log = m_fixture->ReadText(QStringLiteral("l.log"));
        QVERIFY2(result.ExitCode == 0, qPrintable(result.StdErr + log));
        QCOMPARE(Cells(*m_fixture->Target, QStringLiteral("T_COPY"), QStringLiteral("hex")), expected);
    }

    // The rows come from the script's last statement. The statements before it run once, with
    // the copy: the samples and the structure are read from the last statement alone.
    void queryScriptCopiesItsLastStatementsRows()
    {
        m_fixture->Source->Exec(QStringLiteral("create table RUNS (N integer)"));
        WriteQuerySession(QStringLiteral("insert into RUNS values (1);{<br>}"
                                         "select ID, CODE, PRICE from ORDERS order by ID;"));
        const TProgramResult result =
            m_fixture->RunTestKind({QStringLiteral("session=q.ulq"), QStringLiteral("logfile=l.log")});
        const QString log = m_fixture->ReadText(QStringLiteral("l.log"));
        QVERIFY2(result.ExitCode == 0, qPrintable(result.StdErr + log));
        QVERIFY2(log.contains(QStringLiteral("Total Convert Records: 3\r\n")), qPrintable(log));
        QCOMPARE(m_fixture->TargetRows(QStringLiteral("ORDERS_COPY")),
                 (std::vector<QStringList>{{"1", "A1", "2.5"}, {"2", "B'2", "4"}, {"3", "C3", "<null>"}}));
        QCOMPARE(m_fixture->Source->Rows(QStringLiteral("select count(*) from RUNS")),
                 std::vector<QStringList>{{"1"}});
    }

    // A last statement that needs what the statements before it make is read with them; the
    // copy still holds the script's rows.
    void queryScriptWhoseLastStatementNeedsTheOthersCopies()
    {
        WriteQuerySession(
            QStringLiteral("create temp table if not exists PICKED as select * from ORDERS "
                           "where ID < 3;{<br>}select ID, CODE, PRICE from PICKED order by ID;"));
        m_fixture->RunTestKind({QStringLiteral("session=q.ulq"), QStringLiteral("logfile=l.log")});
        QCOMPARE(m_fixture->TargetRows(QStringLiteral("ORDERS_COPY")),
                 (std::vector<QStringList>{{"1", "A1", "2.5"}, {"2", "B'2", "4"}}));
    }
};

QTEST_GUILESS_MAIN(CopiedValuesTest)
#include "tst_CopiedValues.moc"
