#include "platform/ssh/USSHLocalForward.h"

#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "platform/ssh/USSHClient.h"

#include <QByteArray>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <libssh/libssh.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

void CloseDescriptor(int &fd)
{
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// Bytes waiting for one side; sent from the front without moving the rest each time.
struct TPendingBytes
{
    QByteArray Data;
    qsizetype Offset = 0;

    bool IsEmpty() const { return Offset >= Data.size(); }
    const char *Front() const { return Data.constData() + Offset; }
    qsizetype Size() const { return Data.size() - Offset; }
    void Consume(qsizetype count)
    {
        Offset += count;
        if (Offset >= Data.size()) {
            Data.clear();
            Offset = 0;
        }
    }
};

// One accepted connection and its channel; used by the forwarding thread only.
struct TTunnelConnection
{
    int Socket = -1;
    int PeerPort = 0;
    ssh_channel Channel = nullptr;
    bool Open = false;
    bool LocalEof = false;
    bool EofSentToChannel = false;
    bool ChannelEof = false;
    bool LocalShutdown = false;
    bool Done = false;
    TPendingBytes ToChannel;
    TPendingBytes ToLocal;

    short WantedEvents() const
    {
        short events = 0;
        if (Open && !LocalEof && ToChannel.IsEmpty()) {
            events |= POLLIN;
        }
        if (!ToLocal.IsEmpty()) {
            events |= POLLOUT;
        }
        return events;
    }

    void Close()
    {
        if (Channel != nullptr) {
            if (ssh_channel_is_open(Channel)) {
                ssh_channel_close(Channel);
            }
            ssh_channel_free(Channel);
            Channel = nullptr;
        }
        CloseDescriptor(Socket);
    }
};

constexpr int TransferChunk = 64 * 1024;

} // namespace

struct TSSHLocalForward::TPump
{
    TPump(TSSHLocalForward *owner, ssh_session session) : Owner(owner), Session(session) {}
    ~TPump()
    {
        CloseDescriptor(Listener);
        CloseDescriptor(WakeRead);
        CloseDescriptor(WakeWrite);
    }

    void Run();
    // Polls and pumps until stopped, a failed poll, or a lost session (SessionAlive then false).
    void Forward(ssh_event event, const ssh_counter_struct &received);
    // The wake pipe, the listener, the session's socket, then each connection in order.
    void WatchDescriptors(std::vector<pollfd> &descriptors, int sessionSocket);
    void PumpAll(const ssh_counter_struct &received);
    void CloseDoneConnections();
    void AcceptAll();
    void Pump(TTunnelConnection &connection);
    // False while the server has not answered yet, or when it refused the channel.
    bool OpenChannel(TTunnelConnection &connection);
    // Each false once the connection is done: the rest of its pass is skipped.
    bool CarryToLocal(TTunnelConnection &connection);
    bool CarryToChannel(TTunnelConnection &connection);
    bool FlushToLocal(TTunnelConnection &connection);
    bool FlushToChannel(TTunnelConnection &connection);
    void Fail(TTunnelConnection &connection, const QString &message);

    TSSHLocalForward *Owner;
    ssh_session Session;
    QByteArray DestHost;
    int DestPort = 0;
    int ListenPort = 0;
    int Listener = -1;
    int WakeRead = -1;
    int WakeWrite = -1;
    std::thread Thread;
    std::atomic<bool> Running{false};
    std::atomic<bool> SessionAlive{true};
    // Forwarding thread only:
    std::vector<std::unique_ptr<TTunnelConnection>> Connections;
    char Buffer[TransferChunk];
};

void TSSHLocalForward::TPump::Fail(TTunnelConnection &connection, const QString &message)
{
    Owner->SetLastError(message);
    connection.Done = true;
}

void TSSHLocalForward::TPump::AcceptAll()
{
    for (;;) {
        sockaddr_in peer{};
        socklen_t length = sizeof(peer);
        const int socket =
            ::accept4(Listener, reinterpret_cast<sockaddr *>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (socket < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                Owner->SetLastError(QStringLiteral("Can not accept a connection on 127.0.0.1:%1: %2")
                                        .arg(ListenPort)
                                        .arg(SystemError(errno)));
            }
            return;
        }
        // Database protocols send small request packets and wait for the answer.
        const int noDelay = 1;
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
        auto connection = std::make_unique<TTunnelConnection>();
        connection->Socket = socket;
        connection->PeerPort = ntohs(peer.sin_port);
        connection->Channel = ssh_channel_new(Session);
        if (connection->Channel == nullptr) {
            Owner->SetLastError(QStringLiteral("Can not create an SSH channel: %1")
                                    .arg(QString::fromUtf8(ssh_get_error(Session))));
            connection->Close();
            continue;
        }
        Connections.push_back(std::move(connection));
    }
}

