#include "platform/ssh/USSHClient.h"

#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "platform/ssh/USSHKeyStorage.h"
#include "platform/ssh/USSHLocalForward.h"

#include <QStringList>
#include <libssh/libssh.h>
#include <memory>

namespace {

struct TKeyDeleter
{
    void operator()(ssh_key key) const { ssh_key_free(key); }
};
using TKeyPointer = std::unique_ptr<ssh_key_struct, TKeyDeleter>;

struct TSessionDeleter
{
    void operator()(ssh_session session) const
    {
        ssh_disconnect(session);
        ssh_free(session);
    }
};
using TSessionPointer = std::unique_ptr<ssh_session_struct, TSessionDeleter>;

QString LibsshError(ssh_session session)
{
    return QString::fromUtf8(ssh_get_error(session));
}

// The host-key algorithms to offer, those of the keys already stored for the host first:
// a server holding several keys then shows the one the store knows, instead of another
// that would look like a changed key.
QString PreferredHostKeyAlgorithms(const std::vector<TSSHHostKey> &storedKeys)
{
    static const QStringList defaults = {
        QStringLiteral("ssh-ed25519"),         QStringLiteral("ecdsa-sha2-nistp521"),
        QStringLiteral("ecdsa-sha2-nistp384"), QStringLiteral("ecdsa-sha2-nistp256"),
        QStringLiteral("rsa-sha2-512"),        QStringLiteral("rsa-sha2-256")};
    QStringList algorithms;
    for (const TSSHHostKey &key : storedKeys) {
        if (key.KeyType == QLatin1String("ssh-rsa")) {
            algorithms << QStringLiteral("rsa-sha2-512") << QStringLiteral("rsa-sha2-256");
        } else {
            algorithms << key.KeyType;
        }
    }
    algorithms << defaults;
    algorithms.removeDuplicates();
    return algorithms.join(QLatin1Char(','));
}

} // namespace

TSSHClient::TSSHClient() = default;

TSSHClient::~TSSHClient()
{
    Disconnect();
}

QString TSSHClient::Address() const
{
    return QStringLiteral("%1:%2").arg(HostName).arg(Port);
}

bool TSSHClient::IsSessionUsable(ssh_session_struct *session)
{
    return session != nullptr && ssh_is_connected(session) != 0 &&
           (ssh_get_status(session) & (SSH_CLOSED | SSH_CLOSED_ERROR)) == 0;
}

bool TSSHClient::IsConnected() const
{
    if (m_session == nullptr || m_sessionLost) {
        return false;
    }
    if (m_forward != nullptr) {
        return m_forward->SessionAlive();
    }
    return IsSessionUsable(m_session);
}

void TSSHClient::Connect()
{
    if (IsConnected()) {
        return;
    }
    // A session that died underneath is dropped before the new one is made.
    Disconnect();
    if (HostName.isEmpty()) {
        throw ESSHError(QStringLiteral("Can not connect to an SSH server: no host name is given."));
    }
    if (Port < 1 || Port > 65535) {
        throw ESSHError(QStringLiteral("Can not connect to the SSH server %1: %2 is not a port number.")
                            .arg(HostName)
                            .arg(Port));
    }
    TSessionPointer session(ssh_new());
    if (!session) {
        throw ESSHError(QStringLiteral("Can not create an SSH session."));
    }
    const auto setOption = [&](ssh_options_e option, const void *value) {
        if (ssh_options_set(session.get(), option, value) < 0) {
            throw ESSHError(QStringLiteral("Can not set up the SSH session for %1: %2")
                                .arg(Address(), LibsshError(session.get())));
        }
    };
    const QByteArray host = HostName.toUtf8();
    const int port = Port;
    const long timeout = Timeout > 0 ? Timeout : 15;
    // The program's own settings decide, not the user's OpenSSH files.
    const bool processConfig = false;
    setOption(SSH_OPTIONS_HOST, host.constData());
    setOption(SSH_OPTIONS_PORT, &port);
    setOption(SSH_OPTIONS_TIMEOUT, &timeout);
    setOption(SSH_OPTIONS_PROCESS_CONFIG, &processConfig);
    setOption(SSH_OPTIONS_KNOWNHOSTS, "/dev/null");
    setOption(SSH_OPTIONS_GLOBAL_KNOWNHOSTS, "/dev/null");
    if (!UserName.isEmpty()) {
        const QByteArray user = UserName.toUtf8();
        setOption(SSH_OPTIONS_USER, user.constData());
    }
    if (KeyStorage != nullptr) {
        const std::vector<TSSHHostKey> stored = KeyStorage->Keys(HostName);
        if (!stored.empty()) {
            const QByteArray algorithms = PreferredHostKeyAlgorithms(stored).toLatin1();
            setOption(SSH_OPTIONS_HOSTKEYS, algorithms.constData());
        }
    }

    if (ssh_connect(session.get()) != SSH_OK) {
        throw ESSHError(QStringLiteral("Can not connect to the SSH server %1: %2")
                            .arg(Address(), LibsshError(session.get())));
    }
    // The key is settled before any password leaves this machine.
    CheckServerKey(session.get());
    Authenticate(session.get());

    m_session = session.release();
    TLog::Global()->Info(QStringLiteral("SSH connected to %1 as %2").arg(Address(), UserName));
}

