// Faults during a copy, end to end: a source read that fails part-way, the process killed at
// its commits, a full disk under the bad-row file, SIGTERM and SIGINT. quillmere-testkind
// runs as a process on SQLite files. Every case asserts what the user relies on: each source
// row reaches the target at most once, and the target's rows, the bad-row file's rows and the
// read errors together account for every row read (after a crash: every row up to the last
// commit).

#include "foundation/UException.h"
#include "tests/app/TProgramFixture.h"
#include "tests/app/TRowAccounting.h"

#include <QSet>
#include <csignal>
#include <sys/resource.h>

namespace {
// A table ID, NAME of rows 1 to count whose NAME is NULL where ID ends in 3: a target whose
// NAME is NOT NULL refuses one row in ten.
void MakeRowsWithNulls(TProgramDatabase &database, int count)
{
    database.Exec(QStringLiteral("drop table if exists NUMS"));
    database.Exec(QStringLiteral("create table NUMS (ID integer primary key, NAME varchar(20))"));
    database.Exec(QStringLiteral("insert into NUMS with recursive n(x) as (select 1 union all select x + 1 from n "
                                 "where x < %1) select x, case when x % 10 = 3 then null else 'n' || x end from n")
                      .arg(count));
}

QSet<int> Ids(const std::vector<QStringList> &rows)
{
    QSet<int> ids;
    for (const QStringList &row : rows)
        ids.insert(row.first().toInt());
    return ids;
}
} // namespace

class TestCopyFaults : public QObject
{
    Q_OBJECT

    std::unique_ptr<TProgramFixture> m_fixture;

    QString WriteCopySession(const QString &sourceTable, const QString &errorsToAllow = QStringLiteral("0"))
    {
        return m_fixture->WriteSessionLines(
            QStringLiteral("s.uld"),
            {QStringLiteral("ConvertType=TableToTable"), QStringLiteral("SourceType=Table"),
             QStringLiteral("DestType=Table"), QStringLiteral("SourceSchema=main"),
             QStringLiteral("SourceTable=") + sourceTable, QStringLiteral("DestSchema=main"),
             QStringLiteral("DestTable=NUMS"), QStringLiteral("DestFields=ID;integer;;|NAME;varchar(20);;"),
             QStringLiteral("LoadType=Append"), QStringLiteral("LoadRowsType=All"),
             QStringLiteral("ErrorsToAllow=") + errorsToAllow});
    }

    void MakeTarget()
    {
        m_fixture->Target->Exec(QStringLiteral("drop table if exists NUMS"));
        m_fixture->Target->Exec(
            QStringLiteral("create table NUMS (ID integer primary key, NAME varchar(20) not null)"));
    }

    int TargetCount()
    {
        try {
            return m_fixture->Target->Rows(QStringLiteral("select count(*) from NUMS")).front().first().toInt();
        } catch (const Exception &) {
            return -1; // the writer holds the file for its commit
        }
    }

    // Starts the copy and waits until the target holds at least the rows; false when the copy
    // ended before.
    bool StartAndWaitForRows(QProcess &process, int rows)
    {
        process.setWorkingDirectory(m_fixture->Folder.path());
        process.setProcessEnvironment(m_fixture->Environment());
        process.start(TProgramFixture::TestKindProgram(),
                      {QStringLiteral("session=s.uld"), QStringLiteral("logfile=run.log")});
        if (!process.waitForStarted())
            return false;
        return WaitForRows(process, [this] { return TargetCount(); }, rows, 60000, 2);
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<TProgramFixture>();
        MakeTarget();
    }

    void cleanup() { m_fixture.reset(); }

    // The view's row raises in SQLite ("integer overflow") when it is fetched. Rows 1451 to
    // 1500 are one block of the reader's fetch.
    void failedReadDeliversTheRowsBeforeItOnce_data()
    {
        QTest::addColumn<int>("failingRow");
        QTest::newRow("inside a block") << 1500;
        QTest::newRow("first of a block") << 1451;
        QTest::newRow("last of a block") << 1450;
        QTest::newRow("second row") << 2;
    }

