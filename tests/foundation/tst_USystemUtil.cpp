/*
 * Tests operating-system helpers inside a temporary home folder: per-user folders, port checks,
 * running a command, environment variables read directly and through the registry facade, the
 * architecture read from a Portable Executable header, version texts and office program paths.
 * initTestCase must run first, since it points HOME, Qt's standard paths and QSettings at the
 * temporary folder, and the later tests share that folder and everything written into it.
 * WriteBytes and PortableExecutable build the files the tests then inspect.
 */
#include "foundation/UException.h"
#include "foundation/UFileUtil.h"
#include "foundation/URegistryUtil.h"
#include "foundation/USystemUtil.h"
#include "foundation/UVersionUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Any failure to open the file or to write every byte ends the run through qFatal, so no test goes
// on without its input file.
void WriteBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(fileName));
}

// The smallest header that says what kind of image a Portable Executable is.
QByteArray PortableExecutable(quint16 magic)
{
    // The image holds the 0x40-byte DOS header, then 24 bytes of PE signature and file header,
    // then the 2-byte optional-header magic, and nothing after it.
    QByteArray image(0x40 + 24 + 2, '\0');
    image[0] = 'M';
    image[1] = 'Z';
    // Offset 0x3C gives where the PE signature starts, here straight after the 64-byte DOS header.
    image[0x3C] = 0x40;
    image.replace(0x40, 4, QByteArray("PE\0\0", 4));
    // The magic is stored little-endian, low byte first.
    image[0x40 + 24] = static_cast<char>(magic & 0xFF);
    image[0x40 + 25] = static_cast<char>(magic >> 8);
    return image;
}
} // namespace

