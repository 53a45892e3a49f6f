// The SSH tunnel of a logon against a real sshd on loopback with an echo service behind it:
// bytes through the tunnel, the question about an unknown server key, the local port search.

#include "database/UDBLogon.h"
#include "database/USSHConnection.h"
#include "foundation/UAppServices.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UMemoryLogAppender.h"
#include "foundation/UUserDialogs.h"
#include "platform/dac/UDacConnection.h"
#include "platform/ssh/USSHClient.h"
#include "tests/support/SSHServerFixture.h"
#include "tests/testkind/TSqliteFixture.h"

#include <QRandomGenerator>
#include <QTest>
#include <memory>

namespace {
// Records each message and question the code under test raises; Confirm returns Answer, so a test
// both counts questions about server keys and picks the reply. init resets it by assigning a fresh
// instance, which sets Answer back to true.
class TScriptedDialogs : public IUserDialogs
{
public:
    void ShowMessage(const QString &text, TMsgDlgType) override { Messages << text; }
    bool Confirm(const QString &text) override
    {
        Questions << text;
        return Answer;
    }
    bool Answer = true;
    QStringList Questions;
    QStringList Messages;
};

// Listeners on 127.0.0.1 that keep ports taken for as long as they live.
class TTakenPorts
{
public:
    // Listening fails when the port is already in use, and then false comes back. On success the
    // server is kept in m_servers, so the port stays taken until Release or destruction.
    bool Take(int port)
    {
        auto server = std::make_unique<QTcpServer>();
        if (!server->listen(QHostAddress::LocalHost, quint16(port)))
            return false;
        m_servers.push_back(std::move(server));
        return true;
    }
    void Release() { m_servers.clear(); }

private:
    std::vector<std::unique_ptr<QTcpServer>> m_servers;
};

// The first of count consecutive ports that are all free now.
int FreeRange(int count)
{
    // The start is drawn from 20000 to 59999, and each port of the range is taken in turn,
    // stopping at the first that fails. With count 3 and start 31000, a failure at 31001 ends that
    // attempt. The probe frees its ports at the end of each attempt, so the range is only known to
    // have been free at that moment; 0 means 50 attempts all failed.
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int first = 20000 + int(QRandomGenerator::global()->bounded(40000));
        TTakenPorts probe;
        bool free = true;
        for (int port = first; free && port < first + count; ++port)
            free = probe.Take(port);
        if (free)
            return first;
    }
    return 0;
}

// Returns what came back before 10 s passed or as many bytes as were sent arrived; an empty result
// means the connection was not made within 5 s.
QByteArray EchoThrough(int port, const QByteArray &payload)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    if (!socket.waitForConnected(5000))
        return {};
    socket.write(payload);
    QByteArray received;
    QDeadlineTimer deadline(10000);
    while (received.size() < payload.size() && !deadline.hasExpired()) {
        // The loop stops early only when nothing is buffered, nothing arrives within 100 ms and
        // the socket is no longer connected; a quiet gap on a live connection keeps it waiting
        // until the deadline.
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(100) &&
            socket.state() != QAbstractSocket::ConnectedState)
            break;
        received += socket.readAll();
    }
    return received;
}
} // namespace

// One sshd and one echo server are started once for all tests; init resets the known-hosts file,
// the dialogs, the log and the GUI flag before each test.
class TestSSHConnection : public QObject
{
    Q_OBJECT

private:
    TSSHServerFixture m_sshd;
    std::unique_ptr<TEchoServer> m_echo;
    QTemporaryDir m_userFolder;
    TScriptedDialogs m_dialogs;
    TMemoryLogAppender m_log;

    // XDG_DATA_HOME points at the temporary folder, so the tests check for this file after a key
    // is accepted, and init deletes it so every test starts with the server key unknown.
    QString KnownHostsFile() const
    {
        return m_userFolder.filePath(QStringLiteral("Quillmere/ssh_known_hosts"));
    }