bool TSSHLocalForward::TPump::FlushToLocal(TTunnelConnection &connection)
{
    while (!connection.ToLocal.IsEmpty()) {
        const ssize_t sent = ::send(connection.Socket, connection.ToLocal.Front(),
                                    size_t(connection.ToLocal.Size()), MSG_NOSIGNAL);
        if (sent > 0) {
            connection.ToLocal.Consume(sent);
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return true;
        } else {
            // The local program went away; what the server still sends has no reader.
            connection.Done = true;
            return false;
        }
    }
    return true;
}

bool TSSHLocalForward::TPump::FlushToChannel(TTunnelConnection &connection)
{
    while (!connection.ToChannel.IsEmpty()) {
        // Writing no more than the server's window never makes libssh wait for it.
        const uint32_t window = ssh_channel_window_size(connection.Channel);
        if (window == 0) {
            return true;
        }
        const uint32_t count = std::min<uint32_t>(window, uint32_t(connection.ToChannel.Size()));
        const int written = ssh_channel_write(connection.Channel, connection.ToChannel.Front(), count);
        if (written == SSH_ERROR) {
            Fail(connection, QStringLiteral("Can not write to the SSH channel to %1:%2: %3")
                                 .arg(QString::fromUtf8(DestHost))
                                 .arg(DestPort)
                                 .arg(QString::fromUtf8(ssh_get_error(Session))));
            return false;
        }
        if (written <= 0) {
            // Key re-exchange in progress: the session's own traffic wakes us again.
            return true;
        }
        connection.ToChannel.Consume(written);
    }
    return true;
}

bool TSSHLocalForward::TPump::OpenChannel(TTunnelConnection &connection)
{
    const int opened = ssh_channel_open_forward(connection.Channel, DestHost.constData(), DestPort,
                                                "127.0.0.1", connection.PeerPort);
    if (opened == SSH_AGAIN) {
        return false;
    }
    if (opened != SSH_OK) {
        Fail(connection, QStringLiteral("Can not open an SSH channel to %1:%2: %3")
                             .arg(QString::fromUtf8(DestHost))
                             .arg(DestPort)
                             .arg(QString::fromUtf8(ssh_get_error(Session))));
        return false;
    }
    connection.Open = true;
    return true;
}

bool TSSHLocalForward::TPump::CarryToLocal(TTunnelConnection &connection)
{
    // Server to local program. The channel is drained until the local socket is full:
    // data left in libssh's buffers would wake no poll.
    for (;;) {
        if (!FlushToLocal(connection)) {
            return false;
        }
        if (!connection.ToLocal.IsEmpty() || connection.ChannelEof) {
            break;
        }
        const int read = ssh_channel_read_nonblocking(connection.Channel, Buffer, sizeof(Buffer), 0);
        if (read == SSH_EOF) {
            connection.ChannelEof = true;
        } else if (read < 0) {
            Fail(connection, QStringLiteral("Can not read from the SSH channel to %1:%2: %3")
                                 .arg(QString::fromUtf8(DestHost))
                                 .arg(DestPort)
                                 .arg(QString::fromUtf8(ssh_get_error(Session))));
            return false;
        } else if (read == 0) {
            connection.ChannelEof = ssh_channel_is_eof(connection.Channel) != 0;
            break;
        } else {
            connection.ToLocal.Data.append(Buffer, read);
        }
    }
    if (connection.ChannelEof && connection.ToLocal.IsEmpty() && !connection.LocalShutdown) {
        ::shutdown(connection.Socket, SHUT_WR);
        connection.LocalShutdown = true;
    }
    return true;
}

bool TSSHLocalForward::TPump::CarryToChannel(TTunnelConnection &connection)
{
    // Local program to server, no faster than the server's window allows.
    for (;;) {
        if (!FlushToChannel(connection)) {
            return false;
        }
        if (!connection.ToChannel.IsEmpty() || connection.LocalEof) {
            break;
        }
        const ssize_t received = ::recv(connection.Socket, Buffer, sizeof(Buffer), 0);
        if (received > 0) {
            connection.ToChannel.Data.append(Buffer, qsizetype(received));
        } else if (received == 0) {
            connection.LocalEof = true;
        } else if (errno == EINTR) {
            continue;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            break;
        } else {
            connection.Done = true;
            return false;
        }
    }
    if (connection.LocalEof && connection.ToChannel.IsEmpty() && !connection.EofSentToChannel) {
        ssh_channel_send_eof(connection.Channel);
        connection.EofSentToChannel = true;
    }
    return true;
}

