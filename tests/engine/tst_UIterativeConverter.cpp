/*
 * Tests the record loop of TIterativeConverter through TListConverter, which copies the first
 * column of a TMemoryReader into Copied and can fail chosen rows, stop at a row or claim a row
 * window. Each test builds the reader first, sets hooks on the converter's Status (OnStart,
 * OnProgress, OnMessage, OnError, OnEnd) and calls Execute, then checks what the hooks and the
 * lists saw. OnStart fires after the total is counted and before the rows are read, so tests
 * append rows there to make the counted total wrong. TFailingStart throws from StartConvert to
 * check that Finish still runs.
 */
#include "engine/run/UConvertStatus.h"
#include "engine/run/UIterativeConverter.h"
#include "foundation/UAppServices.h"
#include "foundation/UException.h"
#include "tests/support/TLogCapture.h"
#include "tests/support/TMemoryReader.h"

#include <QTest>

namespace {
// Copies the reader's first column into a list; rows listed in FailingRows fail.
class TListConverter : public TIterativeConverter
{
public:
    // The reader is held by reference, so it must outlive the converter; every test declares it
    // before the converter.
    explicit TListConverter(TMemoryReader &reader) : Reader(reader) {}

    // Opening happens in Init, so Execute positions the reader; reportExceptionNamesTheRecord
    // calls Open and Next itself because it never calls Execute.
    void Init() override { Reader.Open(); }
    void Finish() override { ++Finished; }
    bool HasNext() override { return Reader.HasNext(); }
    void Next() override { Reader.Next(); }
    // A failing row raises ErrorCount and reports before returning, so it is never copied and
    // counts toward MaxErrorCount. Stop is called before the copy, so the stop row is still
    // copied: with StopAtRow 2, rows 1 and 2 end up in Copied.
    void ConvertOneRecord() override
    {
        if (FailingRows.contains(Reader.RowNo())) {
            ++Status->ErrorCount;
            // ReportError takes a title and a detail; onlyTheFirstFiveErrorsAreLogged expects
            // ErrorText to join them with CRLF, as in "Row failed\r\nfailure 7".
            ReportError(QStringLiteral("Row failed"), QStringLiteral("failure %1").arg(Reader.RowNo()));
            return;
        }
        if (Reader.RowNo() == StopAtRow)
            Stop();
        Copied << Reader.Value(0);
    }
    // rowLimitOnlyForWindows shows that the counted total ends the loop only when this returns
    // true.
    bool HasRowLimit() override { return RowLimit; }
    // With TMemoryReader::CountFails set, the count fails and the run reads to the end, like an
    // uncounted total.
    void CalcTotalRows() override { Status->Total = Reader.RecordCount(); }
    // reportExceptionNamesTheRecord expects this index in the text "On record index 2" after Open
    // and one Next.
    int CurrentIndex() override { return Reader.RowNo(); }

    TMemoryReader &Reader;
    // Row numbers as RowNo reports them; the first converted record has RowNo 1, since its value
    // is r1c0.
    QList<int> FailingRows;
    QStringList Copied;
    bool RowLimit = false;
    // -1 never matches a RowNo here, so the default never stops.
    int StopAtRow = -1;
    // Counts Finish calls; tests expect one per Execute, even when a step throws.
    int Finished = 0;
};

class TFailingStart : public TListConverter
{
public:
    using TListConverter::TListConverter;
    // failingStepStillFinishes expects Execute to pass this Exception on, yet Finish to have run
    // once and no row to be copied.
    void StartConvert() override { throw Exception(QStringLiteral("start failed")); }
};
} // namespace

class TestIterativeConverter : public QObject
{
    Q_OBJECT

private slots:
    // Four rows give four pumps and four progress calls with Converted 1 to 4, so both fire once
    // per record after Converted is raised; OnStart and OnEnd fire once each.
    void copiesEveryRowAndPumpsMessages()
    {
        TMemoryReader reader({"A"}, NumberedRows(4, 1));
        TListConverter converter(reader);
        int pumps = 0;
        // The pump is global; it is cleared after Execute so later tests never call a lambda
        // capturing this test's local.
        UAppServices::SetMessagePump([&] { ++pumps; });
        QList<int> progress;
        converter.Status->OnProgress = [&](TConvertStatus *status) { progress << status->Converted; };
        int starts = 0, ends = 0;
        converter.Status->OnStart = [&](TConvertStatus *) { ++starts; };
        converter.Status->OnEnd = [&](TConvertStatus *) { ++ends; };
        QVERIFY(converter.Execute());
        UAppServices::SetMessagePump(nullptr);
        QCOMPARE(converter.Copied, QStringList({"r1c0", "r2c0", "r3c0", "r4c0"}));
        QCOMPARE(pumps, 4);
        QCOMPARE(progress, QList<int>({1, 2, 3, 4}));
        QCOMPARE(starts, 1);
        QCOMPARE(ends, 1);
        QCOMPARE(converter.RecordCount(), 4);
        QCOMPARE(converter.Finished, 1);
    }

