// Copies between two SQLite files through the test kind, the whole way: session, executor,
// record loop, database reader and writer, bad-row file.

#include "engine/model/UConvertMiscOptions.h"
#include "engine/model/UConvertRowsSelectOptions.h"
#include "engine/model/UConvertSession.h"
#include "engine/run/UConvertStatus.h"
#include "engine/run/UGridDataConverter.h"
#include "tests/engine/TSqliteSession.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The table name given to the session's source and destination; MakeSource and the tests write T30
// into their SQL directly.
const QString Table = QStringLiteral("T30");

// ID 1..30, NAME "n<id>", PRICE id * 1.5 or null for the rows given, NOTE "note <id>".
// (An empty text is a value in SQLite, so the null that a target refuses is a number's.)
void MakeSource(TDacConnection &connection, const QList<int> &nullPrices, int columns = 4)
{
    // Only columns == 5 adds the EXTRA column, which no insert fills; any other value gives four
    // columns.
    Exec(connection,
         QStringLiteral("create table T30 (ID integer primary key, NAME text, PRICE real, NOTE text%1)")
             .arg(columns == 5 ? QStringLiteral(", EXTRA text") : QString()));
    for (int id = 1; id <= 30; ++id) {
        // For example, id 3 gives PRICE 4.5, unless 3 is listed, in which case the literal null is
        // inserted.
        const QString price = nullPrices.contains(id) ? QStringLiteral("null") : QString::number(id * 1.5);
        Exec(connection,
             QStringLiteral("insert into T30 (ID, NAME, PRICE, NOTE) values (%1, 'n%1', %2, 'note %1')")
                 .arg(id)
                 .arg(price));
    }
}

int Count(TDacConnection &connection, const QString &sql)
{
    // Reads the first cell of the first row, so the query must return at least one row.
    return Rows(connection, sql).at(0).at(0).toInt();
}

QByteArray ReadAll(const QString &fileName)
{
    QFile file(fileName);
    // An empty array when the file cannot be opened, so a missing bad-row file counts as zero
    // lines.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One conversion run: the session is built from a convert type through the SQLite test factory,
// its source and destination point at the first table, and executor and outputer are wired to each
// other, with status messages collected.
struct TSqliteRun
{
    explicit TSqliteRun(const QString &convertType = QStringLiteral("TableToTable"),
                        const QStringList &tables = {Table})
    {
        Factory = TConvertSessionObjectFactory::Create<TSqliteSessionFactory>();
        Session = Factory->NewSessionFromTypeOptions(TConvertTypeOptions::NewFromConvertType(convertType));
        // The table list is applied only when the source set is a TTestNItemSourceSet; otherwise
        // only the first table is used.
        if (auto *set = dynamic_cast<TTestNItemSourceSet *>(Session->SourceSetOptions()))
            set->Tables = TStringList(tables);
        // value(0) yields an empty name when the list is empty.
        Source()->SetSourceName(tables.value(0));
        Dest()->Table = tables.value(0);
        Executor.SetSession(Session.get());
        Executor.SetOutputer(&Outputer);
        Outputer.Executor = &Executor;
        // The callback captures this, so the run must stay where it was built for as long as the
        // status can report.
        Executor.Converter()->Status->OnMessage = [this](TConvertStatus *status) {
            Messages << status->Message;
        };
    }
    TSqliteTableSourceOptions *Source() const
    {
        return static_cast<TSqliteTableSourceOptions *>(Session->SourceSetOptions()->SourceOptions());
    }
    TSqliteTableDestOptions *Dest() const
    {
        return static_cast<TSqliteTableDestOptions *>(Session->DestSetOptions()->DestOptions());
    }
    bool Execute()
    {
        // The executor attaches the outputer to the status; the messages ride along.
        const bool result = Executor.Execute();
        // Lines from the outputer are added after any status messages, so Messages.first() is a
        // status message whenever one came.
        for (const QString &line : Outputer.Lines)
            if (line.startsWith(QStringLiteral("Maxinum error count")))
                Messages << line;
        return result;
    }

    // Members are destroyed in reverse order: the executor, which holds a raw pointer to the
    // session, goes before the session, and the session before its factory.
    std::unique_ptr<TSqliteSessionFactory> Factory;
    std::unique_ptr<TConvertSession> Session;
    TConvertSessionExecutor Executor;
    TLinesOutputer Outputer;
    QStringList Messages;
};
} // namespace

