#pragma once
// The stored form of remembered logon and SSH passwords: single DES in ECB mode under a key
// derived from the installation's pass phrase, written as capital hexadecimal digits.
// Values written by earlier installations must keep reading, so the form never changes.

#include <QString>

namespace UCryptUtil {
// "" for "", else 16 hexadecimal digits per 8 characters. Raises EArgumentError for a
// password ending in the character 0 or holding a character above 255, neither of which
// the stored form could give back.
QString EncryptString(const QString &plainText);
// Small letters are accepted; an incomplete last block is ignored. Raises EConvertError
// "Error: not a Hex String" for any other character.
QString DecryptString(const QString &storedText);

// The pass phrase of the installation, "70658" unless set otherwise (for example from the
// configuration at start-up). Changing it makes every earlier stored password unreadable.
QString DefaultPassPhrase();
QString GetPassPhrase();
void SetPassPhrase(const QString &passPhrase);
} // namespace UCryptUtil