    // The counted total ends the loop only for a row window; an uncounted total (-1)
    // never does.
    void rowLimitOnlyForWindows_data()
    {
        QTest::addColumn<bool>("rowLimit");
        QTest::addColumn<bool>("countFails");
        QTest::addColumn<int>("rowsAfterCount");
        QTest::addColumn<int>("copied");
        // Three rows are counted, then OnStart adds rowsAfterCount rows. Without a window all 5
        // rows are read; with one, reading stops at the counted 3; a failed count adds none and
        // reads all 3 either way.
        QTest::newRow("no window, more rows than counted") << false << false << 2 << 5;
        QTest::newRow("window stops at the total") << true << false << 2 << 3;
        QTest::newRow("failed count reads to the end") << false << true << 0 << 3;
        QTest::newRow("failed count with window reads to the end") << true << true << 0 << 3;
    }
    void rowLimitOnlyForWindows()
    {
        QFETCH(bool, rowLimit);
        QFETCH(bool, countFails);
        QFETCH(int, rowsAfterCount);
        QFETCH(int, copied);
        TMemoryReader reader({"A"}, NumberedRows(3, 1));
        reader.CountFails = countFails;
        TListConverter converter(reader);
        converter.RowLimit = rowLimit;
        converter.Status->OnStart = [&](TConvertStatus *) {
            // Rows that arrive between the count and the read.
            for (int i = 0; i < rowsAfterCount; ++i)
                reader.Rows.push_back({QStringLiteral("late")});
        };
        converter.Execute();
        QCOMPARE(converter.Copied.size(), copied);
        QCOMPARE(converter.Status->Converted, copied);
    }

    void errorLimitStopsAfterItIsExceeded_data()
    {
        QTest::addColumn<int>("maxErrors");
        QTest::addColumn<int>("copied");
        QTest::addColumn<QString>("message");
        // Rows 2, 3, 4, 6 fail out of 8.
        QTest::newRow("limit 2") << 2 << 1 << "Maxinum error count (2) exceeded. ";
        QTest::newRow("limit 3") << 3 << 2 << "Maxinum error count (3) exceeded. ";
        QTest::newRow("no limit") << 0 << 4 << "";
    }
    void errorLimitStopsAfterItIsExceeded()
    {
        QFETCH(int, maxErrors);
        QFETCH(int, copied);
        QFETCH(QString, message);
        TMemoryReader reader({"A"}, NumberedRows(8, 1));
        TListConverter converter(reader);
        converter.FailingRows = {2, 3, 4, 6};
        converter.MaxErrorCount = maxErrors;
        QStringList messages;
        converter.Status->OnMessage = [&](TConvertStatus *status) { messages << status->Message; };
        converter.Execute();
        QCOMPARE(converter.Copied.size(), copied);
        QCOMPARE(converter.Status->Message, message);
        // OnMessage fires exactly once when the limit is exceeded and never otherwise.
        QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
        // With errors the total stays as counted.
        QCOMPARE(converter.Status->Total, 8);
    }

    // Seven of eight rows fail: every error reaches OnError, but the log holds only five of them.
    // Converted counts only the one copied row, row 8.
    void onlyTheFirstFiveErrorsAreLogged()
    {
        TLogCapture log(3);
        TMemoryReader reader({"A"}, NumberedRows(8, 1));
        TListConverter converter(reader);
        converter.FailingRows = {1, 2, 3, 4, 5, 6, 7};
        QStringList reported;
        converter.Status->OnError = [&](TConvertStatus *status) { reported << status->ErrorText; };
        converter.Execute();
        QCOMPARE(reported.size(), 7);
        QCOMPARE(reported.at(6), QStringLiteral("Row failed\r\nfailure 7"));
        QCOMPARE(log.Matching(QStringLiteral("failure")).size(), 5);
        QCOMPARE(converter.Status->ErrorCount, 7);
        QCOMPARE(converter.Status->Converted, 1);
    }

    void wrongTotalIsFixedOnlyWithoutErrorsOrStop_data()
    {
        QTest::addColumn<QList<int>>("failing");
        QTest::addColumn<int>("stopAt");
        QTest::addColumn<int>("total");
        // Three rows are counted and OnStart adds two. A clean run corrects Total to the 5 rows
        // read; an error on row 2 or a stop at row 2 leaves it at 3.
        QTest::newRow("clean run") << QList<int>{} << -1 << 5;
        QTest::newRow("errors keep the count") << QList<int>{2} << -1 << 3;
        QTest::newRow("stop keeps the count") << QList<int>{} << 2 << 3;
    }
    void wrongTotalIsFixedOnlyWithoutErrorsOrStop()
    {
        QFETCH(QList<int>, failing);
        QFETCH(int, stopAt);
        QFETCH(int, total);
        TMemoryReader reader({"A"}, NumberedRows(3, 1));
        TListConverter converter(reader);
        converter.FailingRows = failing;
        converter.StopAtRow = stopAt;
        converter.Status->OnStart = [&](TConvertStatus *) {
            reader.Rows.push_back({QStringLiteral("x")});
            reader.Rows.push_back({QStringLiteral("y")});
        };
        converter.Execute();
        QCOMPARE(converter.Status->Total, total);
        if (stopAt > 0) {
            QVERIFY(converter.IsStopped());
            // Equal to stopAt because rows are numbered from 1 and the stop row itself is copied.
            QCOMPARE(converter.Copied.size(), stopAt);
        }
    }

    void failingStepStillFinishes()
    {
        TMemoryReader reader({"A"}, NumberedRows(2, 1));
        TFailingStart converter(reader);
        QVERIFY_THROWS_EXCEPTION(Exception, converter.Execute());
        QCOMPARE(converter.Finished, 1);
        QVERIFY(converter.Copied.isEmpty());
    }

    // ReportException is called without Execute; the reader is opened and advanced by hand so
    // CurrentIndex gives 2, which prefixes the text, and the message is logged once.
    void reportExceptionNamesTheRecord()
    {
        TLogCapture log(3);
        TMemoryReader reader({"A"}, NumberedRows(3, 1));
        reader.Open();
        reader.Next();
        TListConverter converter(reader);
        converter.ReportException(QStringLiteral("boom"));
        QCOMPARE(converter.Status->ErrorText, QStringLiteral("On record index 2, boom"));
        QCOMPARE(log.Matching(QStringLiteral("boom")).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestIterativeConverter)
#include "tst_UIterativeConverter.moc"
