/*
 * Tests for TGridDataConverter running one convert item from a faulty in-memory source into a
 * recording writer. TItemRun wires source, destination, row-selection and misc options into the
 * item, and gathers the status error and message texts. Faults are keyed by one-based row number,
 * and their text names where the row fails: reading, setting a value, writing, or getting stuck.
 * The cases check that every row is written, sent to the bad-row file or counted as unreadable.
 * They also check the error texts, the error limit, row windows, column-count checks, failing
 * start or finish, stopping, and the order of the logged steps.
 */
#include "engine/io/UBadFileCreator.h"
#include "engine/model/UConvertItem.h"
#include "engine/model/UConvertMiscOptions.h"
#include "engine/model/UConvertRowsSelectOptions.h"
#include "engine/run/UConvertStatus.h"
#include "engine/run/UGridDataConverter.h"
#include "tests/engine/TRunFixture.h"
#include "tests/support/TLogCapture.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using TFaults = QHash<int, QString>;

namespace {
// Counts CRLF pairs, which is the line count of a file whose lines all end in CRLF. A file that
// cannot be opened, such as a bad-row file never made, counts as 0.
int FileLines(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return static_cast<int>(file.readAll().count("\r\n"));
}

// One item over the memory table "T" into a recording writer with the table's columns.
struct TItemRun
{
    // The table is registered under the name T before the source is told to read T. The
    // destination takes the table's own column names, so read and write column counts match unless
    // a case changes Dest->Columns.
    explicit TItemRun(const TMemoryTable &table, const QString &badFile)
    {
        MemoryTables().insert(QStringLiteral("T"), table);
        // Source and Dest own the option objects; the item gets only raw pointers to them.
        Source = TSourceOptions::Create<TFaultySourceOptions>();
        Source->SetSourceName(QStringLiteral("T"));
        Source->BadFile = badFile;
        Dest = TDestOptions::Create<TRecordingDestOptions>();
        Dest->Table = QStringLiteral("TARGET");
        Dest->Columns = table.Names;
        // The item and the status callbacks point into this object, so a TItemRun must stay in
        // place and alive for as long as its Converter runs.
        Item.SourceOptions = Source.get();
        Item.DestOptions = Dest.get();
        Item.RowsSelectOptions = &Rows;
        Item.MiscOptions = &Misc;
        Converter.ConvertItem = &Item;
        Converter.Status->OnError = [this](TConvertStatus *status) { Errors << status->ErrorText; };
        Converter.Status->OnMessage = [this](TConvertStatus *status) { Messages << status->Message; };
    }
    TRecordingWriter &Writer() const { return Dest->Writer(); }
    // Only rows in Committed count as written.
    int Written() const { return static_cast<int>(Writer().Committed.size()); }
    // Rows read = rows written + rows in the bad-row file + read errors.
    void CheckInvariant(int rowsRead, int readErrors) const
    {
        // For 10 rows with one read fault and one set-value fault: 8 written + 1 bad line + 1 read
        // error = 10.
        QCOMPARE(Written() + FileLines(Source->BadFile) + readErrors, rowsRead);
    }

    std::unique_ptr<TFaultySourceOptions> Source;
    std::unique_ptr<TRecordingDestOptions> Dest;
    TConvertRowsSelectOptions Rows;
    TConvertMiscOptions Misc;
    TConvertItem Item;
    TGridDataConverter Converter;
    QStringList Errors;
    QStringList Messages;
};
} // namespace

class TestGridDataConverter : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // One path for the whole test object; init deletes the file before each case, so line counts
    // and existence checks see only the current run.
    QString BadFile() const { return m_dir.filePath(QStringLiteral("t_bad.csv")); }

