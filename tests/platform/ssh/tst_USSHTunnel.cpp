/*
 * Exercises the SSH client and its local port forward against a real OpenSSH server that the
 * fixture runs, with a local echo service as the forward's destination. A typical test builds a
 * client through NewClient, connects, starts a TSSHLocalForward on that client, opens TCP
 * connections to the forward's listening port with ConnectTo and pushes bytes through them with
 * EchoAll, which gathers the echoes. The server, the echo service and one known-hosts store are
 * shared by the whole run, while tests that judge host keys themselves make their own store in a
 * fresh temporary folder. Qt runs the slots in declaration order, so lostSessionEndsTheForward,
 * which kills and relaunches the server, is declared last.
 */
#include "platform/ssh/USSHClient.h"
#include "platform/ssh/USSHKeyStorage.h"
#include "platform/ssh/USSHLocalForward.h"
#include "tests/support/SSHServerFixture.h"

#include <QTest>
#include <ctime>
#include <memory>
#include <sys/socket.h>

namespace {

// Sends the payload on each socket, then reads until every socket has its echo back; the
// sockets are served in turn, so the connections are in flight together.
QList<QByteArray> EchoAll(const QList<QTcpSocket *> &sockets, const QList<QByteArray> &payloads)
{
    // One buffer per socket, index-matched with sockets and payloads; the caller must pass lists
    // of equal length.
    QList<QByteArray> received(sockets.size());
    for (qsizetype i = 0; i < sockets.size(); ++i) {
        sockets[i]->write(payloads[i]);
    }
    // A single 20 s budget covers the whole exchange, so a stalled connection ends the loop
    // instead of hanging the test, and the partial buffers are returned for the caller's
    // comparison to report.
    QDeadlineTimer deadline(20000);
    bool complete = false;
    while (!complete && !deadline.hasExpired()) {
        complete = true;
        for (qsizetype i = 0; i < sockets.size(); ++i) {
            // A socket whose echo is already as long as its payload is skipped, so finished
            // sockets cost no waiting while others still stream.
            if (received[i].size() >= payloads[i].size()) {
                continue;
            }
            complete = false;
            // Waits at most 20 ms on an idle socket before moving to the next one, which keeps all
            // connections draining in round-robin rather than finishing one before the next gets
            // any reads.
            if (sockets[i]->bytesAvailable() == 0) {
                sockets[i]->waitForReadyRead(20);
            }
            received[i] += sockets[i]->readAll();
            // A socket that has dropped with nothing buffered and its echo still short can never
            // complete, so the partial result is returned at once rather than spending the rest of
            // the 20 s.
            if (sockets[i]->state() != QAbstractSocket::ConnectedState && sockets[i]->bytesAvailable() == 0 &&
                received[i].size() < payloads[i].size()) {
                return received;
            }
        }
    }
    return received;
}

// Returns size bytes that differ from run to run only if size does: the generator is seeded with
// the size itself, so a failing case repeats with the same data, and payloads of different sizes
// differ in content.
QByteArray Payload(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(size);
    for (char &byte : bytes) {
        byte = char(generator.bounded(256));
    }
    return bytes;
}

// Yields nullptr when the connection does not complete within 5 s, which callers check with
// QVERIFY; a refused port therefore reads as a null result, not an exception.
std::unique_ptr<QTcpSocket> ConnectTo(int port)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, quint16(port));
    if (!socket->waitForConnected(5000)) {
        return nullptr;
    }
    return socket;
}

} // namespace

class TestSSHTunnel : public QObject
{
    Q_OBJECT

    TSSHServerFixture m_sshd;
    // Destination for every forward in the run; its port goes into NewForward as DestPort.
    std::unique_ptr<TEchoServer> m_echo;
    // Declared before m_store, so the store is destroyed first and the folder it writes into is
    // removed only after it.
    std::unique_ptr<QTemporaryDir> m_keyFolder;
    std::unique_ptr<TSSHFileKeyStorage> m_store;

