#pragma once
// The MD5 message digest (RFC 1321), from which stored-password keys are derived.

#include <QByteArray>

namespace MD5Unit {
// The 16 digest bytes.
QByteArray Digest(const QByteArray &data);
} // namespace MD5Unit
