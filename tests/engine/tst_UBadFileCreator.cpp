#include "engine/io/UBadFileCreator.h"
#include "engine/io/UBadFileNames.h"
#include "tests/support/TLogCapture.h"
#include "tests/support/TMemoryReader.h"

#include <QDir>
#include <QProcess>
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

// One item of a run: the reader's rows of these numbers (from 1) rejected.
QString RunItem(TMemoryReader &reader, const QList<int> &rejected)
{
    reader.Open();
    TBadFileCreator bad;
    bad.StartCreate();
    bad.SetDataReader(&reader);
    for (int row = 1; reader.HasNext(); ++row, reader.Next())
        if (rejected.contains(row))
            bad.WriteCurrentRow();
    bad.EndCreate();
    return bad.HasRecords ? bad.FileName : QString();
}

// Another run of the program holding the file under its lock until the process is killed.
bool HoldLocked(QProcess &holder, const QString &fileName)
{
    holder.start(QStringLiteral("flock"), {QStringLiteral("--exclusive"), fileName, QStringLiteral("sh"),
                                           QStringLiteral("-c"), QStringLiteral("echo held; exec sleep 60")});
    return holder.waitForStarted() && holder.waitForReadyRead(10000) && holder.readLine().trimmed() == "held";
}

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

    // Items of one run that share a name each keep their rows: the later ones get the next
    // free name, an item that rejects nothing leaves the files of the run alone, and an
    // earlier run's file of a numbered name is kept as its backup, as the base name's is.
    void itemsOfOneRunSharingANameKeepEachTheirRows()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("orders_bad.csv"));
        const QString second = dir.filePath(QStringLiteral("orders_bad(2).csv"));
        const QString third = dir.filePath(QStringLiteral("orders_bad(3).csv"));
        WriteBytes(second, "earlier run\r\n");
        TMemoryReader reader({"ID"}, {{"1"}, {"2"}, {"3"}});
        reader.BadFile = base;
        {
            const UBadFileNames::TRun run;
            QCOMPARE(RunItem(reader, {1}), base);
            QCOMPARE(RunItem(reader, {}), QString());
            QCOMPARE(RunItem(reader, {2, 3}), second);
            QCOMPARE(RunItem(reader, {3}), third);
        }
        QCOMPARE(ReadAll(base), Bom + "\"1\"\r\n");
        QVERIFY(!QFile::exists(base + ".bak"));
        QCOMPARE(ReadAll(second), Bom + "\"2\"\r\n\"3\"\r\n");
        QCOMPARE(ReadAll(second + ".bak"), QByteArray("earlier run\r\n"));
        QCOMPARE(ReadAll(third), Bom + "\"3\"\r\n");
        // The next run starts from the base name again, keeping this run's file as the backup.
        const UBadFileNames::TRun next;
        QCOMPARE(RunItem(reader, {2}), base);
        QCOMPARE(ReadAll(base + ".bak"), Bom + "\"1\"\r\n");
    }

    // A file another run holds locked is neither written into nor renamed: a rejecting item
    // takes the next free name, a clean one leaves the file where it is.
    void fileAnotherRunHoldsIsNeverTouched()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("_bad.csv"));
        WriteBytes(base, "the other run's rows\r\n");
        QProcess holder;
        QVERIFY(HoldLocked(holder, base));
        TMemoryReader reader({"ID"}, {{"1"}, {"2"}});
        reader.BadFile = base;
        QString written;
        {
            const UBadFileNames::TRun run;
            QCOMPARE(RunItem(reader, {}), QString());
            written = RunItem(reader, {2});
            // While this run lasts, another process finds the file it wrote held.
            QVERIFY(QProcess::execute(QStringLiteral("flock"), {QStringLiteral("--nonblock"), written,
                                                                QStringLiteral("true")}) != 0);
        }
        QCOMPARE(QProcess::execute(QStringLiteral("flock"), {QStringLiteral("--nonblock"), written,
                                                             QStringLiteral("true")}),
                 0);
        holder.kill();
        holder.waitForFinished();
        QCOMPARE(written, dir.filePath(QStringLiteral("_bad(2).csv")));
        QCOMPARE(ReadAll(written), Bom + "\"2\"\r\n");
        QCOMPARE(ReadAll(base), QByteArray("the other run's rows\r\n"));
        QVERIFY(!QFile::exists(base + ".bak"));
    }

    void numberedNames_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("numbered");
        QTest::newRow("first") << "/d/orders_bad.csv" << 1 << "/d/orders_bad.csv";
        QTest::newRow("second") << "/d/orders_bad.csv" << 2 << "/d/orders_bad(2).csv";
        QTest::newRow("query source") << "/d/_bad.csv" << 12 << "/d/_bad(12).csv";
        QTest::newRow("point in the folder") << "/d.x/a.b_bad.csv" << 3 << "/d.x/a.b_bad(3).csv";
    }
    void numberedNames()
    {
        QFETCH(QString, base);
        QFETCH(int, number);
        QFETCH(QString, numbered);
        QCOMPARE(UBadFileNames::NumberedName(base, number), numbered);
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
