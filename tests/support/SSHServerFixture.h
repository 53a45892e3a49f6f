/*
 * Runs a throwaway OpenSSH daemon on loopback for tests, with ed25519 host and user keys made in a
 * QTemporaryDir, an authorized_keys copied from the user key and, when run as root, a password
 * account. Start makes the keys and calls Launch, which picks a port, writes sshd_config, starts
 * sshd in the foreground and waits for its "Server listening on" log line. Every host key change
 * stops the server and launches it again, because sshd reads its configuration only at start. The
 * SSHTestTools helpers run command-line tools to completion and walk /proc so that Kill can reach
 * every forked session. TEchoServer serves each connection on its own blocking thread.
 */
#pragma once
// A real OpenSSH server on loopback for the tunnel tests: its own configuration, host key
// and authorized key in a temporary folder, a free port, and a TCP echo service behind it.

#include "platform/ssh/USSHKeyStorage.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace SSHTestTools {

// Runs a tool to its end; the error text is empty on success.
inline QString Run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr,
                   const QByteArray &input = {},
                   const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // Merged channels put stderr into the same text, so a failure message carries the tool's
    // complaints.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(5000)) {
        return program + QStringLiteral(" does not start: ") + process.errorString();
    }
    if (!input.isEmpty()) {
        process.write(input);
    }
    // The write channel is closed even with no input, so a tool that reads stdin sees its end and
    // does not wait forever.
    process.closeWriteChannel();
    if (!process.waitForFinished(20000)) {
        // The process is killed and reaped, so no running child is left behind after a timeout.
        process.kill();
        process.waitForFinished();
        return program + QStringLiteral(" does not finish");
    }
    const QByteArray text = process.readAll();
    if (output != nullptr) {
        *output = text;
    }
    // A crash and a nonzero exit both count as failure. The message holds the whole command line
    // and its merged output.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(" failed: ") +
               QString::fromLocal8Bit(text);
    }
    return {};
}

inline QString GenerateKey(const QString &path, const QString &type, const QString &bits = {})
{
    // ssh-keygen would otherwise ask whether to overwrite the file, and with stdin closed that
    // question fails.
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".pub"));
    // "-N" followed by an empty string gives the key no passphrase, so it loads without a prompt.
    QStringList arguments = {QStringLiteral("-q"),
                             QStringLiteral("-t"),
                             type,
                             QStringLiteral("-N"),
                             QString(),
                             QStringLiteral("-C"),
                             QStringLiteral("quillmere-test"),
                             QStringLiteral("-f"),
                             path};
    // "-b" is passed only when given, for example "-b 4096" with type "rsa". The ed25519 calls
    // pass nothing.
    if (!bits.isEmpty()) {
        arguments << QStringLiteral("-b") << bits;
    }
    return Run(QStringLiteral("ssh-keygen"), arguments);
}

// ssh-keygen's own view of a public key file: bits and SHA-256 fingerprint.
inline bool KeygenFingerprint(const QString &publicKeyFile, int *bits, QString *fingerprint)
{
    QByteArray output;
    if (!Run(QStringLiteral("ssh-keygen"),
             {QStringLiteral("-l"), QStringLiteral("-E"), QStringLiteral("sha256"), QStringLiteral("-f"),
              publicKeyFile},
             &output)
             .isEmpty()) {
        return false;
    }
    // The tool prints a line such as "256 SHA256:abc... comment (ED25519)". Field 0 is the bit
    // count and field 1 the fingerprint.
    const QList<QByteArray> fields = output.trimmed().split(' ');
    if (fields.size() < 2) {
        return false;
    }
    *bits = fields[0].toInt();
    *fingerprint = QString::fromLatin1(fields[1]);
    return true;
}

// The key of an OpenSSH public key file ("type base64 comment").
inline TSSHHostKey ReadPublicKey(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QList<QByteArray> fields = file.readAll().trimmed().split(' ');
    // value() gives an empty array for a missing field, so a short line yields an empty type or
    // key instead of an out-of-range access.
    return TSSHHostKey{QString::fromLatin1(fields.value(0)), QByteArray::fromBase64(fields.value(1))};
}

