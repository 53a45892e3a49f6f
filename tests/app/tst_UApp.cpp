// The two paths of the programs, run as processes: the window path on a virtual screen and
// without a display, the real program's command line on a machine without the Oracle client,
// and an SSH tunnel to a server whose key nobody accepted yet.

#include "tests/app/TProgramFixture.h"
#include "tests/support/SSHServerFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

// Runs the built programs as child processes, each test on a fresh TProgramFixture that init
// creates and cleanup destroys, so no folder or environment carries over between tests. The window
// path is checked on a virtual X screen, and with no display or no module beside the program. The
// command line is checked to load no GUI library and to fail its logon cleanly when no database
// client library can be found. An SSH logon is checked against a local server whose key was never
// accepted. Each run returns a TProgramResult; the tests read its Finished, ExitCode, StdOut and
// StdErr, and the files the program wrote into the fixture's folder.
class TestApp : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TProgramFixture> m_fixture;

    // Builds the path of a window-mode exception log inside the fixture's folder, as
    // .local/share/<appName>/exception.log. The tests use it only to prove that a command-line run
    // wrote no such file.
    QString ExceptionLog(const QString &appName) const
    {
        return m_fixture->FilePath(QStringLiteral(".local/share/") + appName +
                                   QStringLiteral("/exception.log"));
    }