// Each test builds a pair of SQLite files, fills them, runs TSqliteRun, then checks target counts,
// the bad-row file, the status totals and the outputer's lines.
class TestSqliteConvert : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // The path the tests expect the bad-row file at, under the test-mode documents location.
    QString BadFile() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
               QStringLiteral("/Quillmere/t30_bad.csv");
    }

private slots:
    void initTestCase()
    {
        // HOME points at a fresh temporary directory before test mode is switched on, so the
        // standard locations resolve there and vanish with m_home.
        qputenv("HOME", QFile::encodeName(m_home.path()));
        QStandardPaths::setTestModeEnabled(true);
    }
    // Removing the file before each test makes the existence and line checks see only this run's
    // rejected rows.
    void init() { QFile::remove(BadFile()); }

    // Worked rows: append over 101,102 leaves 30+2=32; upsert over 1-10 updates 10 and inserts 20,
    // for 30; skip 10 count 5 writes ids 11 to 15; with nulls at 3, 6, 9, 12, 15 and two errors
    // allowed, row 9 is the third error, so rows 1, 2, 4, 5, 7, 8 are written, three are bad, and
    // the run stops.
    void copies_data()
    {
        QTest::addColumn<QString>("loadType");
        QTest::addColumn<QString>("targetRows"); // rows in the target before the run
        QTest::addColumn<bool>("priceRequired");
        QTest::addColumn<QList<int>>("nullPrices");
        QTest::addColumn<int>("skip");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("errorsToAllow");
        QTest::addColumn<int>("stopAt");
        QTest::addColumn<int>("written"); // rows of the source found in the target
        QTest::addColumn<int>("total");   // rows in the target after the run
        QTest::addColumn<int>("badRows");
        QTest::addColumn<QString>("message");
        const QList<int> none;
        QTest::newRow("append") << "Append"
                                << "101,102" << false << none << 0 << 0 << 0 << -1 << 30 << 32 << 0 << "";
        QTest::newRow("replace") << "Replace"
                                 << "101,102" << false << none << 0 << 0 << 0 << -1 << 30 << 30 << 0 << "";
        QTest::newRow("update") << "update"
                                << "1-30" << false << none << 0 << 0 << 0 << -1 << 30 << 30 << 0 << "";
        QTest::newRow("upsert") << "upsert"
                                << "1-10" << false << none << 0 << 0 << 0 << -1 << 30 << 30 << 0 << "";
        QTest::newRow("skip 10 count 5") << "Append"
                                         << "" << false << none << 10 << 5 << 0 << -1 << 5 << 5 << 0 << "";
        QTest::newRow("not null violation")
            << "Append"
            << "" << true << QList<int>{3, 17} << 0 << 0 << 0 << -1 << 28 << 28 << 2 << "";
        QTest::newRow("error limit") << "Append"
                                     << "" << true << QList<int>{3, 6, 9, 12, 15} << 0 << 0 << 2 << -1 << 6
                                     << 6 << 3 << "Maxinum error count (2) exceeded. ";
        QTest::newRow("stop after row 7") << "Append"
                                          << "" << false << none << 0 << 0 << 0 << 7 << 7 << 7 << 0 << "";
    }
    void copies()
    {
        QFETCH(QString, loadType);
        QFETCH(QString, targetRows);
        QFETCH(bool, priceRequired);
        QFETCH(QList<int>, nullPrices);
        QFETCH(int, skip);
        QFETCH(int, count);
        QFETCH(int, errorsToAllow);
        QFETCH(int, stopAt);
        QFETCH(int, written);
        QFETCH(int, total);
        QFETCH(int, badRows);
        QFETCH(QString, message);

        TSqlitePair files;
        MakeSource(files.Source.Connection, nullPrices);
        Exec(files.Target.Connection,
             QStringLiteral("create table T30 (ID integer primary key, NAME text, PRICE real%1, "
                            "NOTE text)")
                 .arg(priceRequired ? QStringLiteral(" not null") : QString()));
        QList<int> existing;
        // "a-b" is an inclusive range and "a,b" a list; an empty text adds no rows.
        if (targetRows.contains(QLatin1Char('-')))
            for (int id = targetRows.section(QLatin1Char('-'), 0, 0).toInt();
                 id <= targetRows.section(QLatin1Char('-'), 1, 1).toInt(); ++id)
                existing << id;
        else if (!targetRows.isEmpty())
            for (const QString &id : targetRows.split(QLatin1Char(',')))
                existing << id.toInt();
        for (int id : existing)
            Exec(files.Target.Connection,
                 QStringLiteral("insert into T30 values (%1, 'old', 0, 'old note')").arg(id));

        TSqliteRun run;
        run.Dest()->LoadType = loadType;
        run.Session->MiscOptions()->ErrorsToAllow = errorsToAllow;
        // The Part window is set only when count > 0, so skip alone has no effect.
        if (count > 0) {
            run.Session->RowsSelectOptions()->LoadRowsType = QStringLiteral("Part");
            run.Session->RowsSelectOptions()->SkipRows = skip;
            run.Session->RowsSelectOptions()->LoadRows = count;
        }
        // Rows pass -1 where the run should not stop early.
        run.Outputer.StopAtRecord = stopAt;
        QVERIFY(run.Execute());

        TDacConnection &target = files.Target.Connection;
        QCOMPARE(Count(target, QStringLiteral("select count(*) from T30 where NAME like 'n%'")), written);
        QCOMPARE(Count(target, QStringLiteral("select count(*) from T30")), total);
        if (count > 0) {
            // Skip 10 and count 5 expect min and max ID of 11 and 15, compared as text.
            const QStringList window{QString::number(skip + 1), QString::number(skip + count)};
            QCOMPARE(Rows(target, QStringLiteral("select min(ID), max(ID) from T30")).at(0), window);
        }
        // Every row read is written, rejected into the bad-row file or counted as unreadable.
        const TConvertStatus &status = *run.Executor.Converter()->Status;
        const QByteArray bad = ReadAll(BadFile());
        // One CRLF per rejected row, since each row ends with one and a database source writes no
        // header.
        QCOMPARE(static_cast<int>(bad.count("\r\n")), badRows);
        // Every row read is either converted or counted as an error, so the two totals must add up
        // to the written and rejected rows.
        QCOMPARE(status.Converted + status.ErrorCount, written + badRows);
        QCOMPARE(status.ErrorCount, badRows);
        QCOMPARE(QFile::exists(BadFile()), badRows > 0);
        if (badRows > 0) {
            // UTF-8 with byte-order mark, quoted values, no header line for a database source.
            QVERIFY2(bad.startsWith("\xEF\xBB\xBF\"3\",\"n3\",\"\",\"note 3\"\r\n"), bad.constData());
            const QString notice =
                QStringLiteral(", Please see the Bad File: ") + BadFile() + QStringLiteral(".");
            QCOMPARE(run.Outputer.Lines.filter(notice).size(), 1);
        }
        QCOMPARE(run.Messages.isEmpty() ? QString() : run.Messages.first(), message);
        // Rejected rows or an early stop mark the single table as failed.
        QCOMPARE(run.Executor.FailedItemCount(), badRows > 0 || stopAt > 0 ? 1 : 0);
    }

    // Bytes (a BLOB, or bytes in a column of another type) are shown as the grids show them,
    // in the bad-row file and in the log's lines of a refused row: upper-case hexadecimal.
    void bytesOfARefusedRowAreShownAsHexadecimal()
    {
        TSqlitePair files;
        // Row 3's null PRICE breaks the target's not-null rule, so that row, which also holds the
        // bytes, is the one refused.
        MakeSource(files.Source.Connection, {3});
        Exec(files.Source.Connection, QStringLiteral("alter table T30 add column DATA blob"));
        Exec(files.Source.Connection, QStringLiteral("update T30 set NOTE = X'FE7B90AE', DATA = X'00FF10' where ID = 3"));
        Exec(files.Target.Connection, QStringLiteral("create table T30 (ID integer primary key, NAME text, "
                                                     "PRICE real not null, NOTE text, DATA blob)"));
        TSqliteRun run;
        QVERIFY(run.Execute());
        QCOMPARE(ReadAll(BadFile()), QByteArray("\xEF\xBB\xBF\"3\",\"n3\",\"\",\"FE7B90AE\",\"00FF10\"\r\n"));
        const QString lines = run.Outputer.Lines.join(QLatin1Char('\n'));
        // Columns are numbered from zero, and Length counts the hexadecimal characters, 8 and 6,
        // not the bytes.
        QVERIFY2(lines.contains(QStringLiteral("Col: 3  Value: FE7B90AE  Length: 8\r\n")), qPrintable(lines));
        QVERIFY2(lines.contains(QStringLiteral("Col: 4  Value: 00FF10  Length: 6\r\n")), qPrintable(lines));
        // The rows themselves keep their bytes.
        QCOMPARE(Count(files.Target.Connection, QStringLiteral("select count(*) from T30 where DATA is null")), 29);
    }

    void moreSourceColumnsThanTargetColumnsFails()
    {
        TSqlitePair files;
        MakeSource(files.Source.Connection, {}, 5);
        Exec(files.Target.Connection,
             QStringLiteral("create table T30 (ID integer, NAME text, PRICE real, NOTE text)"));
        TSqliteRun run;
        // Execute still returns true: the failure is counted on the item and nothing is written.
        QVERIFY(run.Execute());
        QCOMPARE(run.Executor.FailedItemCount(), 1);
        QVERIFY(run.Outputer.Lines.contains(QStringLiteral("ReadColumnCount: 5 > WriteColumnCount: 4, "
                                                           "SourceOptions.SelectedColumnCount: 5, "
                                                           "SourceOptions.OriginColumnCount: 5. The target "
                                                           "takes 4 columns, the source gives 5 columns: the "
                                                           "column \"EXTRA\" has no destination.")));
        QCOMPARE(Count(files.Target.Connection, QStringLiteral("select count(*) from T30")), 0);
    }

    void setGoesOnAfterTheSecondTableFails()
    {
        TSqlitePair files;
        for (const char *name : {"A", "B", "C"})
            Exec(files.Source.Connection,
                 QStringLiteral("create table %1 (ID integer, NAME text)").arg(QLatin1String(name)));
        Exec(files.Source.Connection, QStringLiteral("insert into A values (1, 'a'), (2, 'b')"));
        Exec(files.Source.Connection, QStringLiteral("insert into B values (1, 'a')"));
        Exec(files.Source.Connection, QStringLiteral("insert into C values (1, 'a'), (2, 'b'), (3, 'c')"));
        // B has no target.
        Exec(files.Target.Connection, QStringLiteral("create table A (ID integer, NAME text)"));
        Exec(files.Target.Connection, QStringLiteral("create table C (ID integer, NAME text)"));
        // A and C have targets and B does not, so the set goes on past B; the records converted
        // are 2 + 3 = 5.
        TSqliteRun run(QStringLiteral("TableSetToTableSet"), {"A", "B", "C"});
        QVERIFY(run.Execute());
        const int start =
            static_cast<int>(run.Outputer.Lines.indexOf(QStringLiteral("Total Convert Records: 5")));
        // start > 0 checks that the summary line exists and is not the first line of the log.
        QVERIFY2(start > 0, qPrintable(run.Outputer.Lines.join(QLatin1Char('\n'))));
        QCOMPARE(run.Outputer.Lines.mid(start),
                 QStringList({"Total Convert Records: 5", "End Convert", "Total 3 tables",
                              "Converted 3 tables", "Succeeded 2 tables", "Failed (partly) 1 tables",
                              "Failed (partly) tables:", "DB: sqlite, Table: B"}));
        QCOMPARE(Count(files.Target.Connection, QStringLiteral("select count(*) from A")), 2);
        QCOMPARE(Count(files.Target.Connection, QStringLiteral("select count(*) from C")), 3);
        QCOMPARE(run.Executor.FailedItemCount(), 1);
    }
};

// Runs the tests without a GUI application object; the moc include is needed because the Q_OBJECT
// class lives in this source file.
QTEST_GUILESS_MAIN(TestSqliteConvert)
#include "tst_USqliteConvert.moc"
