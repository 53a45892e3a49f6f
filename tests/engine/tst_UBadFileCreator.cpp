#include "engine/io/UBadFileCreator.h"
#include "tests/support/TLogCapture.h"
#include "tests/support/TMemoryReader.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

namespace {
QByteArray ReadAll(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

void WriteBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

const QByteArray Bom("\xEF\xBB\xBF");

// A reader whose written values differ from its raw ones, as a large-object export does.
class TExportingReader : public TMemoryReader
{
public:
    using TMemoryReader::TMemoryReader;
    QString FilteredValue(int index) const override { return QStringLiteral("/export/") + Value(index); }
};
} // namespace

class TestBadFileCreator : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        qputenv("HOME", QFile::encodeName(m_home.path()));
        QStandardPaths::setTestModeEnabled(true);
    }

    void rejectedRowsGoToOneFileWithRawValues()
    {
        QTemporaryDir dir;
        TExportingReader reader({"ID", "NOTE"}, {{"1", "a \"b\""}, {"2", "x"}, {"3", "y"}});
        reader.BadFile = dir.filePath(QStringLiteral("orders_bad.csv"));
        reader.Open();
        TBadFileCreator bad;
        bad.StartCreate();
        bad.SetDataReader(&reader);
        bad.WriteCurrentRow();
        reader.Next();
        reader.Next();
        bad.WriteCurrentRow();
        QVERIFY(bad.IsOpen);
        bad.EndCreate();
        QVERIFY(!bad.IsOpen);
        QVERIFY(bad.HasRecords);
        QCOMPARE(bad.FileName, reader.BadFile);
        // A database source has no header line.
        QCOMPARE(ReadAll(reader.BadFile), Bom + "\"1\",\"a \"\"b\"\"\"\r\n\"3\",\"y\"\r\n");
    }

    void headerLineForReadersWithOne()
    {
        QTemporaryDir dir;
        TMemoryReader reader({"ID", "NOTE"}, {{"1", "a"}});
        reader.SetHasHeaderRow(true);
        reader.BadFile = dir.filePath(QStringLiteral("h_bad.csv"));
        reader.Open();
        TBadFileCreator bad;
        bad.StartCreate();
        bad.SetDataReader(&reader);
        bad.WriteCurrentRow();
        bad.WriteText(QStringLiteral("group \u00e9"));
        bad.EndCreate();
        QCOMPARE(ReadAll(reader.BadFile), Bom + "\"ID\",\"NOTE\"\r\n\"1\",\"a\"\r\n" + "group \xC3\xA9\r\n");
    }

    // A clean item leaves no file of the name: one it made is removed, an earlier run's is
    // kept as the backup a rejecting run keeps it as, so nothing suggests this run rejected
    // rows and nothing is lost.
    void cleanItemLeavesNoFileOfItsName()
    {
        QTemporaryDir dir;
        TMemoryReader reader({"ID"}, {{"1"}});
        reader.BadFile = dir.filePath(QStringLiteral("t_bad.csv"));
        reader.Open();
        TBadFileCreator bad;
        bad.StartCreate();
        bad.SetDataReader(&reader);
        bad.EndCreate();
        QVERIFY(!QFile::exists(reader.BadFile));

        WriteBytes(reader.BadFile, "earlier run\r\n");
        WriteBytes(reader.BadFile + ".bak", "older run\r\n");
        bad.StartCreate();
        bad.SetDataReader(&reader);
        bad.EndCreate();
        QVERIFY(!QFile::exists(reader.BadFile));
        QCOMPARE(ReadAll(reader.BadFile + ".bak"), QByteArray("earlier run\r\n"));
    }

    // The disk fills up (a file size limit stands in for it): the rows before are in the
    // file whole, and the failure names the first row missing and the system's reason; no
    // later row is written, so that the file lacks exactly the rows from there on.
    void fullDiskNamesTheFirstMissingRow()
    {
        QTemporaryDir dir;
        std::vector<QStringList> rows;
        for (int i = 1; i <= 40; ++i)
            rows.push_back({QString::number(i), QStringLiteral("value %1").arg(i, 6, 10, QLatin1Char('0'))});
        TMemoryReader reader({"ID", "NOTE"}, rows);
        reader.BadFile = dir.filePath(QStringLiteral("f_bad.csv"));
        reader.Open();
        TBadFileCreator bad;
        bad.StartCreate();
        bad.SetDataReader(&reader);
        rlimit saved = {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // The mark, rows 1 to 9 of 20 bytes, row 10 of 21, and half of row 11.
        const rlimit small = {3 + 9 * 20 + 21 + 10, saved.rlim_max};
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        for (int i = 1; i <= 40; ++i) {
            bad.WriteCurrentRow();
            reader.Next();
        }
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
        bad.EndCreate();
        const QByteArray written = ReadAll(reader.BadFile);
        QVERIFY2(written.startsWith(Bom + "\"1\",\"value 000001\"\r\n"), written.constData());
        QCOMPARE(written.count("\r\n"), 10);
        QCOMPARE(written.size(), 3 + 9 * 20 + 21 + 10);
        QVERIFY2(written.contains("\"10\",\"value 000010\"\r\n"), written.constData());
        QVERIFY2(bad.Failure.startsWith(QStringLiteral("The bad file ") + reader.BadFile +
                                        QStringLiteral(" is incomplete: the rejected rows from  Row 11 on are "
                                                       "missing from it. Write bad file error: ")),
                 qPrintable(bad.Failure));
        QVERIFY2(bad.Failure.endsWith(QStringLiteral("File too large")), qPrintable(bad.Failure));
    }

    // The earlier run's rows survive as the backup when this run rejects rows again.
    void earlierFileIsKeptAsBackup()
    {
        QTemporaryDir dir;
        TMemoryReader reader({"ID"}, {{"7"}});
        reader.BadFile = dir.filePath(QStringLiteral("b_bad.csv"));
        WriteBytes(reader.BadFile, "earlier run\r\n");
        reader.Open();
        TBadFileCreator bad;
        bad.StartCreate();
        bad.SetDataReader(&reader);
        bad.WriteCurrentRow();
        bad.EndCreate();
        QCOMPARE(ReadAll(reader.BadFile + ".bak"), QByteArray("earlier run\r\n"));
        QCOMPARE(ReadAll(reader.BadFile), Bom + "\"7\"\r\n");
    }

    void unwritablePlaceMovesToDocuments()
    {
        QTemporaryDir dir;
        WriteBytes(dir.filePath(QStringLiteral("blocker")), "x");
        TMemoryReader reader({"ID"}, {{"5"}});
        reader.BadFile = dir.filePath(QStringLiteral("blocker/m_bad.csv"));
        reader.Open();
        TBadFileCreator bad;
        bad.StartCreate();
        bad.SetDataReader(&reader);
        bad.WriteCurrentRow();
        bad.EndCreate();
        const QString expected = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                                 QStringLiteral("/Quillmere/m_bad.csv");
        QCOMPARE(QDir::cleanPath(bad.FileName), QDir::cleanPath(expected));
        QCOMPARE(ReadAll(expected), Bom + "\"5\"\r\n");
    }

    void failuresAreOnlyLogged()
    {
        TLogCapture log;
        QTemporaryDir dir;
        TMemoryReader reader({"ID"}, {{"5"}});
        // Neither the place nor the documents folder can take the file.
        reader.BadFile = QStringLiteral("/proc/no/such/x_bad.csv");
        reader.Open();
        TBadFileCreator bad;
        bad.StartCreate();
        bad.SetDataReader(&reader);
        qputenv("HOME", "/proc/none");
        bad.WriteCurrentRow();
        qputenv("HOME", QFile::encodeName(m_home.path()));
        bad.EndCreate();
        QVERIFY(!bad.HasRecords);
        QCOMPARE(log.Matching(QStringLiteral("Create bad file error: ")).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestBadFileCreator)
#include "tst_UBadFileCreator.moc"
