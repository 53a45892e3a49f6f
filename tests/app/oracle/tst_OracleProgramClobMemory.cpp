// What a large text costs the program: a copy of one row with one large CLOB, ASCII with
// characters of two, three and four bytes among it, through the program on the file-backed
// client-library double, peaks less than one and a half cells above the copy of a BLOB of as
// many bytes, whose bytes go from the fetch to the bind as they are: a UTF-16 form of the text
// alone would be two cells. Every copied text arrives as its source's bytes. Its own process:
// the peak of the children only grows, and the copies of other tests would hide this one's.

#include "tests/app/oracle/TOracleProgramSession.h"
#include "tests/engine/oracle/TOracleDoubleFixture.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>
#include <malloc.h>

namespace {
constexpr qsizetype LargeCell = 32 * 1024 * 1024;

// About bytes of UTF-8: lines of ASCII, every other one with a character of two, three or
// four bytes in it.
QByteArray Text(qsizetype bytes)
{
    const QList<QByteArray> lines = {"a line of plain ASCII text, numbered ", "caf\xC3\xA9 au lait, line ",
                                     "ASCII again, line ", "price 5 \xE2\x82\xAC, a clef \xF0\x9D\x84\x9E, line "};
    QByteArray text;
    text.reserve(bytes + 64);
    for (int line = 0; text.size() < bytes; ++line)
        text += lines[line % lines.size()] + QByteArray::number(line) + '\n';
    return text;
}

// Every value of the table's column VALUE as its bytes (a text's in UTF-8), in the order of
// the IDs.
QList<QByteArray> Values(const QString &database)
{
    const std::unique_ptr<TDacConnection> connection = ConnectDouble(database);
    TDacQuery query(connection.get());
    query.SetSQL(QStringLiteral("SELECT VALUE FROM CELLS ORDER BY ID"));
    query.Open();
    QList<QByteArray> values;
    for (; !query.Eof(); query.Next()) {
        const TDacValue &value = query.Fields(0).Value();
        values << (value.GetKind() == TDacValue::vkBytes ? value.AsBytes() : value.AsUtf8());
    }
    return values;
}
} // namespace

class TestOracleProgramClobMemory : public QObject
{
    Q_OBJECT

    std::unique_ptr<TOracleProgramSession> m_session;

    // A table of one row of a CLOB or a BLOB in a source database of its own, and its empty
    // namesake in a target of its own: each copy meets databases that hold its row alone.
    static void MakeSource(const QString &name, const QString &type, const QByteArray &value)
    {
        std::unique_ptr<TDacConnection> source = ConnectDouble(name + QStringLiteral("SOURCE"));
        const QString create = QStringLiteral("CREATE TABLE CELLS (ID NUMBER(9) PRIMARY KEY, VALUE %1)").arg(type);
        source->ExecSQL(create);
        TDacQuery insert(source.get());
        insert.SetSQL(QStringLiteral("INSERT INTO CELLS (ID, VALUE) VALUES (1, :VALUE)"));
        TDacParam &param = insert.ParamByName(QStringLiteral("VALUE"));
        if (type == QLatin1String("BLOB")) {
            param.DataType = ftOraBlob;
            param.AsBytes(value);
        } else {
            param.AsMemo(QString::fromUtf8(value), ftOraClob);
        }
        insert.ExecSQL();
        source->Commit();
        ConnectDouble(name + QStringLiteral("TARGET"))->ExecSQL(create);
    }

    // Copies the table into its namesake; the run's peak comes after.
    void Copy(const QString &name)
    {
        malloc_trim(0);
        QVERIFY(ForgetOwnPeak());
        const TOracleProgramSession::TRun run = m_session->Run(m_session->Write(
            name + QStringLiteral(".uld"),
            TableAppendLines(QStringLiteral("CELLS")),
            name + QStringLiteral("SOURCE"), name + QStringLiteral("TARGET")));
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Log));
    }

private slots:
    void initTestCase()
    {
        if (!TOracleProgramSession::DoubleConfigured())
            QSKIP("the client-library double is not configured");
        // Large blocks of the test's own go back to the system when freed.
        mallopt(M_MMAP_THRESHOLD, 256 * 1024);
        m_session = std::make_unique<TOracleProgramSession>();
    }

    void cleanupTestCase() { m_session.reset(); }

    void aLargeTextIsHeldAsLittleAsBytesAre()
    {
        if (const QString why = MemoryNotMeasurable(); !why.isEmpty())
            QSKIP(qPrintable(why));
        const QByteArray small = Text(1024);
        MakeSource(QStringLiteral("SMALLTEXT"), QStringLiteral("CLOB"), small);
        // The small copy first, then the BLOB: the children's peak is the largest of all of
        // them, so the text's peak is read above the bytes'.
        Copy(QStringLiteral("SMALLTEXT"));
        const qint64 smallPeak = ChildrenPeak();
        {
            QByteArray bytes(LargeCell, Qt::Uninitialized);
            QRandomGenerator(5).fillRange(reinterpret_cast<quint32 *>(bytes.data()), LargeCell / 4);
            MakeSource(QStringLiteral("BYTES"), QStringLiteral("BLOB"), bytes);
        }
        Copy(QStringLiteral("BYTES"));
        const qint64 bytesPeak = ChildrenPeak();
        MakeSource(QStringLiteral("LARGETEXT"), QStringLiteral("CLOB"), Text(LargeCell));
        Copy(QStringLiteral("LARGETEXT"));
        const qint64 textPeak = ChildrenPeak();
        const double cells = static_cast<double>(textPeak - bytesPeak) / static_cast<double>(LargeCell);
        qInfo("peak %.1f MB for the small text, %.1f MB for the large BLOB, %.1f MB for the large text: %.2f "
              "cells above the BLOB",
              smallPeak / 1048576.0, bytesPeak / 1048576.0, textPeak / 1048576.0, cells);
        QCOMPARE(Values(QStringLiteral("SMALLTEXTTARGET")), QList<QByteArray>{small});
        QVERIFY(Values(QStringLiteral("BYTESTARGET")) == Values(QStringLiteral("BYTESSOURCE")));
        QVERIFY(Values(QStringLiteral("LARGETEXTTARGET")) == QList<QByteArray>{Text(LargeCell)});
        QVERIFY2(cells < 1.5, qPrintable(QStringLiteral("%1 cells").arg(cells)));
    }

    // A text larger than a value bound directly (1 MB) goes into a temporary LOB written from
    // the very bytes read, which live until the execution: every byte arrives, and the
    // sanitized program reads none after it has been freed.
    void aTextAboveTheDirectBindArrivesAsItsBytes()
    {
        const QByteArray text = Text(3 * 1024 * 1024);
        MakeSource(QStringLiteral("TEXTABOVEDIRECTBIND"), QStringLiteral("CLOB"), text);
        Copy(QStringLiteral("TEXTABOVEDIRECTBIND"));
        QCOMPARE(Values(QStringLiteral("TEXTABOVEDIRECTBINDTARGET")), QList<QByteArray>{text});
    }
};

QTEST_GUILESS_MAIN(TestOracleProgramClobMemory)
#include "tst_OracleProgramClobMemory.moc"