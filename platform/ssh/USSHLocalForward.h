#pragma once
// Local port forwarding over a connected TSSHClient: a listener on the loopback interface
// whose every accepted connection is carried through its own direct-tcpip channel to a
// destination as the SSH server sees it. The forward runs on a thread of its own; libssh
// sessions are not thread-safe, so while it runs that thread alone uses the session.

#include <QString>
#include <memory>
#include <mutex>

class TSSHClient;

class TSSHLocalForward
{
public:
    // The client is not owned; one forward runs on a client at a time.
    explicit TSSHLocalForward(TSSHClient *client);
    ~TSSHLocalForward();
    TSSHLocalForward(const TSSHLocalForward &) = delete;
    TSSHLocalForward &operator=(const TSSHLocalForward &) = delete;

    // Port on 127.0.0.1; 0 lets the system choose one (see ListenPort).
    int SourcePort = 0;
    QString DestHost;
    int DestPort = 0;

    // Listens and starts the forwarding thread; a running forward is stopped first.
    // Raises ESSHError when the client is not connected or the port can not be listened on.
    void Start();
    // Ends the thread, closing the listener, every accepted socket and every channel.
    void Stop();
    // Started and still forwarding (the thread ends by itself when the SSH session is lost).
    bool Active() const;
    int ListenPort() const;
    // The last failure inside the forwarding thread (a refused channel, a lost session);
    // such failures end one connection, or all when the session is gone, and are kept here
    // because they happen away from any caller.
    QString LastError() const;

private:
    friend class TSSHClient;
    struct TPump;

    bool SessionAlive() const;
    void SetLastError(const QString &message);

    TSSHClient *m_client;
    std::unique_ptr<TPump> m_pump;
    mutable std::mutex m_errorLock;
    QString m_lastError;
};
