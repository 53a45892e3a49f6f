// Array DML and round trips on the client-library double, as the OCI Programmer's Guide
// documents them: each execution is one round trip whatever its iterations; in batch-error
// mode a failing row is reported by its offset and the others are written; the row counts
// of each iteration; the latency and per-session statistics the benchmark reads.

#include "tests/doubles/oci/OciDoubleSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

using namespace OciTest;

namespace {

int RoundTrips()
{
    return DoubleFunction<int (*)()>("QmOciDoubleRoundTrips")();
}

std::vector<TDacBindValue> Row(const TDacValue &id, const TDacValue &name)
{
    return {Param(QStringLiteral("ID"), ftInteger, id), Param(QStringLiteral("NAME"), ftString, name)};
}

TDacValue Id(qint64 id)
{
    return TDacValue::FromInteger(id);
}

TDacValue Text(const QString &text)
{
    return TDacValue::FromString(text);
}

// Every row of a table, in key order, as text.
QStringList Rows(IDacDriverConnection &connection, const QString &table)
{
    QStringList rows;
    const TResult result = Query(connection, QStringLiteral("SELECT ID, NAME FROM ") + table + QStringLiteral(" ORDER BY ID, NAME"));
    for (const auto &row : result.Rows)
        rows << row[0].AsString() + QLatin1Char('|') + (row[1].IsNull() ? QStringLiteral("<null>") : row[1].AsString());
    return rows;
}

} // namespace

