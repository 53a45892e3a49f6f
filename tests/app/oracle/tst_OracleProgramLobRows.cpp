// What several large objects in a row cost the program: a copy of five rows of one 8 MB BLOB
// each, through the program on the file-backed client-library double, peaks less than three
// cells above the same copy of one such row: the least OCI copy, which holds one row at a
// time, peaks one cell higher for the five rows (the double's own), and the program may hold
// two cells more than it; every byte arrives unchanged. Its own process: the peak of the children only
// grows, and the copies of other tests would hide these. A child's peak counts the test's own
// pages it starts out sharing before it becomes the program, so the test gives back what it
// freed before each run, and compares the rows only after both.

#include "tests/app/oracle/TOracleProgramSession.h"
#include "tests/engine/oracle/TOracleDoubleFixture.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>
#include <malloc.h>

namespace {
constexpr qsizetype Cell = 8 * 1024 * 1024;
} // namespace

class TestOracleProgramLobRows : public QObject
{
    Q_OBJECT

    std::unique_ptr<TOracleProgramSession> m_session;

    // A table of rows of one BLOB each, every row's bytes its own, in a source database of
    // its own, and its empty namesake in a target of its own: each copy meets databases that
    // hold its rows alone.
    static void MakeSource(const QString &name, int rows)
    {
        std::unique_ptr<TDacConnection> source = ConnectDouble(name + QStringLiteral("SOURCE"));
        source->ExecSQL(QStringLiteral("CREATE TABLE CELLS (ID NUMBER(9) PRIMARY KEY, PICTURE BLOB)"));
        QRandomGenerator random(5);
        TDacQuery insert(source.get());
        insert.SetSQL(QStringLiteral("INSERT INTO CELLS (ID, PICTURE) VALUES (:ID, :PICTURE)"));
        for (int id = 1; id <= rows; ++id) {
            QByteArray picture(Cell, Qt::Uninitialized);
            random.fillRange(reinterpret_cast<quint32 *>(picture.data()), Cell / 4);
            insert.ParamByName(QStringLiteral("ID")).AsInteger(id);
            insert.ParamByName(QStringLiteral("PICTURE")).DataType = ftOraBlob;
            insert.ParamByName(QStringLiteral("PICTURE")).AsBytes(picture);
            insert.ExecSQL();
        }
        source->Commit();
        ConnectDouble(name + QStringLiteral("TARGET"))
            ->ExecSQL(QStringLiteral("CREATE TABLE CELLS (ID NUMBER(9) PRIMARY KEY, PICTURE BLOB)"));
    }

    // Copies the table into its namesake; the run's peak comes after.
    void Copy(const QString &name)
    {
        const QString source = name + QStringLiteral("SOURCE");
        const QString target = name + QStringLiteral("TARGET");
        malloc_trim(0);
        const TOracleProgramSession::TRun run = m_session->Run(m_session->Write(
            name + QStringLiteral(".uld"),
            TableAppendLines(QStringLiteral("CELLS")),
            source, target));
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Log));
    }

    // Every byte arrived.
    static bool Copied(const QString &name)
    {
        const QString rows = QStringLiteral("SELECT ID, PICTURE FROM CELLS ORDER BY ID");
        return ProgramCells(*ConnectDouble(name + QStringLiteral("TARGET")), rows) ==
               ProgramCells(*ConnectDouble(name + QStringLiteral("SOURCE")), rows);
    }

private slots:
    void initTestCase()
    {
        if (const QString why = MemoryNotMeasurable(); !why.isEmpty())
            QSKIP(qPrintable(why));
        // Large blocks of the test's own go back to the system when freed.
        mallopt(M_MMAP_THRESHOLD, 256 * 1024);
        m_session = std::make_unique<TOracleProgramSession>();
    }

    void cleanupTestCase() { m_session.reset(); }

    void fiveLargeCellsAreHeldAboutAsOneIs()
    {
        MakeSource(QStringLiteral("ONECELL"), 1);
        MakeSource(QStringLiteral("FIVECELLS"), 5);
        // The single row first: the children's peak is the largest of all of them.
        Copy(QStringLiteral("ONECELL"));
        const qint64 one = ChildrenPeak();
        Copy(QStringLiteral("FIVECELLS"));
        const qint64 five = ChildrenPeak();
        const double cells = static_cast<double>(five - one) / static_cast<double>(Cell);
        qInfo("peak %.1f MB for one 8 MB cell, %.1f MB for five in a row: %.2f cells more", one / 1048576.0,
              five / 1048576.0, cells);
        QVERIFY(Copied(QStringLiteral("ONECELL")));
        QVERIFY(Copied(QStringLiteral("FIVECELLS")));
        QVERIFY2(cells < 3.0, qPrintable(QStringLiteral("%1 cells").arg(cells)));
    }
};

QTEST_GUILESS_MAIN(TestOracleProgramLobRows)
#include "tst_OracleProgramLobRows.moc"
