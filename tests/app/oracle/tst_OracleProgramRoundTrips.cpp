// The network round trips of a run through the program on the file-backed client-library
// double, which counts them per session: a scheduled copy of a small table pays its set-up
// on every run, so the set-up reads what it needs once. What the run itself changes (a table
// it makes, rows a source script writes) is read again after the change.

#include "tests/app/oracle/TOracleProgramSession.h"
#include "tests/engine/oracle/TOracleDoubleFixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {
const QString SourceDatabase = QStringLiteral("TRIPSOURCE");
const QString Columns = QStringLiteral("(ID NUMBER(9) PRIMARY KEY, NAME VARCHAR2(20), DAY DATE, AT TIMESTAMP(6))");
const QString SelectRows = QStringLiteral("SELECT * FROM T ORDER BY ID");

// The sum of the sessions' counts the double wrote at their logoffs.
int RoundTrips(const QString &statsFile)
{
    QFile file(statsFile);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    int trips = 0;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith("round_trips="))
            trips += line.mid(12).toInt();
    return trips;
}
} // namespace

class TestOracleProgramRoundTrips : public QObject
{
    Q_OBJECT

    std::unique_ptr<TOracleProgramSession> m_session;
    std::unique_ptr<TDacConnection> m_source;
    QStringList m_sourceCells;

    // Runs the session; the round trips of all its sessions.
    int Run(const QString &name, const QStringList &lines, const QString &target)
    {
        const QString stats = m_session->Fixture().FilePath(name + QStringLiteral(".stats"));
        const TOracleProgramSession::TRun run =
            m_session->Run(m_session->Write(name + QStringLiteral(".uld"), lines, SourceDatabase, target),
                           {{QStringLiteral("QUILLMERE_OCI_DOUBLE_STATS"), stats}});
        if (run.ExitCode != 0)
            qWarning("%s", qPrintable(run.Log));
        return run.ExitCode == 0 ? RoundTrips(stats) : -1;
    }

private slots:
    void initTestCase()
    {
        if (!TOracleProgramSession::DoubleConfigured())
            QSKIP("the client-library double is not configured");
        m_session = std::make_unique<TOracleProgramSession>();
        m_source = ConnectDouble(SourceDatabase);
        m_source->ExecSQL(QStringLiteral("CREATE TABLE T ") + Columns);
        m_source->ExecSQL(QStringLiteral("CREATE TABLE SEEN (ID NUMBER(9))"));
        m_source->ExecSQL(QStringLiteral("INSERT INTO T VALUES (1, 'one', DATE '2024-03-31', "
                                         "TIMESTAMP '2024-03-31 02:30:00.123456')"));
        m_source->Commit();
        m_sourceCells = ProgramCells(*m_source, SelectRows);
        QCOMPARE(m_sourceCells.size(), 1);
    }

    void cleanupTestCase()
    {
        m_source.reset();
        m_session.reset();
    }

    // One row into an existing table, 14 round trips: per side the logon, the session's
    // number format, one read of the table's catalog and the logoff; the source's table
    // list, sample and rows; the target's empty result, the insert and the commit. Neither
    // side's current schema, which a new session starts with, is asked for: the file's load
    // sets both schemas.
    void oneRowTakesFewRoundTrips()
    {
        const QString target = QStringLiteral("TRIPTARGET");
        ConnectDouble(target)->ExecSQL(QStringLiteral("CREATE TABLE T ") + Columns);
        const int trips = Run(target, {QStringLiteral("ConvertType=TableToTable"), QStringLiteral("SourceType=Table"),
                                       QStringLiteral("DestType=Table"), QStringLiteral("SourceSchema=SCOTT"),
                                       QStringLiteral("SourceTable=T"), QStringLiteral("DestSchema=SCOTT"),
                                       QStringLiteral("DestTable=T"), QStringLiteral("LoadType=Append"),
                                       QStringLiteral("LoadRowsType=All")},
                              target);
        QVERIFY2(trips > 0 && trips <= 14, qPrintable(QString::number(trips)));
        QCOMPARE(ProgramCells(*ConnectDouble(target), SelectRows), m_sourceCells);
    }

    // A table the run makes is read after it is made, not as the set-up found it (missing).
    void aTableTheRunMakesIsReadAsMade()
    {
        const QString target = QStringLiteral("TRIPMADE");
        ConnectDouble(target);
        QVERIFY(Run(target, {QStringLiteral("ConvertType=TableSetToTableSet"), QStringLiteral("SourceType=TableSet"),
                             QStringLiteral("DestType=TableSet"), QStringLiteral("SourceSchema=SCOTT"),
                             QStringLiteral("SelectedItems=T"), QStringLiteral("DestSchema=SCOTT"),
                             QStringLiteral("LoadType=Append"), QStringLiteral("TableMaps=-1;T;To Be Created")},
                    target) > 0);
        QCOMPARE(ProgramCells(*ConnectDouble(target), SelectRows), m_sourceCells);
    }

    // A source script that writes runs for the rows as it did when every read was made
    // again (the set-up reads only its last statement): the rows are never taken from an
    // earlier read.
    void aSourceScriptThatWritesRunsForEveryRead()
    {
        const QString target = QStringLiteral("TRIPSCRIPT");
        ConnectDouble(target)->ExecSQL(QStringLiteral("CREATE TABLE T ") + Columns);
        m_source->ExecSQL(QStringLiteral("DELETE FROM SEEN"));
        m_source->Commit();
        QVERIFY(Run(target, {QStringLiteral("ConvertType=QueryToTable"), QStringLiteral("SourceType=Query"),
                             QStringLiteral("DestType=Table"),
                             QStringLiteral("Sql=insert into SEEN values (1);{<br>}commit;{<br>}select * from T order by ID"),
                             QStringLiteral("DestSchema=SCOTT"), QStringLiteral("DestTable=T"),
                             QStringLiteral("LoadType=Append"), QStringLiteral("LoadRowsType=All")},
                    target) > 0);
        QCOMPARE(ProgramCells(*ConnectDouble(target), SelectRows), m_sourceCells);
        QCOMPARE(ProgramCells(*ConnectDouble(SourceDatabase), QStringLiteral("SELECT COUNT(*) FROM SEEN")),
                 QStringList{QStringLiteral("1")});
    }
};

QTEST_GUILESS_MAIN(TestOracleProgramRoundTrips)
#include "tst_OracleProgramRoundTrips.moc"
