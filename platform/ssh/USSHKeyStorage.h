#pragma once
// The store of accepted SSH server keys: one known-hosts file (OpenSSH's plain format, so
// the file can be read and mended with ordinary SSH tools) in a folder the caller names.

#include <QByteArray>
#include <QString>
#include <vector>

// A server's public key in its wire form, as the server sent it.
struct TSSHHostKey
{
    QString KeyType; // "ssh-ed25519", "ecdsa-sha2-nistp256", "ssh-rsa", ...
    QByteArray Blob;

    // OpenSSH's form: "SHA256:" and the unpadded base64 of the key's SHA-256 digest.
    QString Fingerprint() const;
    // The key's size in bits (modulus for RSA and DSA, curve for the others); 0 when the
    // key type is not one this program knows.
    int Bits() const;
    // The key type as written inside the blob; empty when the blob is malformed.
    static QString BlobKeyType(const QByteArray &blob);

    bool operator==(const TSSHHostKey &other) const { return KeyType == other.KeyType && Blob == other.Blob; }
};

enum TSSHKeyCheck
{
    kcUnknown, // nothing stored under the host's name
    kcMatch,   // one of the stored keys is the received key
    kcChanged  // keys are stored under the host's name, none of them is the received key
};

class TSSHFileKeyStorage
{
public:
    explicit TSSHFileKeyStorage(QString folder, QString fileName = QStringLiteral("ssh_known_hosts"));

    const QString &Folder() const { return m_folder; }
    QString FilePath() const;

    // Keys stored under the host's name (compared without case, as host names are); a
    // missing file holds none. A stored line for this host that cannot be read raises, so
    // a damaged entry never turns a known host into an unknown one.
    std::vector<TSSHHostKey> Keys(const QString &hostName) const;
    TSSHKeyCheck Check(const QString &hostName, const TSSHHostKey &key) const;
    // Adds the key under the host's name (the folder is made when missing); the file is
    // rewritten whole through a temporary file, so a failure leaves the old file as it was.
    void Store(const QString &hostName, const TSSHHostKey &key);

private:
    QString m_folder;
    QString m_fileName;
};
