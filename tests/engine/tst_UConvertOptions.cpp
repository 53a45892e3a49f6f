/*
 * Tests the option models that load from and save to one section of a session file: the
 * miscellaneous options, the row-selection options and the large-object export options. Every test
 * and data row writes its content under the same file name, options.uld, in a temporary folder
 * through File, and loads or saves the section named "Load". Round trips compare the saved bytes
 * exactly, with CRLF line ends and keys in a fixed order, then load them back and compare with
 * SameAs. Other tests check that malformed counts raise EConvertError naming key, file and value,
 * that Assign and SameAs refuse a model of the wrong class, and how large-object file paths are
 * grouped into numbered folders.
 */
#include "engine/model/UConvertMiscOptions.h"
#include "engine/model/UConvertRowsSelectOptions.h"
#include "engine/model/ULobConvertOptions.h"
#include "foundation/UException.h"
#include "foundation/UMyIniFile.h"
#include "tests/support/TTestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Fails loudly: qFatal ends the run when the file cannot be opened, so a missing file can never
// pass as matching expected bytes.
QByteArray ReadFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(fileName));
    return file.readAll();
}
} // namespace

class TestConvertOptions : public QObject
{
    Q_OBJECT

private:
    // One folder for the whole class; QTemporaryDir removes it and everything in it when the test
    // object is destroyed.
    QTemporaryDir m_dir;

