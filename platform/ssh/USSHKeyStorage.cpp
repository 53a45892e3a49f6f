#include "platform/ssh/USSHKeyStorage.h"

#include "foundation/UException.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <bit>
#include <optional>

namespace {

// Reads the length-prefixed strings of the SSH wire format.
class TWireReader
{
public:
    explicit TWireReader(const QByteArray &data) : m_data(data) {}

    std::optional<QByteArray> ReadString()
    {
        if (m_data.size() - m_offset < 4) {
            return std::nullopt;
        }
        const auto *bytes = reinterpret_cast<const unsigned char *>(m_data.constData() + m_offset);
        const quint32 length = (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) |
                               (quint32(bytes[2]) << 8) | quint32(bytes[3]);
        m_offset += 4;
        if (quint64(m_data.size() - m_offset) < length) {
            return std::nullopt;
        }
        QByteArray text = m_data.mid(m_offset, qsizetype(length));
        m_offset += qsizetype(length);
        return text;
    }

private:
    const QByteArray &m_data;
    qsizetype m_offset = 0;
};

int MpintBits(const QByteArray &number)
{
    qsizetype first = 0;
    while (first < number.size() && number[first] == '\0') {
        ++first;
    }
    if (first == number.size()) {
        return 0;
    }
    const auto leading = static_cast<unsigned char>(number[first]);
    return int(number.size() - first - 1) * 8 + std::bit_width(leading);
}

// The field of a known-hosts line that names the hosts: a comma-separated list.
bool NamesHost(const QString &hostField, const QString &hostName)
{
    const QStringList names = hostField.split(QLatin1Char(','));
    for (const QString &name : names) {
        if (name.compare(hostName, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

// A name that would change the meaning of the line it is written into.
bool IsStorableHostName(const QString &hostName)
{
    if (hostName.isEmpty()) {
        return false;
    }
    const QChar first = hostName.front();
    if (first == QLatin1Char('#') || first == QLatin1Char('@') || first == QLatin1Char('|') ||
        first == QLatin1Char('!')) {
        return false;
    }
    for (const QChar c : hostName) {
        if (c.isSpace() || c == QLatin1Char(',') || c.category() == QChar::Other_Control) {
            return false;
        }
    }
    return true;
}

} // namespace

QString TSSHHostKey::Fingerprint() const
{
    const QByteArray digest = QCryptographicHash::hash(Blob, QCryptographicHash::Sha256);
    return QStringLiteral("SHA256:") + QString::fromLatin1(digest.toBase64(QByteArray::OmitTrailingEquals));
}

QString TSSHHostKey::BlobKeyType(const QByteArray &blob)
{
    TWireReader reader(blob);
    const std::optional<QByteArray> type = reader.ReadString();
    return type ? QString::fromLatin1(*type) : QString();
}

int TSSHHostKey::Bits() const
{
    TWireReader reader(Blob);
    const std::optional<QByteArray> type = reader.ReadString();
    if (!type) {
        return 0;
    }
    if (*type == "ssh-ed25519" || *type == "sk-ssh-ed25519@openssh.com") {
        return 256;
    }
    if (*type == "ssh-ed448") {
        return 456;
    }
    if (*type == "ecdsa-sha2-nistp256" || *type == "sk-ecdsa-sha2-nistp256@openssh.com") {
        return 256;
    }
    if (*type == "ecdsa-sha2-nistp384") {
        return 384;
    }
    if (*type == "ecdsa-sha2-nistp521") {
        return 521;
    }
    if (*type == "ssh-rsa") {
        // exponent, then modulus
        if (!reader.ReadString()) {
            return 0;
        }
        const std::optional<QByteArray> modulus = reader.ReadString();
        return modulus ? MpintBits(*modulus) : 0;
    }
    if (*type == "ssh-dss") {
        const std::optional<QByteArray> prime = reader.ReadString();
        return prime ? MpintBits(*prime) : 0;
    }
    return 0;
}

TSSHFileKeyStorage::TSSHFileKeyStorage(QString folder, QString fileName)
    : m_folder(std::move(folder)), m_fileName(std::move(fileName))
{}

QString TSSHFileKeyStorage::FilePath() const
{
    return QDir(m_folder).filePath(m_fileName);
}

std::vector<TSSHHostKey> TSSHFileKeyStorage::Keys(const QString &hostName) const
{
    std::vector<TSSHHostKey> keys;
    QFile file(FilePath());
    if (!file.exists()) {
        return keys;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw EInOutError(QStringLiteral("Can not read the SSH known-hosts file \"%1\": %2")
                              .arg(QDir::toNativeSeparators(FilePath()), file.errorString()));
    }
    int lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        const QString line = QString::fromUtf8(file.readLine()).simplified();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        const QStringList fields = line.split(QLatin1Char(' '));
        // Marker lines (certificate authorities, revocations) belong to other SSH tools.
        if (fields.size() < 3 || fields[0].startsWith(QLatin1Char('@')) || !NamesHost(fields[0], hostName)) {
            continue;
        }
        const QByteArray::FromBase64Result decoded =
            QByteArray::fromBase64Encoding(fields[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded || TSSHHostKey::BlobKeyType(*decoded) != fields[1]) {
            throw EInOutError(QStringLiteral("The SSH known-hosts file \"%1\" holds an unreadable key for %2 "
                                             "in line %3.")
                                  .arg(QDir::toNativeSeparators(FilePath()), hostName)
                                  .arg(lineNumber));
        }
        keys.push_back(TSSHHostKey{fields[1], *decoded});
    }
    return keys;
}

TSSHKeyCheck TSSHFileKeyStorage::Check(const QString &hostName, const TSSHHostKey &key) const
{
    const std::vector<TSSHHostKey> stored = Keys(hostName);
    if (stored.empty()) {
        return kcUnknown;
    }
    for (const TSSHHostKey &candidate : stored) {
        if (candidate == key) {
            return kcMatch;
        }
    }
    return kcChanged;
}

void TSSHFileKeyStorage::Store(const QString &hostName, const TSSHHostKey &key)
{
    if (!IsStorableHostName(hostName)) {
        throw EArgumentError(
            QStringLiteral("The SSH host name \"%1\" can not be stored in a known-hosts file.")
                .arg(hostName));
    }
    if (key.Blob.isEmpty() || TSSHHostKey::BlobKeyType(key.Blob) != key.KeyType) {
        throw EArgumentError(
            QStringLiteral("The SSH key for %1 is malformed and can not be stored.").arg(hostName));
    }
    if (Check(hostName, key) == kcMatch) {
        return;
    }
    if (!QDir().mkpath(m_folder)) {
        throw EInOutError(QStringLiteral("Cannot create \"%1\"").arg(QDir::toNativeSeparators(m_folder)));
    }
    QByteArray content;
    QFile existing(FilePath());
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly)) {
            throw EInOutError(QStringLiteral("Can not read the SSH known-hosts file \"%1\": %2")
                                  .arg(QDir::toNativeSeparators(FilePath()), existing.errorString()));
        }
        content = existing.readAll();
        existing.close();
        if (!content.isEmpty() && !content.endsWith('\n')) {
            content.append('\n');
        }
    }
    content.append(hostName.toUtf8() + ' ' + key.KeyType.toLatin1() + ' ' + key.Blob.toBase64() + '\n');

    QSaveFile file(FilePath());
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        throw EInOutError(QStringLiteral("Can not write the SSH known-hosts file \"%1\": %2")
                              .arg(QDir::toNativeSeparators(FilePath()), file.errorString()));
    }
}
