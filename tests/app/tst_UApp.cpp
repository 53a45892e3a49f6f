// The two paths of the programs, run as processes: the window path of a build without a main
// window, the real program's command line on a machine without the Oracle client, and an SSH
// tunnel to a server whose key nobody accepted yet.

#include "SSHServerFixture.h"
#include "TProgramFixture.h"

class TestApp : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TProgramFixture> m_fixture;

    QString ExceptionLog(const QString &appName) const
    {
        return m_fixture->FilePath(QStringLiteral(".local/share/") + appName +
                                   QStringLiteral("/exception.log"));
    }

private slots:
    void init() { m_fixture = std::make_unique<TProgramFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void windowPathWithoutMainWindowFails()
    {
        QProcessEnvironment environment = m_fixture->Environment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const TProgramResult result = m_fixture->Run(TProgramFixture::TestKindProgram(), {}, environment);
        QVERIFY(result.Finished);
        QVERIFY(result.ExitCode != 0);
        QVERIFY2(result.StdErr.contains(QStringLiteral("The main window is not available")),
                 qPrintable(result.StdErr));
        // Window mode keeps its errors in the per-user folder named after the program.
        QFile log(ExceptionLog(QFileInfo(TProgramFixture::TestKindProgram()).fileName()));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll())
                    .contains(QStringLiteral("[error]\tThe main window is not available")));
    }

    void windowPathWithoutDisplayFailsClearly()
    {
        QProcessEnvironment environment = m_fixture->Environment();
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QLatin1String(name));
        const TProgramResult result = m_fixture->Run(TProgramFixture::Program(), {}, environment);
        QVERIFY(result.Finished);
        QCOMPARE(result.ExitCode, 1);
        QVERIFY2(result.StdErr.contains(QStringLiteral("No display for the window")),
                 qPrintable(result.StdErr));
    }

    void realProgramWithoutOracleClientFailsTheLogon()
    {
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
        const QString log = m_fixture->ReadText(QStringLiteral("l.log"));
        QVERIFY2(log.contains(QStringLiteral(
                     "[error]\tCan not via cmd login database . Can not load the Oracle client "
                     "library: looked for ")),
                 qPrintable(log));
        QVERIFY(result.StdErr.contains(QStringLiteral("Can not load the Oracle client library")));
        QVERIFY(!log.contains(QStringLiteral("start execute sql.")));
        QVERIFY(!log.contains(QStringLiteral("Tiger-77")));
        // No window-mode log on the command line.
        QVERIFY(!QFile::exists(ExceptionLog(QStringLiteral("quillmere"))));
    }

    void unknownServerKeyFailsTheLogonUnattended()
    {
        TSSHServerFixture server;
        const QString problem = server.Start();
        if (!problem.isEmpty())
            QSKIP(qPrintable(problem));
        QStringList lines = QStringList{QStringLiteral("[Load]")} +
                            TProgramFixture::TableSessionLines(QStringLiteral("ORDERS_COPY"));
        lines << QStringLiteral("[SourceDB]") << QStringLiteral("UseSSH=1")
              << QStringLiteral("SSHHost=127.0.0.1") << QStringLiteral("SSHPort=%1").arg(server.Port)
              << QStringLiteral("SSHUserName=") + server.LoginUser
              << QStringLiteral("Database=") + m_fixture->Source->Path << QStringLiteral("Port=9");
        m_fixture->WriteText(QStringLiteral("s.uld"),
                             lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        const TProgramResult result =
            m_fixture->RunTestKind({QStringLiteral("session=s.uld"), QStringLiteral("logfile=l.log")});
        QVERIFY(result.Finished);
        QCOMPARE(result.ExitCode, 1);
        const QString log = m_fixture->ReadText(QStringLiteral("l.log"));
        QVERIFY2(log.contains(QStringLiteral("[error]\tCan not via ini login database ")), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("was not accepted")), qPrintable(log));
        QVERIFY2(result.StdErr.contains(QStringLiteral("sent a key that is not known")),
                 qPrintable(result.StdErr));
    }
};

QTEST_GUILESS_MAIN(TestApp)
#include "tst_UApp.moc"