void TSSHClient::CheckServerKey(ssh_session_struct *session)
{
    ssh_key received = nullptr;
    if (ssh_get_server_publickey(session, &received) != SSH_OK) {
        throw ESSHError(QStringLiteral("Can not read the host key of the SSH server %1: %2")
                            .arg(Address(), LibsshError(session)));
    }
    const TKeyPointer key(received);
    char *base64 = nullptr;
    if (ssh_pki_export_pubkey_base64(key.get(), &base64) != SSH_OK) {
        throw ESSHError(QStringLiteral("Can not read the host key of the SSH server %1.").arg(Address()));
    }
    const QByteArray blob = QByteArray::fromBase64(base64);
    ssh_string_free_char(base64);
    const TSSHHostKey hostKey{TSSHHostKey::BlobKeyType(blob), blob};
    const QString fingerprint = hostKey.Fingerprint();

    const TSSHKeyCheck check = KeyStorage != nullptr ? KeyStorage->Check(HostName, hostKey) : kcUnknown;
    if (check == kcMatch) {
        return;
    }
    if (check == kcChanged) {
        throw ESSHError(
            QStringLiteral("The host key of the SSH server %1 has changed: the key received (%2 %3) "
                           "is not the one stored in \"%4\". Someone may be intercepting the "
                           "connection; if the server's key was replaced on purpose, remove the old "
                           "key of %1 from that file.")
                .arg(HostName, hostKey.KeyType, fingerprint, KeyStorage->FilePath()));
    }
    if (!OnServerKeyValidate) {
        throw ESSHError(
            QStringLiteral("The host key of the SSH server %1 is not known and nobody is there to "
                           "accept it (%2 %3).")
                .arg(HostName, hostKey.KeyType, fingerprint));
    }
    if (!OnServerKeyValidate(HostName, fingerprint, hostKey.Bits())) {
        throw ESSHError(QStringLiteral("The host key of the SSH server %1 was not accepted (%2 %3).")
                            .arg(HostName, hostKey.KeyType, fingerprint));
    }
    if (KeyStorage != nullptr) {
        KeyStorage->Store(HostName, hostKey);
    }
}

void TSSHClient::Authenticate(ssh_session_struct *session)
{
    const QByteArray secret = Password.toUtf8();
    const char *passphrase = secret.isEmpty() ? nullptr : secret.constData();
    int result = SSH_AUTH_ERROR;
    if (AuthenticationKind == akPassword) {
        result = ssh_userauth_password(session, nullptr, secret.constData());
    } else if (!PrivateKeyFile.isEmpty()) {
        ssh_key privateKey = nullptr;
        if (ssh_pki_import_privkey_file(PrivateKeyFile.toLocal8Bit().constData(), passphrase, nullptr,
                                        nullptr, &privateKey) != SSH_OK) {
            throw ESSHError(QStringLiteral("Can not read the private key file \"%1\" for the SSH server %2 "
                                           "(missing, unreadable, or a wrong passphrase).")
                                .arg(PrivateKeyFile, Address()));
        }
        const TKeyPointer keyOwner(privateKey);
        result = ssh_userauth_publickey(session, nullptr, privateKey);
    } else {
        result = ssh_userauth_publickey_auto(session, nullptr, passphrase);
    }
    if (result == SSH_AUTH_SUCCESS) {
        return;
    }
    if (result == SSH_AUTH_PARTIAL) {
        throw ESSHError(
            QStringLiteral("The SSH server %1 asks user %2 for further authentication, which this "
                           "program does not offer.")
                .arg(Address(), UserName));
    }
    throw ESSHError(QStringLiteral("SSH authentication of user %1 on %2 failed: %3")
                        .arg(UserName, Address(), LibsshError(session)));
}

void TSSHClient::Disconnect()
{
    if (m_forward != nullptr) {
        m_forward->Stop();
    }
    if (m_session == nullptr) {
        return;
    }
    TSessionPointer session(m_session);
    m_session = nullptr;
    m_sessionLost = false;
    session.reset();
    TLog::Global()->Info(QStringLiteral("SSH disconnected from %1").arg(Address()));
}