    // Logs on with a password to the loopback sshd and forwards to the echo server; localPort is
    // only where the search for a free local port begins.
    std::unique_ptr<TSSHConnection> NewTunnel(int localPort)
    {
        auto tunnel = std::make_unique<TSSHConnection>();
        tunnel->HostName = QStringLiteral("127.0.0.1");
        tunnel->Port = m_sshd.Port;
        tunnel->UserName = m_sshd.PasswordUser;
        tunnel->Password = m_sshd.PasswordUserPassword;
        tunnel->DestPort = m_echo->Port;
        tunnel->LocalPort = localPort;
        return tunnel;
    }

    // Opening must fail with a message holding the text.
    static void ExpectOpenFails(TSSHConnection &tunnel, const QString &text)
    {
        // An Exception is expected, and after it the tunnel must be neither active nor connected.
        try {
            tunnel.Open();
            QFAIL("the tunnel opened");
        } catch (const Exception &error) {
            QVERIFY2(error.Message().contains(text), qPrintable(error.Message()));
        }
        QVERIFY(!tunnel.Active());
        QVERIFY(!tunnel.Connected());
    }

private slots:
    // The variable is set before anything reads the user folder, so accepted keys land in the
    // temporary folder. The whole case is skipped when sshd cannot start or has no password user.
    // The log is kept at debug level so tests can check it never contains the password.
    void initTestCase()
    {
        // The per-user folder, where the accepted server keys are kept.
        qputenv("XDG_DATA_HOME", m_userFolder.path().toLocal8Bit());
        const QString problem = m_sshd.Start();
        if (!problem.isEmpty())
            QSKIP(qPrintable(problem));
        if (m_sshd.PasswordUserPassword.isEmpty())
            QSKIP(qPrintable(m_sshd.PasswordUserProblem));
        m_echo = std::make_unique<TEchoServer>();
        QVERIFY(m_echo->Port > 0);
        m_log.SetDebugLevel();
        TLog::Global()->AddAppender(&m_log);
        UUserDialogs::Install(&m_dialogs);
    }

    void cleanupTestCase()
    {
        // m_log and m_dialogs are members of this object, so they are removed from the global
        // services before it goes away.
        TLog::Global()->RemoveAppender(&m_log);
        UUserDialogs::Install(nullptr);
        UAppServices::SetGUI(false);
    }

    void init()
    {
        QFile::remove(KnownHostsFile());
        m_dialogs = TScriptedDialogs();
        m_log.Clear();
        // Questions are asked only while the GUI flag is on; the unattended test turns it off
        // again.
        UAppServices::SetGUI(true);
    }

    void unknownKeyIsAskedOnceThenKept()
    {
        const int port = FreeRange(1);
        auto tunnel = NewTunnel(port);
        tunnel->Open();
        QVERIFY(tunnel->Active());
        QCOMPARE(tunnel->LocalPort, port);
        // The exact question appears once, with the fingerprint and key size the fixture reports.
        QCOMPARE(m_dialogs.Questions,
                 QStringList{QStringLiteral("The authenticity of server can not be verified.\r\n"
                                            "Fingerprint for the key received from server: %1.\r\n"
                                            "Key length: %2 bits.\r\n"
                                            "Are you sure you want to continue connecting?")
                                 .arg(m_sshd.HostKeyFingerprint)
                                 .arg(m_sshd.HostKeyBits)});
        QVERIFY(QFile::exists(KnownHostsFile()));
        // 19 bytes repeated 4000 times is 76000 bytes, more than one read, so EchoThrough must
        // gather several chunks.
        const QByteArray payload = QByteArray("through the tunnel ").repeated(4000);
        QCOMPARE(EchoThrough(tunnel->LocalPort, payload), payload);
        tunnel->Close();
        QVERIFY(!tunnel->Active());

        // Another tunnel, another day: the stored key is accepted without a question.
        auto later = NewTunnel(port);
        // Same server, new tunnel: the key is read back from the file, so the count of questions
        // stays at 1.
        later->Open();
        QCOMPARE(m_dialogs.Questions.size(), 1);
        QCOMPARE(EchoThrough(later->LocalPort, "again"), QByteArray("again"));
        // Even at debug level the password must never reach the log.
        QVERIFY(!m_log.GetText().contains(m_sshd.PasswordUserPassword));
    }