    // A client for the fixture's server that logs in with the authorized key and trusts the
    // server's key on first sight.
    std::unique_ptr<TSSHClient> NewClient(TSSHFileKeyStorage *store)
    {
        // Every connection setting comes from the running fixture; tests override single fields
        // such as AuthenticationKind or PrivateKeyFile after this call.
        auto client = std::make_unique<TSSHClient>();
        client->HostName = QStringLiteral("127.0.0.1");
        client->Port = m_sshd.Port;
        client->UserName = m_sshd.LoginUser;
        client->AuthenticationKind = akPublicKey;
        client->PrivateKeyFile = m_sshd.UserKeyFile;
        client->Timeout = 5;
        client->KeyStorage = store;
        // Accepting any unknown host key keeps the shared store usable by every test; tests about
        // key trust replace this callback with their own.
        client->OnServerKeyValidate = [](const QString &, const QString &, int) { return true; };
        return client;
    }

    // SourcePort is left as constructed; tests read the chosen port back through ListenPort or set
    // SourcePort themselves.
    std::unique_ptr<TSSHLocalForward> NewForward(TSSHClient *client, int destPort)
    {
        auto forward = std::make_unique<TSSHLocalForward>(client);
        forward->DestHost = QStringLiteral("127.0.0.1");
        forward->DestPort = destPort;
        return forward;
    }

private slots:
    void initTestCase()
    {
        // An empty string means the server is up; any text is the reason it is not, and skipping
        // here skips every test in the class.
        const QString problem = m_sshd.Start();
        if (!problem.isEmpty()) {
            QSKIP(qPrintable(QStringLiteral("No OpenSSH server for the tunnel tests: ") + problem));
        }
        // The echo service is only made once the SSH server runs, and a non-positive Port means it
        // did not start listening.
        m_echo = std::make_unique<TEchoServer>();
        QVERIFY(m_echo->Port > 0);
        m_keyFolder = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<TSSHFileKeyStorage>(m_keyFolder->path());
    }

    void cleanupTestCase()
    {
        // The server's connections to the echo service end before it does.
        m_sshd.Kill();
        m_echo.reset();
    }