    void failedReadDeliversTheRowsBeforeItOnce()
    {
        QFETCH(int, failingRow);
        TProgramFixture::MakeNumbers(*m_fixture->Source, QStringLiteral("BASE"), 5000);
        m_fixture->Source->Exec(
            QStringLiteral("create view FAILING as select ID, case when ID = %1 then "
                           "cast(abs(-9223372036854775807 - 1) as text) else NAME end as NAME from BASE")
                .arg(failingRow));
        WriteCopySession(QStringLiteral("FAILING"));
        const TProgramResult result =
            m_fixture->RunTestKind({QStringLiteral("session=s.uld"), QStringLiteral("logfile=run.log")});
        const QString log = m_fixture->ReadText(QStringLiteral("run.log"));
        QVERIFY2(result.Finished, qPrintable(log));
        QCOMPARE(result.ExitCode, 1);

        const std::vector<QStringList> rows = m_fixture->Target->Rows(QStringLiteral("select ID from NUMS order by ID"));
        QCOMPARE(int(rows.size()), failingRow - 1);
        for (int i = 0; i < int(rows.size()); ++i)
            QCOMPARE(rows[std::size_t(i)].first().toInt(), i + 1);
        QVERIFY2(log.contains(QStringLiteral("Read Data Error, at:  Row %1\r\n").arg(failingRow)), qPrintable(log));
        QCOMPARE(log.count(QStringLiteral("Read Data Error")), 1);
        // Target rows + bad rows + read errors = rows read; the logged count is the target's.
        QCOMPARE(LoggedNumber(log, QStringLiteral("\\] (\\d+) records    Elapsed: ")), failingRow - 1);
        QCOMPARE(LoggedNumber(log, QStringLiteral("(\\d+) rows can not convert")), 1);
        QVERIFY(m_fixture->BadRows(QStringLiteral("FAILING")).isEmpty());
    }

    // Killed without warning at a commit, again and again: the rows the target refused
    // before its last commit are in the bad-row file, and no row is in both.
    void rejectedRowsSurviveAKillAtTheCommits_data()
    {
        QTest::addColumn<int>("committedRows");
        for (int rows : {1000, 3000, 6000, 12000, 20000})
            QTest::newRow(qPrintable(QStringLiteral("after %1 rows").arg(rows))) << rows;
    }

    void rejectedRowsSurviveAKillAtTheCommits()
    {
        QFETCH(int, committedRows);
        MakeRowsWithNulls(*m_fixture->Source, 400000);
        WriteCopySession(QStringLiteral("NUMS"));
        QProcess process;
        if (!StartAndWaitForRows(process, committedRows * 9 / 10))
            QSKIP("the copy ended before it could be killed");
        ::kill(pid_t(process.processId()), SIGKILL);
        QVERIFY(process.waitForFinished(10000));

        const QSet<int> target = Ids(m_fixture->Target->Rows(QStringLiteral("select ID from NUMS")));
        const QList<int> bad = BadIds(m_fixture->BadRows(QStringLiteral("NUMS")));
        VerifyRowsUpToTheLastCommit(target, bad, committedRows * 9 / 10);
    }

