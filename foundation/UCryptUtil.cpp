/*
 * Turns remembered passwords into stored hexadecimal text and back. A process-wide pass phrase,
 * kept by PassPhrase and replaced through SetPassPhrase, is hashed again on every call into an
 * eight-character key, so a change takes effect at the next encrypt or decrypt. EncryptString
 * writes each character as one byte, pads to whole 8-byte blocks with zero bytes, encrypts them
 * and writes capital hex. DecryptString reads the hex pairs, drops an incomplete block, decrypts
 * and strips the trailing zero bytes.
 */
#include "foundation/UCryptUtil.h"

#include "foundation/DESUnit.h"
#include "foundation/MD5Unit.h"
#include "foundation/UException.h"

namespace {
// Set to the default at the first call of any function here, so a SetPassPhrase made before any
// other use still replaces it.
QString &PassPhrase()
{
    static QString passPhrase = UCryptUtil::DefaultPassPhrase();
    return passPhrase;
}

// Only the first n bytes of the UTF-16 little-endian text of an n-character phrase enter
// the digest; earlier installations derived their keys so.
QByteArray DeriveKey()
{
    const QString &phrase = PassPhrase();
    QByteArray utf16;
    utf16.reserve(phrase.size() * 2);
    for (const QChar c : phrase) {
        utf16.append(static_cast<char>(c.unicode() & 0xFF));
        utf16.append(static_cast<char>(c.unicode() >> 8));
    }
    // The key is the first 8 of the digest's 32 capital hex digits. For the phrase "abc" the
    // digest input is the 3 bytes 'a', 0, 'b'.
    const QByteArray keyText = MD5Unit::Digest(utf16.left(phrase.size())).toHex().toUpper();
    return keyText.left(8);
}

int HexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}
} // namespace

QString UCryptUtil::DefaultPassPhrase()
{
    return QStringLiteral("70658");
}

QString UCryptUtil::GetPassPhrase()
{
    return PassPhrase();
}

void UCryptUtil::SetPassPhrase(const QString &passPhrase)
{
    PassPhrase() = passPhrase;
}

QString UCryptUtil::EncryptString(const QString &plainText)
{
    // Decryption strips every trailing zero byte, so a final character 0 would be lost with the
    // padding.
    if (!plainText.isEmpty() && plainText.back().unicode() == 0)
        throw EArgumentError(QStringLiteral("Error: the last char is NULL char."));
    QByteArray plain;
    plain.reserve(plainText.size() + 8);
    for (qsizetype i = 0; i < plainText.size(); ++i) {
        const char16_t code = plainText.at(i).unicode();
        // Cutting it to 8 bits would store a different password without a word.
        if (code > 0xFF)
            throw EArgumentError(
                QStringLiteral(
                    "Error: the char at position %1 can not be stored, only char codes up to 255 can.")
                    .arg(i + 1));
        plain.append(static_cast<char>(code));
    }
    // Example: "secret" (6 bytes) gets 2 zero bytes and is stored as 16 hex digits; 9 characters
    // make 16 bytes and 32 digits.
    while (plain.size() % 8 != 0)
        plain.append('\0');
    // Only an empty password has no bytes here; it is stored as "" without calling DES.
    if (plain.isEmpty())
        return QString();
    return QString::fromLatin1(DESUnit::EncryptECB(DeriveKey(), plain).toHex().toUpper());
}

QString UCryptUtil::DecryptString(const QString &storedText)
{
    QByteArray cipher;
    cipher.reserve(storedText.size() / 2);
    // Characters are read in pairs, so with an odd count the last one is never looked at: "ABC"
    // converts only "AB".
    for (qsizetype i = 0; i + 1 < storedText.size(); i += 2) {
        const int high = HexValue(storedText.at(i));
        const int low = HexValue(storedText.at(i + 1));
        if (high < 0 || low < 0)
            throw EConvertError(QStringLiteral("Error: not a Hex String"));
        cipher.append(static_cast<char>(high * 16 + low));
    }
    // 20 hex digits give 10 bytes, of which 8 are decrypted; fewer than 16 digits give "".
    cipher.truncate(cipher.size() - cipher.size() % 8);
    if (cipher.isEmpty())
        return QString();
    const QByteArray plain = DESUnit::DecryptECB(DeriveKey(), cipher);
    qsizetype length = plain.size();
    while (length > 0 && plain.at(length - 1) == '\0')
        --length;
    return QString::fromLatin1(plain.constData(), length);
}