private slots:
    // A new fixture for every test function and every data row, so files written by one case can
    // never satisfy another case's checks.
    void init() { m_fixture = std::make_unique<TProgramFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // The real program finds its window path in the module beside it.
    void windowPathShowsTheMainWindowAndEndsOnStop_data()
    {
        QTest::addColumn<QString>("program");
        // Both programs must behave the same way here: the test-kind program and the real one,
        // which has to find its window module beside itself.
        QTest::newRow("test kind program") << TProgramFixture::TestKindProgram();
        QTest::newRow("real program") << TProgramFixture::Program();
    }
    void windowPathShowsTheMainWindowAndEndsOnStop()
    {
        QFETCH(QString, program);
        // The script below calls xwininfo, and xvfb-run needs xauth, so the test is skipped rather
        // than failed when any of the three is not on PATH.
        for (const char *tool : {"xvfb-run", "xauth", "xwininfo"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP("xvfb-run, xauth and xwininfo are needed (scripts/deps.sh installs xvfb, xauth, "
                      "x11-utils)");
        // On a virtual screen: the program without arguments, the windows it shows once the
        // logon window is up, then a stop as a session's end sends it.
        const QStringList script = {
            QStringLiteral("\"$1\" &"),
            QStringLiteral("pid=$!"),
            QStringLiteral("i=0"),
            QStringLiteral("while [ $i -lt 300 ]; do"),
            QStringLiteral("  xwininfo -root -tree > windows.txt 2>/dev/null"),
            QStringLiteral("  grep -q 'Quillmere Logon' windows.txt && break"),
            QStringLiteral("  sleep 0.1"),
            QStringLiteral("  i=$((i + 1))"),
            QStringLiteral("done"),
            QStringLiteral("kill -TERM $pid"),
            QStringLiteral("wait $pid"),
            QStringLiteral("code=$?"),
            QStringLiteral("echo \"exit=$code\""),
            QStringLiteral("exit $code"),
        };
        // The script polls at most 300 times, 0.1 s apart, so about 30 s, and stops as soon as the
        // logon title shows up in the window tree. If the title never appears, the loop still ends
        // and SIGTERM is still sent, so the test fails on the window check instead of hanging. The
        // exit status of wait is echoed, and the script also exits with it, so the status reaches
        // the test both ways.
        m_fixture->WriteText(QStringLiteral("watch.sh"), script.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        // -a lets xvfb-run pick a free display number; -s hands the screen geometry to the X
        // server. The program path is passed last and becomes $1 inside watch.sh.
        const TProgramResult result = m_fixture->Run(
            QStringLiteral("xvfb-run"),
            {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"),
             QStringLiteral("/bin/sh"), QStringLiteral("watch.sh"), program},
            m_fixture->Environment());
        QVERIFY(result.Finished);
        // windows.txt holds the last tree dump, taken just before the break, so it is the one that
        // contains the logon window.
        const QString windows = m_fixture->ReadText(QStringLiteral("windows.txt"));
        // The logon window opens by itself over the main window.
        QVERIFY2(windows.contains(QStringLiteral("\"Quillmere Logon")), qPrintable(windows));
        // The main window, at its size: no window manager runs on the virtual screen.
        QVERIFY2(QRegularExpression(QStringLiteral("\"Quillmere\": \\([^)]*\\)\\s+952x670\\+"))
                     .match(windows)
                     .hasMatch(),
                 qPrintable(windows));
        // exit=0 means the program treated SIGTERM as a normal end and returned 0. Printing both
        // streams on failure shows why it did not.
        QVERIFY2(result.StdOut.contains(QStringLiteral("exit=0")), qPrintable(result.StdOut + result.StdErr));
        QCOMPARE(result.ExitCode, 0);
    }

    void windowPathWithoutDisplayFailsClearly()
    {
        QProcessEnvironment environment = m_fixture->Environment();
        // All three variables are removed so that neither a platform plugin nor a display can be
        // picked up from the test's own environment. The program must then end with code 1 and say
        // so itself.
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QLatin1String(name));
        const TProgramResult result = m_fixture->Run(TProgramFixture::Program(), {}, environment);
        QVERIFY(result.Finished);
        QCOMPARE(result.ExitCode, 1);
        QVERIFY2(result.StdErr.contains(QStringLiteral("No display for the window")),
                 qPrintable(result.StdErr));
    }

    // The module is found beside the program, not on a library path, and its absence is said.
    void windowPathWithoutItsModuleFailsClearly()
    {
        // A copy of the real program is placed alone in a new folder, with no window module next
        // to it.
        const QString alone = m_fixture->FilePath(QStringLiteral("alone/quillmere"));
        QVERIFY(QDir().mkpath(QFileInfo(alone).absolutePath()));
        QVERIFY(QFile::copy(TProgramFixture::Program(), alone));
        QProcessEnvironment environment = m_fixture->Environment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The library path points at the folder where the module really lies. The copy must still
        // refuse to start, which proves the module is looked up only beside the program. The
        // offscreen platform keeps a missing display from being the cause of the failure.
        environment.insert(QStringLiteral("LD_LIBRARY_PATH"), QFileInfo(TProgramFixture::Program()).absolutePath());
        const TProgramResult result = m_fixture->Run(alone, {}, environment);
        QVERIFY(result.Finished);
        QCOMPARE(result.ExitCode, 1);
        QVERIFY2(result.StdErr.contains(QStringLiteral("Can not load the window module")), qPrintable(result.StdErr));
        // The message must name the exact path that was tried, which is the copy's own folder plus
        // the module's file name.
        QVERIFY2(result.StdErr.contains(QFileInfo(alone).absolutePath() + QStringLiteral("/quillmere-window")),
                 qPrintable(result.StdErr));
    }

    // A command-line run loads none of the window libraries (and the thirty behind them).
    void commandLineLoadsNoWindowLibrary()
    {
        QProcessEnvironment environment = m_fixture->Environment();
        // LD_DEBUG=libs makes the dynamic loader write every library it searches for and
        // initialises to stderr, so that output lists everything the process loaded.
        environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
        // The session file does not exist, so the run ends early. Its exit code is not checked;
        // only the libraries loaded up to that point matter here.
        const TProgramResult result =
            m_fixture->Run(TProgramFixture::Program(), {QStringLiteral("session=missing.uld")}, environment);
        QVERIFY(result.Finished);
        // This proves the loader trace is present at all. Without it, the absence checks below
        // would pass on empty output.
        QVERIFY2(result.StdErr.contains(QStringLiteral("calling init: ")) &&
                     result.StdErr.contains(QStringLiteral("libQt6Core.so")),
                 qPrintable(result.StdErr.left(2000)));
        // None of these names may appear anywhere in the trace, neither as a search nor as an
        // init.
        for (const QString &library : {QStringLiteral("libQt6Gui.so"), QStringLiteral("libQt6Widgets.so"),
                                       QStringLiteral("quillmere-window")})
            QVERIFY2(!result.StdErr.contains(library), qPrintable(library));
    }

    void realProgramWithoutOracleClientFailsTheLogon()
    {
        // The empty folder is the only library path, and both variables that could point at a
        // client are removed. Loading the client library therefore has nowhere to succeed.
        const QString emptyFolder = m_fixture->FilePath(QStringLiteral("nothing"));
        QVERIFY(QDir().mkpath(emptyFolder));
        QProcessEnvironment environment = m_fixture->Environment();
        environment.remove(QStringLiteral("ORACLE_HOME"));
        environment.remove(QStringLiteral("QUILLMERE_OCI_LIBRARY"));
        environment.insert(QStringLiteral("LD_LIBRARY_PATH"), emptyFolder);
        m_fixture->WriteText(QStringLiteral("script.sql"), QStringLiteral("select 1 from dual;\n"));
        const TProgramResult result = m_fixture->Run(
            TProgramFixture::Program(),
            {QStringLiteral("oracle_database=db.example:1521:XE"), QStringLiteral("oracle_username=scott"),
             QStringLiteral("oracle_password=Tiger-77"), QStringLiteral("sql=script.sql"),
             QStringLiteral("logfile=l.log")},
            environment);
        QVERIFY(result.Finished);
        QCOMPARE(result.ExitCode, 1);
        // The logon failure must reach the log file with its source-side prefix, followed by the
        // places that were searched.
        const QString log = m_fixture->ReadText(QStringLiteral("l.log"));
        QVERIFY2(log.contains(QStringLiteral(
                     "[error]\tSource DB: Can not via cmd login database . Can not load the Oracle client "
                     "library: looked for ")),
                 qPrintable(log));
        QVERIFY(result.StdErr.contains(QStringLiteral("Can not load the Oracle client library")));
        // The script must never start, and the password given on the command line must not be
        // copied into the log.
        QVERIFY(!log.contains(QStringLiteral("start execute sql.")));
        QVERIFY(!log.contains(QStringLiteral("Tiger-77")));
        // No window-mode log on the command line.
        QVERIFY(!QFile::exists(ExceptionLog(QStringLiteral("quillmere"))));
        QVERIFY(!QFile::exists(ExceptionLog(QStringLiteral("Quillmere"))));
    }

    void unknownServerKeyFailsTheLogonUnattended()
    {
        // Start returns an empty string on success; otherwise the text is the reason the server
        // could not run, and the test is skipped with it.
        TSSHServerFixture server;
        const QString problem = server.Start();
        if (!problem.isEmpty())
            QSKIP(qPrintable(problem));
        // The [Load] section comes from the fixture. The [SourceDB] section then sends the source
        // logon through an SSH tunnel to the local server, using its port and login user.
        QStringList lines = QStringList{QStringLiteral("[Load]")} +
                            TProgramFixture::TableSessionLines(QStringLiteral("ORDERS_COPY"));
        lines << QStringLiteral("[SourceDB]") << QStringLiteral("UseSSH=1")
              << QStringLiteral("SSHHost=127.0.0.1") << QStringLiteral("SSHPort=%1").arg(server.Port)
              << QStringLiteral("SSHUserName=") + server.LoginUser
              << QStringLiteral("Database=") + m_fixture->Source->Path << QStringLiteral("Port=9");
        // Session lines are joined with CRLF, as the other session files in these tests are.
        m_fixture->WriteText(QStringLiteral("s.uld"),
                             lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        // Nobody is there to accept the server's key, so the logon must fail on its own and not
        // wait for an answer.
        const TProgramResult result =
            m_fixture->RunTestKind({QStringLiteral("session=s.uld"), QStringLiteral("logfile=l.log")});
        QVERIFY(result.Finished);
        QCOMPARE(result.ExitCode, 1);
        const QString log = m_fixture->ReadText(QStringLiteral("l.log"));
        QVERIFY2(log.contains(QStringLiteral("[error]\tSource DB: Can not via ini login database ")), qPrintable(log));
        // The log records that the key was refused, and stderr explains that the key is unknown.
        QVERIFY2(log.contains(QStringLiteral("was not accepted")), qPrintable(log));
        QVERIFY2(result.StdErr.contains(QStringLiteral("sent a key that is not known")),
                 qPrintable(result.StdErr));
    }
};

// The test process itself needs no GUI application; the programs under test run as separate
// processes.
QTEST_GUILESS_MAIN(TestApp)
#include "tst_UApp.moc"
