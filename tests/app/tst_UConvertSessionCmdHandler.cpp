// What a copy does, as a user runs it: hand-written session files run by quillmere-testkind
// as a process on SQLite files through the real database reader and writer. Every case
// compares the target row by row, the bad-row file, the log's totals and the exit code, and
// holds every row read to account: read = written + rejected + unmatched + read errors.

#include "TProgramFixture.h"

#include <QRegularExpression>

namespace {
struct TOutcome
{
    int ExitCode = -1;
    QString Log;
    QString StdErr;
    QList<int> TargetIds;
    QStringList BadRows;
    // "Total Convert Records: N"; -1 when the log has none.
    int Written = -1;
    // "N rows matched no target row" of the totals; 0 when the log has none.
    int Unmatched = 0;
};

QList<int> Range(int first, int last)
{
    QList<int> ids;
    for (int id = first; id <= last; ++id)
        ids << id;
    return ids;
}

int LastNumberBefore(const QString &log, const QString &pattern)
{
    const QRegularExpression expression(pattern);
    int value = -1;
    for (auto it = expression.globalMatch(log); it.hasNext();)
        value = it.next().captured(1).toInt();
    return value;
}
} // namespace

class TestConvertSessionCmdHandler : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TProgramFixture> m_fixture;

    TOutcome Run(const QString &session, const QString &targetTable, const QString &sourceTable,
                 const QStringList &extraArguments = {})
    {
        TOutcome outcome;
        const TProgramResult result = m_fixture->RunTestKind(
            QStringList{QStringLiteral("session=") + session, QStringLiteral("logfile=l.log")} + extraArguments);
        if (!result.Finished)
            qFatal("the program did not end");
        outcome.ExitCode = result.ExitCode;
        outcome.StdErr = result.StdErr;
        outcome.Log = m_fixture->ReadText(QStringLiteral("l.log"));
        if (!targetTable.isEmpty() && m_fixture->Target->HasTable(targetTable))
            for (const QStringList &row : m_fixture->Target->Rows(
                     QStringLiteral("select ID from %1 order by ID").arg(targetTable)))
                outcome.TargetIds << row.at(0).toInt();
        outcome.BadRows = m_fixture->BadRows(sourceTable);
        outcome.Written = LastNumberBefore(outcome.Log, QStringLiteral("Total Convert Records: (\\d+)\\r\\n"));
        const int unmatched =
            LastNumberBefore(outcome.Log, QStringLiteral("Total: (\\d+) rows matched no target row\\r\\n"));
        outcome.Unmatched = unmatched < 0 ? 0 : unmatched;
        return outcome;
    }

    // Every row read is written, rejected into the bad-row file or matched no target row
    // (reads through SQLite do not fail).
    static void CheckAccounted(const TOutcome &outcome, int read, int written)
    {
        QCOMPARE(outcome.Written, written);
        QCOMPARE(read, outcome.Written + static_cast<int>(outcome.BadRows.size()) + outcome.Unmatched);
    }

    static QStringList NumbersCopy(const QStringList &rowLines)
    {
        return QStringList{QStringLiteral("ConvertType=TableToTable"), QStringLiteral("SourceType=Table"),
                           QStringLiteral("DestType=Table"),         QStringLiteral("SourceSchema=main"),
                           QStringLiteral("SourceTable=NUMS"),       QStringLiteral("DestSchema=main"),
                           QStringLiteral("DestTable=NUMS_COPY"),    QStringLiteral("LoadType=0")} +
               rowLines;
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<TProgramFixture>();
        TProgramFixture::MakeNumbers(*m_fixture->Source, QStringLiteral("NUMS"), 100);
        TProgramFixture::MakeNumbers(*m_fixture->Target, QStringLiteral("NUMS_COPY"), 0);
    }
    void cleanup() { m_fixture.reset(); }

    void rowWindowCopiesTheRowsAsked_data()
    {
        QTest::addColumn<QStringList>("rowLines");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("skip 10, 20 rows") << QStringList{"LoadRowsType=Part", "SkipRows=10", "LoadRows=20"} << 11
                                          << 30;
        QTest::newRow("skip 10, 0 rows: all after the skip")
            << QStringList{"LoadRowsType=Part", "SkipRows=10", "LoadRows=0"} << 11 << 100;
        QTest::newRow("no skip, 5 rows") << QStringList{"LoadRowsType=PART", "SkipRows=0", "LoadRows=5"} << 1 << 5;
        QTest::newRow("window cut by the end") << QStringList{"LoadRowsType=part", "SkipRows=95", "LoadRows=20"}
                                               << 96 << 100;
        QTest::newRow("empty keys keep their defaults")
            << QStringList{"LoadRowsType=Part", "SkipRows=", "LoadRows=", "ErrorsToAllow="} << 1 << 100;
        QTest::newRow("all rows ignore the skip") << QStringList{"LoadRowsType=All", "SkipRows=10", "LoadRows=5"}
                                                  << 1 << 100;
    }
    void rowWindowCopiesTheRowsAsked()
    {
        QFETCH(QStringList, rowLines);
        QFETCH(int, first);
        QFETCH(int, last);
        m_fixture->WriteSessionLines(QStringLiteral("s.uld"), NumbersCopy(rowLines));
        const TOutcome outcome = Run(QStringLiteral("s.uld"), QStringLiteral("NUMS_COPY"), QStringLiteral("NUMS"));
        QVERIFY2(outcome.ExitCode == 0, qPrintable(outcome.Log));
        QCOMPARE(outcome.TargetIds, Range(first, last));
        QCOMPARE(outcome.BadRows, QStringList());
        const int rows = last - first + 1;
        QVERIFY2(outcome.Log.contains(QStringLiteral("] %1 records    Elapsed: ").arg(rows)), qPrintable(outcome.Log));
        CheckAccounted(outcome, rows, rows);
    }

    void skipAtOrPastTheEndFailsTheItem_data()
    {
        QTest::addColumn<QString>("skip");
        QTest::newRow("skip all rows") << "100";
        QTest::newRow("skip past the end") << "150";
        QTest::newRow("largest skip") << "2147483647";
    }
    void skipAtOrPastTheEndFailsTheItem()
    {
        QFETCH(QString, skip);
        m_fixture->WriteSessionLines(QStringLiteral("s.uld"),
                                     NumbersCopy({QStringLiteral("LoadRowsType=Part"), QStringLiteral("SkipRows=") + skip,
                                                  QStringLiteral("LoadRows=10")}));
        const TOutcome outcome = Run(QStringLiteral("s.uld"), QStringLiteral("NUMS_COPY"), QStringLiteral("NUMS"));
        QCOMPARE(outcome.ExitCode, 1);
        const QString message = QStringLiteral("Error: Skip rows (%1) >= Total rows (100)").arg(skip);
        QVERIFY2(outcome.Log.contains(message), qPrintable(outcome.Log));
        QVERIFY(outcome.StdErr.contains(message));
        QCOMPARE(outcome.TargetIds, QList<int>());
        CheckAccounted(outcome, 0, 0);
    }

    void countThatIsNoCountFailsTheLoad_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("negative skip") << "SkipRows=-1"
                                       << "SkipRows"
                                       << "-1";
        QTest::newRow("skip too large") << "SkipRows=2147483648"
                                        << "SkipRows"
                                        << "2147483648";
        QTest::newRow("rows not a number") << "LoadRows=abc"
                                           << "LoadRows"
                                           << "abc";
        QTest::newRow("rows with a fraction") << "LoadRows=1.5"
                                              << "LoadRows"
                                              << "1.5";
        QTest::newRow("negative errors") << "ErrorsToAllow=-5"
                                         << "ErrorsToAllow"
                                         << "-5";
    }
    void countThatIsNoCountFailsTheLoad()
    {
        QFETCH(QString, line);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QString session = m_fixture->WriteSessionLines(
            QStringLiteral("s.uld"), NumbersCopy({QStringLiteral("LoadRowsType=Part"), line}));
        const TOutcome outcome = Run(QStringLiteral("s.uld"), QStringLiteral("NUMS_COPY"), QStringLiteral("NUMS"));
        QCOMPARE(outcome.ExitCode, 1);
        const QString message =
            QStringLiteral("Invalid value of %1 in the session file %2: \"%3\"").arg(key, session, value);
        QVERIFY2(outcome.Log.contains(message), qPrintable(outcome.Log));
        QCOMPARE(outcome.TargetIds, QList<int>());
        QVERIFY(!outcome.Log.contains(QStringLiteral("Start Convert")));
    }
};

QTEST_GUILESS_MAIN(TestConvertSessionCmdHandler)
#include "tst_UConvertSessionCmdHandler.moc"
