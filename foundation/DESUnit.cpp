#include "foundation/DESUnit.h"

#include "foundation/UException.h"

// OpenSSL 3 marks its low-level DES calls deprecated; they remain the only DES it offers
// without loading the legacy provider.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <cstring>
#include <openssl/crypto.h>
#include <openssl/des.h>

namespace {
QByteArray Crypt(const QByteArray &key, const QByteArray &data, int direction)
{
    if (key.size() != 8)
        throw EArgumentError(QStringLiteral("DES key must have 8 bytes, not %1").arg(key.size()));
    if (data.size() % 8 != 0)
        throw EArgumentError(
            QStringLiteral("DES data must be whole blocks of 8 bytes, not %1").arg(data.size()));
    DES_cblock keyBlock;
    std::memcpy(keyBlock, key.constData(), 8);
    DES_key_schedule schedule;
    // Unchecked: the derived keys were never given odd parity, and DES ignores those bits.
    DES_set_key_unchecked(&keyBlock, &schedule);
    QByteArray result(data.size(), '\0');
    for (qsizetype offset = 0; offset < data.size(); offset += 8) {
        DES_cblock in;
        DES_cblock out;
        std::memcpy(in, data.constData() + offset, 8);
        DES_ecb_encrypt(&in, &out, &schedule, direction);
        std::memcpy(result.data() + offset, out, 8);
    }
    OPENSSL_cleanse(&schedule, sizeof schedule);
    OPENSSL_cleanse(keyBlock, sizeof keyBlock);
    return result;
}
} // namespace

QByteArray DESUnit::EncryptECB(const QByteArray &key, const QByteArray &data)
{
    return Crypt(key, data, DES_ENCRYPT);
}

QByteArray DESUnit::DecryptECB(const QByteArray &key, const QByteArray &data)
{
    return Crypt(key, data, DES_DECRYPT);
}
