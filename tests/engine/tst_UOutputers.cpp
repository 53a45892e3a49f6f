/*
 * Tests the static text helpers of TProgressMonitor and TConvertOutputer, the row lookup and
 * colour rule of TBatchOutputer, and the file log of TLogConvertOutputer. FinishedStatus sets a
 * status as if a run had just ended after Elapsed milliseconds, so every time in the expected
 * texts reads 01:02:03. LogMessages reads a log file back and strips each line's time stamp, so
 * tests compare only the message text.
 */
#include "engine/io/UProgressMonitor.h"
#include "engine/run/UBatchOutputer.h"
#include "engine/run/UConvertStatus.h"
#include "engine/run/ULogConvertOutputer.h"
#include "tests/support/TLogCapture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
// An hour, two minutes and three seconds ago.
constexpr double Elapsed = 3723000.0;

// A file that cannot be opened yields the single entry "<missing>", so a failed comparison shows
// why. Lines are split on CRLF with empty ones skipped.
QStringList LogMessages(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing>")};
    QStringList messages;
    // Static, so the pattern is built once; it matches stamps such as [yyyy-MM-dd hh:mm:ss:zzz],
    // with a colon before the milliseconds.
    static const QRegularExpression stamp(
        QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3}\\] "));
    for (const QString &line :
         QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        // A message holding a line break goes on without a stamp.
        messages << QString(line).remove(stamp);
    }
    return messages;
}

// StartTick is moved back by Elapsed from the current Tick: 3723000 ms is 1 h, 2 min and 3 s,
// which the texts show as 01:02:03.
void FinishedStatus(TConvertStatus &status, int converted, int errors)
{
    status.Converted = converted;
    status.ErrorCount = errors;
    status.StartTick = TConvertStatus::Tick() - Elapsed;
}
} // namespace

