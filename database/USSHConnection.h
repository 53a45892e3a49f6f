#pragma once
// An SSH tunnel for a database connection: an SSH client, one local port forward from a
// port on 127.0.0.1 to the database port on the SSH host, and the per-user store of
// accepted server keys.

#include "foundation/UObject.h"

#include <QString>
#include <memory>

class TSSHClient;
class TSSHFileKeyStorage;
class TSSHLocalForward;

class TSSHConnection final : public TObject
{
    QM_OBJECT(USSHConnection, TSSHConnection)

public:
    static constexpr int DefaultLocalPort = 4217;
    // Ports tried in a row, from LocalPort upward, before giving up.
    static constexpr int LocalPortBudget = 20;

    TSSHConnection();
    ~TSSHConnection() override;

    QString HostName;
    int Port = 22;
    QString UserName;
    // "Password", or public-key authentication for any other text.
    QString AuthenticationKind = QStringLiteral("Password");
    QString Password;
    // Where the search for a free port starts; after an opening it holds the port the tunnel
    // listens on (or the last one tried), so the next opening starts there.
    int LocalPort = DefaultLocalPort;
    // The database port that the tunnel reaches on the SSH host.
    int DestPort = 0;

    // Connects the client (checking the server's key) and starts the forward; a tunnel that
    // is open is closed first. Raises ESSHError, or Exception "Can not use SSH tunneling:
    // bing listen port error." when no port is free; on failure nothing stays open.
    void Open();
    // Stops the forward, then disconnects the client.
    void Close();
    // Connected and forwarding.
    bool Active() const;
    // The SSH session is up (also while a failed opening would still hold it).
    bool Connected() const;

    // The question asked about a server key the store does not hold.
    static QString UnknownKeyQuestion(const QString &fingerprint, int keyBits);

private:
    bool ValidateServerKey(const QString &hostName, const QString &fingerprint, int keyBits) const;
    void FindLocalPort();

    std::unique_ptr<TSSHClient> m_client;
    std::unique_ptr<TSSHLocalForward> m_forward;
    // Made on the first opening, in the per-user folder, so a logon that never uses a tunnel
    // never needs that folder.
    std::unique_ptr<TSSHFileKeyStorage> m_keyStorage;
};