void TSSHLocalForward::TPump::Pump(TTunnelConnection &connection)
{
    if (connection.Done) {
        return;
    }
    if (!connection.Open && !OpenChannel(connection)) {
        return;
    }
    if (!CarryToLocal(connection) || !CarryToChannel(connection)) {
        return;
    }
    if ((connection.LocalShutdown && connection.EofSentToChannel) ||
        (ssh_channel_is_closed(connection.Channel) && connection.ToLocal.IsEmpty())) {
        connection.Done = true;
    }
}

void TSSHLocalForward::TPump::WatchDescriptors(std::vector<pollfd> &descriptors, int sessionSocket)
{
    short sessionEvents = POLLIN;
    if ((ssh_get_poll_flags(Session) & SSH_WRITE_PENDING) != 0) {
        sessionEvents |= POLLOUT;
    }
    descriptors.clear();
    descriptors.push_back(pollfd{WakeRead, POLLIN, 0});
    descriptors.push_back(pollfd{Listener, POLLIN, 0});
    descriptors.push_back(pollfd{sessionSocket, sessionEvents, 0});
    for (const auto &connection : Connections) {
        const short events = connection->WantedEvents();
        descriptors.push_back(pollfd{events != 0 ? connection->Socket : -1, events, 0});
    }
}

void TSSHLocalForward::TPump::PumpAll(const ssh_counter_struct &received)
{
    // Reading one channel can pull another channel's data off the socket; passes
    // repeat until one reads nothing new, so no channel is left holding data.
    uint64_t before = 0;
    do {
        before = received.in_bytes;
        for (const auto &connection : Connections) {
            Pump(*connection);
        }
    } while (received.in_bytes != before && TSSHClient::IsSessionUsable(Session));
}

void TSSHLocalForward::TPump::CloseDoneConnections()
{
    for (auto it = Connections.begin(); it != Connections.end();) {
        if ((*it)->Done) {
            (*it)->Close();
            it = Connections.erase(it);
        } else {
            ++it;
        }
    }
}

