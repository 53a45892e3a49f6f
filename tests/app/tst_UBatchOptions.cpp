// Logon batch files: both logons written into the session file, the one-line launcher, and
// the launcher run as a person's scheduler would run it.

#include "app/cmdline/UBatchOptions.h"
#include "foundation/UException.h"
#include "foundation/UMyIniFile.h"
#include "tests/app/TProgramFixture.h"
#include "tests/testkind/USqliteDBLogonOption.h"

#include <QFileInfo>
#include <sys/stat.h>

// Fills a TLogonBatchOptions the way the dialog does and checks what Validate and CreateBatchFile
// do with it. Two TSqliteDBLogonOption members point at the fixture's source and target databases
// and are handed to the options by pointer. CreateBatchFile writes both logons into the session
// file and writes a shell launcher next to it. One test runs that launcher as a process and checks
// the copied rows and the log. Other tests cover the session file's permissions when a password is
// saved, the order in which Validate reports problems, the refusal to overwrite the session file,
// and how ReplaceExtension derives the proposed names.
class TestBatchOptions : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TProgramFixture> m_fixture;
    // The logon members live as long as the test object, not per test. init therefore resets their
    // databases, and the source's password and save flag, before each function.
    TSqliteDBLogonOption m_sourceLogon;
    TSqliteDBLogonOption m_targetLogon;

    // Returns an empty array when the file cannot be opened, so a missing file compares equal to
    // an empty one.
    static QByteArray ReadBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // As the dialog fills them for a session file.
    void Fill(TLogonBatchOptions &options, const QString &sessionFile)
    {
        // The options keep pointers to the members, so they must not be used after the test object
        // is gone.
        options.SourceLogonOption = &m_sourceLogon;
        options.TargetLogonOption = &m_targetLogon;
        options.SessionFile = sessionFile;
        options.LogFile = TBatchOptions::ReplaceExtension(sessionFile, QStringLiteral(".log"));
        options.BatchFile = TBatchOptions::ReplaceExtension(sessionFile, TBatchOptions::BatchFileExtension());
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<TProgramFixture>();
        m_sourceLogon.Database = m_fixture->Source->Path;
        m_targetLogon.Database = m_fixture->Target->Path;
        // The password test sets both of these, so they are cleared to keep later tests from
        // saving a password by accident.
        m_sourceLogon.Password.clear();
        m_sourceLogon.SavePassword = false;
    }
    void cleanup() { m_fixture.reset(); }

    void launcherRunsTheSessionFromAnAwkwardFolder()
    {
        // Every character the shell would read inside double quotes.
        const QString folder = m_fixture->FilePath(QStringLiteral("my runs $HOME `id` \"q\" \\z"));
        QVERIFY(QDir().mkpath(folder));
        m_fixture->MakeTargetTable(QStringLiteral("ORDERS_COPY"));
        const QString sessionFile = m_fixture->WriteSession(folder + QStringLiteral("/nightly copy.uld"),
                                                            QStringLiteral("ORDERS_COPY"), false);
        TLogonBatchOptions options;
        Fill(options, sessionFile);
        options.ProgramFile = TProgramFixture::TestKindProgram();
        // Validate must pass before CreateBatchFile; when it fails, Message holds the reason.
        QVERIFY2(options.Validate(), qPrintable(options.Message));
        options.CreateBatchFile();

        // The session keeps its models and gains both logons.
        TMyIniFile session(sessionFile);
        // Reading the file back shows that the existing [Load] keys survived, and that the source
        // and target logon sections were added.
        QCOMPARE(session.ReadString(QStringLiteral("Load"), QStringLiteral("DestTable"), QString()),
                 QStringLiteral("ORDERS_COPY"));
        QCOMPARE(session.ReadString(QStringLiteral("SourceDB"), QStringLiteral("Database"), QString()),
                 m_fixture->Source->Path);
        QCOMPARE(session.ReadString(QStringLiteral("TargetDB"), QStringLiteral("Database"), QString()),
                 m_fixture->Target->Path);

        // The launcher keeps the session's base name, space included, and takes the .sh suffix.
        QCOMPARE(options.BatchFile, folder + QStringLiteral("/nightly copy.sh"));
        struct stat status = {};
        QCOMPARE(::stat(QFile::encodeName(options.BatchFile).constData(), &status), 0);
        // Masking with 07777 keeps setuid, setgid and sticky bits in the comparison, so the mode
        // must be exactly owner read, write and execute.
        QCOMPARE(status.st_mode & 07777, mode_t(0700));
        const QByteArray launcher = ReadBytes(options.BatchFile);
        // The launcher holds nothing but the shebang line, BatchLine and a final newline.
        QCOMPARE(launcher, QByteArray("#!/bin/sh\n") + options.BatchLine().toUtf8() + '\n');
        // The program path is quoted, followed by two spaces and a quoted session argument.
        QVERIFY(options.BatchLine().startsWith(QLatin1Char('"') + options.ProgramFile +
                                               QStringLiteral("\"  session=\"")));

        // The launcher is run directly, as a scheduler would run it: no arguments, and whatever
        // folder the fixture runs in.
        const TProgramResult result = m_fixture->Run(options.BatchFile, {}, m_fixture->Environment());
        QVERIFY(result.Finished);
        QCOMPARE(result.ExitCode, 0);
        // Three rows copied, and a log written beside the session under the session's base name,
        // show that the quoted paths reached the program intact.
        QCOMPARE(m_fixture->TargetRows(QStringLiteral("ORDERS_COPY")).size(), std::size_t(3));
        QVERIFY(QString::fromUtf8(ReadBytes(folder + QStringLiteral("/nightly copy.log")))
                    .contains(QStringLiteral("Total Convert Records: 3")));
    }

    // A saved password is only obscured in the file, so the file is closed to others; one
    // without a saved password keeps its mode.
    void sessionFileHoldingASavedPasswordIsTheOwnersOnly_data()
    {
        QTest::addColumn<bool>("savePassword");
        QTest::addColumn<int>("mode");
        // The file starts at 0644. Saving a password must tighten it to 0600; without a saved
        // password, 0644 must stay as it was.
        QTest::newRow("saved password") << true << 0600;
        QTest::newRow("no saved password") << false << 0644;
    }
    void sessionFileHoldingASavedPasswordIsTheOwnersOnly()
    {
        QFETCH(bool, savePassword);
        QFETCH(int, mode);
        const QString sessionFile =
            m_fixture->WriteSession(QStringLiteral("s.uld"), QStringLiteral("T"), false);
        // The mode is set before CreateBatchFile, so any change to it can only come from
        // CreateBatchFile.
        QCOMPARE(::chmod(QFile::encodeName(sessionFile).constData(), 0644), 0);
        m_sourceLogon.Password = QStringLiteral("tiger");
        m_sourceLogon.SavePassword = savePassword;
        TLogonBatchOptions options;
        Fill(options, sessionFile);
        options.ProgramFile = TProgramFixture::TestKindProgram();
        QVERIFY2(options.Validate(), qPrintable(options.Message));
        options.CreateBatchFile();
        struct stat status = {};
        QCOMPARE(::stat(QFile::encodeName(sessionFile).constData(), &status), 0);
        QCOMPARE(int(status.st_mode & 07777), mode);
        // The Password key is empty exactly when the password is not saved.
        QCOMPARE(TMyIniFile(sessionFile)
                     .ReadString(QStringLiteral("SourceDB"), QStringLiteral("Password"), QString())
                     .isEmpty(),
                 !savePassword);
    }

    void sessionFileIsNeverTheLogOrTheLauncher_data()
    {
        QTest::addColumn<QString>("logFile");
        QTest::addColumn<QString>("batchFile");
        QTest::addColumn<QString>("message");
        QTest::newRow("log") << "s.uld"
                             << "s.sh"
                             << "The log file can not be the session file: ";
        // "./s.uld" spells the session file differently, so the check must compare the files
        // themselves, not the text of their names.
        QTest::newRow("launcher") << "s.log"
                                  << "./s.uld"
                                  << "The batch file can not be the session file: ";
    }
    void sessionFileIsNeverTheLogOrTheLauncher()
    {
        QFETCH(QString, logFile);
        QFETCH(QString, batchFile);
        QFETCH(QString, message);
        const QString sessionFile =
            m_fixture->WriteSession(QStringLiteral("s.uld"), QStringLiteral("ORDERS_COPY"));
        // The bytes from before are compared afterwards, to prove that a refused call wrote
        // nothing into the session file.
        const QByteArray before = ReadBytes(sessionFile);
        TLogonBatchOptions options;
        Fill(options, sessionFile);
        options.LogFile = m_fixture->FilePath(logFile);
        options.BatchFile = m_fixture->FilePath(batchFile);
        QVERIFY(!options.Validate());
        QCOMPARE(options.Message, message + sessionFile);
        // CreateBatchFile repeats the check on its own and throws EArgumentError, rather than
        // trusting that Validate was called first.
        QVERIFY_THROWS_EXCEPTION(EArgumentError, options.CreateBatchFile());
        QCOMPARE(ReadBytes(sessionFile), before);
    }

    void checksTheLogonsBeforeTheNames_data()
    {
        QTest::addColumn<QString>("sourceDatabase");
        QTest::addColumn<QString>("targetDatabase");
        QTest::addColumn<QString>("sessionFile");
        QTest::addColumn<QString>("message");
        // The rows fill in one more field each, showing the order of the checks: source logon,
        // target logon, session file name, then the derived names. Each row stops at the first
        // check still unmet.
        QTest::newRow("source logon") << ""
                                      << ""
                                      << ""
                                      << "Please input Database";
        QTest::newRow("target logon") << "s.db"
                                      << ""
                                      << ""
                                      << "Please input Database";
        QTest::newRow("session file") << "s.db"
                                      << "t.db"
                                      << ""
                                      << "Please enter sessoin file name.";
        // Without extension the proposals are the session file itself.
        QTest::newRow("no extension") << "s.db"
                                      << "t.db"
                                      << "/data/nightly"
                                      << "The log file can not be the session file: /data/nightly";
    }
    void checksTheLogonsBeforeTheNames()
    {
        QFETCH(QString, sourceDatabase);
        QFETCH(QString, targetDatabase);
        QFETCH(QString, sessionFile);
        QFETCH(QString, message);
        m_sourceLogon.Database = sourceDatabase;
        m_targetLogon.Database = targetDatabase;
        TLogonBatchOptions options;
        Fill(options, sessionFile);
        QVERIFY(!options.Validate());
        QCOMPARE(options.Message, message);
    }

    void proposedNamesChangeOnlyTheFileSuffix_data()
    {
        QTest::addColumn<QString>("sessionFile");
        QTest::addColumn<QString>("logFile");
        QTest::newRow("plain") << "/data/s.uld"
                               << "/data/s.log";
        // The folder's name is no suffix: the log stays beside the session.
        QTest::newRow("folder with the extension") << "/data/x.uld/a.uld"
                                                   << "/data/x.uld/a.log";
        QTest::newRow("folder named as the file") << "/data/a.uld/a.uld"
                                                  << "/data/a.uld/a.log";
        QTest::newRow("dot in the folder only") << "/data.old/s"
                                                << "/data.old/s";
        QTest::newRow("no extension") << "s"
                                      << "s";
    }
    void proposedNamesChangeOnlyTheFileSuffix()
    {
        QFETCH(QString, sessionFile);
        QFETCH(QString, logFile);
        QCOMPARE(TBatchOptions::ReplaceExtension(sessionFile, QStringLiteral(".log")), logFile);
    }
};

// The test process needs no GUI, and the launcher run is a separate process.
QTEST_GUILESS_MAIN(TestBatchOptions)
#include "tst_UBatchOptions.moc"