    void openingAnOpenTunnelReopensIt()
    {
        auto tunnel = NewTunnel(FreeRange(1));
        tunnel->Open();
        const int port = tunnel->LocalPort;
        // A second Open on a live tunnel must come back on the same local port and still carry
        // data.
        tunnel->Open();
        QVERIFY(tunnel->Active());
        QCOMPARE(tunnel->LocalPort, port);
        QCOMPARE(EchoThrough(port, "reopened"), QByteArray("reopened"));
    }

    void cancelRefusesTheKey()
    {
        // The refused key is not written, so no known-hosts file appears.
        m_dialogs.Answer = false;
        auto tunnel = NewTunnel(FreeRange(1));
        ExpectOpenFails(*tunnel, QStringLiteral("not accepted"));
        QCOMPARE(m_dialogs.Questions.size(), 1);
        QVERIFY(!QFile::exists(KnownHostsFile()));
    }

    void unattendedRunRejectsAnUnknownKey()
    {
        // Without the GUI no question is asked; the refusal is logged as an error naming the host
        // and the fingerprint.
        UAppServices::SetGUI(false);
        auto tunnel = NewTunnel(FreeRange(1));
        ExpectOpenFails(*tunnel, QStringLiteral("not accepted"));
        QVERIFY(m_dialogs.Questions.isEmpty());
        const QString log = m_log.GetText();
        QVERIFY2(log.contains(QStringLiteral("[error]")) && log.contains(QStringLiteral("127.0.0.1")) &&
                     log.contains(m_sshd.HostKeyFingerprint),
                 qPrintable(log));
    }

    void changedKeyFails()
    {
        auto tunnel = NewTunnel(FreeRange(1));
        tunnel->Open();
        tunnel->Close();
        // An empty string means the key was regenerated; the tunnel's Port is then copied from the
        // fixture again.
        QCOMPARE(m_sshd.RegenerateHostKey(), QString());
        tunnel->Port = m_sshd.Port;
        // A stored key that no longer matches fails without a new question, so the count stays at
        // the 1 from the first Open.
        ExpectOpenFails(*tunnel, QStringLiteral("has changed"));
        QCOMPARE(m_dialogs.Questions.size(), 1);
    }

    void portSearchSkipsTakenPortsAndStartsThereNextTime()
    {
        const int first = FreeRange(3);
        QVERIFY(first > 0);
        TTakenPorts taken;
        // The first two ports are held, so the search has to move on to first + 2.
        QVERIFY(taken.Take(first) && taken.Take(first + 1));
        auto tunnel = NewTunnel(first);
        tunnel->Open();
        // The port the search found is written back into LocalPort.
        QCOMPARE(tunnel->LocalPort, first + 2);
        QCOMPARE(EchoThrough(first + 2, "third port"), QByteArray("third port"));
        tunnel->Close();

        taken.Release();
        // The earlier ports are free again, but the search starts from LocalPort, which is now
        // first + 2.
        tunnel->Open();
        QCOMPARE(tunnel->LocalPort, first + 2);
    }

    void twentyTakenPortsFail()
    {
        // Every port in the budget is taken, so the search runs out.
        const int first = FreeRange(TSSHConnection::LocalPortBudget);
        QVERIFY(first > 0);
        TTakenPorts taken;
        for (int port = first; port < first + TSSHConnection::LocalPortBudget; ++port)
            QVERIFY(taken.Take(port));
        auto tunnel = NewTunnel(first);
        try {
            tunnel->Open();
            QFAIL("the tunnel opened with every port taken");
        } catch (const Exception &error) {
            QCOMPARE(error.Message(), QStringLiteral("Can not use SSH tunneling: bing listen port error."));
        }
        QVERIFY(!tunnel->Connected());
        // LocalPort ends at the last port tried, one below first plus the budget.
        QCOMPARE(tunnel->LocalPort, first + TSSHConnection::LocalPortBudget - 1);
    }

    void wrongPasswordFails()
    {
        auto tunnel = NewTunnel(FreeRange(1));
        tunnel->Password = QStringLiteral("wrong");
        QVERIFY_THROWS_EXCEPTION(ESSHError, tunnel->Open());
        QVERIFY(!tunnel->Connected());
    }

