/*
 * Tests for the filtering readers that wrap another reader, here an in-memory TMemoryReader whose
 * values name their row and column, counted from 1 and 0. TPartRowDataReader takes a window given
 * by a one-based first row and a count. The cases check its record count when the source is cut
 * short, cannot count, or gets a skip at or past its end, and what row numbers and texts it shows.
 * TPartColumnDataReader, built directly or through TPartColumnDataReaderAdapter::Wrap, maps output
 * columns to source column indexes from a string list. An entry of -1 gives a blank column and a
 * non-integer entry raises EConvertError when a value is read.
 */
#include "engine/io/UFilterDataReader.h"
#include "foundation/UException.h"
#include "tests/support/TMemoryReader.h"

#include <QTest>

class TestFilterDataReader : public QObject
{
    Q_OBJECT

private slots:
    void rowWindow_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("skip");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("windowTotal");
        QTest::addColumn<QString>("firstRow");
        // windowTotal is the RecordCount the window must report. For example, 25 source rows with
        // skip 10 and count 20 leave only 15 rows, so the window reports 15 rather than 20.
        QTest::newRow("inside") << 100 << 10 << 20 << 20 << "r11c0";
        QTest::newRow("cut by the source") << 25 << 10 << 20 << 15 << "r11c0";
        QTest::newRow("no skip") << 100 << 0 << 5 << 5 << "r1c0";
        // Skipping 10 of 5 rows leaves nothing: RecordCount is 0 and no row is visited.
        QTest::newRow("skip past the end") << 5 << 10 << 20 << 0 << "";
    }
    void rowWindow()
    {
        QFETCH(int, total);
        QFETCH(int, skip);
        QFETCH(int, count);
        QFETCH(int, windowTotal);
        QFETCH(QString, firstRow);
        TMemoryReader inner({"A", "B"}, NumberedRows(total, 2));
        // The reader takes the first row to deliver, so a skip of 10 is passed as 11.
        TPartRowDataReader window(&inner, skip + 1, count);
        window.Open();
        QCOMPARE(window.RecordCount(), windowTotal);
        // HasRowLimit holds for every window, including the empty one.
        QVERIFY(window.HasRowLimit());
        if (windowTotal == 0)
            return;
        // GotoIndex(1) lands on the window's first row. RowNo counts inside the window, while
        // Value and RowText show source row skip + 1.
        window.GotoIndex(1);
        QCOMPARE(window.RowNo(), 1);
        QCOMPARE(window.Value(0), firstRow);
        QCOMPARE(window.RowText(), QStringLiteral(" Row %1").arg(skip + 1));
    }

    void uncountedSourceKeepsTheWindowSize()
    {
        TMemoryReader inner({"A"}, NumberedRows(30, 1));
        // The inner count fails and RecordCount is asked without Open. The window then reports its
        // own size, 5, in place of a total.
        inner.CountFails = true;
        TPartRowDataReader window(&inner, 11, 5);
        QCOMPARE(window.RecordCount(), 5);
    }

    void windowWithoutSizeTakesEveryRowAfterTheSkip_data()
    {
        QTest::addColumn<bool>("countFails");
        QTest::addColumn<int>("windowTotal");
        QTest::newRow("counted") << false << 20;
        // A count of 0 sets no upper bound. With 30 counted rows and 10 skipped, 20 remain; with
        // an uncounted source the total stays unknown and reads -1.
        QTest::newRow("uncounted") << true << -1;
    }
    void windowWithoutSizeTakesEveryRowAfterTheSkip()
    {
        QFETCH(bool, countFails);
        QFETCH(int, windowTotal);
        TMemoryReader inner({"A"}, NumberedRows(30, 1));
        inner.CountFails = countFails;
        TPartRowDataReader window(&inner, 11, 0);
        window.Open();
        QCOMPARE(window.RecordCount(), windowTotal);
        // CheckSkip passes here because the skip lies inside the 30 rows.
        window.CheckSkip();
        window.GotoIndex(1);
        QCOMPARE(window.Value(0), QStringLiteral("r11c0"));
    }

    void skipAtOrPastTheEndRaises_data()
    {
        QTest::addColumn<bool>("countFails");
        QTest::addColumn<int>("skip");
        QTest::addColumn<QString>("message");
        QTest::newRow("counted, all rows") << false << 30 << "Error: Skip rows (30) >= Total rows (30)";
        QTest::newRow("counted, past the end") << false << 45 << "Error: Skip rows (45) >= Total rows (30)";
        QTest::newRow("uncounted, all rows") << true << 30 << "Error: Skip rows (30) >= Total rows (30)";
        QTest::newRow("uncounted, past the end") << true << 45 << "Error: Skip rows (45) >= Total rows (30)";
        // The message shows the skip exactly as given, and 30 as the total for both counted and
        // uncounted sources.
        QTest::newRow("largest skip") << false << 2147483647 << "Error: Skip rows (2147483647) >= Total rows (30)";
    }
    void skipAtOrPastTheEndRaises()
    {
        QFETCH(bool, countFails);
        QFETCH(int, skip);
        QFETCH(QString, message);
        TMemoryReader inner({"A"}, NumberedRows(30, 1));
        inner.CountFails = countFails;
        // The plus one is done in qint64, so the largest int skip does not overflow before it
        // reaches the reader.
        TPartRowDataReader window(&inner, static_cast<qint64>(skip) + 1, 5);
        window.Open();
        try {
            // A counted source fails at the check, one of unknown count when the skip runs out.
            window.CheckSkip();
            window.GotoIndex(1);
            QFAIL("no exception");
        } catch (const Exception &e) {
            QCOMPARE(e.Message(), message);
        }
    }

    void columnSelectionReordersAndBlanks()
    {
        TMemoryReader inner({"A", "B", "C"}, NumberedRows(3, 3));
        // Entries are source column indexes from 0: output column 0 reads C, column 1 is blank,
        // and column 2 reads A.
        const TStringList columns(QStringList{"2", "-1", "0"});
        TPartColumnDataReaderAdapter adapter;
        TPartColumnDataReader *reader = adapter.Wrap(&inner, &columns);
        reader->Open();
        QCOMPARE(reader->FieldCount(), 3);
        QCOMPARE(reader->FieldName(0), QStringLiteral("C"));
        QCOMPARE(reader->FieldName(1), QString());
        QCOMPARE(reader->Value(0), QStringLiteral("r1c2"));
        QCOMPARE(reader->Value(1), QString());
        // Output column 2 maps to source column 0, so row 1 gives r1c0.
        QCOMPARE(reader->FilteredValue(2), QStringLiteral("r1c0"));
        // A column filter sets no row limit.
        QVERIFY(!reader->HasRowLimit());
        QVERIFY(reader->Description().startsWith(QStringLiteral("FilterDataReader class TPartColumnDataReader\r\n ")));
    }

    void columnEntryThatIsNoIntegerRaises()
    {
        TMemoryReader inner({"A"}, NumberedRows(1, 1));
        const TStringList columns(QStringList{"x1"});
        // Built without the adapter. Open accepts the bad entry, and it fails only when a value is
        // read.
        TPartColumnDataReader reader(&inner, &columns);
        reader.Open();
        try {
            reader.Value(0);
            QFAIL("no exception");
        } catch (const EConvertError &e) {
            QCOMPARE(e.Message(), QStringLiteral("'x1' is not a valid integer value"));
        }
    }
};

QTEST_GUILESS_MAIN(TestFilterDataReader)
#include "tst_UFilterDataReader.moc"