private slots:
    void init() { QFile::remove(BadFile()); }

    // Every row is written, rejected into the bad-row file or counted as unreadable.
    void rowsAreAccountedFor_data()
    {
        QTest::addColumn<TFaults>("faults");
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("badRows");
        QTest::addColumn<int>("readErrors");
        QTest::newRow("clean") << TFaults{} << 10 << 0 << 0;
        QTest::newRow("set value") << TFaults{{2, "BAD_SET"}, {9, "BAD_SET"}} << 8 << 2 << 0;
        QTest::newRow("write") << TFaults{{1, "BAD_WRITE"}} << 9 << 1 << 0;
        QTest::newRow("read") << TFaults{{5, "BAD_READ"}} << 9 << 0 << 1;
        // Row 3 fails reading, row 4 setting and row 10 writing, which gives 7 written, 2 bad
        // lines and 1 read error, or 3 errors in all.
        QTest::newRow("all three") << TFaults{{3, "BAD_READ"}, {4, "BAD_SET"}, {10, "BAD_WRITE"}} << 7 << 2
                                   << 1;
    }
    void rowsAreAccountedFor()
    {
        QFETCH(TFaults, faults);
        QFETCH(int, written);
        QFETCH(int, badRows);
        QFETCH(int, readErrors);
        TItemRun run(FaultyTable(10, faults), BadFile());
        // A commit every 3 rows. The expected written counts include the rows after the last full
        // batch, so that remainder is committed too.
        run.Writer().CommitInterval = 3;
        QVERIFY(run.Converter.Execute());
        QCOMPARE(run.Written(), written);
        QCOMPARE(FileLines(BadFile()), badRows);
        // ErrorCount adds rejected and unreadable rows; Converted equals the rows committed.
        QCOMPARE(run.Converter.Status->ErrorCount, badRows + readErrors);
        QCOMPARE(run.Converter.Status->Converted, written);
        run.CheckInvariant(10, readErrors);
        // The bad-row file exists only when some row was rejected at set value or write. A read
        // error alone leaves no file.
        QCOMPARE(QFile::exists(BadFile()), badRows > 0);
        // BeforeWork and AfterWork run exactly once per item, whatever the faults.
        QCOMPARE(run.Writer().BeforeWorkCount, 1);
        QCOMPARE(run.Writer().AfterWorkCount, 1);
        if (badRows > 0)
            QCOMPARE(run.Errors.last(), "On record index 11, Please see the Bad File: " + BadFile() + ".");
    }

    void errorTextsNameTheRowAndColumn()
    {
        TItemRun run(FaultyTable(4, {{1, "BAD_READ"}, {2, "BAD_SET"}, {3, "BAD_WRITE"}}), BadFile());
        run.Converter.Execute();
        // Three error shapes. A read error gives the row; a set-value error gives the row, the
        // column index with its name, and the value; a write error lists every column with its
        // value and length before the cause.
        QCOMPARE(run.Errors.at(0), QStringLiteral("Read Data Error, at:  Row 1\r\ncannot read column 1"));
        QCOMPARE(
            run.Errors.at(1),
            QStringLiteral(
                "Set Value Error, at  Row 2, Col: 1 [C1], Value: BAD_SET\r\nnot a valid value: BAD_SET"));
        QCOMPARE(run.Errors.at(2),
                 QStringLiteral("Write Data Error, at:  Row 3\r\nCol: 0  Value: r3c0  Length: 4\r\n"
                                "Col: 1  Value: BAD_WRITE  Length: 9\r\nCol: 2  Value: r3c2  "
                                "Length: 4\r\n\r\nconstraint failed"));
    }

    // What the memo and log show of a long value is capped; the bad-row file keeps it whole.
    void longValuesAreShownCapped()
    {
        const QString longText = QString(5000, QLatin1Char('x'));
        TMemoryTable table = FaultyTable(1, {{1, "BAD_WRITE"}});
        table.Rows[0][2] = longText;
        TItemRun run(table, BadFile());
        run.Converter.Execute();
        // The 5000-character value must keep the error text under 600 characters while its full
        // length still appears.
        QVERIFY2(run.Errors.at(0).size() < 600, qPrintable(QString::number(run.Errors.at(0).size())));
        QVERIFY(run.Errors.at(0).contains(QStringLiteral("Length: 5000")));
        QFile file(BadFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The bad-row file keeps the value whole; toLatin1 is enough here because the text is all
        // x.
        QVERIFY(file.readAll().contains(longText.toLatin1()));
    }

    void errorLimitEndsTheItem()
    {
        QHash<int, QString> faults;
        for (int row : {2, 4, 6, 8, 10})
            faults.insert(row, QStringLiteral("BAD_WRITE"));
        TItemRun run(FaultyTable(12, faults), BadFile());
        // With ErrorsToAllow 2 the item ends at the third error, row 6. Rows 1, 3 and 5 are
        // written, and rows 2, 4 and 6 go to the bad file.
        run.Misc.ErrorsToAllow = 2;
        run.Converter.Execute();
        QCOMPARE(run.Messages, QStringList{"Maxinum error count (2) exceeded. "});
        // Stopped before row 7, which follows the third error.
        QCOMPARE(run.Written(), 3);
        QCOMPARE(FileLines(BadFile()), 3);
        // AfterWork still runs once after the limit is hit.
        QCOMPARE(run.Writer().AfterWorkCount, 1);
    }

    // A failed count is a total not known: the rows are read to the end.
    void failedCountReadsToTheEnd()
    {
        TMemoryTable table = FaultyTable(7);
        table.CountFails = true;
        TItemRun run(table, BadFile());
        run.Converter.Execute();
        QCOMPARE(run.Written(), 7);
        // Total ends as 7, the number of rows actually read.
        QCOMPARE(run.Converter.Status->Total, 7);
    }

    // Rows that arrive after the count are copied too when no window is asked for.
    void rowsBeyondTheCountAreCopied()
    {
        TMemoryTable table = FaultyTable(9);
        // The count reports 5 while 9 rows exist, and all 9 are written.
        table.StaleCount = 5;
        TItemRun run(table, BadFile());
        run.Converter.Execute();
        QCOMPARE(run.Written(), 9);
    }

    void rowWindow_data()
    {
        QTest::addColumn<int>("skip");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("countFails");
        QTest::addColumn<QStringList>("firstValues");
        QTest::newRow("skip 3 count 2") << 3 << 2 << false << QStringList{"r4c0", "r5c0"};
        QTest::newRow("window past the end") << 6 << 5 << false << QStringList{"r7c0", "r8c0"};
        // For 8 rows, skip 6 with count 5 yields only rows 7 and 8. With an uncounted source the
        // window still delivers its 3 rows.
        QTest::newRow("uncounted keeps the window") << 1 << 3 << true << QStringList{"r2c0", "r3c0", "r4c0"};
    }
    void rowWindow()
    {
        QFETCH(int, skip);
        QFETCH(int, count);
        QFETCH(bool, countFails);
        QFETCH(QStringList, firstValues);
        TMemoryTable table = FaultyTable(8);
        table.CountFails = countFails;
        TItemRun run(table, BadFile());
        // The load type is given as PART here and as part in the next case, and both select a
        // window.
        run.Rows.LoadRowsType = QStringLiteral("PART");
        run.Rows.SkipRows = skip;
        run.Rows.LoadRows = count;
        run.Converter.Execute();
        QStringList firsts;
        for (const QStringList &row : run.Writer().Committed)
            firsts << row.at(0);
        QCOMPARE(firsts, firstValues);
        QCOMPARE(run.Converter.Status->Converted, static_cast<int>(firstValues.size()));
    }

    void skipBeyondTheCountedRowsFails()
    {
        TItemRun run(FaultyTable(8), BadFile());
        run.Rows.LoadRowsType = QStringLiteral("part");
        run.Rows.SkipRows = 8;
        run.Rows.LoadRows = 2;
        try {
            run.Converter.Execute();
            QFAIL("no failure");
        } catch (const Exception &e) {
            QCOMPARE(e.Message(), QStringLiteral("Error: Skip rows (8) >= Total rows (8)"));
        }
        // The skip check fails before the writer starts, so BeforeWork never runs.
        QCOMPARE(run.Writer().BeforeWorkCount, 0);
    }

    void moreReadColumnsThanWriteColumnsFails_data()
    {
        QTest::addColumn<int>("readColumns");
        QTest::addColumn<int>("writeColumns");
        QTest::addColumn<QString>("failure");
        QTest::newRow("5 into 4")
            << 5 << 4
            << "ReadColumnCount: 5 > WriteColumnCount: 4, SourceOptions.SelectedColumnCount: 5, "
               "SourceOptions.OriginColumnCount: 5. The target takes 4 columns, the source gives 5 columns: "
               "the column \"C4\" has no destination.";
        // Fewer read columns than write columns is accepted, and all 3 rows are written.
        QTest::newRow("4 into 5") << 4 << 5 << "";
    }
    void moreReadColumnsThanWriteColumnsFails()
    {
        QFETCH(int, readColumns);
        QFETCH(int, writeColumns);
        QFETCH(QString, failure);
        TItemRun run(FaultyTable(3, {}, readColumns), BadFile());
        // Only the destination columns change; FaultyTable with 0 rows just supplies names for the
        // wanted column count.
        run.Dest->Columns = FaultyTable(0, {}, writeColumns).Names;
        QString message;
        try {
            run.Converter.Execute();
        } catch (const Exception &e) {
            message = e.Message();
        }
        QCOMPARE(message, failure);
        // On the failed check nothing is written; otherwise all 3 rows are.
        QCOMPARE(run.Written(), failure.isEmpty() ? 3 : 0);
        // The reader was closed all the same.
        QCOMPARE(run.Source->FaultyReader()->RowNo(), 0);
    }

    // Rows never committed are no success.
    void failedFinishFailsTheItem()
    {
        TItemRun run(FaultyTable(5), BadFile());
        // AfterWork fails, so no row is committed. Execute throws, and the last error names record
        // index 6, one past the 5 rows.
        run.Writer().FailAfterWork = true;
        QVERIFY_THROWS_EXCEPTION(Exception, run.Converter.Execute());
        QCOMPARE(run.Errors.last(), QStringLiteral("On record index 6, commit failed"));
        QCOMPARE(run.Written(), 0);
    }

    void failedStartIsReportedAndRaised()
    {
        TItemRun run(FaultyTable(5), BadFile());
        run.Writer().FailBeforeWork = true;
        QVERIFY_THROWS_EXCEPTION(Exception, run.Converter.Execute());
        // A failing BeforeWork gives one error at record index 1 and an exception, and the reader
        // is closed again with RowNo back to 0.
        QCOMPARE(run.Errors, QStringList{"On record index 1, target cannot be emptied"});
        QCOMPARE(run.Source->FaultyReader()->RowNo(), 0);
    }

    // A reader that cannot move past a row ends the rows there instead of looping.
    void stuckReaderEndsTheRows()
    {
        // With row 3 stuck, 3 rows are written, 2 errors are counted and Next is called 4 times
        // before the rows end.
        TItemRun run(FaultyTable(6, {{3, "STUCK"}}), BadFile());
        run.Converter.Execute();
        QCOMPARE(run.Written(), 3);
        QCOMPARE(run.Converter.Status->ErrorCount, 2);
        QCOMPARE(run.Errors.at(0), QStringLiteral("Read Data Error, at:  Row 3\r\nfetch failed"));
        QCOMPARE(run.Source->FaultyReader()->NextCalls, 4);
    }

    void stopCommitsWhatWasWritten()
    {
        TItemRun run(FaultyTable(10), BadFile());
        run.Writer().CommitInterval = 100;
        // OnProgress stops the converter once 4 rows are converted. With CommitInterval 100 no
        // batch filled, so the 4 rows are committed at the end, while Total still reads 10.
        run.Converter.Status->OnProgress = [&](TConvertStatus *status) {
            if (status->Converted == 4)
                run.Converter.Stop();
        };
        run.Converter.Execute();
        QCOMPARE(run.Written(), 4);
        QVERIFY(run.Converter.IsStopped());
        QCOMPARE(run.Converter.Status->Total, 10);
    }

    void writeFailuresAreLoggedForTheFirstTwentyErrors()
    {
        TLogCapture log;
        QHash<int, QString> faults;
        for (int row = 1; row <= 23; ++row)
            faults.insert(row, QStringLiteral("BAD_WRITE"));
        TItemRun run(FaultyTable(23, faults), BadFile());
        run.Converter.Execute();
        // Of 23 write failures, the first 20 each log a per-row line, one line marks passing 20,
        // and the constraint cause appears 5 times under [error].
        QCOMPARE(log.Matching(QStringLiteral("ConvertOneRecord DataWriter.Write  Row")).size(), 20);
        QCOMPARE(log.Matching(QStringLiteral("DataWriter.Write Error Count>20")).size(), 1);
        QCOMPARE(log.Matching(QStringLiteral("[error]")).filter(QStringLiteral("constraint failed")).size(),
                 5);
        // 24 errors: one per failed row and one more after them.
        QCOMPARE(run.Errors.size(), 24);
    }

    void stepsAreLoggedInOrder()
    {
        TLogCapture log;
        TItemRun run(FaultyTable(1), BadFile());
        run.Converter.Execute();
        // Only log lines containing TGridDataConverter. count as steps. Each must end with the
        // expected step, in this order, with none extra.
        const QStringList steps = log.Matching(QStringLiteral("TGridDataConverter."));
        QStringList expected{"Init ConvertItem.Prepare",
                             "Init DataReader",
                             "Init DataWriter",
                             "Init BadFileCreator",
                             "SetupNeedDebugOnRecordLevel: -1",
                             "Init DataReader.Open",
                             "Init ConvertItem.DoAfterDataReaderOpen",
                             "Init BadFileCreator.StartCreate",
                             "StartConvert DataWriter.BeforeWork",
                             "StartConvert DataReader.GotoIndex",
                             "StartConvert Done",
                             "EndConvert DataWriter.AfterWork",
                             "EndConvert Done"};
        QCOMPARE(steps.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(steps.at(i).endsWith(QStringLiteral("TGridDataConverter.") + expected.at(i)),
                     qPrintable(steps.at(i)));
        // These lines must appear somewhere in the log but are not part of the ordered steps.
        QVERIFY(!log.Matching(QStringLiteral("SourceOptions.PrepareConvert")).isEmpty());
        QVERIFY(!log.Matching(QStringLiteral("CalcTotalRows: 1")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestGridDataConverter)
#include "tst_UGridDataConverter.moc"
