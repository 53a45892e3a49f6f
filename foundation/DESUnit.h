#pragma once
// Single DES (FIPS 46-3) in electronic-codebook mode, the cipher of stored passwords. Kept
// only so that stored values stay readable; nothing new should be protected with it.

#include <QByteArray>

namespace DESUnit {
// key: 8 bytes (parity bits ignored); data: a whole number of 8-byte blocks. Raise
// EArgumentError otherwise.
QByteArray EncryptECB(const QByteArray &key, const QByteArray &data);
QByteArray DecryptECB(const QByteArray &key, const QByteArray &data);
} // namespace DESUnit