    // Always writes to the same name, so each call replaces what an earlier test or data row wrote
    // there.
    QString File(const QByteArray &content)
    {
        const QString fileName = m_dir.filePath(QStringLiteral("options.uld"));
        TTestFiles::Write(fileName, content);
        return fileName;
    }

private slots:
    void errorsToAllowDefaults_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("errors");
        // Missing and empty values both load the default of 50, while an explicit 0 is kept, so
        // the default applies only when there is no value at all.
        QTest::newRow("missing key") << QByteArray("[Load]\r\nLogFile=run.log\r\n") << 50;
        QTest::newRow("zero") << QByteArray("[Load]\r\nErrorsToAllow=0\r\n") << 0;
        QTest::newRow("empty value") << QByteArray("[Load]\r\nErrorsToAllow=\r\n") << 50;
        // The largest int, 2147483647, loads unchanged; one more is refused as a row count below.
        QTest::newRow("largest") << QByteArray("[Load]\r\nErrorsToAllow=2147483647\r\n") << 2147483647;
    }
    void errorsToAllowDefaults()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, errors);
        TConvertMiscOptions options;
        // A new object starts at 0, not at 50: the default comes only from loading.
        QCOMPARE(options.ErrorsToAllow, 0);
        options.LoadFromFile(File(content), QStringLiteral("Load"));
        QCOMPARE(options.ErrorsToAllow, errors);
    }

    void rowsSelectionRoundTrip()
    {
        const QString fileName = File("[Load]\r\n");
        TConvertRowsSelectOptions options;
        options.LoadRowsType = QStringLiteral("PART");
        options.LoadRows = 20;
        options.SkipRows = 10;
        // PART with counts is a row window; the same counts under the type All are not one, as the
        // check after loading shows.
        QVERIFY(options.IsRowWindow());
        options.SaveToFile(fileName, QStringLiteral("Load"));
        // Keys come out in this fixed order after the section header, each line ending in CRLF.
        QCOMPARE(ReadFile(fileName),
                 QByteArray("[Load]\r\nLoadRowsType=PART\r\nLoadRows=20\r\nSkipRows=10\r\n"));

        TConvertRowsSelectOptions loaded;
        loaded.LoadFromFile(fileName, QStringLiteral("Load"));
        QVERIFY(loaded.SameAs(options));
        loaded.LoadRowsType = QStringLiteral("All");
        QVERIFY(!loaded.IsRowWindow());
        QVERIFY(!loaded.SameAs(options));
    }

    void countThatIsNoCountRaisesNamingKeyAndValue_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Each value is something other than a plain non-negative decimal that fits in 32 bits: a
        // fraction, a word, a sign, 2147483648 (one past the int maximum), or a hexadecimal
        // prefix.
        QTest::newRow("fraction") << QByteArray("[Load]\r\nLoadRows=1.5\r\n") << "LoadRows"
                                  << "1.5";
        QTest::newRow("word") << QByteArray("[Load]\r\nSkipRows=x\r\n") << "SkipRows"
                              << "x";
        QTest::newRow("negative") << QByteArray("[Load]\r\nSkipRows=-3\r\n") << "SkipRows"
                                  << "-3";
        QTest::newRow("past 32 bits") << QByteArray("[Load]\r\nLoadRows=2147483648\r\n") << "LoadRows"
                                      << "2147483648";
        QTest::newRow("hexadecimal") << QByteArray("[Load]\r\nLoadRows=0x10\r\n") << "LoadRows"
                                     << "0x10";
        QTest::newRow("errors word") << QByteArray("[Load]\r\nErrorsToAllow=many\r\n") << "ErrorsToAllow"
                                     << "many";
    }
    void countThatIsNoCountRaisesNamingKeyAndValue()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QString fileName = File(content);
        // Whichever of the two loaders reads the offending key must raise; reaching QFAIL means
        // neither did.
        try {
            TConvertRowsSelectOptions rows;
            rows.LoadFromFile(fileName, QStringLiteral("Load"));
            TConvertMiscOptions misc;
            misc.LoadFromFile(fileName, QStringLiteral("Load"));
            QFAIL("no exception");
        } catch (const EConvertError &e) {
            // Only the start of the message is compared, so text may follow the quoted value.
            QVERIFY2(e.Message().startsWith(QStringLiteral("Invalid value of %1 in the session file %2: \"%3\"")
                                                .arg(key, fileName, value)),
                     qPrintable(e.Message()));
        }
    }

    void blobOptionsRoundTripInKeyOrder()
    {
        const QString fileName = File("[Load]\r\n");
        TBlobUnloadOptions options;
        options.ExportBlob = true;
        options.ToSeparateFile = true;
        options.FolderRoot = QStringLiteral("/tmp/lobs");
        options.FolderFileCount = 10;
        options.SaveToFile(fileName, QStringLiteral("Load"));
        // ExportClob=0 is written although it was never set, and booleans are saved as 1 or 0.
        QCOMPARE(ReadFile(fileName),
                 QByteArray("[Load]\r\nExportBlob=1\r\nExportClob=0\r\nToSeparateFile=1\r\n"
                            "FolderRoot=/tmp/lobs\r\nFolderFileCount=10\r\n"));
        TBlobUnloadOptions loaded;
        loaded.LoadFromFile(fileName, QStringLiteral("Load"));
        QVERIFY(loaded.SameAs(options));

        // A section holding only ExportClob fills in the rest with defaults: 1000 files per
        // folder, and no separate files.
        TBlobUnloadOptions fresh;
        fresh.LoadFromFile(File("[Load]\r\nExportClob=1\r\n"), QStringLiteral("Load"));
        QCOMPARE(fresh.FolderFileCount, 1000);
        QVERIFY(fresh.ExportClob);
        QVERIFY(!fresh.ToSeparateFile);
    }

    void assignCopiesAndChecksTheClass()
    {
        TBlobUnloadOptions source;
        source.ExportClob = true;
        source.FolderRoot = QStringLiteral("root");
        source.FolderFileCount = 7;
        TBlobUnloadOptions target;
        target.Assign(source);
        QVERIFY(target.SameAs(source));

        // Assign into TLobConvertOptions accepts a TBlobUnloadOptions and copies its ExportClob
        // flag, while a TBlobUnloadOptions refuses a TLobConvertOptions with EInvalidCast, in
        // Assign and in SameAs alike.
        TLobConvertOptions flags;
        flags.Assign(source);
        QVERIFY(flags.ExportClob);
        QVERIFY_THROWS_EXCEPTION(EInvalidCast, target.Assign(flags));
        QVERIFY_THROWS_EXCEPTION(EInvalidCast, target.SameAs(flags));
    }

    void filePathGroups_data()
    {
        QTest::addColumn<int>("filesPerFolder");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("path");
        // The path is the root, then the group (row divided by files per folder), then the row,
        // each zero-padded to eight digits: row 1234 with 1000 per folder gives group 1, so
        // R/00000001/00001234.
        QTest::newRow("first group") << 1000 << 0 << "R/00000000/00000000";
        QTest::newRow("last of first group") << 1000 << 999 << "R/00000000/00000999";
        QTest::newRow("second group starts") << 1000 << 1000 << "R/00000001/00001000";
        QTest::newRow("row 1234") << 1000 << 1234 << "R/00000001/00001234";
        // A count of zero or below acts as one file per folder, so row 5 gets its own group 5.
        QTest::newRow("zero per folder counts as one") << 0 << 5 << "R/00000005/00000005";
        QTest::newRow("negative per folder counts as one") << -3 << 5 << "R/00000005/00000005";
    }
    void filePathGroups()
    {
        QFETCH(int, filesPerFolder);
        QFETCH(int, row);
        QFETCH(QString, path);
        TBlobUnloadOptions options;
        options.FolderRoot = QStringLiteral("R");
        options.FolderFileCount = filesPerFolder;
        QCOMPARE(options.GetFilePath(row), path);
    }

    void ensureFolderMakesRootAndGroup()
    {
        TBlobUnloadOptions options;
        options.FolderRoot = m_dir.filePath(QStringLiteral("lobs"));
        options.FolderFileCount = 2;
        // With two files per folder, row 5 lies in group 5 / 2 = 2, so folder 00000002 is made
        // under the root; the second call must not fail because it already exists.
        options.EnsureFolder(5);
        QVERIFY(QDir(options.FolderRoot + QStringLiteral("/00000002")).exists());
        options.EnsureFolder(5);

        // When the root's parent folder "deep" is missing, the root is not created, and the call
        // returns without raising.
        options.FolderRoot = m_dir.filePath(QStringLiteral("deep/lobs"));
        options.EnsureFolder(1);
        QVERIFY(!QDir(options.FolderRoot).exists());
    }
};

QTEST_GUILESS_MAIN(TestConvertOptions)
#include "tst_UConvertOptions.moc"