class TestOutputers : public QObject
{
    Q_OBJECT

private slots:
    void stepFollowsTheTotal_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("step");
        // An unknown total (-1) and totals up to 100 give a step of 1; 250 gives 3; both 10000 and
        // 20000 give 100.
        QTest::newRow("unknown") << -1 << 1;
        QTest::newRow("50") << 50 << 1;
        QTest::newRow("99") << 99 << 1;
        QTest::newRow("100") << 100 << 1;
        QTest::newRow("250") << 250 << 3;
        QTest::newRow("10000") << 10000 << 100;
        QTest::newRow("20000") << 20000 << 100;
    }
    void stepFollowsTheTotal()
    {
        QFETCH(int, total);
        QFETCH(int, step);
        QCOMPARE(TProgressMonitor::StepForTotal(total), step);
    }

    void progressLine_data()
    {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("line");
        // Half done after 01:02:03 leaves another 01:02:03. An unknown total reads "> 7 records"
        // with no time remaining, and with nothing done the remaining time is also 00:00:00.
        QTest::newRow("half way") << 50 << 100
                                  << "50 records / 100 records    Elapsed: 01:02:03    Remaining: 01:02:03";
        QTest::newRow("unknown total")
            << 7 << -1 << "7 records / > 7 records    Elapsed: 01:02:03    Remaining: 00:00:00";
        QTest::newRow("nothing yet") << 0 << 10
                                     << "0 records / 10 records    Elapsed: 01:02:03    Remaining: 00:00:00";
    }
    void progressLine()
    {
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(QString, line);
        QCOMPARE(TProgressMonitor::ProgressLine(done, total, QStringLiteral("records"), Elapsed), line);
    }

    // A clean run gives a progress text ending in a period and four spaces, a log text without
    // them, and no notice. With errors, source and destination appear only in the progress text,
    // the error count in both texts, and the notice is "Error, please see log." followed by
    // Message.
    void endTexts()
    {
        TConvertStatus status;
        FinishedStatus(status, 12, 0);
        QCOMPARE(TConvertOutputer::ProgressEndText(status),
                 QStringLiteral("12 records,    Elapsed: 01:02:03.    "));
        QCOMPARE(TConvertOutputer::LogEndText(status), QStringLiteral("12 records    Elapsed: 01:02:03"));
        QCOMPARE(TConvertOutputer::EndNotice(status), QString());

        status.SourceText = QStringLiteral("From Table: A");
        status.DestText = QStringLiteral("To Table: B");
        status.ErrorCount = 3;
        status.ErrorText = QStringLiteral("x");
        status.Message = QStringLiteral("Maxinum error count (2) exceeded. ");
        QCOMPARE(TConvertOutputer::ProgressEndText(status),
                 QStringLiteral(
                     "12 records,    Elapsed: 01:02:03.    From Table: A,    To Table: B.    3 rows can not "
                     "convert."));
        QCOMPARE(TConvertOutputer::LogEndText(status),
                 QStringLiteral("12 records    Elapsed: 01:02:03.  3 rows can not convert."));
        QCOMPARE(TConvertOutputer::EndNotice(status),
                 QStringLiteral("Error, please see log.    Maxinum error count (2) exceeded. "));
    }

    void logOutputerWritesTheRunLog()
    {
        QTemporaryDir dir;
        const QString logFile = dir.filePath(QStringLiteral("run.log"));
        TConvertStatus status;
        TLogConvertOutputer outputer;
        outputer.SetLogFileName(logFile);
        outputer.SetStatus(&status);
        // Events on status after this call end up in the file, as the expected list shows.
        outputer.Attach();
        outputer.Output(QStringLiteral("Converting..."));
        status.Total = 3;
        status.Start();
        status.FireProgress();
        status.ErrorText = QStringLiteral("Read Data Error, at:  Row 2\r\nbad");
        status.FireError();
        status.Message = QStringLiteral("note");
        status.FireMessage();
        FinishedStatus(status, 2, 1);
        status.SourceText = QStringLiteral("From Table: A");
        status.DestText = QStringLiteral("To Table: B");
        status.End();
        // Start and FireProgress write nothing; an error text holding CRLF becomes two lines; End
        // writes SourceText, DestText and then the log end text.
        QCOMPARE(LogMessages(logFile),
                 QStringList({"Converting...", "Read Data Error, at:  Row 2", "bad", "note", "From Table: A",
                              "To Table: B", "2 records    Elapsed: 01:02:03.  1 rows can not convert."}));
    }

    void unwritableLogGoesToTheGlobalLog()
    {
        TLogCapture log(3);
        TLogConvertOutputer outputer;
        // The path cannot be written; Output must not throw, and the global log gets exactly one
        // entry naming the file.
        outputer.SetLogFileName(QStringLiteral("/proc/no/such/run.log"));
        outputer.Output(QStringLiteral("x"));
        QCOMPARE(log.Matching(QStringLiteral("run.log")).size(), 1);
    }

    void itemRowIsFoundExactlyThenIgnoringCase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("row");
        // Rows are zero-based. "orders" matches row 2 exactly although row 0 matches it ignoring
        // case; "ITEMS" has no exact match and is found at row 1 ignoring case; a missing name
        // returns the passed row, 5.
        QTest::newRow("exact beats case") << "orders" << 2;
        QTest::newRow("ignoring case") << "ITEMS" << 1;
        QTest::newRow("missing keeps the row") << "none" << 5;
    }
    void itemRowIsFoundExactlyThenIgnoringCase()
    {
        QFETCH(QString, name);
        QFETCH(int, row);
        QCOMPARE(TBatchOutputer::FindItemRow({"ORDERS", "Items", "orders"}, name, 5), row);
    }

    void stateColours()
    {
        QCOMPARE(TBatchOutputer::StateColour(QStringLiteral("Failed")), TBatchOutputer::scRed);
        QCOMPARE(TBatchOutputer::StateColour(QStringLiteral("Partly")), TBatchOutputer::scPurple);
        QCOMPARE(TBatchOutputer::StateColour(QStringLiteral("Success")), TBatchOutputer::scGreen);
        // The name is compared with its case: lowercase "success" does not count as Success and
        // gets scOlive.
        QCOMPARE(TBatchOutputer::StateColour(QStringLiteral("success")), TBatchOutputer::scOlive);
    }
};

QTEST_GUILESS_MAIN(TestOutputers)
#include "tst_UOutputers.moc"