// A child that dies with the test, so a crashed run leaves no server behind.
inline void DieWithParent(QProcess &process)
{
    // The modifier runs in the child between fork and exec, so the death signal is set on sshd
    // itself.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

inline QString CurrentUserName()
{
    const passwd *entry = ::getpwuid(::geteuid());
    return entry != nullptr ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

// Every process below the given one, found through /proc.
inline QList<pid_t> Descendants(pid_t root)
{
    QMultiHash<pid_t, pid_t> children;
    // Each numeric /proc entry is one process.
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        bool isNumber = false;
        const pid_t pid = it.fileName().toInt(&isNumber);
        if (!isNumber) {
            continue;
        }
        QFile stat(it.filePath() + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QByteArray text = stat.readAll();
        // /proc/PID/stat reads "pid (name) state ppid ...". Because the name may hold spaces or
        // ')', the split starts 2 bytes after the last ')'. For example, "123 (sshd) S 45 ..."
        // gives fields "S", "45", so process 123 is filed under parent 45.
        const qsizetype afterName = text.lastIndexOf(')');
        const QList<QByteArray> fields = text.mid(afterName + 2).split(' ');
        if (fields.size() > 1) {
            children.insert(pid_t(fields[1].toInt()), pid);
        }
    }
    QList<pid_t> found;
    // A breadth-first walk over the parent map finds children, then their children. Processes
    // started after the /proc scan are not seen.
    QList<pid_t> pending = {root};
    while (!pending.isEmpty()) {
        const pid_t parent = pending.takeFirst();
        for (const pid_t child : children.values(parent)) {
            found << child;
            pending << child;
        }
    }
    return found;
}

} // namespace SSHTestTools

class TSSHServerFixture
{
public:
    ~TSSHServerFixture()
    {
        Stop();
        if (!PasswordUser.isEmpty()) {
            SSHTestTools::Run(QStringLiteral("userdel"), {PasswordUser});
        }
    }

    // Empty when the server runs, else the reason it can not.
    QString Start()
    {
        // Checked first, so a machine without sshd gets a readable reason before any key is made.
        if (!QFile::exists(SshdProgram)) {
            return SshdProgram + QStringLiteral(" is not installed (package openssh-server)");
        }
        if (!m_folder.isValid()) {
            return QStringLiteral("no temporary folder");
        }
        // The test's own account logs in with the user key through authorized_keys.
        LoginUser = SSHTestTools::CurrentUserName();
        UserKeyFile = Path(QStringLiteral("user_key"));
        // sshd refuses to start as root without its privilege separation folder, which
        // only the service start-up makes.
        if (::geteuid() == 0 && !QDir().mkpath(QStringLiteral("/run/sshd"))) {
            return QStringLiteral("/run/sshd is missing and can not be made");
        }
        QString error =
            SSHTestTools::GenerateKey(Path(QStringLiteral("host_key")), QStringLiteral("ed25519"));
        if (error.isEmpty()) {
            error = SSHTestTools::GenerateKey(UserKeyFile, QStringLiteral("ed25519"));
        }
        if (!error.isEmpty()) {
            return error;
        }
        QFile::remove(Path(QStringLiteral("authorized_keys")));
        // QFile::copy does not overwrite an existing file, hence the remove before it.
        QFile::copy(UserKeyFile + QStringLiteral(".pub"), Path(QStringLiteral("authorized_keys")));
        // useradd and chpasswd need root, so other runs record why password logins are
        // unavailable.
        if (::geteuid() == 0) {
            MakePasswordUser();
        } else {
            PasswordUserProblem = QStringLiteral("password logins need root to make a throwaway account");
        }
        return Launch();
    }

    QString RegenerateHostKey()
    {
        Stop();
        const QString error =
            SSHTestTools::GenerateKey(Path(QStringLiteral("host_key")), QStringLiteral("ed25519"));
        return error.isEmpty() ? Launch() : error;
    }

    // Gives the server a second host key of another type (the file "host_key_" + type).
    QString AddHostKey(const QString &type, const QString &bits = {})
    {
        Stop();
        const QString name = QStringLiteral("host_key_") + type;
        const QString error = SSHTestTools::GenerateKey(Path(name), type, bits);
        if (!error.isEmpty()) {
            return error;
        }
        // The name is kept across relaunches until RemoveExtraHostKeys, and WriteConfig adds a
        // HostKey line for each one.
        m_extraHostKeys << name;
        return Launch();
    }

    QString RemoveExtraHostKeys()
    {
        Stop();
        m_extraHostKeys.clear();
        return Launch();
    }

    // Ends the server with every connection it serves, as a crash or reboot would.
    void Kill()
    {
        if (m_server.state() == QProcess::NotRunning) {
            return;
        }
        // sshd forks a process per connection, so killing only the listener would leave open
        // sessions alive. The descendants are collected before any kill, while they still hang
        // under the server.
        const pid_t root = pid_t(m_server.processId());
        for (const pid_t pid : SSHTestTools::Descendants(root)) {
            ::kill(pid, SIGKILL);
        }
        ::kill(root, SIGKILL);
        m_server.waitForFinished(5000);
    }

    void Stop()
    {
        if (m_server.state() == QProcess::NotRunning) {
            return;
        }
        m_server.terminate();
        // If SIGTERM does not end the server within 5 seconds, Kill forces it down.
        if (!m_server.waitForFinished(5000)) {
            Kill();
        }
    }

    QString Launch()
    {
        QString output;
        // Up to five tries, each on a new port, because the port FreePort found may be taken
        // before sshd binds it.
        for (int attempt = 0; attempt < 5; ++attempt) {
            Port = FreePort();
            WriteConfig();
            m_server.setProcessChannelMode(QProcess::MergedChannels);
            SSHTestTools::DieWithParent(m_server);
            // "-D" keeps sshd in the foreground, so m_server is the daemon itself. "-e" sends its
            // log to stderr, which the merged channel reads.
            m_server.start(SshdProgram, {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"),
                                         Path(QStringLiteral("sshd_config"))});
            if (!m_server.waitForStarted(5000)) {
                return QStringLiteral("sshd does not start: ") + m_server.errorString();
            }
            output.clear();
            // Output is gathered until the listening line appears, the process ends, or 5 seconds
            // pass without output.
            while (m_server.state() == QProcess::Running && m_server.waitForReadyRead(5000)) {
                output += QString::fromLocal8Bit(m_server.readAll());
                if (output.contains(QStringLiteral("Server listening on"))) {
                    // Only the main host key is fingerprinted, not the extra ones.
                    return SSHTestTools::KeygenFingerprint(Path(QStringLiteral("host_key.pub")), &HostKeyBits,
                                                           &HostKeyFingerprint)
                               ? QString()
                               : QStringLiteral("ssh-keygen can not read the host key");
                }
            }
            // On failure, the remaining output is collected so that its reason can be checked and
            // returned.
            m_server.waitForFinished(2000);
            output += QString::fromLocal8Bit(m_server.readAll());
            // Another program may have taken the port in between: try another.
            if (!output.contains(QStringLiteral("Address already in use"))) {
                break;
            }
        }
        // Reached after a failure other than a taken port, or after five ports were all in use.
        return QStringLiteral("sshd did not start listening: ") + output;
    }

    QString Path(const QString &name) const { return m_folder.filePath(name); }

    const QString SshdProgram = QStringLiteral("/usr/sbin/sshd");
    int Port = 0;
    QString LoginUser;
    QString UserKeyFile;
    QString HostKeyFingerprint;
    int HostKeyBits = 0;
    QString PasswordUser;
    QString PasswordUserPassword;
    QString PasswordUserProblem;

private:
    static int FreePort()
    {
        QTcpServer probe;
        // Port 0 lets the system choose a free port. The probe closes on return, and if listen
        // fails serverPort gives 0.
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

    void WriteConfig()
    {
        QFile config(Path(QStringLiteral("sshd_config")));
        // Truncate replaces the previous configuration on each relaunch.
        config.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QString hostKeys;
        for (const QString &name : m_extraHostKeys) {
            hostKeys += QStringLiteral("HostKey %1\n").arg(Path(name));
        }
        // The first .arg fills %1. The two-argument .arg then fills %2 and %3. The extra HostKey
        // lines follow the main one. StrictModes no lets sshd use key files in the temporary
        // folder whatever their modes.
        config.write(QStringLiteral("ListenAddress 127.0.0.1:%1\n"
                                    "HostKey %2\n"
                                    "PidFile none\n"
                                    "AuthorizedKeysFile %3\n"
                                    "StrictModes no\n"
                                    "PermitRootLogin yes\n"
                                    "PubkeyAuthentication yes\n"
                                    "PasswordAuthentication yes\n"
                                    "KbdInteractiveAuthentication no\n"
                                    "UsePAM no\n"
                                    "AllowTcpForwarding yes\n"
                                    "UseDNS no\n"
                                    "LogLevel INFO\n")
                         .arg(Port)
                         .arg(Path(QStringLiteral("host_key")), Path(QStringLiteral("authorized_keys")))
                         .toLocal8Bit() +
                     hostKeys.toLocal8Bit());
    }

    // Accounts of earlier runs that crashed before removing theirs.
    static void RemoveAbandonedUsers()
    {
        QFile users(QStringLiteral("/etc/passwd"));
        if (!users.open(QIODevice::ReadOnly)) {
            return;
        }
        while (!users.atEnd()) {
            const QList<QByteArray> fields = users.readLine().split(':');
            // An entry is treated as a test account only when both its name prefix and its comment
            // field (field 4) match what MakePasswordUser writes.
            if (fields.size() < 5 || !fields[0].startsWith("qmssh") || fields[4] != "Quillmere SSH test") {
                continue;
            }
            // The digits after "qmssh" are the pid of the run that made the account. If /proc has
            // no such entry, that run has ended.
            const QByteArray pid = fields[0].mid(5);
            if (!QFile::exists(QStringLiteral("/proc/") + QString::fromLatin1(pid))) {
                SSHTestTools::Run(QStringLiteral("userdel"), {QString::fromLatin1(fields[0])});
            }
        }
    }

    void MakePasswordUser()
    {
        RemoveAbandonedUsers();
        // The pid in the name lets RemoveAbandonedUsers tell a live run's account from an
        // abandoned one.
        const QString name = QStringLiteral("qmssh%1").arg(::getpid());
        // A random 64-bit number in base 36 follows "Pw-", which gives at most 13 more characters.
        const QString password = QStringLiteral("Pw-%1").arg(QRandomGenerator::global()->generate64(), 0, 36);
        QString error = SSHTestTools::Run(
            QStringLiteral("useradd"), {QStringLiteral("-M"), QStringLiteral("-s"), QStringLiteral("/bin/sh"),
                                        QStringLiteral("-c"), QStringLiteral("Quillmere SSH test"), name});
        if (!error.isEmpty()) {
            PasswordUserProblem = error;
            return;
        }
        // The name is set before chpasswd runs, so the destructor deletes the account even if
        // setting the password fails.
        PasswordUser = name;
        // chpasswd reads "name:password" lines from stdin.
        error = SSHTestTools::Run(QStringLiteral("chpasswd"), {}, nullptr,
                                  (name + QLatin1Char(':') + password).toUtf8());
        if (!error.isEmpty()) {
            PasswordUserProblem = error;
            return;
        }
        PasswordUserPassword = password;
    }

    QTemporaryDir m_folder;
    QStringList m_extraHostKeys;
    // m_server is declared after m_folder, so it is destroyed first, before the folder and its
    // keys are removed.
    QProcess m_server;
};

// Echoes every byte back; the peer's end of sending is answered by closing once all is
// echoed. Plain blocking sockets, a thread per connection, so tests can block on theirs.
class TEchoServer
{
public:
    TEchoServer()
    {
        // CLOEXEC keeps the socket out of programs the test starts, such as sshd.
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // The zeroed address leaves port 0, so the kernel picks one, and getsockname reads it
        // back.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (m_listener < 0 ||
            ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof(address)) < 0 ||
            ::listen(m_listener, 16) < 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) < 0) {
            // On failure Port stays 0 and no thread is started.
            return;
        }
        Port = ntohs(address.sin_port);
        m_acceptor = std::thread([this] { Accept(); });
    }
    ~TEchoServer()
    {
        if (m_listener >= 0) {
            ::shutdown(m_listener, SHUT_RDWR);
        }
        if (m_acceptor.joinable()) {
            m_acceptor.join();
        }
        // Each connection thread ends only when its peer closes or a send fails, so the destructor
        // waits for clients to close.
        for (std::thread &connection : m_connections) {
            connection.join();
        }
        if (m_listener >= 0) {
            ::close(m_listener);
        }
    }

    int Port = 0;