void TSSHLocalForward::TPump::Forward(ssh_event event, const ssh_counter_struct &received)
{
    std::vector<pollfd> descriptors;
    for (;;) {
        const int sessionSocket = ssh_get_fd(Session);
        if (sessionSocket < 0) {
            SessionAlive = false;
            return;
        }
        WatchDescriptors(descriptors, sessionSocket);
        if (::poll(descriptors.data(), nfds_t(descriptors.size()), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            Owner->SetLastError(QStringLiteral("SSH port forwarding stopped: %1").arg(SystemError(errno)));
            return;
        }
        if (descriptors[0].revents != 0) {
            return;
        }
        if ((descriptors[2].revents & POLLNVAL) != 0) {
            SessionAlive = false;
            return;
        }
        if (descriptors[2].revents != 0) {
            ssh_event_dopoll(event, 0);
        }
        if ((descriptors[1].revents & POLLIN) != 0) {
            AcceptAll();
        }
        PumpAll(received);
        if (!TSSHClient::IsSessionUsable(Session)) {
            SessionAlive = false;
            return;
        }
        CloseDoneConnections();
    }
}

void TSSHLocalForward::TPump::Run()
{
    ssh_event event = ssh_event_new();
    // The session alone in a libssh event: polling it makes libssh read and write the
    // socket, and the channel calls below then never run our own descriptors' handlers.
    if (event == nullptr || ssh_event_add_session(event, Session) != SSH_OK) {
        Owner->SetLastError(QStringLiteral("Can not prepare the SSH session for port forwarding."));
        if (event != nullptr) {
            ssh_event_free(event);
        }
        Running = false;
        return;
    }
    ssh_counter_struct received{};
    ssh_set_counters(Session, &received, nullptr);

    Forward(event, received);
    if (!SessionAlive) {
        Owner->SetLastError(
            QStringLiteral("The SSH connection was lost: %1").arg(QString::fromUtf8(ssh_get_error(Session))));
    }
    for (const auto &connection : Connections) {
        connection->Close();
    }
    Connections.clear();
    ssh_set_counters(Session, nullptr, nullptr);
    ssh_event_remove_session(event, Session);
    ssh_event_free(event);
    Running = false;
}

TSSHLocalForward::TSSHLocalForward(TSSHClient *client) : m_client(client) {}

TSSHLocalForward::~TSSHLocalForward()
{
    Stop();
}

void TSSHLocalForward::Start()
{
    Stop();
    if (m_client == nullptr || m_client->m_session == nullptr || !m_client->IsConnected()) {
        throw ESSHError(
            QStringLiteral("Can not start SSH port forwarding: the SSH client is not connected."));
    }
    if (m_client->m_forward != nullptr) {
        throw ESSHError(QStringLiteral("Can not start SSH port forwarding: another forward runs on this SSH "
                                       "connection."));
    }
    if (DestHost.isEmpty() || DestPort < 1 || DestPort > 65535) {
        throw ESSHError(
            QStringLiteral("Can not start SSH port forwarding: the destination \"%1:%2\" is not valid.")
                .arg(DestHost)
                .arg(DestPort));
    }
    if (SourcePort < 0 || SourcePort > 65535) {
        throw ESSHError(
            QStringLiteral("Can not start SSH port forwarding: %1 is not a port number.").arg(SourcePort));
    }

    auto pump = std::make_unique<TPump>(this, m_client->m_session);
    pump->DestHost = DestHost.toUtf8();
    pump->DestPort = DestPort;
    const auto listenError = [&](int error) {
        return ESSHError(QStringLiteral("Can not listen on 127.0.0.1:%1 for SSH port forwarding: %2")
                             .arg(SourcePort)
                             .arg(SystemError(error)));
    };
    pump->Listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (pump->Listener < 0) {
        throw listenError(errno);
    }
    // Lets a forward restart on its port while old connections linger in TIME_WAIT; a
    // port that something listens on still refuses the bind.
    const int reuse = 1;
    ::setsockopt(pump->Listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(SourcePort));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(pump->Listener, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) < 0 ||
        ::listen(pump->Listener, SOMAXCONN) < 0) {
        throw listenError(errno);
    }
    socklen_t length = sizeof(address);
    ::getsockname(pump->Listener, reinterpret_cast<sockaddr *>(&address), &length);
    pump->ListenPort = ntohs(address.sin_port);
    int wake[2];
    if (::pipe2(wake, O_NONBLOCK | O_CLOEXEC) < 0) {
        throw ESSHError(QStringLiteral("Can not start SSH port forwarding: %1").arg(SystemError(errno)));
    }
    pump->WakeRead = wake[0];
    pump->WakeWrite = wake[1];

    {
        const std::lock_guard<std::mutex> lock(m_errorLock);
        m_lastError.clear();
    }
    ssh_set_blocking(m_client->m_session, 0);
    pump->Running = true;
    TPump *running = pump.get();
    try {
        pump->Thread = std::thread([running] { running->Run(); });
    } catch (const std::system_error &error) {
        ssh_set_blocking(m_client->m_session, 1);
        throw ESSHError(QStringLiteral("Can not start SSH port forwarding: %1")
                            .arg(QString::fromLocal8Bit(error.what())));
    }
    m_client->m_forward = this;
    m_pump = std::move(pump);
    TLog::Global()->Info(QStringLiteral("SSH port forwarding from 127.0.0.1:%1 to %2:%3 started")
                             .arg(m_pump->ListenPort)
                             .arg(DestHost)
                             .arg(DestPort));
}

void TSSHLocalForward::Stop()
{
    if (!m_pump) {
        return;
    }
    const char wake = 1;
    while (::write(m_pump->WakeWrite, &wake, 1) < 0 && errno == EINTR) {
    }
    if (m_pump->Thread.joinable()) {
        m_pump->Thread.join();
    }
    ssh_session session = m_pump->Session;
    const bool alive = m_pump->SessionAlive;
    const int port = m_pump->ListenPort;
    m_pump.reset();
    ssh_set_blocking(session, 1);
    if (alive) {
        // Sends the channel closes the thread queued.
        ssh_blocking_flush(session, (m_client->Timeout > 0 ? m_client->Timeout : 15) * 1000);
    }
    m_client->m_forward = nullptr;
    m_client->m_sessionLost = !alive;
    TLog::Global()->Info(QStringLiteral("SSH port forwarding from 127.0.0.1:%1 stopped").arg(port));
}

bool TSSHLocalForward::Active() const
{
    return m_pump && m_pump->Running;
}

int TSSHLocalForward::ListenPort() const
{
    return m_pump ? m_pump->ListenPort : 0;
}

QString TSSHLocalForward::LastError() const
{
    const std::lock_guard<std::mutex> lock(m_errorLock);
    return m_lastError;
}

bool TSSHLocalForward::SessionAlive() const
{
    return !m_pump || m_pump->SessionAlive;
}

void TSSHLocalForward::SetLastError(const QString &message)
{
    const std::lock_guard<std::mutex> lock(m_errorLock);
    m_lastError = message;
}