class TestOracleArrayDml : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariable("QUILLMERE_OCI_LIBRARY").isEmpty(),
                 "QUILLMERE_OCI_LIBRARY must name the test double");
    }

    // OCI Programmer's Guide, "Batch Error Mode for OCIStmtExecute()": every row is tried,
    // each failing row is told by its offset with its own error (ORA-00001, ORA-01400,
    // ORA-12899 here); the execution is one round trip. A MERGE, which the double runs in
    // parts, keeps each row's outcome whole as well.
    void batchErrorsGiveEachRowTheOutcomeItHasAlone_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("errors"); // the code each row fails with, or none
        QTest::addColumn<QStringList>("written");
        QTest::newRow("insert") << QStringLiteral("INSERT INTO PEOPLE (ID, NAME) VALUES (:ID, :NAME)")
                                << QStringList({QString(), QStringLiteral("ORA-12899"), QString(),
                                                QStringLiteral("ORA-00001"), QStringLiteral("ORA-01400"), QString()})
                                << QStringList({QStringLiteral("1|one"), QStringLiteral("3|three"), QStringLiteral("6|six")});
        QTest::newRow("merge") << QStringLiteral("MERGE INTO PEOPLE USING dual ON (ID = :ID) WHEN MATCHED THEN UPDATE SET "
                                                 "NAME = :NAME WHEN NOT MATCHED THEN INSERT (ID, NAME) VALUES (:ID, :NAME)")
                               << QStringList({QString(), QStringLiteral("ORA-12899"), QString(), QString(),
                                               QStringLiteral("ORA-01400"), QString()})
                               << QStringList({QStringLiteral("1|again"), QStringLiteral("3|three"), QStringLiteral("6|six")});
    }

    void batchErrorsGiveEachRowTheOutcomeItHasAlone()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, errors);
        QFETCH(QStringList, written);
        // The same table in two databases, so that the messages name the same table.
        std::unique_ptr<IDacDriverConnection> byRow = Open(QStringLiteral("BATCHBYROW"));
        std::unique_ptr<IDacDriverConnection> byArray = Open(QStringLiteral("BATCHBYARRAY"));
        for (IDacDriverConnection *connection : {byRow.get(), byArray.get()}) {
            DropIfExists(*connection, QStringLiteral("PEOPLE"));
            Exec(*connection, QStringLiteral("CREATE TABLE PEOPLE (ID NUMBER(9) PRIMARY KEY, NAME VARCHAR2(5) NOT NULL)"));
        }
        const std::vector<std::vector<TDacBindValue>> rows = {
            Row(Id(1), Text(QStringLiteral("one"))),     Row(Id(2), Text(QStringLiteral("too long"))),
            Row(Id(3), Text(QStringLiteral("three"))),   Row(Id(1), Text(QStringLiteral("again"))),
            Row(Id(5), TDacValue()),                     Row(Id(6), Text(QStringLiteral("six")))};
        byRow->StartTransaction();
        QStringList alone;
        for (const auto &row : rows) {
            try {
                Exec(*byRow, sql, row);
                alone << QString();
            } catch (const EDatabaseError &e) {
                alone << e.Message();
            }
        }
        byRow->Commit();
        byArray->StartTransaction();
        std::unique_ptr<IDacDriverStatement> statement = byArray->CreateStatement();
        statement->Prepare(sql, NamesOf(rows[0]));
        QVERIFY(statement->SendsRowArrays());
        std::vector<TDacRowOutcome> outcomes;
        const int before = RoundTrips();
        statement->ExecuteRows(rows, outcomes);
        QCOMPARE(RoundTrips() - before, 1);
        byArray->Commit();

        QCOMPARE(outcomes.size(), rows.size());
        QStringList together;
        QStringList codes;
        for (const TDacRowOutcome &outcome : outcomes) {
            together << outcome.Error;
            codes << outcome.Error.section(QLatin1Char(':'), 0, 0);
        }
        QCOMPARE(together, alone);
        QCOMPARE(codes, errors);
        QCOMPARE(Rows(*byArray, QStringLiteral("PEOPLE")), Rows(*byRow, QStringLiteral("PEOPLE")));
        QCOMPARE(Rows(*byArray, QStringLiteral("PEOPLE")), written);
        QCOMPARE(statement->RowsAffected(), qint64(errors.count(QString())));
    }

    // OCI Programmer's Guide, "Row Count in DML Array Operations" (OCI_RETURN_ROW_COUNT_ARRAY,
    // OCI_ATTR_DML_ROW_COUNT_ARRAY): the rows each iteration changed.
    void rowCountsOfEachIteration_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QList<qint64>>("counts");
        QTest::newRow("update by key") << QStringLiteral("UPDATE COUNTED SET NAME = 'x' WHERE GRP = :ID AND :NAME IS NOT NULL")
                                       << QList<qint64>{2, 0, 1};
        QTest::newRow("delete by key") << QStringLiteral("DELETE FROM COUNTED WHERE GRP = :ID AND :NAME IS NOT NULL")
                                       << QList<qint64>{2, 0, 1};
    }

    void rowCountsOfEachIteration()
    {
        QFETCH(QString, sql);
        QFETCH(QList<qint64>, counts);
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("ROWCOUNTS"));
        DropIfExists(*connection, QStringLiteral("COUNTED"));
        Exec(*connection, QStringLiteral("CREATE TABLE COUNTED (GRP NUMBER(9), NAME VARCHAR2(5))"));
        for (int grp : {1, 1, 3})
            Exec(*connection, QStringLiteral("INSERT INTO COUNTED (GRP, NAME) VALUES (%1, 'a')").arg(grp));
        std::unique_ptr<IDacDriverStatement> statement = connection->CreateStatement();
        const std::vector<std::vector<TDacBindValue>> rows = {Row(Id(1), Text(QStringLiteral("k"))),
                                                              Row(Id(2), Text(QStringLiteral("k"))),
                                                              Row(Id(3), Text(QStringLiteral("k")))};
        statement->Prepare(sql, NamesOf(rows[0]));
        std::vector<TDacRowOutcome> outcomes;
        statement->ExecuteRows(rows, outcomes);
        QList<qint64> got;
        for (const TDacRowOutcome &outcome : outcomes) {
            QCOMPARE(outcome.Error, QString());
            got << outcome.RowsAffected;
        }
        QCOMPARE(got, counts);
    }

    // A parameter binds one external type for all rows of an execution: a value that needs
    // another form starts the next execution, and every row still gets its own outcome.
    void aValueOfAnotherFormStartsTheNextExecution()
    {
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("FORMS"));
        Exec(*connection, QStringLiteral("CREATE TABLE AMOUNTS (ID NUMBER(9), NAME VARCHAR2(20))"));
        const std::vector<std::vector<TDacBindValue>> rows = {
            Row(Id(1), Text(QStringLiteral("a"))), Row(Id(2), TDacValue()),
            {Param(QStringLiteral("ID"), ftFloat, TDacValue::FromFloat(3)), Param(QStringLiteral("NAME"), ftString, Text(QStringLiteral("c")))},
            {Param(QStringLiteral("ID"), ftFloat, TDacValue::FromFloat(4)), Param(QStringLiteral("NAME"), ftString, Text(QStringLiteral("d")))},
            Row(Id(5), Text(QStringLiteral("e")))};
        std::unique_ptr<IDacDriverStatement> statement = connection->CreateStatement();
        statement->Prepare(QStringLiteral("INSERT INTO AMOUNTS (ID, NAME) VALUES (:ID, :NAME)"), NamesOf(rows[0]));
        std::vector<TDacRowOutcome> outcomes;
        const int before = RoundTrips();
        statement->ExecuteRows(rows, outcomes);
        // integers (with a NULL among them), floats, integers again
        QCOMPARE(RoundTrips() - before, 3);
        for (const TDacRowOutcome &outcome : outcomes)
            QCOMPARE(outcome.RowsAffected, qint64(1));
        QCOMPARE(Rows(*connection, QStringLiteral("AMOUNTS")),
                 QStringList({QStringLiteral("1|a"), QStringLiteral("2|<null>"), QStringLiteral("3|c"),
                              QStringLiteral("4|d"), QStringLiteral("5|e")}));
    }

    // One statement's executions in turn, each of texts that grow and shrink with NULLs among
    // them: every execution writes its own values, none of an earlier execution's longer ones.
    void executionsInTurnWriteOnlyTheirOwnValues()
    {
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("INTURN"));
        DropIfExists(*connection, QStringLiteral("TURNS"));
        Exec(*connection, QStringLiteral("CREATE TABLE TURNS (ID NUMBER(9), NAME VARCHAR2(40))"));
        std::unique_ptr<IDacDriverStatement> statement = connection->CreateStatement();
        statement->Prepare(QStringLiteral("INSERT INTO TURNS (ID, NAME) VALUES (:ID, :NAME)"),
                           {QStringLiteral("ID"), QStringLiteral("NAME")});
        const QList<QStringList> executions = {
            {QStringLiteral("ab"), QStringLiteral("cde"), QStringLiteral("a much longer text"), QString(),
             QStringLiteral("c")},
            {QStringLiteral("x"), QString(), QStringLiteral("yz"), QStringLiteral("longer than x")},
            {QString(), QStringLiteral("q"), QStringLiteral("the longest text of them all"), QStringLiteral("r")}};
        QStringList expected;
        int id = 0;
        for (const QStringList &names : executions) {
            std::vector<std::vector<TDacBindValue>> rows;
            for (const QString &name : names) {
                ++id;
                rows.push_back(Row(Id(id), name.isNull() ? TDacValue() : Text(name)));
                expected << QString::number(id) + QLatin1Char('|') + (name.isNull() ? QStringLiteral("<null>") : name);
            }
            std::vector<TDacRowOutcome> outcomes;
            const int before = RoundTrips();
            statement->ExecuteRows(rows, outcomes);
            QCOMPARE(RoundTrips() - before, 1);
            for (const TDacRowOutcome &outcome : outcomes)
                QVERIFY2(outcome.Error.isEmpty(), qPrintable(outcome.Error));
        }
        QCOMPARE(Rows(*connection, QStringLiteral("TURNS")), expected);
    }

    // Oracle takes plain binds into LOB columns of an INSERT or UPDATE, as LONG data of any
    // size: such a value (up to a megabyte here) needs no temporary LOB and its three round
    // trips; a larger one, an empty one (an empty LOB is no NULL) keep the temporary LOB, as
    // do all of a MERGE.
    void lobValuesGoAsPlainBindsWhereOracleTakesThem_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("roundTrips");
        const QString insert = QStringLiteral("INSERT INTO NOTES (ID, NOTE) VALUES (:ID, :NOTE)");
        QTest::newRow("insert, 4000 bytes") << insert << 4000 << 1;
        QTest::newRow("insert, 4001 bytes") << insert << 4001 << 1;
        QTest::newRow("insert, 1 MB") << insert << 1024 * 1024 << 1;
        QTest::newRow("insert, 1 MB and a byte") << insert << 1024 * 1024 + 1 << 4;
        QTest::newRow("insert, empty") << insert << 0 << 3;
        QTest::newRow("update, 10 bytes") << QStringLiteral("UPDATE NOTES SET NOTE = :NOTE WHERE ID = :ID") << 10 << 1;
        // As the writer's upsert writes it: the temporary LOB is made, written and freed.
        QTest::newRow("merge, 10 bytes") << QStringLiteral(
            "MERGE INTO NOTES USING dual ON (\"ID\"=:ID)\r\nWHEN MATCHED THEN UPDATE SET \"NOTE\"=:NOTE\r\n"
            "WHEN NOT MATCHED THEN INSERT (\"ID\",\"NOTE\")\r\nVALUES (:ID,:NOTE)") << 10 << 4;
    }

    void lobValuesGoAsPlainBindsWhereOracleTakesThem()
    {
        QFETCH(QString, sql);
        QFETCH(int, size);
        QFETCH(int, roundTrips);
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("PLAINLOBS"));
        DropIfExists(*connection, QStringLiteral("NOTES"));
        Exec(*connection, QStringLiteral("CREATE TABLE NOTES (ID NUMBER(9), NOTE CLOB)"));
        Exec(*connection, QStringLiteral("INSERT INTO NOTES (ID) VALUES (1)"));
        if (sql.startsWith(QLatin1String("INSERT")))
            Exec(*connection, QStringLiteral("DELETE FROM NOTES"));
        const QString text(size, QLatin1Char('n'));
        const std::vector<TDacBindValue> row = {Param(QStringLiteral("ID"), ftInteger, Id(1)),
                                                Param(QStringLiteral("NOTE"), ftOraClob, Text(text))};
        const int before = RoundTrips();
        const int leakedBefore = DoubleFunction<int (*)()>("QmOciDoubleLeakedTemporaryLobs")();
        Exec(*connection, sql, row);
        QCOMPARE(RoundTrips() - before, roundTrips);
        QCOMPARE(DoubleFunction<int (*)()>("QmOciDoubleLeakedTemporaryLobs")(), leakedBefore);
        const TResult result = Query(*connection, QStringLiteral("SELECT NOTE FROM NOTES"));
        QCOMPARE(result.Rows.size(), std::size_t(1));
        QVERIFY(!result.Rows[0][0].IsNull());
        QCOMPARE(result.Rows[0][0].AsString(), text);
    }

    // A block's LOB values of all sizes go in one array execution; one too large for plain
    // binds goes alone, in a temporary LOB, and the rows after it in the next array.
    void lobValuesOfABlockGoInOneExecution()
    {
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("LOBBLOCK"));
        DropIfExists(*connection, QStringLiteral("DOCS"));
        Exec(*connection, QStringLiteral("CREATE TABLE DOCS (ID NUMBER(9), BODY CLOB, PICTURE BLOB)"));
        const std::vector<int> sizes = {10, 40000, 100, 2 * 1024 * 1024, 50};
        std::vector<std::vector<TDacBindValue>> rows;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const int id = static_cast<int>(i) + 1;
            QByteArray bytes(sizes[i] / 2 + 1, Qt::Uninitialized);
            for (qsizetype k = 0; k < bytes.size(); ++k)
                bytes[k] = static_cast<char>((k * 31 + id) % 256);
            rows.push_back({Param(QStringLiteral("ID"), ftInteger, Id(id)),
                            Param(QStringLiteral("BODY"), ftOraClob,
                                  Text(QString(sizes[i], QChar(u'a' + static_cast<char16_t>(id))))),
                            Param(QStringLiteral("PICTURE"), ftOraBlob, TDacValue::FromBytes(bytes))});
        }
        std::unique_ptr<IDacDriverStatement> statement = connection->CreateStatement();
        statement->Prepare(QStringLiteral("INSERT INTO DOCS (ID, BODY, PICTURE) VALUES (:ID, :BODY, :PICTURE)"),
                           NamesOf(rows[0]));
        std::vector<TDacRowOutcome> outcomes;
        const int before = RoundTrips();
        statement->ExecuteRows(rows, outcomes);
        for (const TDacRowOutcome &outcome : outcomes)
            QVERIFY2(outcome.Error.isEmpty(), qPrintable(outcome.Error));
        // The first three rows; the large row with its two temporary LOBs made, written and
        // freed; the last row.
        QCOMPARE(RoundTrips() - before, 1 + (2 * 3 + 1) + 1);
        const TResult result = Query(*connection, QStringLiteral("SELECT ID, BODY, PICTURE FROM DOCS ORDER BY ID"));
        QCOMPARE(result.Rows.size(), sizes.size());
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            QCOMPARE(result.Rows[i][1].AsString(), rows[i][1].Value.AsString());
            QCOMPARE(result.Rows[i][2].AsBytes(), rows[i][2].Value.AsBytes());
        }
    }

    // A row of ten ordinary columns: each round trip of a read brings at least 1,000 rows,
    // however few the caller takes at a time.
    void readsBringThousandsOfRowsPerRoundTrip()
    {
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("WIDEREAD"));
        Exec(*connection, QStringLiteral("CREATE TABLE WIDE (ID NUMBER(9), QTY NUMBER(6), AMOUNT NUMBER(12,2), "
                                         "NAME VARCHAR2(40), NOTE VARCHAR2(100), CODE CHAR(3), LABEL NVARCHAR2(20), "
                                         "RATE BINARY_DOUBLE, TAKEN DATE, STAMP TIMESTAMP(6))"));
        const QString insert = QStringLiteral("INSERT INTO WIDE (ID, QTY, AMOUNT, NAME, NOTE, CODE, LABEL, RATE) "
                                              "VALUES (:ID, 1, 2.5, :NAME, 'note', 'abc', 'label', 0.5)");
        std::vector<std::vector<TDacBindValue>> rows;
        for (int id = 1; id <= 5000; ++id)
            rows.push_back(Row(Id(id), Text(QStringLiteral("name %1").arg(id))));
        std::unique_ptr<IDacDriverStatement> statement = connection->CreateStatement();
        statement->Prepare(insert, NamesOf(rows[0]));
        std::vector<TDacRowOutcome> outcomes;
        statement->ExecuteRows(rows, outcomes);
        const int before = RoundTrips();
        const TResult result = Query(*connection, QStringLiteral("SELECT * FROM WIDE ORDER BY ID"), {}, 50);
        QCOMPARE(result.Rows.size(), std::size_t(5000));
        QCOMPARE(result.Rows[4999][3].AsString(), QStringLiteral("name 5000"));
        QVERIFY2(RoundTrips() - before <= 1 + 5, qPrintable(QString::number(RoundTrips() - before)));
    }

    // The date-time descriptors of one block serve the next: each block's values arrive, a
    // NULL among them also where a descriptor held a value before, binding more blocks holds
    // no more handles, and none is left once the statement goes.
    void blocksReuseDateTimeDescriptors()
    {
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("REUSED"));
        DropIfExists(*connection, QStringLiteral("REUSED"));
        Exec(*connection, QStringLiteral("CREATE TABLE REUSED (ID NUMBER(9), TAKEN TIMESTAMP(9))"));
        const int baseline = LiveHandles();
        QStringList expected;
        {
            std::unique_ptr<IDacDriverStatement> statement = connection->CreateStatement();
            statement->Prepare(QStringLiteral("INSERT INTO REUSED (ID, TAKEN) VALUES (:ID, :TAKEN)"),
                               {QStringLiteral("ID"), QStringLiteral("TAKEN")});
            int afterFirst = 0;
            for (int block = 0; block < 3; ++block) {
                std::vector<std::vector<TDacBindValue>> rows;
                for (int i = 0; i < 100; ++i) {
                    const int id = block * 100 + i + 1;
                    TSQLTimeStamp stamp;
                    stamp.Year = 2024;
                    stamp.Month = static_cast<std::uint16_t>(1 + i % 12);
                    stamp.Day = static_cast<std::uint16_t>(1 + i % 28);
                    stamp.Hour = static_cast<std::uint16_t>(block);
                    stamp.Second = static_cast<std::uint16_t>(i % 60);
                    stamp.Fractions = static_cast<std::uint32_t>(id) * 1000u + 7u;
                    const bool null = (i + block) % 3 == 0;
                    rows.push_back({Param(QStringLiteral("ID"), ftInteger, Id(id)),
                                    Param(QStringLiteral("TAKEN"), ftTimeStamp,
                                          null ? TDacValue::Null() : TDacValue::FromTimeStamp(stamp))});
                    expected << QString::number(id) + QLatin1Char('|') +
                                    (null ? QStringLiteral("<null>") : TDacValue::FromTimeStamp(stamp).AsString());
                }
                std::vector<TDacRowOutcome> outcomes;
                statement->ExecuteRows(rows, outcomes);
                for (const TDacRowOutcome &outcome : outcomes)
                    QVERIFY2(outcome.Error.isEmpty(), qPrintable(outcome.Error));
                if (block == 0)
                    afterFirst = LiveHandles();
                else
                    QVERIFY2(LiveHandles() <= afterFirst, qPrintable(QString::number(LiveHandles() - afterFirst)));
            }
        }
        QCOMPARE(LiveHandles(), baseline);
        QStringList written;
        const TResult result = Query(*connection, QStringLiteral("SELECT ID, TAKEN FROM REUSED ORDER BY ID"));
        for (const auto &row : result.Rows)
            written << row[0].AsString() + QLatin1Char('|') + (row[1].IsNull() ? QStringLiteral("<null>") : row[1].AsString());
        QCOMPARE(written, expected);
    }

    // A short result takes locators for the rows it has, not for a full array: a read of a
    // few rows with timestamp and large-object columns holds a handful of handles, needs no
    // round trip beyond its execution, and gives its values; a read that goes on past its
    // first array still brings thousands of rows a round trip.
    void shortReadsHoldFewLocators_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("fetchRows");
        QTest::addColumn<int>("maxHandles");
        QTest::addColumn<int>("maxRoundTrips");
        // The handles of a short read: a locator per column and row asked for, and the defines.
        QTest::newRow("three rows, fetched 25 at a time") << 3 << 25 << 3 * 25 + 10 << 1;
        QTest::newRow("one row, fetched one at a time") << 1 << 1 << 3 + 10 << 1;
        // Two large objects make a row wide: still 200 rows and more a round trip.
        QTest::newRow("3,000 rows, fetched 50 at a time") << 3000 << 50 << 3000 << 1 + 3000 / 200;
    }
    void shortReadsHoldFewLocators()
    {
        QFETCH(int, rows);
        QFETCH(int, fetchRows);
        QFETCH(int, maxHandles);
        QFETCH(int, maxRoundTrips);
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("SHORTREAD"));
        DropIfExists(*connection, QStringLiteral("STAMPED"));
        Exec(*connection, QStringLiteral("CREATE TABLE STAMPED (ID NUMBER(9), TAKEN TIMESTAMP(6), NOTE CLOB, PICTURE BLOB)"));
        std::vector<std::vector<TDacBindValue>> values;
        for (int id = 1; id <= rows; ++id)
            values.push_back({Param(QStringLiteral("ID"), ftInteger, Id(id)),
                              Param(QStringLiteral("NOTE"), ftOraClob, Text(QStringLiteral("note %1").arg(id)))});
        std::unique_ptr<IDacDriverStatement> insert = connection->CreateStatement();
        insert->Prepare(QStringLiteral("INSERT INTO STAMPED (ID, TAKEN, NOTE) VALUES (:ID, TO_TIMESTAMP('2024-05-06 "
                                       "07:08:09.123456', 'YYYY-MM-DD HH24:MI:SS.FF'), :NOTE)"),
                        NamesOf(values[0]));
        std::vector<TDacRowOutcome> outcomes;
        insert->ExecuteRows(values, outcomes);

        std::unique_ptr<IDacDriverStatement> statement = connection->CreateStatement();
        statement->Prepare(QStringLiteral("SELECT ID, TAKEN, NOTE, PICTURE FROM STAMPED ORDER BY ID"), {});
        const int handlesBefore = LiveHandles();
        const int tripsBefore = RoundTrips();
        QVERIFY(statement->Execute({}));
        std::vector<std::vector<TDacValue>> read;
        int mostHandles = 0;
        while (statement->Fetch(fetchRows, read))
            mostHandles = std::max(mostHandles, LiveHandles() - handlesBefore);
        const int trips = RoundTrips() - tripsBefore;
        statement->CloseCursor();
        QVERIFY2(mostHandles <= maxHandles, qPrintable(QString::number(mostHandles)));
        QVERIFY2(trips <= maxRoundTrips, qPrintable(QString::number(trips)));
        QCOMPARE(read.size(), std::size_t(rows));
        for (int id = 1; id <= rows; ++id) {
            const std::vector<TDacValue> &row = read[static_cast<std::size_t>(id - 1)];
            QCOMPARE(row[0].AsInteger(), qint64(id));
            QCOMPARE(row[1].AsString(), QStringLiteral("2024-05-06 07:08:09.123456000"));
            QCOMPARE(row[2].AsString(), QStringLiteral("note %1").arg(id));
            QVERIFY(row[3].IsNull());
        }
    }

    // QUILLMERE_OCI_DOUBLE_STATS: one line per session at its logoff, counting what
    // crossed the network in it; each execution is one.
    void statisticsCountEachSessionsRoundTrips()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("stats.txt"));
        qputenv("QUILLMERE_OCI_DOUBLE_STATS", file.toLocal8Bit());
        {
            std::unique_ptr<IDacDriverConnection> idle = Open(QStringLiteral("STATS"));
            idle->Disconnect();
            std::unique_ptr<IDacDriverConnection> busy = Open(QStringLiteral("STATS"));
            for (int i = 0; i < 3; ++i)
                Exec(*busy, QStringLiteral("SELECT DUMMY FROM DUAL"));
            busy->Disconnect();
        }
        qunsetenv("QUILLMERE_OCI_DOUBLE_STATS");
        QFile stats(file);
        QVERIFY(stats.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(stats.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].startsWith(QStringLiteral("round_trips=")));
        const int idle = lines[0].mid(12).toInt();
        QVERIFY(idle >= 2); // at least logon and logoff
        QCOMPARE(lines[1], QStringLiteral("round_trips=%1").arg(idle + 3));
    }

    // QUILLMERE_OCI_DOUBLE_LATENCY_MS: each round trip waits that long.
    void latencyDelaysEachRoundTrip()
    {
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("LATENCY"));
        qputenv("QUILLMERE_OCI_DOUBLE_LATENCY_MS", "20");
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 5; ++i)
            Exec(*connection, QStringLiteral("SELECT DUMMY FROM DUAL"));
        const qint64 elapsed = timer.elapsed();
        qunsetenv("QUILLMERE_OCI_DOUBLE_LATENCY_MS");
        QVERIFY2(elapsed >= 100, qPrintable(QString::number(elapsed)));
    }
};

QTEST_GUILESS_MAIN(TestOracleArrayDml)
#include "tst_OracleArrayDml.moc"
