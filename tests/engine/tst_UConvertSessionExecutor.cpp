/*
 * Runs conversion sessions end to end through TConvertSessionExecutor over in-memory tables. It
 * checks the lines the executor prints, the batch outputer's call trace, the rows the recording
 * writer commits and the failed-item count. Each test builds a TSessionRun, which wires a
 * factory-made session, the executor and a line-collecting outputer together. init refills the
 * memory tables before every test, so row counts start known: A 3, B 4, C 5, UNOPENABLE 2, ERRORS
 * 4. The cases cover one item, sets that go on past failed items, a stop, several items into one
 * shared target, a failing final commit, window mode and an outputer of the wrong type.
 */
#include "engine/model/UConvertSession.h"
#include "engine/run/UConvertSessionExecutor.h"
#include "engine/run/UConvertStatus.h"
#include "engine/run/UGridDataConverter.h"
#include "foundation/UAppServices.h"
#include "foundation/USystemUtil.h"
#include "tests/engine/TRunFixture.h"
#include "tests/support/TLogCapture.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A session of the convert type over the memory tables, into targets with the columns of
// FaultyTable.
struct TSessionRun
{
    // The table list is filled only when the session's source set is a TTestNItemSourceSet, so
    // one-item types such as TableToTable skip it. The first table, or an empty name for an empty
    // list, is always set on the item source. The executor gets the session as a raw pointer, so
    // Session must outlive every Execute call.
    TSessionRun(const QString &convertType, const QStringList &tables, const QString &badFile)
    {
        Factory = TConvertSessionObjectFactory::Create<TRunSessionFactory>();
        Session = Factory->NewSessionFromTypeOptions(TConvertTypeOptions::NewFromConvertType(convertType));
        if (auto *set = dynamic_cast<TTestNItemSourceSet *>(Session->SourceSetOptions()))
            set->Tables = TStringList(tables);
        Source()->SetSourceName(tables.value(0));
        Source()->BadFile = badFile;
        if (auto *set = dynamic_cast<TTestNItemDestSet *>(Session->DestSetOptions()))
            set->Schema = QStringLiteral("S");
        Dest()->Table = QStringLiteral("TARGET");
        // The target takes its column names from a zero-row FaultyTable, the same helper that
        // fills the memory tables.
        Dest()->Columns = FaultyTable(0).Names;
        Executor.SetSession(Session.get());
        Executor.SetOutputer(&Outputer);
        Outputer.Executor = &Executor;
    }
    // Static casts: the tests rely on the run factory making these option types for every convert
    // type they use, and nothing here checks it.
    TFaultySourceOptions *Source() const
    {
        return static_cast<TFaultySourceOptions *>(Session->SourceSetOptions()->SourceOptions());
    }
    TRecordingDestOptions *Dest() const
    {
        return static_cast<TRecordingDestOptions *>(Session->DestSetOptions()->DestOptions());
    }
    TRecordingWriter &Writer() const { return Dest()->Writer(); }
    // Counts only committed rows; rows still pending in the writer are not included.
    int Written() const { return static_cast<int>(Writer().Committed.size()); }
    // The executor's own lines, from "Start Convert" on, without the items' log lines.
    QStringList Summary() const
    {
        QStringList lines;
        // Once a line starts with the totals prefix, on stays true, so the result is that line and
        // every later one; with no such line the result is empty.
        bool on = false;
        for (const QString &line : Outputer.Lines) {
            on = on || line.startsWith(QStringLiteral("Total Convert Records: "));
            if (on)
                lines << line;
        }
        return lines;
    }

    std::unique_ptr<TRunSessionFactory> Factory;
    // Declared before Executor, so it is destroyed after it, since the executor holds a raw
    // pointer to the session.
    std::unique_ptr<TConvertSession> Session;
    TConvertSessionExecutor Executor;
    TLinesOutputer Outputer;
    // Used only by tests that call SetBatchOutputer; it records each call as a text line such as
    // "rows 3".
    TRecordingBatchOutputer Batch;
};
} // namespace

class TestConvertSessionExecutor : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Bad-record file inside the temporary home, given to every run.
    QString BadFile() const { return m_home.filePath(QStringLiteral("t_bad.csv")); }