class TestSystemUtil : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so the folder and all files written into it stay until
    // every test has run.
    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        // Every per-user location below the temporary home, so nothing touches the real ones.
        qputenv("HOME", QFile::encodeName(m_home.path()));
        // Test mode moves QStandardPaths locations to test folders under the home set above, so
        // the helpers' results can be checked against m_home.
        QStandardPaths::setTestModeEnabled(true);
        // User-scope native settings go under the temporary config folder instead of the real one.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           m_home.filePath(QStringLiteral("config")));
    }

    void perUserFolders()
    {
        const QString root = USystemUtil::GetAppDataRoot();
        QVERIFY2(root.startsWith(m_home.path()), qPrintable(root));
        QVERIFY(!root.endsWith(QDir::separator()));
        QVERIFY(QFileInfo(root).isDir());

        const QString folder = USystemUtil::GetAppDataDir(QStringLiteral("Quillmere"));
        // Unlike the root, the returned folder ends with a separator, so file names can be
        // appended directly.
        QCOMPARE(folder, root + QDir::separator() + QStringLiteral("Quillmere") + QDir::separator());
        QVERIFY(QFileInfo(folder).isDir());
        WriteBytes(folder + QStringLiteral("config.ini"), "[DBRead]\r\n");
        // A second call on a folder that already exists and holds a file returns the same path and
        // leaves the file in place.
        QCOMPARE(USystemUtil::GetAppDataDir(QStringLiteral("Quillmere")), folder);
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("config.ini")));
        QCOMPARE(USystemUtil::GetExceptionLogFile(QStringLiteral("Quillmere")),
                 folder + QStringLiteral("exception.log"));

        const QString documents = USystemUtil::GetMyDocumentsDir();
        QVERIFY2(documents.startsWith(m_home.path()), qPrintable(documents));
        QVERIFY(!documents.endsWith(QDir::separator()));
    }

    void appDataDirThatCannotBeMadeRaises()
    {
        // A plain file with the folder's name makes creating the folder fail, which must raise an
        // exception whose text quotes the path.
        const QString blocked = USystemUtil::GetAppDataRoot() + QDir::separator() + QStringLiteral("Blocked");
        WriteBytes(blocked, "a file where the folder should be");
        try {
            USystemUtil::GetAppDataDir(QStringLiteral("Blocked"));
            QFAIL("a file was taken for a folder");
        } catch (const Exception &error) {
            QCOMPARE(error.Message(), QStringLiteral("Cannot create \"") + blocked + QLatin1Char('"'));
        }
    }

    void portTest()
    {
        QTcpServer loopback;
        QVERIFY(loopback.listen(QHostAddress(QHostAddress::LocalHost)));
        // The system picks a free port; once the server is closed, the same port must report as
        // not listening.
        const int taken = loopback.serverPort();
        QVERIFY(USystemUtil::IsPortListening(taken));
        loopback.close();
        QVERIFY(!USystemUtil::IsPortListening(taken));

        QTcpServer everywhere;
        // A server bound to all IPv4 addresses also counts as listening.
        QVERIFY(everywhere.listen(QHostAddress(QHostAddress::AnyIPv4)));
        QVERIFY(USystemUtil::IsPortListening(everywhere.serverPort()));

        // Ports outside 1 to 65535 raise EArgumentError instead of returning false.
        QVERIFY_THROWS_EXCEPTION(EArgumentError, USystemUtil::IsPortListening(0));
        QVERIFY_THROWS_EXCEPTION(EArgumentError, USystemUtil::IsPortListening(65536));
    }

    void portWithMoreDigitsDoesNotTakeAShorterOne()
    {
        // Skipped when either port is already in use, so the result does not depend on other
        // programs; 42170 begins with the digits 4217, so the check must match the whole port
        // number, not a prefix of it.
        if (USystemUtil::IsPortListening(4217))
            QSKIP("port 4217 is in use on this machine");
        QTcpServer longer;
        if (!longer.listen(QHostAddress(QHostAddress::LocalHost), 42170))
            QSKIP("port 42170 is in use on this machine");
        QVERIFY(USystemUtil::IsPortListening(42170));
        QVERIFY(!USystemUtil::IsPortListening(4217));
    }

    void runCommandCapture()
    {
        // Standard output and standard error come back merged in order, and pwd shows the command
        // ran in the given working folder.
        const QString output = USystemUtil::RunCommandCapture(
            QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo out; echo err 1>&2; pwd")},
            m_home.path());
        QCOMPARE(output,
                 QStringLiteral("out\nerr\n") + QDir(m_home.path()).canonicalPath() + QLatin1Char('\n'));
        QCOMPARE(
            USystemUtil::RunCommandCapture(m_home.filePath(QStringLiteral("no-such-program")), {}, QString()),
            QString());
    }

    void environmentVariables()
    {
        // A 400-character value checks that a long value comes back whole.
        const QString longValue(400, QLatin1Char('v'));
        qputenv("QM_TEST_VARIABLE", longValue.toLatin1());
        QCOMPARE(USystemUtil::GetEnvVar(QStringLiteral("QM_TEST_VARIABLE")), longValue);
        QCOMPARE(USystemUtil::GetEnvVar(QStringLiteral("QM_TEST_UNSET_VARIABLE")), QString());

        // Before any write the user variable is empty and the facade has no Environment key; after
        // the value is written there, GetUserEnvVar reads it back from that key.
        QCOMPARE(USystemUtil::GetUserEnvVar(QStringLiteral("TNS_ADMIN")), QString());
        QVERIFY(!TRegistryFacade::KeyExists(QStringLiteral("Environment")));
        QVERIFY(TRegistryFacade::WriteString(QStringLiteral("Environment"), QStringLiteral("TNS_ADMIN"),
                                             QStringLiteral("/opt/oracle/network/admin")));
        QCOMPARE(USystemUtil::GetUserEnvVar(QStringLiteral("TNS_ADMIN")),
                 QStringLiteral("/opt/oracle/network/admin"));
    }

    void exeArch_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("arch");
        // Magic 0x20B gives x64 and 0x10B gives x86; a file that is no image also gives x86.
        QTest::newRow("64-bit image") << PortableExecutable(0x20B) << "x64";
        QTest::newRow("32-bit image") << PortableExecutable(0x10B) << "x86";
        QTest::newRow("not an image") << QByteArray("#!/bin/sh\n") << "x86";
        // Cut at 0x42 bytes, the file ends inside the PE signature, before the magic, so x86 is
        // returned.
        QTest::newRow("cut short") << PortableExecutable(0x20B).left(0x42) << "x86";
    }
    void exeArch()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, arch);
        const QString path = m_home.filePath(QStringLiteral("program.exe"));
        WriteBytes(path, bytes);
        QCOMPARE(USystemUtil::GetExeArch(path), arch);
        // A missing file also gives x86 instead of an error.
        QCOMPARE(USystemUtil::GetExeArch(m_home.filePath(QStringLiteral("missing.exe"))),
                 QStringLiteral("x86"));
    }

    void versionAndArchitectureTexts()
    {
        const QString program = QCoreApplication::applicationFilePath();
        // The expected build architecture follows the pointer size.
        const QString arch = sizeof(void *) == 8 ? QStringLiteral("x64") : QStringLiteral("x86");
        QCOMPARE(USystemUtil::GetBuildArch(), arch);
        QCOMPARE(USystemUtil::GetAppVersionText(),
                 QStringLiteral(QUILLMERE_VERSION " (") + arch + QLatin1Char(')'));

        const QStringList parts = UVersionUtil::SplitVersion(QStringLiteral(QUILLMERE_VERSION));
        // The file version text is built from the four dot-separated parts of the build's version
        // macro.
        QCOMPARE(USystemUtil::GetFileVersionText(program),
                 QStringLiteral("v%1.%2.%3 build %4").arg(parts[0], parts[1], parts[2], parts[3]));
        // A missing file gives an error text with a fixed prefix instead of an exception.
        QVERIFY(USystemUtil::GetFileVersionText(m_home.filePath(QStringLiteral("missing.exe")))
                    .startsWith(QStringLiteral("GetFileVersionInfo failed: (")));

        // The OS description must end with version, build and edition in exactly this form, and
        // GetOSArch must agree with whether that description contains 64.
        const QRegularExpression description(
            QStringLiteral(R"(^.+ \(Version \d+\.\d+, Build \d+, (32|64)-bit Edition\)$)"));
        QVERIFY2(description.match(USystemUtil::GetOSDescription()).hasMatch(),
                 qPrintable(USystemUtil::GetOSDescription()));
        QCOMPARE(USystemUtil::GetOSArch(), USystemUtil::GetOSDescription().contains(QLatin1String("64"))
                                               ? QStringLiteral("x64")
                                               : QStringLiteral("x86"));
        QVERIFY(!USystemUtil::GetSystemLanguage().isEmpty());
        QVERIFY(!USystemUtil::GetDecimalSeparator().isNull());
    }

    void officePathsAreCreatedEmpty()
    {
        // The key is built under a fixed Software path from the program's own file name without
        // its extension.
        const QString key = QStringLiteral("Software\\Larkspan\\") +
                            UFileUtil::ExtractFileNameNoExt(QCoreApplication::applicationFilePath());
        // Reading an unset path returns empty but creates the value, as the ValueExists checks
        // that follow show.
        QCOMPARE(USystemUtil::GetAccessPath(), QString());
        QVERIFY(TRegistryFacade::ValueExists(key, QStringLiteral("AccessPath")));
        QCOMPARE(USystemUtil::GetExcelVersion(), QString());
        QVERIFY(TRegistryFacade::ValueExists(key, QStringLiteral("ExcelPath")));
        // With no program path set, the architecture falls back to x86.
        QCOMPARE(USystemUtil::GetAccessArch(), QStringLiteral("x86"));

        const QString excel = m_home.filePath(QStringLiteral("EXCEL.EXE"));
        WriteBytes(excel, PortableExecutable(0x20B));
        // Once ExcelPath points at the fake 64-bit image, GetExcelArch reads x64 from its header,
        // while GetExcelVersion returns the failure text for that file.
        QVERIFY(TRegistryFacade::WriteString(key, QStringLiteral("ExcelPath"), excel));
        QCOMPARE(USystemUtil::GetExcelArch(), QStringLiteral("x64"));
        QVERIFY(USystemUtil::GetExcelVersion().startsWith(QStringLiteral("GetFileVersionInfo failed: (")));
    }
};

QTEST_GUILESS_MAIN(TestSystemUtil)
#include "tst_USystemUtil.moc"
