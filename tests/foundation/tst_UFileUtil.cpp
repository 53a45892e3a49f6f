#include "foundation/UException.h"
#include "foundation/UFileUtil.h"
#include "foundation/ULogUtil.h"
#include "foundation/UVersionUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

namespace {
QByteArray ReadBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(fileName));
}
} // namespace

class TestFileUtil : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void writabilityCheckKeepsExistingContent()
    {
        const QString path = m_dir.filePath(QStringLiteral("existing.csv"));
        WriteBytes(path, "a,b\r\n1,2\r\n");
        QCOMPARE(UFileUtil::CheckFileWritable(path), QString());
        QCOMPARE(ReadBytes(path), QByteArray("a,b\r\n1,2\r\n"));
    }

    void writabilityCheckCreatesMissingFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("new.uld"));
        QCOMPARE(UFileUtil::CheckFileWritable(path), QString());
        QCOMPARE(ReadBytes(path), QByteArray("\r\n"));
    }

    void checksInMissingFolderReportAndCreateNothing()
    {
        const QString folder = m_dir.filePath(QStringLiteral("missing"));
        const QString path = folder + QStringLiteral("/x.csv");
        const QString writable = UFileUtil::CheckFileWritable(path);
        QVERIFY2(writable.contains(path), qPrintable(writable));
        const QString appendable = UFileUtil::CheckFileAppendable(path);
        QVERIFY2(appendable.contains(path), qPrintable(appendable));
        QVERIFY(!QFileInfo::exists(folder));
    }

    void appendabilityCheckKeepsContentAndCreates()
    {
        const QString path = m_dir.filePath(QStringLiteral("run.log"));
        WriteBytes(path, "earlier run\r\n");
        QCOMPARE(UFileUtil::CheckFileAppendable(path), QString());
        QCOMPARE(ReadBytes(path), QByteArray("earlier run\r\n"));
        const QString fresh = m_dir.filePath(QStringLiteral("fresh.log"));
        QCOMPARE(UFileUtil::CheckFileAppendable(fresh), QString());
        QCOMPARE(ReadBytes(fresh), QByteArray());
    }

    void fileNameParts_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("withoutExtension");
        QTest::addColumn<QString>("bareName");
        QTest::newRow("first occurrence of the extension") << "a.txt.b.txt" << "a.b.txt" << "a.b.txt";
        QTest::newRow("no point") << "EMP" << "EMP" << "EMP";
        QTest::newRow("table name") << "SCOTT.EMP" << "SCOTT" << "SCOTT";
        QTest::newRow("folder and extension") << "/data/in/orders.csv" << "/data/in/orders" << "orders";
        QTest::newRow("point only in the folder") << "/data.v2/orders" << "/data.v2/orders" << "orders";
    }
    void fileNameParts()
    {
        QFETCH(QString, path);
        QFETCH(QString, withoutExtension);
        QFETCH(QString, bareName);
        QCOMPARE(UFileUtil::RemoveFileExt(path), withoutExtension);
        QCOMPARE(UFileUtil::ExtractFileNameNoExt(path), bareName);
    }

    void writersUseTheAnsiCodePageAndCrLf()
    {
        const QString path = m_dir.filePath(QStringLiteral("lines.txt"));
        UFileUtil::AppendLineToFile(QString::fromUtf8("Müller"), path);
        UFileUtil::AppendLineToFile(QStringLiteral("second"), path);
        QCOMPARE(ReadBytes(path), QByteArray("M\xFCller\r\nsecond\r\n"));
        UFileUtil::WriteTextFile(QString::fromUtf8("€ only"), path);
        QCOMPARE(ReadBytes(path), QByteArray("\x80 only\r\n"));
        UFileUtil::WriteTextFile(QStringLiteral("ignored"), QString());
        UFileUtil::AppendLineToFile(QStringLiteral("ignored"), QString());
    }

    void writersRefuseAndKeepTheFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("kept.bat"));
        WriteBytes(path, "old\r\n");
        QVERIFY_THROWS_EXCEPTION(EInOutError, UFileUtil::WriteTextFile(QString::fromUtf8("Ωmega"), path));
        QVERIFY_THROWS_EXCEPTION(EInOutError, UFileUtil::AppendLineToFile(QString::fromUtf8("Ωmega"), path));
        QCOMPARE(ReadBytes(path), QByteArray("old\r\n"));
        const QString unreachable = m_dir.filePath(QStringLiteral("none/x.txt"));
        try {
            UFileUtil::WriteTextFile(QStringLiteral("x"), unreachable);
            QFAIL("wrote into a missing folder");
        } catch (const EInOutError &error) {
            QVERIFY(error.Message().contains(unreachable));
        }
        QVERIFY_THROWS_EXCEPTION(EInOutError, UFileUtil::AppendLineToFile(QStringLiteral("x"), unreachable));
        QVERIFY_THROWS_EXCEPTION(EInOutError, UFileUtil::LoadTextFile(unreachable));
    }

    // The disk fills up part-way through a line (a file size limit stands in for it): the
    // system's reason is named, not "Unknown error", for a line of a text file and of a log.
    void writeCutShortNamesTheSystemsReason_data()
    {
        QTest::addColumn<bool>("log");
        QTest::newRow("text file") << false;
        QTest::newRow("log") << true;
    }
    void writeCutShortNamesTheSystemsReason()
    {
        QFETCH(bool, log);
        QTemporaryDir dir;
        const QString fileName = dir.filePath(QStringLiteral("full.txt"));
        WriteBytes(fileName, QByteArray(100, 'x'));
        rlimit saved = {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small = {110, saved.rlim_max};
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        QString message;
        try {
            const QString line(40, QLatin1Char('y'));
            if (log)
                ULogUtil::AppendLogLine(fileName, line);
            else
                UFileUtil::AppendLineToFile(line, fileName);
        } catch (const EInOutError &e) {
            message = e.Message();
        }
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
        QVERIFY2(message.contains(fileName) && message.endsWith(QStringLiteral("File too large")), qPrintable(message));
    }

    void loadTextFileEndsEveryLineWithCrLf_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ANSI, LF, no final break") << QByteArray("M\xFCller\nb") << QString::fromUtf8("Müller\r\nb\r\n");
        QTest::newRow("CR only") << QByteArray("a\rb\r") << "a\r\nb\r\n";
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBFM\xC3\xBCller\r\n") << QString::fromUtf8("Müller\r\n");
        QTest::newRow("UTF-8 without mark")
            << QByteArray("insert into T values ('M\xC3\xBCller', '\xE2\x82\xAC')\n")
            << QString::fromUtf8("insert into T values ('Müller', '€')\r\n");
        QTest::newRow("ANSI that is no UTF-8") << QByteArray("Stra\xDF" "e \x80 \xC3") << QString::fromUtf8("Straße € Ã\r\n");
        // A multibyte character cut short at the end is no UTF-8 either.
        QTest::newRow("ANSI ending like a UTF-8 lead") << QByteArray("caf\xE9\n\xE2\x82") << QString::fromUtf8("café\r\nâ‚\r\n");
        QTest::newRow("UTF-16LE mark") << QByteArray("\xFF\xFE\xA9\x03\n\x00", 6) << QString::fromUtf8("Ω\r\n");
        QTest::newRow("UTF-16BE mark") << QByteArray("\xFE\xFF\x03\xA9", 4) << QString::fromUtf8("Ω\r\n");
        QTest::newRow("empty") << QByteArray() << "";
    }
    void loadTextFileEndsEveryLineWithCrLf()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const QString path = m_dir.filePath(QStringLiteral("load.txt"));
        WriteBytes(path, bytes);
        QCOMPARE(UFileUtil::LoadTextFile(path), text);
    }

    void forceDirectoryChainMakesEveryLevel()
    {
        const QString deepest = m_dir.filePath(QStringLiteral("one/two/three"));
        UFileUtil::ForceDirectoryChain(deepest);
        QVERIFY(QFileInfo(deepest).isDir());
        UFileUtil::ForceDirectoryChain(deepest);
        QVERIFY(QFileInfo(deepest).isDir());
    }

    void splitVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("parts of two digits stay whole") << "1.10.2.0" << QStringList{"1", "10", "2", "0"};
        QTest::newRow("one-digit parts") << "1.9.1.0" << QStringList{"1", "9", "1", "0"};
        QTest::newRow("unknown") << "x.x.x.x" << QStringList{"x", "x", "x", "x"};
        QTest::newRow("empty part") << "1..3.4" << QStringList{"1", "x", "3", "4"};
        QTest::newRow("fewer points") << "2.5" << QStringList{"2", "5", "x", "x"};
        QTest::newRow("more points") << "1.2.3.4.5" << QStringList{"1", "2", "3", "4.5"};
        QTest::newRow("empty") << "" << QStringList{"x", "x", "x", "x"};
    }
    void splitVersion()
    {
        QFETCH(QString, version);
        QFETCH(QStringList, parts);
        QCOMPARE(UVersionUtil::SplitVersion(version), parts);
    }

    void versionOfTheProgramAndOfOtherFiles()
    {
        const QString program = QCoreApplication::applicationFilePath();
        QCOMPARE(UVersionUtil::GetFileVersion(program), QStringLiteral(QUILLMERE_VERSION));
        const QStringList parts = QStringLiteral(QUILLMERE_VERSION).split(QLatin1Char('.'));
        QCOMPARE(UVersionUtil::GetMajorMinorVersion(program), parts.at(0) + QLatin1Char('.') + parts.at(1));

        const QString other = m_dir.filePath(QStringLiteral("other.exe"));
        WriteBytes(other, "MZ");
        QCOMPARE(UVersionUtil::GetFileVersion(other), QStringLiteral("x.x.x.x"));
        QCOMPARE(UVersionUtil::GetMajorMinorVersion(other), QStringLiteral("x.x"));
        QCOMPARE(UVersionUtil::GetFileVersion(m_dir.filePath(QStringLiteral("missing.exe"))),
                 QStringLiteral("x.x.x.x"));
    }
};

QTEST_GUILESS_MAIN(TestFileUtil)
#include "tst_UFileUtil.moc"