    void bytesGoThroughTheTunnelBothWays_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("a few bytes") << qsizetype(5);
        // A 1 MB payload is far larger than a single socket read, so it checks that the forward
        // passes data across many writes and reads without loss or reordering.
        QTest::newRow("1 MB") << qsizetype(1024 * 1024);
    }
    void bytesGoThroughTheTunnelBothWays()
    {
        QFETCH(qsizetype, size);
        auto client = NewClient(m_store.get());
        client->Connect();
        auto forward = NewForward(client.get(), m_echo->Port);
        forward->Start();
        // The forward must be listening right after Start returns, before any local connection is
        // made.
        QVERIFY(forward->Active());
        QVERIFY(forward->ListenPort() > 0);

        const auto socket = ConnectTo(forward->ListenPort());
        QVERIFY(socket);
        const QByteArray payload = Payload(size);
        // One socket alone; the byte comparison below also catches a tunnel that returns the right
        // count of wrong bytes.
        const QList<QByteArray> echoed = EchoAll({socket.get()}, {payload});
        QCOMPARE(echoed[0].size(), payload.size());
        QVERIFY(echoed[0] == payload);
        // Moving data through the forward must leave the client's session connected.
        QVERIFY(client->IsConnected());
    }

    void twoConnectionsAtOnce()
    {
        auto client = NewClient(m_store.get());
        client->Connect();
        auto forward = NewForward(client.get(), m_echo->Port);
        forward->Start();
        const auto first = ConnectTo(forward->ListenPort());
        const auto second = ConnectTo(forward->ListenPort());
        QVERIFY(first && second);
        // The first connection carries 300000 bytes while the second carries 18000, so the two
        // streams overlap for most of the exchange.
        const QByteArray a = Payload(300000);
        // b is 18 bytes repeated 1000 times; its first 18 bytes, "second connection ", go alone
        // before the first socket has written.
        const QByteArray b = QByteArray("second connection ").repeated(1000);
        // The second is served before the first has sent anything.
        QCOMPARE(EchoAll({second.get()}, {b.left(18)})[0], b.left(18));
        // The rest of b, 17982 bytes, is sent alongside a, both in flight together.
        const QList<QByteArray> echoed = EchoAll({first.get(), second.get()}, {a, b.mid(18)});
        QVERIFY(echoed[0] == a);
        QVERIFY(echoed[1] == b.mid(18));

        // A connection that ends leaves the other working.
        first->disconnectFromHost();
        // The second connection still echoes after the first closes, so closing one tunnelled
        // channel must not tear down the other.
        QCOMPARE(EchoAll({second.get()}, {"still here"})[0], QByteArray("still here"));
    }

    void manyConnectionsStreamingTogether()
    {
        auto client = NewClient(m_store.get());
        client->Connect();
        auto forward = NewForward(client.get(), m_echo->Port);
        forward->Start();
        std::vector<std::unique_ptr<QTcpSocket>> owners;
        QList<QTcpSocket *> sockets;
        QList<QByteArray> payloads;
        // Six connections with payloads of 200000 to 200005 bytes; the distinct sizes give each
        // its own seed and so its own bytes, which shows up any mixing of streams.
        for (int i = 0; i < 6; ++i) {
            owners.push_back(ConnectTo(forward->ListenPort()));
            QVERIFY(owners.back());
            sockets << owners.back().get();
            payloads << Payload(200000 + i);
        }
        const QList<QByteArray> echoed = EchoAll(sockets, payloads);
        for (int i = 0; i < 6; ++i) {
            // On failure the message names the connection and how many of its bytes came back.
            QVERIFY2(echoed[i] == payloads[i], qPrintable(QStringLiteral("connection %1: %2 of %3 bytes")
                                                              .arg(i)
                                                              .arg(echoed[i].size())
                                                              .arg(payloads[i].size())));
        }
    }

    void idleForwardUsesNoProcessorTime()
    {
        auto client = NewClient(m_store.get());
        client->Connect();
        auto forward = NewForward(client.get(), m_echo->Port);
        forward->Start();
        const auto socket = ConnectTo(forward->ListenPort());
        QVERIFY(socket);
        // A first echo proves the connection is open end to end before the idle period is
        // measured.
        QCOMPARE(EchoAll({socket.get()}, {"ping"})[0], QByteArray("ping"));
        // Reads the CPU time used by every thread of this process, so a forwarding thread that
        // busy-waits is counted too.
        const auto processorTime = [] {
            timespec now{};
            ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
            // Converts to milliseconds: 2 s plus 345678901 ns gives 2000 + 345 = 2345.
            return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
        };
        const qint64 before = processorTime();
        QTest::qSleep(300);
        // 60 ms of CPU over a 300 ms sleep allows 20 % of one core; a forwarding loop that polls
        // without blocking would use far more.
        QVERIFY2(processorTime() - before < 60, "the forwarding thread spins while nothing is sent");
        // The connection must still work after the idle period.
        QCOMPARE(EchoAll({socket.get()}, {"pong"})[0], QByteArray("pong"));
    }

    void localEndOfSendingReachesTheServer()
    {
        auto client = NewClient(m_store.get());
        client->Connect();
        auto forward = NewForward(client.get(), m_echo->Port);
        forward->Start();
        const auto socket = ConnectTo(forward->ListenPort());
        QVERIFY(socket);
        socket->write("last words");
        // The payload is flushed before the write half is shut, so the bytes reach the forward
        // ahead of the end-of-stream.
        socket->waitForBytesWritten(5000);
        ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
        // The echo service closes after its answer once it sees the end of our sending.
        QByteArray answer;
        QDeadlineTimer deadline(5000);
        // Reads until the echo service's close comes back through the tunnel as a disconnect, or
        // until 5 s pass.
        while (socket->state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
            socket->waitForReadyRead(100);
            answer += socket->readAll();
        }
        // Picks up bytes that arrive together with the close, after the loop has already seen the
        // disconnected state.
        answer += socket->readAll();
        QCOMPARE(answer, QByteArray("last words"));
        // Unconnected state shows that the server's close was passed back to the local socket, not
        // just the data.
        QCOMPARE(socket->state(), QAbstractSocket::UnconnectedState);
    }

    void unknownKeyIsAskedOnceThenStored()
    {
        QTemporaryDir folder;
        // The per-user subfolder is not created by the test; the store is expected to make it when
        // it first writes.
        TSSHFileKeyStorage store(folder.filePath(QStringLiteral("per-user")));
        auto client = NewClient(&store);
        QStringList asked;
        client->OnServerKeyValidate = [&](const QString &host, const QString &fingerprint, int bits) {
            // Records each question as "host fingerprint bits" so the comparison below checks all
            // three arguments at once.
            asked << QStringLiteral("%1 %2 %3").arg(host, fingerprint).arg(bits);
            return true;
        };
        client->Connect();
        QVERIFY(client->IsConnected());
        QCOMPARE(
            asked,
            QStringList{
                QStringLiteral("127.0.0.1 %1 %2").arg(m_sshd.HostKeyFingerprint).arg(m_sshd.HostKeyBits)});
        // Accepting the key must write the store to disk under the name ssh_known_hosts in the
        // folder the store was given.
        QVERIFY(QFile::exists(store.FilePath()));
        QCOMPARE(store.FilePath(), folder.filePath(QStringLiteral("per-user/ssh_known_hosts")));
        client->Disconnect();
        QVERIFY(!client->IsConnected());

        // A later logon reads the store from disk and asks nothing.
        TSSHFileKeyStorage later(folder.filePath(QStringLiteral("per-user")));
        auto again = NewClient(&later);
        int laterQuestions = 0;
        // This callback refuses every key, so a connect that succeeds proves the stored key was
        // matched without a question.
        again->OnServerKeyValidate = [&](const QString &, const QString &, int) {
            ++laterQuestions;
            return false;
        };
        again->Connect();
        QVERIFY(again->IsConnected());
        QCOMPARE(laterQuestions, 0);
    }

    void refusedUnknownKeyFailsTheConnect_data()
    {
        QTest::addColumn<bool>("withJudge");
        QTest::newRow("judge says no") << true;
        QTest::newRow("nobody to ask") << false;
    }
    void refusedUnknownKeyFailsTheConnect()
    {
        QFETCH(bool, withJudge);
        QTemporaryDir folder;
        TSSHFileKeyStorage store(folder.path());
        auto client = NewClient(&store);
        int questions = 0;
        // Clears the callback NewClient set, so the "nobody to ask" row has no judge at all and an
        // unknown key must count as refused.
        client->OnServerKeyValidate = nullptr;
        if (withJudge) {
            client->OnServerKeyValidate = [&](const QString &, const QString &, int) {
                ++questions;
                return false;
            };
        }
        try {
            client->Connect();
            QFAIL("connected with a refused key");
        } catch (const ESSHError &error) {
            // The error must name both the host and the fingerprint it refused.
            QVERIFY2(error.Message().contains(QStringLiteral("127.0.0.1")), qPrintable(error.Message()));
            QVERIFY2(error.Message().contains(m_sshd.HostKeyFingerprint), qPrintable(error.Message()));
        }
        QCOMPARE(questions, withJudge ? 1 : 0);
        QVERIFY(!client->IsConnected());
        // A refused key must leave no store file behind.
        QVERIFY(!QFile::exists(store.FilePath()));
    }

    void passwordAuthentication_data()
    {
        QTest::addColumn<bool>("rightPassword");
        QTest::newRow("right password") << true;
        QTest::newRow("wrong password") << false;
    }
    void passwordAuthentication()
    {
        QFETCH(bool, rightPassword);
        // The fixture leaves the password empty when it has no password account, and
        // PasswordUserProblem explains why.
        if (m_sshd.PasswordUserPassword.isEmpty()) {
            QSKIP(qPrintable(QStringLiteral("No throwaway account for password logins: ") +
                             m_sshd.PasswordUserProblem));
        }
        auto client = NewClient(m_store.get());
        client->AuthenticationKind = akPassword;
        client->PrivateKeyFile.clear();
        client->UserName = m_sshd.PasswordUser;
        // A fixed wrong password; the error text is checked below for not containing it.
        client->Password = rightPassword ? m_sshd.PasswordUserPassword : QStringLiteral("not-the-password");
        // The right password is shown to work through a full forward, not only a login.
        if (rightPassword) {
            client->Connect();
            QVERIFY(client->IsConnected());
            auto forward = NewForward(client.get(), m_echo->Port);
            forward->Start();
            const auto socket = ConnectTo(forward->ListenPort());
            QVERIFY(socket);
            QCOMPARE(EchoAll({socket.get()}, {"by password"})[0], QByteArray("by password"));
            return;
        }
        try {
            client->Connect();
            QFAIL("logged on with a wrong password");
        } catch (const ESSHError &error) {
            QVERIFY2(error.Message().contains(m_sshd.PasswordUser), qPrintable(error.Message()));
            // The refusal may name the user but must not echo the password given.
            QVERIFY2(!error.Message().contains(client->Password), qPrintable(error.Message()));
        }
        QVERIFY(!client->IsConnected());
    }

    void publicKeyFromTheAgent()
    {
        QTemporaryDir folder;
        const QString socketPath = folder.filePath(QStringLiteral("agent.sock"));
        QProcess agent;
        SSHTestTools::DieWithParent(agent);
        // -D keeps the agent in the foreground as this QProcess, so terminate below ends it; -a
        // puts its socket in the temporary folder.
        agent.start(QStringLiteral("ssh-agent"), {QStringLiteral("-D"), QStringLiteral("-a"), socketPath});
        if (!agent.waitForStarted(5000)) {
            QSKIP("ssh-agent does not start");
        }
        // The agent creates its socket after the process starts, so the test polls for the file
        // before adding keys.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socketPath), 5000);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SSH_AUTH_SOCK"), socketPath);
        // ssh-add is run with SSH_AUTH_SOCK pointing at this agent through its own environment; an
        // empty result means the key was added.
        QCOMPARE(SSHTestTools::Run(QStringLiteral("ssh-add"), {m_sshd.UserKeyFile}, nullptr, {}, environment),
                 QString());
        const QByteArray previous = qgetenv("SSH_AUTH_SOCK");
        // Connect reads the agent socket from this process's environment, so the variable must be
        // set before it.
        qputenv("SSH_AUTH_SOCK", socketPath.toLocal8Bit());

        auto client = NewClient(m_store.get());
        // With no key file the client has only the agent to log in with.
        client->PrivateKeyFile.clear();
        client->Connect();
        // The result is taken before cleanup and checked only at the end, since a failing QVERIFY
        // returns at once and would leave the environment changed and the agent running.
        const bool connected = client->IsConnected();

        // Restores the previous value, or removes the variable if there was none.
        if (previous.isEmpty()) {
            qunsetenv("SSH_AUTH_SOCK");
        } else {
            qputenv("SSH_AUTH_SOCK", previous);
        }
        agent.terminate();
        agent.waitForFinished(5000);
        QVERIFY(connected);
    }

    void keyNotAuthorizedFails()
    {
        QTemporaryDir folder;
        const QString otherKey = folder.filePath(QStringLiteral("other_key"));
        // A new ed25519 key that the server has never authorized; an empty result means ssh-keygen
        // succeeded.
        QCOMPARE(SSHTestTools::GenerateKey(otherKey, QStringLiteral("ed25519")), QString());
        auto client = NewClient(m_store.get());
        client->PrivateKeyFile = otherKey;
        // The server rejects this key, so Connect must throw and leave the client disconnected.
        QVERIFY_THROWS_EXCEPTION(ESSHError, client->Connect());
        QVERIFY(!client->IsConnected());

        // A key path that does not exist must also throw, and the message must name the file.
        client->PrivateKeyFile = folder.filePath(QStringLiteral("missing_key"));
        try {
            client->Connect();
            QFAIL("connected without a key file");
        } catch (const ESSHError &error) {
            QVERIFY2(error.Message().contains(QStringLiteral("missing_key")), qPrintable(error.Message()));
        }
    }

    void closedServerPortFails()
    {
        TSSHClient client;
        client.HostName = QStringLiteral("127.0.0.1");
        {
            // Listening on port 0 lets the system pick a free port; closing the probe at the end
            // of this block leaves nothing listening on it.
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            client.Port = probe.serverPort();
        }
        try {
            client.Connect();
            QFAIL("connected to a closed port");
        } catch (const ESSHError &error) {
            // The error must name the address and port it failed to reach.
            QVERIFY2(error.Message().contains(QStringLiteral("127.0.0.1:%1").arg(client.Port)),
                     qPrintable(error.Message()));
        }
        QVERIFY(!client.IsConnected());
    }

    void takenSourcePortRaises()
    {
        // The occupant holds a local port so the forward cannot bind to it.
        QTcpServer occupant;
        QVERIFY(occupant.listen(QHostAddress::LocalHost, 0));
        auto client = NewClient(m_store.get());
        client->Connect();
        auto forward = NewForward(client.get(), m_echo->Port);
        // Requests the occupied port explicitly instead of the default.
        forward->SourcePort = occupant.serverPort();
        try {
            forward->Start();
            QFAIL("listened on a taken port");
        } catch (const ESSHError &error) {
            QVERIFY2(error.Message().contains(QStringLiteral("127.0.0.1:%1").arg(occupant.serverPort())),
                     qPrintable(error.Message()));
        }
        // A failed Start must leave the forward inactive.
        QVERIFY(!forward->Active());
        // The client is untouched and serves a forward on a free port.
        QVERIFY(client->IsConnected());
        // Port 0 lets the forward pick any free port, which the test reads back through
        // ListenPort.
        forward->SourcePort = 0;
        forward->Start();
        const auto socket = ConnectTo(forward->ListenPort());
        QVERIFY(socket);
        QCOMPARE(EchoAll({socket.get()}, {"after the failure"})[0], QByteArray("after the failure"));
    }

    void refusedDestinationEndsOnlyThatConnection()
    {
        // Gets a port number that was free and then closes it, so the server's attempt to reach it
        // is refused.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const int closedPort = probe.serverPort();
        probe.close();
        auto client = NewClient(m_store.get());
        client->Connect();
        // The forward itself starts, because the destination is only contacted when a local
        // connection arrives.
        auto forward = NewForward(client.get(), closedPort);
        forward->Start();
        const auto socket = ConnectTo(forward->ListenPort());
        QVERIFY(socket);
        // The refused destination must close the local connection; it may already be closed,
        // otherwise the test waits up to 5 s for it.
        QVERIFY(socket->state() == QAbstractSocket::UnconnectedState || socket->waitForDisconnected(5000));
        // The forward's last error must name the refused port.
        QVERIFY2(forward->LastError().contains(QString::number(closedPort)),
                 qPrintable(forward->LastError()));
        // A refused destination ends that one connection only; the forward keeps listening and the
        // session stays connected.
        QVERIFY(forward->Active());
        QVERIFY(client->IsConnected());
    }

    void stopClosesConnectionsAndFreesTheSession()
    {
        auto client = NewClient(m_store.get());
        client->Connect();
        auto forward = NewForward(client.get(), m_echo->Port);
        forward->Start();
        const int port = forward->ListenPort();
        const auto socket = ConnectTo(port);
        QVERIFY(socket);
        QCOMPARE(EchoAll({socket.get()}, {"before stop"})[0], QByteArray("before stop"));

        // Stop must close the listening port and its open connections, but not the client's
        // session.
        forward->Stop();
        QVERIFY(!forward->Active());
        QVERIFY(socket->state() == QAbstractSocket::UnconnectedState || socket->waitForDisconnected(5000));
        // Nothing listens on the old port after Stop, so ConnectTo returns nullptr.
        QVERIFY(!ConnectTo(port));

        // Restarting on the same port works, over the same session.
        QVERIFY(client->IsConnected());
        // Reusing the exact port checks that Stop freed it for binding again.
        forward->SourcePort = port;
        forward->Start();
        const auto again = ConnectTo(port);
        QVERIFY(again);
        QCOMPARE(EchoAll({again.get()}, {"after restart"})[0], QByteArray("after restart"));

        // Disconnecting the client ends its forward first.
        client->Disconnect();
        // Disconnecting the client must also stop its forward and close the forwarded connection.
        QVERIFY(!forward->Active());
        QVERIFY(again->state() == QAbstractSocket::UnconnectedState || again->waitForDisconnected(5000));
    }

    void serverShowsTheKeyTypeTheStoreHolds()
    {
        // Adds a 2048-bit RSA host key to the server next to its usual one; an empty result means
        // success.
        QCOMPARE(m_sshd.AddHostKey(QStringLiteral("rsa"), QStringLiteral("2048")), QString());
        QTemporaryDir folder;
        TSSHFileKeyStorage store(folder.path());
        // The store holds only the RSA key, so the client must ask the server for that key type to
        // get a match.
        store.Store(QStringLiteral("127.0.0.1"),
                    SSHTestTools::ReadPublicKey(m_sshd.Path(QStringLiteral("host_key_rsa.pub"))));
        auto client = NewClient(&store);
        int questions = 0;
        // This judge refuses every key; a question would make Connect fail.
        client->OnServerKeyValidate = [&](const QString &, const QString &, int) {
            ++questions;
            return false;
        };
        QString failure;
        try {
            client->Connect();
        } catch (const ESSHError &error) {
            failure = error.Message();
        }
        // The extra key is removed before the checks so a failing check cannot leave it on the
        // server for the following tests.
        QCOMPARE(m_sshd.RemoveExtraHostKeys(), QString());
        QCOMPARE(failure, QString());
        QCOMPARE(questions, 0);
    }

    void changedHostKeyFails()
    {
        QTemporaryDir folder;
        TSSHFileKeyStorage store(folder.path());
        {
            // The first client stores the server's key and is destroyed at the end of this block.
            auto first = NewClient(&store);
            first->Connect();
        }
        // The stored bytes are kept to prove below that the refused connect leaves the file as it
        // was.
        QFile file(store.FilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray storedBefore = file.readAll();
        file.close();

        // Gives the server a new host key; the fixture's HostKeyFingerprint is expected to
        // describe the new key afterwards.
        const QString problem = m_sshd.RegenerateHostKey();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        auto client = NewClient(&store);
        int questions = 0;
        // This judge would accept, so it must never be asked: a key that differs from the stored
        // one is refused outright.
        client->OnServerKeyValidate = [&](const QString &, const QString &, int) {
            ++questions;
            return true;
        };
        try {
            client->Connect();
            QFAIL("connected to a server whose key changed");
        } catch (const ESSHError &error) {
            QVERIFY2(error.Message().contains(QStringLiteral("127.0.0.1")), qPrintable(error.Message()));
            QVERIFY2(error.Message().contains(m_sshd.HostKeyFingerprint), qPrintable(error.Message()));
            // The message must say that the key changed, not only name the host and fingerprint.
            QVERIFY2(error.Message().contains(QStringLiteral("changed")), qPrintable(error.Message()));
        }
        QCOMPARE(questions, 0);
        QVERIFY(!client->IsConnected());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The store file must be byte for byte the same, so the refused key is never written over
        // the stored one.
        QCOMPARE(file.readAll(), storedBefore);
    }

    // Last: it ends the server, which the fixture then starts anew.
    void lostSessionEndsTheForward()
    {
        // A store folder of its own, so this test's trust decisions do not touch the shared store.
        TSSHFileKeyStorage store(m_keyFolder->filePath(QStringLiteral("lost")));
        auto client = NewClient(&store);
        client->Connect();
        auto forward = NewForward(client.get(), m_echo->Port);
        forward->Start();
        const auto socket = ConnectTo(forward->ListenPort());
        QVERIFY(socket);
        QCOMPARE(EchoAll({socket.get()}, {"before the crash"})[0], QByteArray("before the crash"));

        // Kills the server process while the session and a tunnelled connection are open.
        m_sshd.Kill();
        // Losing the session is noticed without any call from the test, within 5 s.
        QTRY_VERIFY_WITH_TIMEOUT(!forward->Active(), 5000);
        QVERIFY(!client->IsConnected());
        QVERIFY(socket->state() == QAbstractSocket::UnconnectedState || socket->waitForDisconnected(5000));
        // The forward's last error must mention that the session was lost.
        QVERIFY2(forward->LastError().contains(QStringLiteral("lost")), qPrintable(forward->LastError()));
        // Stop on a forward already ended by a lost session must succeed and leave the client
        // disconnected.
        forward->Stop();
        QVERIFY(!client->IsConnected());

        // Connecting again makes a fresh session once the server is back.
        QCOMPARE(m_sshd.Launch(), QString());
        // The relaunched server may listen on another port, so the client takes the fixture's
        // current one before connecting.
        client->Port = m_sshd.Port;
        client->Connect();
        QVERIFY(client->IsConnected());
    }
};

QTEST_GUILESS_MAIN(TestSSHTunnel)
#include "tst_USSHTunnel.moc"