    // The bad-row file's disk fills up: the message says the file is incomplete, from
    // which row on, and the system's reason. A file size limit stands in for the full disk:
    // every row is refused, so the target stays small and only the bad-row file grows.
    void fullDiskForTheBadFileIsNamedWithItsFirstMissingRow()
    {
        TProgramFixture::MakeNumbers(*m_fixture->Source, QStringLiteral("ALLNULL"), 20000);
        m_fixture->Source->Exec(QStringLiteral("update ALLNULL set NAME = null"));
        WriteCopySession(QStringLiteral("ALLNULL"));
        QProcess process;
        process.setWorkingDirectory(m_fixture->Folder.path());
        process.setProcessEnvironment(m_fixture->Environment());
        process.setChildProcessModifier([] {
            const rlimit limit = {64 * 1024, 64 * 1024};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::signal(SIGXFSZ, SIG_IGN);
        });
        process.start(TProgramFixture::TestKindProgram(), {QStringLiteral("session=s.uld")});
        QVERIFY(process.waitForFinished(120000));
        const QString errors = QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(process.exitCode(), 1);

        const QList<int> written = BadIds(m_fixture->BadRows(QStringLiteral("ALLNULL")));
        QVERIFY(!written.isEmpty() && written.size() < 20000);
        for (int i = 0; i < written.size(); ++i)
            QCOMPARE(written[i], i + 1);
        const QString expected = QStringLiteral("The bad file %1 is incomplete: the rejected rows from  Row %2 on are "
                                                "missing from it.")
                                     .arg(m_fixture->BadFilePath(QStringLiteral("ALLNULL")))
                                     .arg(written.size() + 1);
        QVERIFY2(errors.contains(expected), qPrintable(errors.right(3000)));
        QVERIFY2(errors.contains(QStringLiteral("File too large")), qPrintable(errors.right(3000)));
        QVERIFY(!errors.contains(QStringLiteral("Please see the Bad File")));
    }

    // The query sessions of a workspace all name their bad-row file "_bad.csv": each keeps
    // its rejected rows in a file of its own, which its log line names. An earlier run's
    // numbered file is kept as its backup; a file another run holds locked is passed over
    // and left as it is.
    void everySessionOfAWorkspaceKeepsItsRejectedRows_data()
    {
        QTest::addColumn<bool>("heldByAnotherRun");
        QTest::newRow("one run") << false;
        QTest::newRow("another run holds _bad.csv") << true;
    }

    void everySessionOfAWorkspaceKeepsItsRejectedRows()
    {
        QFETCH(bool, heldByAnotherRun);
        // NAME is NULL in rows 3, 13 and 23: each session's range holds one the target refuses.
        MakeRowsWithNulls(*m_fixture->Source, 30);
        QStringList sessions;
        for (int i = 0; i < 3; ++i)
            sessions << m_fixture->WriteSessionLines(
                QStringLiteral("q%1.ulq").arg(i + 1),
                {QStringLiteral("ConvertType=QueryToTable"), QStringLiteral("SourceType=Query"),
                 QStringLiteral("DestType=Table"),
                 QStringLiteral("Sql=select ID, NAME from NUMS where ID > %1 and ID <= %2").arg(i * 10).arg(i * 10 + 10),
                 QStringLiteral("DestSchema=main"), QStringLiteral("DestTable=NUMS"),
                 QStringLiteral("DestFields=ID;integer;;|NAME;varchar(20);;"), QStringLiteral("LoadType=Append"),
                 QStringLiteral("LoadRowsType=All"), QStringLiteral("ErrorsToAllow=0")});
        m_fixture->WriteText(QStringLiteral("w.txt"), sessions.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        const QString folder = m_fixture->FilePath(QStringLiteral("Documents/Quillmere"));
        QVERIFY(QDir().mkpath(folder));
        const auto badFile = [&folder](int number) {
            return folder + (number == 1 ? QStringLiteral("/_bad.csv") : QStringLiteral("/_bad(%1).csv").arg(number));
        };
        m_fixture->WriteText(badFile(2), QStringLiteral("\"99\",\"earlier run\"\r\n"));
        QProcess holder;
        if (heldByAnotherRun) {
            m_fixture->WriteText(badFile(1), QStringLiteral("\"98\",\"other run\"\r\n"));
            holder.start(QStringLiteral("flock"), {QStringLiteral("--exclusive"), badFile(1), QStringLiteral("sh"),
                                                   QStringLiteral("-c"), QStringLiteral("echo held; exec sleep 60")});
            QVERIFY(holder.waitForStarted() && holder.waitForReadyRead(10000));
        }
        const TProgramResult result =
            m_fixture->RunTestKind({QStringLiteral("workspace=w.txt"), QStringLiteral("session=") + sessions.first(),
                                    QStringLiteral("logfile=run.log")});
        holder.kill();
        holder.waitForFinished();
        const QString log = m_fixture->ReadText(QStringLiteral("run.log"));
        QVERIFY2(result.Finished, qPrintable(log));
        QCOMPARE(m_fixture->Target->Rows(QStringLiteral("select count(*) from NUMS")),
                 std::vector<QStringList>{{QStringLiteral("27")}});
        const int first = heldByAnotherRun ? 2 : 1;
        qsizetype from = 0;
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(BadIds(TProgramFixture::BadRowsOf(badFile(first + i))), QList<int>{i * 10 + 3});
            // In the sessions' order.
            const QString named = QStringLiteral("Please see the Bad File: ") + badFile(first + i) + QLatin1Char('.');
            from = log.indexOf(named, from);
            QVERIFY2(from >= 0, qPrintable(named + QStringLiteral("\n") + log));
        }
        QCOMPARE(BadIds(TProgramFixture::BadRowsOf(badFile(2) + QStringLiteral(".bak"))), QList<int>{99});
        if (heldByAnotherRun) {
            QCOMPARE(BadIds(TProgramFixture::BadRowsOf(badFile(1))), QList<int>{98});
            QVERIFY(!QFile::exists(badFile(1) + QStringLiteral(".bak")));
        }
    }