private:
    void Accept()
    {
        for (;;) {
            const int socket = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (socket < 0) {
                // Interrupted or aborted accepts are retried. Any other error, including the one
                // caused by the destructor's shutdown, ends the loop.
                if (errno == EINTR || errno == ECONNABORTED) {
                    continue;
                }
                return;
            }
            m_connections.emplace_back([socket] { Echo(socket); });
        }
    }

    static void Echo(int socket)
    {
        char buffer[65536];
        for (;;) {
            const ssize_t received = ::recv(socket, buffer, sizeof(buffer), 0);
            if (received < 0 && errno == EINTR) {
                continue;
            }
            if (received <= 0) {
                break;
            }
            for (ssize_t sent = 0; sent < received;) {
                // MSG_NOSIGNAL makes a closed peer give an error instead of SIGPIPE, which would
                // end the test process. The loop resends whatever a partial send left.
                const ssize_t written = ::send(socket, buffer + sent, size_t(received - sent), MSG_NOSIGNAL);
                if (written < 0 && errno == EINTR) {
                    continue;
                }
                if (written <= 0) {
                    ::close(socket);
                    return;
                }
                sent += written;
            }
        }
        ::close(socket);
    }

    int m_listener = -1;
    std::thread m_acceptor;
    // Only the acceptor thread adds to this list. The destructor reads it only after joining that
    // thread.
    std::vector<std::thread> m_connections;
};
