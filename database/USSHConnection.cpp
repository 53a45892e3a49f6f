/*
 * Builds and tears down an SSH tunnel for a database connection. The constructor hands the
 * client's server-key check to ValidateServerKey. Open copies the settings onto the client,
 * connects, finds a free local port and starts the forward from that port to DestPort on HostName.
 * Close stops the forward before it disconnects. Open calls Close first, and a scope guard calls
 * it again when any later step raises, so a failed or repeated opening leaves at most one tunnel.
 * The key store is made on the first Open and lent to the client by pointer.
 */
#include "database/USSHConnection.h"

#include "foundation/UAppServices.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/USystemUtil.h"
#include "foundation/UUserDialogs.h"
#include "platform/ssh/USSHClient.h"
#include "platform/ssh/USSHKeyStorage.h"
#include "platform/ssh/USSHLocalForward.h"

#include <QScopeGuard>

namespace {
const QString PerUserFolderName = QStringLiteral("Quillmere");
}

TSSHConnection::TSSHConnection()
    : m_client(std::make_unique<TSSHClient>()), m_forward(std::make_unique<TSSHLocalForward>(m_client.get()))
{
    m_client->Timeout = 15;
    // The client calls this for the server's key, and whatever ValidateServerKey answers is
    // returned to the client as its verdict on that key.
    m_client->OnServerKeyValidate = [this](const QString &hostName, const QString &fingerprint, int keyBits) {
        return ValidateServerKey(hostName, fingerprint, keyBits);
    };
}

TSSHConnection::~TSSHConnection()
{
    // Close may raise, and no exception may leave a destructor, so the error is only written to
    // the log.
    try {
        Close();
    } catch (const Exception &error) {
        TLog::Global()->Error(QStringLiteral("TSSHConnection.Close: ") + error.Message());
    }
}

QString TSSHConnection::UnknownKeyQuestion(const QString &fingerprint, int keyBits)
{
    const QString lineBreak = QStringLiteral("\r\n");
    // The lines are joined with CR LF. For example, fingerprint "ab:cd" and 2048 bits give four
    // lines, the second ending "ab:cd." and the third "Key length: 2048 bits.".
    return QStringLiteral("The authenticity of server can not be verified.") + lineBreak +
           QStringLiteral("Fingerprint for the key received from server: ") + fingerprint + QLatin1Char('.') +
           lineBreak + QStringLiteral("Key length: ") + QString::number(keyBits) + QStringLiteral(" bits.") +
           lineBreak + QStringLiteral("Are you sure you want to continue connecting?");
}

bool TSSHConnection::ValidateServerKey(const QString &hostName, const QString &fingerprint, int keyBits) const
{
    // Nobody is there to answer on an unattended run; refusing is the only safe answer.
    if (!UAppServices::IsGUI()) {
        TLog::Global()->Error(
            QStringLiteral("The SSH server %1 sent a key that is not known (fingerprint %2); "
                           "log on once in the window to accept it.")
                .arg(hostName, fingerprint));
        return false;
    }
    // In a window, the person's yes or no to the question is the verdict on the key.
    return UUserDialogs::Confirm(UnknownKeyQuestion(fingerprint, keyBits));
}

void TSSHConnection::FindLocalPort()
{
    // Each busy port uses up one unit of the budget. From 4217 with a budget of 20, ports 4217 to
    // 4236 are tried. If all of them are listening, the raise comes at 4236, and LocalPort is left
    // there for the next opening.
    int budget = LocalPortBudget;
    while (USystemUtil::IsPortListening(LocalPort)) {
        if (--budget == 0)
            throw Exception(QStringLiteral("Can not use SSH tunneling: bing listen port error."));
        ++LocalPort;
    }
}

void TSSHConnection::Open()
{
    // Any tunnel that is already open is closed first, so reopening replaces it rather than adding
    // a second one.
    Close();
    if (!m_keyStorage) {
        // Made only once. The client keeps the raw pointer, and the store stays owned here for the
        // object's whole life.
        m_keyStorage = std::make_unique<TSSHFileKeyStorage>(USystemUtil::GetAppDataDir(PerUserFolderName));
        m_client->KeyStorage = m_keyStorage.get();
    }
    m_client->HostName = HostName;
    m_client->Port = Port;
    m_client->UserName = UserName;
    m_client->Password = Password;
    // The comparison is exact and case-sensitive, so "password" in lower case chooses public-key
    // authentication.
    m_client->AuthenticationKind = AuthenticationKind == QLatin1String("Password") ? akPassword : akPublicKey;
    // A tunnel that fails half-way leaves neither the session nor the listener behind.
    auto closeOnFailure = qScopeGuard([this] { Close(); });
    // From here on, a raise from Connect, FindLocalPort or Start runs the guard, which stops the
    // forward and disconnects.
    m_client->Connect();
    FindLocalPort();
    m_forward->SourcePort = LocalPort;
    m_forward->DestPort = DestPort;
    // The forward's destination is the same host name that the SSH session connects to.
    m_forward->DestHost = HostName;
    m_forward->Start();
    // The guard is dismissed only after Start has returned, so a tunnel that is fully open stays
    // open.
    closeOnFailure.dismiss();
    TLog::Global()->Info(
        QStringLiteral("SSH tunnel 127.0.0.1:%1 to %2:%3 open").arg(LocalPort).arg(HostName).arg(DestPort));
}

void TSSHConnection::Close()
{
    // Runs from Open, from the failure guard and from the destructor, so it also runs when nothing
    // is open.
    m_forward->Stop();
    m_client->Disconnect();
}

bool TSSHConnection::Active() const
{
    return m_client->IsConnected() && m_forward->Active();
}

bool TSSHConnection::Connected() const
{
    return m_client->IsConnected();
}