private slots:
    void initTestCase()
    {
        // Points HOME at the temporary directory and turns on Qt's test mode for standard paths,
        // so the app-data file written by the GUI run stays out of the user's real folders.
        qputenv("HOME", QFile::encodeName(m_home.path()));
        QStandardPaths::setTestModeEnabled(true);
    }
    void init()
    {
        // Cleared and refilled before every test, because some tests add tables such as X_STRUCT
        // that would otherwise carry over.
        MemoryTables().clear();
        MemoryTables().insert(QStringLiteral("A"), FaultyTable(3));
        MemoryTables().insert(QStringLiteral("B"), FaultyTable(4));
        MemoryTables().insert(QStringLiteral("C"), FaultyTable(5));
        MemoryTables().insert(QStringLiteral("UNOPENABLE"), FaultyTable(2));
        // ERRORS carries one fault entry; structureOnlyItemIsASuccessWithoutRows expects its four
        // rows to end Partly with 3 written.
        MemoryTables().insert(QStringLiteral("ERRORS"), FaultyTable(4, {{2, "BAD_WRITE"}}));
        // Both global switches are reset here, so a test that turns on GUI mode or installs a
        // reporter cannot leak into the next one.
        UAppServices::SetGUI(false);
        UAppServices::SetErrorReporter(nullptr);
    }

    // A one-item type prints only the record total and End Convert after its item lines; the
    // per-table counts appear only for set types, as the next test shows.
    void oneItemSessionWritesNoSetSummary()
    {
        TSessionRun run(QStringLiteral("TableToTable"), {"C"}, BadFile());
        QVERIFY(run.Executor.Execute());
        QCOMPARE(run.Outputer.Lines.first(), QStringLiteral("Start Convert"));
        QCOMPARE(run.Summary(), QStringList({"Total Convert Records: 5", "End Convert"}));
        // The item's own lines: source, destination, then its summary.
        QCOMPARE(run.Outputer.Lines.at(1), QStringLiteral("From Memory"));
        QCOMPARE(run.Outputer.Lines.at(2), QStringLiteral("To Memory: TARGET"));
        // Only the prefix is compared, because the elapsed time varies.
        QVERIFY(run.Outputer.Lines.at(3).startsWith(QStringLiteral("5 records    Elapsed: ")));
        QCOMPARE(run.Written(), 5);
        QCOMPARE(run.Executor.FailedItemCount(), 0);
    }

    // The second item fails before its rows; the others are copied and the summary counts.
    void setGoesOnAfterAFailedItem_data()
    {
        // In both rows the set runs A, then the failing table, then C, so the totals are 3 + 5 = 8
        // records and 2 of 3 tables succeed.
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("failedEntry");
        QTest::addColumn<QString>("where");
        // MISSING is not among the memory tables, so this item fails in ConfigOne, before any row
        // is read.
        QTest::newRow("in the item's configuration")
            << "MISSING"
            // the item's source as far as its set-up got, not its number
            << "Memory: MISSING"
            << "ConvertSessionExecutor.Convert ConvertSession.ConfigOne(1) "
               "Exception";
        // UNOPENABLE exists with 2 rows but fails inside the converter's Execute; its rows are
        // neither written nor counted.
        QTest::newRow("in the record loop")
            << "UNOPENABLE"
            << "Memory: UNOPENABLE"
            << "ConvertSessionExecutor.Convert GridDataConverter.Execute Exception";
    }
    void setGoesOnAfterAFailedItem()
    {
        QFETCH(QString, second);
        QFETCH(QString, failedEntry);
        QFETCH(QString, where);
        // Collects log lines so that the single "In " entry of the failed item can be counted.
        TLogCapture log(3);
        TSessionRun run(QStringLiteral("TableSetToTableSet"), {"A", second, "C"}, BadFile());
        run.Executor.SetBatchOutputer(&run.Batch);
        QVERIFY(run.Executor.Execute());
        QCOMPARE(run.Summary(),
                 QStringList({"Total Convert Records: 8", "End Convert", "Total 3 tables",
                              "Converted 3 tables", "Succeeded 2 tables", "Failed (partly) 1 tables",
                              "Failed (partly) tables:", failedEntry}));
        // The failure line must exist and must not be first; the line right after it names where
        // the failure was raised.
        const int failure = static_cast<int>(run.Outputer.Lines.indexOf(QStringLiteral("Convert Failed")));
        QVERIFY(failure > 0);
        QCOMPARE(run.Outputer.Lines.at(failure + 1), where);
        QCOMPARE(run.Executor.FailedItemCount(), 1);
        QCOMPARE(log.Matching(QStringLiteral("In ")).size(), 1);
        // The batch outputer sees start, then the item count 3, and it ends with the record total
        // 8; only A and C produce rows calls.
        QCOMPARE(run.Batch.Calls.mid(0, 2), QStringList({"start", "count 3"}));
        QVERIFY(run.Batch.Calls.contains(QStringLiteral("state Failed")));
        QCOMPARE(run.Batch.Calls.last(), QStringLiteral("finish 8"));
        QCOMPARE(run.Batch.Calls.filter(QStringLiteral("rows ")), QStringList({"rows 3", "rows 5"}));
        auto *set = static_cast<TTestNItemSourceSet *>(run.Session->SourceSetOptions());
        // Only items that succeeded are added to the set's Succeeded list, named by their source.
        QCOMPARE(set->Succeeded.ToQStringList(), QStringList({"Memory: A", "Memory: C"}));
    }

    void structureOnlyItemIsASuccessWithoutRows()
    {
        // X_STRUCT has 6 rows yet reports rows 0 and Success. ERRORS loses one row to its fault
        // and ends Partly with 3, so the run total is 3.
        MemoryTables().insert(QStringLiteral("X_STRUCT"), FaultyTable(6));
        TSessionRun run(QStringLiteral("TableSetToTableSet"), {"ERRORS", "X_STRUCT"}, BadFile());
        run.Executor.SetBatchOutputer(&run.Batch);
        QVERIFY(run.Executor.Execute());
        QCOMPARE(run.Batch.Calls.mid(2),
                 QStringList({"item ERRORS", "state Partly", "rows 3", "dest S.ERRORS", "item X_STRUCT",
                              "state Success", "rows 0", "dest S.X_STRUCT", "finish 3"}));
        QCOMPARE(run.Summary().mid(0, 6),
                 QStringList({"Total Convert Records: 3", "End Convert", "Total 2 tables",
                              "Converted 2 tables", "Succeeded 1 tables", "Failed (partly) 1 tables"}));
        // The recording writer's before-work step is counted once across both items.
        QCOMPARE(run.Writer().BeforeWorkCount, 1);
    }

    void stopEndsTheRunAfterTheRecord()
    {
        // C goes first. The stop after its second record marks C Partly and leaves A and B
        // unconverted, yet Execute still returns true.
        TSessionRun run(QStringLiteral("TableSetToTableSet"), {"C", "A", "B"}, BadFile());
        run.Executor.SetBatchOutputer(&run.Batch);
        // The run stops once 2 records have been seen; -1 turns this off.
        run.Outputer.StopAtRecord = 2;
        QVERIFY(run.Executor.Execute());
        QVERIFY(run.Outputer.Lines.contains(QStringLiteral("Stopped")));
        QCOMPARE(run.Summary(),
                 QStringList({"Total Convert Records: 2", "End Convert", "Total 3 tables",
                              "Converted 1 tables", "Succeeded 0 tables", "Failed (partly) 1 tables",
                              "Failed (partly) tables:", "Memory: C"}));
        QCOMPARE(run.Batch.Calls.filter(QStringLiteral("state ")), QStringList{"state Partly"});
        QCOMPARE(run.Written(), 2);
        // The next run starts afresh.
        run.Outputer.StopAtRecord = -1;
        QVERIFY(run.Executor.Execute());
        QCOMPARE(run.Executor.FailedItemCount(), 0);
    }

    // Several tables into one: the target is started once and finished once, whatever
    // becomes of its items.
    void sharedTargetIsFinishedOnce_data()
    {
        // The written counts follow from A 3, B 4, C 5: a clean run gives 3+4+5 = 12. Stopping at
        // record 5 leaves A's 3 plus B's first 2. A failing MISSING or UNOPENABLE drops only that
        // table, giving 3+4 = 7 or 4+5 = 9.
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<int>("stopAt");
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("failed");
        QTest::newRow("clean") << QStringList{"A", "B", "C"} << -1 << 12 << 0;
        QTest::newRow("stop in the second item") << QStringList{"A", "B", "C"} << 5 << 5 << 1;
        QTest::newRow("last item fails") << QStringList{"A", "B", "MISSING"} << -1 << 7 << 1;
        QTest::newRow("first item fails") << QStringList{"MISSING", "B", "C"} << -1 << 9 << 1;
        QTest::newRow("first item fails late") << QStringList{"UNOPENABLE", "B", "C"} << -1 << 9 << 1;
    }
    void sharedTargetIsFinishedOnce()
    {
        QFETCH(QStringList, tables);
        QFETCH(int, stopAt);
        QFETCH(int, written);
        QFETCH(int, failed);
        // TableSetToTable sends every table into the one TARGET.
        TSessionRun run(QStringLiteral("TableSetToTable"), tables, BadFile());
        run.Outputer.StopAtRecord = stopAt;
        QVERIFY(run.Executor.Execute());
        // Prepared by the first item that got that far, not again by the later ones.
        QCOMPARE(run.Dest()->ConfigCount, 1);
        QCOMPARE(run.Writer().BeforeWorkCount, 1);
        QCOMPARE(run.Writer().AfterWorkCount, 1);
        QCOMPARE(run.Written(), written);
        // No rows are left pending, and the converter no longer holds the shared target open,
        // whether the run ended cleanly, stopped or failed.
        QVERIFY(run.Writer().Pending.empty());
        QCOMPARE(run.Executor.FailedItemCount(), failed);
        QVERIFY(!run.Executor.Converter()->HasOpenSharedTarget());
    }

    void failedFinalCommitFailsTheLastItem()
    {
        // The final commit runs after the last item, so its failure is charged to B while A still
        // counts as succeeded; AfterWork still runs only once.
        TSessionRun run(QStringLiteral("TableSetToTable"), {"A", "B"}, BadFile());
        run.Writer().FailAfterWork = true;
        QVERIFY(run.Executor.Execute());
        QCOMPARE(run.Executor.FailedItemCount(), 1);
        // mid(4) skips the record total, End Convert, Total 2 tables and Converted 2 tables.
        QCOMPARE(run.Summary().mid(4), QStringList({"Succeeded 1 tables", "Failed (partly) 1 tables",
                                                    "Failed (partly) tables:", "Memory: B"}));
        QCOMPARE(run.Writer().AfterWorkCount, 1);
        QVERIFY(run.Outputer.Lines.contains(QStringLiteral("commit failed")));
    }

    void windowModeKeepsTheSessionAndReportsErrors()
    {
        QStringList reports;
        UAppServices::SetErrorReporter([&](const QString &message) { reports << message; });
        // TableToTable runs twice. Without GUI mode no recent-session file is written; with GUI
        // mode the session is saved here with its [Load] section and source table.
        const QString recent =
            USystemUtil::GetAppDataDir(QStringLiteral("Quillmere")) + QStringLiteral("recent.uld");
        // Removed first, so a file left from an earlier run cannot pass the checks.
        QFile::remove(recent);
        {
            // Scoped so that this run is destroyed before GUI mode is turned on.
            TSessionRun run(QStringLiteral("TableToTable"), {"A"}, BadFile());
            QVERIFY(run.Executor.Execute());
            QVERIFY(!QFile::exists(recent));
        }
        UAppServices::SetGUI(true);
        TSessionRun run(QStringLiteral("TableToTable"), {"A"}, BadFile());
        QVERIFY(run.Executor.Execute());
        UAppServices::SetGUI(false);
        QFile file(recent);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        QVERIFY2(content.contains("[Load]") && content.contains("SourceTable=A"), content.constData());
        // Across both runs the reporter receives exactly two messages, both with the same text.
        QCOMPARE(reports, QStringList({"Convert Has Exception.", "Convert Has Exception."}));
    }

    void outputerMustFollowTheStatus()
    {
        TLogCapture log(3);
        // A plain TTestOutputer replaces the line outputer. Execute then returns false, logs one
        // Cast Error line and writes no rows.
        TSessionRun run(QStringLiteral("TableToTable"), {"A"}, BadFile());
        TTestOutputer plain;
        run.Executor.SetOutputer(&plain);
        QVERIFY(!run.Executor.Execute());
        QCOMPARE(log.Matching(QStringLiteral("In TConvertSessionExecutor.Execute, Cast Error: ")).size(), 1);
        QCOMPARE(run.Written(), 0);
    }

    void factoryMakesTheRunClasses()
    {
        auto factory = TConvertSessionObjectFactory::Create<TRunSessionFactory>();
        // An empty session name still yields the run layer's executor.
        QVERIFY(dynamic_cast<TConvertSessionExecutor *>(factory->NewSessionExecutor(QString()).get()) !=
                nullptr);
        // The outputer keeps the log file name it was given.
        std::unique_ptr<TOutputer> outputer = factory->NewOutputer(QString(), QStringLiteral("run.log"));
        QVERIFY(dynamic_cast<TLogConvertOutputer *>(outputer.get()) != nullptr);
        QCOMPARE(outputer->LogFileName, QStringLiteral("run.log"));
    }
};

// Runs the tests without creating a GUI application object.
QTEST_GUILESS_MAIN(TestConvertSessionExecutor)
#include "tst_UConvertSessionExecutor.moc"