    // A scheduler's time limit (SIGTERM) or Ctrl+C (SIGINT) stops the copy as Stop does:
    // the rows so far committed, the bad-row file closed, the totals and "Stopped" logged.
    void stopSignalStopsTheCopyAfterItsRow_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("name");
        QTest::newRow("SIGTERM") << int(SIGTERM) << QStringLiteral("SIGTERM");
        QTest::newRow("SIGINT") << int(SIGINT) << QStringLiteral("SIGINT");
    }

    void stopSignalStopsTheCopyAfterItsRow()
    {
        QFETCH(int, signal);
        QFETCH(QString, name);
        MakeRowsWithNulls(*m_fixture->Source, 400000);
        WriteCopySession(QStringLiteral("NUMS"));
        QProcess process;
        if (!StartAndWaitForRows(process, 3000))
            QSKIP("the copy ended before the signal");
        ::kill(pid_t(process.processId()), signal);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 128 + signal);

        const QString log = m_fixture->ReadText(QStringLiteral("run.log"));
        QVERIFY2(log.contains(QStringLiteral("] Stopped\r\n")), qPrintable(log.right(2000)));
        const QSet<int> target = Ids(m_fixture->Target->Rows(QStringLiteral("select ID from NUMS")));
        const QList<int> bad = BadIds(m_fixture->BadRows(QStringLiteral("NUMS")));
        const int committed = LoggedNumber(log, QStringLiteral("Total Convert Records: (\\d+)"));
        QCOMPARE(committed, target.size());
        QVERIFY2(log.contains(QStringLiteral("Ended by %1: %2 records committed.").arg(name).arg(committed)),
                 qPrintable(log.right(2000)));
        QCOMPARE(LoggedNumber(log, QStringLiteral("(\\d+) rows can not convert")), bad.size());
        // Every row read is in the target or the bad-row file, once; none after it.
        const int read = target.size() + bad.size();
        QVERIFY(read < 400000);
        for (int id : bad)
            QVERIFY(!target.contains(id) && id <= read);
        for (int id : target)
            QVERIFY(id <= read);
        // The file was closed whole: its last line is a row.
        const QString badText = m_fixture->ReadText(QStringLiteral("Documents/Quillmere/nums_bad.csv"));
        QVERIFY(badText.endsWith(QStringLiteral("\r\n")));
    }
};

QTEST_GUILESS_MAIN(TestCopyFaults)
#include "tst_CopyFaults.moc"
