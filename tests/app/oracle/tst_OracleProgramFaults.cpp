// Faults during a copy through the program on the file-backed client-library double: a
// view's row that fails the fetch, the process killed at its commits, and SIGTERM. Every case
// asserts what the user relies on: each source row reaches the target at most once, and the
// target's rows, the bad-row file's rows and the read errors together account for every row
// read (after a crash: every row up to the last commit).

#include "foundation/UException.h"
#include "tests/app/TRowAccounting.h"
#include "tests/app/oracle/TOracleProgramSession.h"
#include "tests/engine/oracle/TOracleDoubleFixture.h"

#include <QSet>
#include <QTest>
#include <csignal>

namespace {
const QString SourceDatabase = QStringLiteral("FAULTSOURCE");
const QString TargetDatabase = QStringLiteral("FAULTTARGET");
constexpr int SourceRows = 200000;
} // namespace

class TestOracleProgramFaults : public QObject
{
    Q_OBJECT

    std::unique_ptr<TOracleProgramSession> m_session;
    std::unique_ptr<TDacConnection> m_target;

    QSet<int> TargetIds()
    {
        QSet<int> ids;
        for (const QString &row : ProgramCells(*m_target, QStringLiteral("SELECT ID FROM NUMS")))
            ids.insert(row.toInt());
        return ids;
    }

    int TargetCount()
    {
        try {
            return ProgramCells(*m_target, QStringLiteral("SELECT COUNT(*) FROM NUMS")).value(0).toInt();
        } catch (const Exception &) {
            return -1; // the copy holds the file for its commit
        }
    }

    // Starts the copy of NUMS and waits until the target holds at least the rows; false when
    // the copy ended before.
    bool StartAndWaitForRows(QProcess &process, int rows)
    {
        const QString launcher = m_session->Write(
            QStringLiteral("faults.uld"),
            {QStringLiteral("ConvertType=TableToTable"), QStringLiteral("SourceType=Table"),
             QStringLiteral("DestType=Table"), QStringLiteral("SourceSchema=SCOTT"),
             QStringLiteral("SourceTable=NUMS"), QStringLiteral("DestSchema=SCOTT"), QStringLiteral("DestTable=NUMS"),
             QStringLiteral("LoadType=Append"), QStringLiteral("LoadRowsType=All"), QStringLiteral("ErrorsToAllow=0")},
            SourceDatabase, TargetDatabase);
        if (!m_session->Start(process, launcher))
            return false;
        return WaitForRows(process, [this] { return TargetCount(); }, rows, 120000, 5);
    }

private slots:
    void initTestCase()
    {
        if (!TOracleProgramSession::DoubleConfigured())
            QSKIP("the client-library double is not configured");
        m_session = std::make_unique<TOracleProgramSession>();
        // One row in ten has no NAME, which the target refuses.
        std::unique_ptr<TDacConnection> source = ConnectDouble(SourceDatabase);
        source->ExecSQL(QStringLiteral("CREATE TABLE NUMS (ID NUMBER(9) PRIMARY KEY, NAME VARCHAR2(20))"));
        TDacQuery insert(source.get());
        insert.SetSQL(QStringLiteral("INSERT INTO NUMS (ID, NAME) VALUES (:ID, :NAME)"));
        std::vector<std::vector<TDacBindValue>> rows;
        for (int id = 1; id <= SourceRows; ++id) {
            insert.ParamByName(QStringLiteral("ID")).AsInteger(id);
            if (id % 10 == 3)
                insert.ParamByName(QStringLiteral("NAME")).SetNull(ftString);
            else
                insert.ParamByName(QStringLiteral("NAME")).AsString(QStringLiteral("n%1").arg(id));
            rows.push_back(insert.RowValues());
            if (rows.size() == 10000) {
                std::vector<TDacRowOutcome> outcomes;
                insert.ExecRows(rows, outcomes);
                rows.clear();
            }
        }
        source->Commit();
        source->Disconnect();
        m_target = ConnectDouble(TargetDatabase);
    }

    void init()
    {
        if (!m_target)
            QSKIP("the client-library double is not configured");
        try {
            m_target->ExecSQL(QStringLiteral("DROP TABLE NUMS"));
        } catch (const Exception &) {
            // the first test finds none
        }
        m_target->ExecSQL(QStringLiteral("CREATE TABLE NUMS (ID NUMBER(9) PRIMARY KEY, NAME VARCHAR2(20) NOT NULL)"));
        m_target->Commit();
        QFile::remove(m_session->Fixture().BadFilePath(QStringLiteral("NUMS")));
        QFile::remove(m_session->Fixture().BadFilePath(QStringLiteral("FAILING")));
        QFile::remove(m_session->Fixture().FilePath(QStringLiteral("faults.uld.log")));
        QFile::remove(m_session->Fixture().FilePath(QStringLiteral("failing.uld.log")));
    }

    void cleanupTestCase()
    {
        m_target.reset();
        m_session.reset();
    }

    // A view's row the server cannot produce (ORA-01722 of its TO_NUMBER) fails the fetch
    // that reaches it: the rows before it arrive once, in order, the row is one read error
    // naming its place, and the item ends there. Arrays of the fetch hold many rows: the
    // failing row lies inside one.
    void failedFetchDeliversTheRowsBeforeItOnce_data()
    {
        QTest::addColumn<int>("failingRow");
        QTest::newRow("inside an array") << 1500;
        QTest::newRow("second row") << 2;
    }

