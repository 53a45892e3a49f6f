#pragma once
// An SSH client on libssh: connects, checks the server's key against a key store (asking a
// caller-supplied judge about unknown keys), and authenticates by password or public key.
// Port forwards (USSHLocalForward) run over its session.

#include "foundation/UException.h"

#include <QString>
#include <functional>

class TSSHFileKeyStorage;
class TSSHLocalForward;
struct TSSHHostKey;
struct ssh_session_struct;

// A failure of the SSH connection or of a forward; the text carries libssh's own message.
class ESSHError final : public Exception
{
public:
    using Exception::Exception;
};

enum TSSHAuthenticationKind
{
    akPassword,
    // libssh's default keys and the SSH agent, or PrivateKeyFile when it is set.
    akPublicKey
};

// Asked about a server key that the store does not hold; true accepts it (and the client
// stores it), false refuses it and the connect fails.
using TSSHServerKeyValidation =
    std::function<bool(const QString &hostName, const QString &fingerprint, int keyBits)>;

class TSSHClient
{
public:
    TSSHClient();
    ~TSSHClient();
    TSSHClient(const TSSHClient &) = delete;
    TSSHClient &operator=(const TSSHClient &) = delete;

    QString HostName;
    int Port = 22;
    QString UserName;
    // The account's password; with public-key authentication, the key's passphrase when
    // not empty.
    QString Password;
    TSSHAuthenticationKind AuthenticationKind = akPassword;
    QString PrivateKeyFile;
    // Seconds allowed for connecting and for each step of the handshake.
    int Timeout = 15;
    // Not owned. Without a store every server key counts as unknown.
    TSSHFileKeyStorage *KeyStorage = nullptr;
    // Without a judge an unknown key is refused, so an unattended run never waits.
    TSSHServerKeyValidation OnServerKeyValidate;

    // Raises ESSHError; connecting a connected client does nothing.
    void Connect();
    // Stops a running forward first.
    void Disconnect();
    bool IsConnected() const;

private:
    friend class TSSHLocalForward;

    void CheckServerKey(ssh_session_struct *session);
    void Authenticate(ssh_session_struct *session);
    QString Address() const;
    static bool IsSessionUsable(ssh_session_struct *session);

    ssh_session_struct *m_session = nullptr;
    // While a forward runs, its thread alone touches the session.
    TSSHLocalForward *m_forward = nullptr;
    // Set when a forward saw the session die; libssh does not always notice on its own.
    bool m_sessionLost = false;
};
