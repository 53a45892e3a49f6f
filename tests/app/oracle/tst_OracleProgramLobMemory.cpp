// What a large object costs the program: a copy of one row with one large BLOB, through the
// program on the file-backed client-library double, peaks at less than four times the
// cell's size above the same copy of a small cell, the bytes arriving unchanged.

#include "tests/app/oracle/TOracleProgramSession.h"
#include "tests/engine/oracle/TOracleDoubleFixture.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

namespace {
const QString SourceDatabase = QStringLiteral("LOBMEMORYSOURCE");
const QString TargetDatabase = QStringLiteral("LOBMEMORYTARGET");
constexpr qsizetype LargeCell = 32 * 1024 * 1024;
} // namespace

class TestOracleProgramLobMemory : public QObject
{
    Q_OBJECT

    std::unique_ptr<TOracleProgramSession> m_session;

    void MakeSource(const QString &table, qsizetype bytes)
    {
        std::unique_ptr<TDacConnection> source = ConnectDouble(SourceDatabase);
        source->ExecSQL(QStringLiteral("CREATE TABLE %1 (ID NUMBER(9) PRIMARY KEY, PICTURE BLOB)").arg(table));
        QByteArray picture(bytes, Qt::Uninitialized);
        QRandomGenerator(5).fillRange(reinterpret_cast<quint32 *>(picture.data()), bytes / 4);
        TDacQuery insert(source.get());
        insert.SetSQL(QStringLiteral("INSERT INTO %1 (ID, PICTURE) VALUES (1, :PICTURE)").arg(table));
        insert.ParamByName(QStringLiteral("PICTURE")).DataType = ftOraBlob;
        insert.ParamByName(QStringLiteral("PICTURE")).AsBytes(picture);
        insert.ExecSQL();
        source->Commit();
        ConnectDouble(TargetDatabase)
            ->ExecSQL(QStringLiteral("CREATE TABLE %1 (ID NUMBER(9) PRIMARY KEY, PICTURE BLOB)").arg(table));
    }

    // Copies the table into its namesake and checks every byte; the run's peak comes after.
    void Copy(const QString &table)
    {
        const TOracleProgramSession::TRun run = m_session->Run(m_session->Write(
            table + QStringLiteral(".uld"),
            TableAppendLines(table),
            SourceDatabase, TargetDatabase));
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Log));
        const QString rows = QStringLiteral("SELECT ID, PICTURE FROM %1").arg(table);
        QVERIFY(ProgramCells(*ConnectDouble(TargetDatabase), rows) == ProgramCells(*ConnectDouble(SourceDatabase), rows));
    }

private slots:
    void initTestCase()
    {
        if (const QString why = MemoryNotMeasurable(); !why.isEmpty())
            QSKIP(qPrintable(why));
        m_session = std::make_unique<TOracleProgramSession>();
    }

    void cleanupTestCase() { m_session.reset(); }

    void aLargeCellIsHeldLessThanFourTimesOver()
    {
        MakeSource(QStringLiteral("SMALL_CELL"), 1024);
        MakeSource(QStringLiteral("LARGE_CELL"), LargeCell);
        // The small copy first: the children's peak is the largest of all of them.
        Copy(QStringLiteral("SMALL_CELL"));
        const qint64 small = ChildrenPeak();
        Copy(QStringLiteral("LARGE_CELL"));
        const qint64 large = ChildrenPeak();
        const double cells = static_cast<double>(large - small) / static_cast<double>(LargeCell);
        qInfo("peak %.1f MB for the small cell, %.1f MB for the large one: %.2f cells", small / 1048576.0,
              large / 1048576.0, cells);
        QVERIFY2(cells < 4.0, qPrintable(QStringLiteral("%1 cells").arg(cells)));
    }
};

QTEST_GUILESS_MAIN(TestOracleProgramLobMemory)
#include "tst_OracleProgramLobMemory.moc"