    void failedFetchDeliversTheRowsBeforeItOnce()
    {
        QFETCH(int, failingRow);
        std::unique_ptr<TDacConnection> source = ConnectDouble(SourceDatabase);
        try {
            source->ExecSQL(QStringLiteral("DROP VIEW FAILING"));
        } catch (const Exception &) {
            // the first row finds none
        }
        source->ExecSQL(QStringLiteral("CREATE VIEW FAILING AS SELECT ID, 'n' || TO_CHAR(TO_NUMBER(CASE WHEN ID = "
                                       "%1 THEN 'x' ELSE TO_CHAR(ID) END)) AS NAME FROM NUMS WHERE ID <= 5000")
                            .arg(failingRow));
        source->Disconnect();
        const QString launcher = m_session->Write(
            QStringLiteral("failing.uld"),
            {QStringLiteral("ConvertType=TableToTable"), QStringLiteral("SourceType=Table"),
             QStringLiteral("DestType=Table"), QStringLiteral("SourceSchema=SCOTT"),
             QStringLiteral("SourceTable=FAILING"), QStringLiteral("DestSchema=SCOTT"),
             QStringLiteral("DestTable=NUMS"), QStringLiteral("LoadType=Append"), QStringLiteral("LoadRowsType=All"),
             QStringLiteral("ErrorsToAllow=0")},
            SourceDatabase, TargetDatabase);
        const TOracleProgramSession::TRun run = m_session->Run(launcher);
        QCOMPARE(run.ExitCode, 1);
        const QStringList ids = ProgramCells(*m_target, QStringLiteral("SELECT ID FROM NUMS ORDER BY ID"));
        QCOMPARE(ids.size(), failingRow - 1);
        for (int i = 0; i < ids.size(); ++i)
            QCOMPARE(ids[i].toInt(), i + 1);
        QVERIFY2(run.Log.contains(QStringLiteral("Read Data Error, at:  Row %1\r\n").arg(failingRow)),
                 qPrintable(run.Log.right(3000)));
        QVERIFY2(run.Log.contains(QStringLiteral("ORA-01722")), qPrintable(run.Log.right(3000)));
        QCOMPARE(run.Log.count(QStringLiteral("Read Data Error")), 1);
        // Target rows + bad rows + read errors = rows read; the logged count is the target's.
        QCOMPARE(LoggedNumber(run.Log, QStringLiteral("\\] (\\d+) records    Elapsed: ")), failingRow - 1);
        QCOMPARE(LoggedNumber(run.Log, QStringLiteral("(\\d+) rows can not convert")), 1);
        QVERIFY(m_session->Fixture().BadRows(QStringLiteral("FAILING")).isEmpty());
    }

    // Killed without warning at a commit: the rows the target refused before its last
    // commit are in the bad-row file, and no row is in both.
    void rejectedRowsSurviveAKillAtTheCommits_data()
    {
        QTest::addColumn<int>("committedRows");
        for (int rows : {1000, 5000, 12000})
            QTest::newRow(qPrintable(QStringLiteral("after %1 rows").arg(rows))) << rows;
    }

    void rejectedRowsSurviveAKillAtTheCommits()
    {
        QFETCH(int, committedRows);
        QProcess process;
        if (!StartAndWaitForRows(process, committedRows * 9 / 10))
            QSKIP("the copy ended before it could be killed");
        ::kill(pid_t(process.processId()), SIGKILL);
        QVERIFY(process.waitForFinished(10000));

        const QSet<int> target = TargetIds();
        const QList<int> bad = BadIds(m_session->Fixture().BadRows(QStringLiteral("NUMS")));
        VerifyRowsUpToTheLastCommit(target, bad, committedRows * 9 / 10);
    }

    // SIGTERM stops the copy as Stop does: the rows so far committed, the bad-row file
    // closed, the totals and "Stopped" logged, the exit code that of the signal.
    void sigtermStopsTheCopyAfterItsRow()
    {
        QProcess process;
        if (!StartAndWaitForRows(process, 3000))
            QSKIP("the copy ended before the signal");
        ::kill(pid_t(process.processId()), SIGTERM);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 128 + SIGTERM);

        const QString log = m_session->Fixture().ReadText(QStringLiteral("faults.uld.log"));
        QVERIFY2(log.contains(QStringLiteral("] Stopped\r\n")), qPrintable(log.right(2000)));
        const QSet<int> target = TargetIds();
        const QList<int> bad = BadIds(m_session->Fixture().BadRows(QStringLiteral("NUMS")));
        const int committed = LoggedNumber(log, QStringLiteral("Total Convert Records: (\\d+)"));
        QCOMPARE(committed, target.size());
        QVERIFY2(log.contains(QStringLiteral("Ended by SIGTERM: %1 records committed.").arg(committed)),
                 qPrintable(log.right(2000)));
        QCOMPARE(LoggedNumber(log, QStringLiteral("(\\d+) rows can not convert")), bad.size());
        // Every row read is in the target or the bad-row file, once; none after it.
        const int read = target.size() + bad.size();
        QVERIFY(read < SourceRows);
        for (int id : bad)
            QVERIFY(!target.contains(id) && id <= read);
        for (int id : target)
            QVERIFY(id <= read);
    }
};

QTEST_GUILESS_MAIN(TestOracleProgramFaults)
#include "tst_OracleProgramFaults.moc"