    void logonThroughATunnel()
    {
        TSqliteFixture database;
        database.Open(QStringLiteral("tunnelled.db"));
        const QString missing = database.FilePath(QStringLiteral("missing.db"));
        const QString sessionFile = m_userFolder.filePath(QStringLiteral("tunnel.uld"));
        // Rewrites the whole section each time. The first arg fills %1 with the sshd port, and the
        // multi-argument arg then fills %2 to %5 in order: user, password, database file and echo
        // port.
        const auto writeSection = [&](const QString &databaseFile, const QString &sshPassword) {
            QFile file(sessionFile);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QStringLiteral("[SourceDB]\r\nUseSSH=1\r\nSSHHost=127.0.0.1\r\nSSHPort=%1\r\n"
                                      "SSHUserName=%2\r\nSSHPassword=%3\r\nDatabase=%4\r\nPort=%5\r\n")
                           .arg(m_sshd.Port)
                           .arg(m_sshd.PasswordUser, sshPassword, databaseFile, QString::number(m_echo->Port))
                           .toUtf8());
        };
        TDBLogon logon(QStringLiteral("Sqlite"));
        // Set before any logon, so the tunnel's port search starts from a range known to be free.
        logon.GetSSHConnection()->LocalPort = FreeRange(1);

        // The database fails behind a working tunnel: the tunnel does not stay open.
        writeSection(missing, m_sshd.PasswordUserPassword);
        try {
            logon.LoginFromIni(sessionFile, QStringLiteral("SourceDB"));
            QFAIL("a logon to a missing file succeeded");
        } catch (const Exception &error) {
            // The database fails after the tunnel opened, so the message names the database file
            // and carries no SSH part.
            QVERIFY2(error.Message().startsWith(QStringLiteral("Can not via ini login database ") + missing +
                                                QStringLiteral(". ")) &&
                         !error.Message().contains(QStringLiteral("At SSH connect")),
                     qPrintable(error.Message()));
        }
        // The tunnel that opened for the failed logon is closed again.
        QVERIFY(!logon.GetSSHConnection()->Connected());

        // A failing tunnel says so.
        writeSection(database.FilePath(QStringLiteral("tunnelled.db")), QStringLiteral("wrong"));
        try {
            logon.LoginFromIni(sessionFile, QStringLiteral("SourceDB"));
            QFAIL("a logon with a wrong SSH password succeeded");
        } catch (const Exception &error) {
            // A wrong SSH password shows up as an SSH part appended to the logon message.
            QVERIFY2(error.Message().contains(QStringLiteral(". At SSH connect: ")),
                     qPrintable(error.Message()));
        }
        QVERIFY(!logon.IsConnected());

        writeSection(database.FilePath(QStringLiteral("tunnelled.db")), m_sshd.PasswordUserPassword);
        QVERIFY(logon.LoginFromIni(sessionFile, QStringLiteral("SourceDB")));
        QVERIFY(logon.GetSSHConnection()->Active());
        // The database connection is redirected to the tunnel's loopback end, while DestPort keeps
        // the Port value from the section.
        QCOMPARE(logon.GetConnection()->Server, QStringLiteral("127.0.0.1"));
        QCOMPARE(logon.GetConnection()->Port, logon.GetSSHConnection()->LocalPort);
        QCOMPARE(logon.GetSSHConnection()->DestPort, m_echo->Port);
        // Bytes sent to the connection's port reach the echo service, which shows the redirection
        // works end to end.
        QCOMPARE(EchoThrough(logon.GetConnection()->Port, "to the service"), QByteArray("to the service"));
        // Logging on again reopens the tunnel cleanly.
        QVERIFY(logon.LoginFromIni(sessionFile, QStringLiteral("SourceDB")));
        QVERIFY(logon.GetSSHConnection()->Active());
        // Logoff closes both the database connection and the tunnel.
        logon.Logoff();
        QVERIFY(!logon.IsConnected());
        QVERIFY(!logon.GetSSHConnection()->Connected());
        QVERIFY(!m_log.GetText().contains(m_sshd.PasswordUserPassword));
    }
};

QTEST_GUILESS_MAIN(TestSSHConnection)
#include "tst_USSHConnection.moc"
