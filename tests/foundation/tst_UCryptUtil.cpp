/*
 * Checks UCryptUtil's string encryption against stored values, along with the DES and MD5 units it
 * builds on. The pass phrase is state shared by all UCryptUtil calls, so cleanup restores the
 * default after each test function, and rows that change it cannot affect later tests. The stored
 * form is upper-case hex with 16 characters per 8-character block. Decryption accepts lower case
 * and skips a trailing part shorter than a block, but still checks that part as hex. Plain text
 * may only hold codes up to 255 and may not end in a NUL.
 */
#include "foundation/DESUnit.h"
#include "foundation/MD5Unit.h"
#include "foundation/UCryptUtil.h"
#include "foundation/UException.h"

#include <QTest>

namespace {
// Builds length characters whose codes cycle through 1..255 starting at firstCode. For firstCode
// 254 and length 3 the codes are 254, 255, 1. Code 0 never appears, so the trailing-NUL refusal is
// never triggered.
QString Password(int firstCode, int length)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text += QChar(static_cast<char16_t>(1 + (firstCode - 1 + i) % 255));
    return text;
}
} // namespace

class TestCryptUtil : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls cleanup after each test function, so a changed pass phrase never carries over to
    // the next one.
    void cleanup() { UCryptUtil::SetPassPhrase(UCryptUtil::DefaultPassPhrase()); }

    void defaultPassPhraseIsBuiltInValue()
    {
        // Checked before any SetPassPhrase in this function, relying on cleanup having restored
        // the default.
        QCOMPARE(UCryptUtil::GetPassPhrase(), QStringLiteral("70658"));
        UCryptUtil::SetPassPhrase(QStringLiteral("other"));
        QCOMPARE(UCryptUtil::GetPassPhrase(), QStringLiteral("other"));
    }

    void desMatchesStandardVector()
    {
        const QByteArray key = QByteArray::fromHex("133457799BBCDFF1");
        const QByteArray plain = QByteArray::fromHex("0123456789ABCDEF");
        // One 8-byte block encrypted in ECB mode must give the expected cipher block, and
        // decrypting it must restore the plain block.
        const QByteArray cipher = DESUnit::EncryptECB(key, plain);
        QCOMPARE(cipher.toHex().toUpper(), QByteArray("85E813540F0AB405"));
        QCOMPARE(DESUnit::DecryptECB(key, cipher), plain);
        // Input whose length is not a multiple of 8 bytes (here 7) raises EArgumentError rather
        // than being padded.
        QVERIFY_THROWS_EXCEPTION(EArgumentError, DESUnit::EncryptECB(key, QByteArray(7, 'x')));
    }

    void md5MatchesStandardVector()
    {
        // The digest is compared as lower-case hex of the 16 raw bytes.
        QCOMPARE(MD5Unit::Digest("abc").toHex(), QByteArray("900150983cd24fb0d6963f7d28e17f72"));
    }

    // Values as an earlier installation wrote them; an empty pass phrase column leaves the
    // built-in default in place.
    void storedForm_data()
    {
        QTest::addColumn<QString>("passPhrase");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        // Block count drives length: 8 characters fill one block, giving 16 hex characters, while
        // 9 characters need a second block, giving 32.
        QTest::newRow("8 chars, one block") << ""
                                            << "password"
                                            << "EA3FACD47F30F937";
        QTest::newRow("9 chars, two blocks") << ""
                                             << "Tiger1234"
                                             << "2301C5A123D79C8E8DA08EAD865F5259";
        QTest::newRow("other pass phrase") << "secret"
                                           << "ab"
                                           << "D7C6F271B2842C9A";
    }
    void storedForm()
    {
        QFETCH(QString, passPhrase);
        QFETCH(QString, plain);
        QFETCH(QString, stored);
        if (!passPhrase.isEmpty())
            UCryptUtil::SetPassPhrase(passPhrase);
        QCOMPARE(UCryptUtil::EncryptString(plain), stored);
        QCOMPARE(UCryptUtil::DecryptString(stored), plain);
        // Lower-case hex must decrypt to the same text as the upper-case form.
        QCOMPARE(UCryptUtil::DecryptString(stored.toLower()), plain);
    }

    void roundTripsEveryEightBitCode_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("storedLength");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("8") << 8 << 16;
        QTest::newRow("9") << 9 << 32;
    }
    void roundTripsEveryEightBitCode()
    {
        QFETCH(int, length);
        QFETCH(int, storedLength);
        // Starting at every code from 1 to 255 places each code at each position across the runs;
        // for length 0 every run gives an empty stored text.
        for (int first = 1; first <= 255; ++first) {
            const QString plain = Password(first, length);
            const QString stored = UCryptUtil::EncryptString(plain);
            QCOMPARE(stored.size(), storedLength);
            // The stored text must contain no lower-case hex letters.
            QCOMPARE(stored, stored.toUpper());
            QCOMPARE(UCryptUtil::DecryptString(stored), plain);
        }
    }

    void otherPassPhraseReadsWithoutError()
    {
        const QString stored = UCryptUtil::EncryptString(QStringLiteral("password"));
        UCryptUtil::SetPassPhrase(QStringLiteral("12345"));
        // A different pass phrase decrypts without an exception but gives different text.
        QVERIFY(UCryptUtil::DecryptString(stored) != QStringLiteral("password"));
    }

    void incompleteTailIgnored()
    {
        QCOMPARE(
            UCryptUtil::DecryptString(QStringLiteral("EA3FACD47F30F937") + QStringLiteral("2301C5A123D79C")),
            QStringLiteral("password"));
        // One extra hex character after a full block is skipped, just as the 14-character tail in
        // the previous check is.
        QCOMPARE(UCryptUtil::DecryptString(QStringLiteral("EA56C4A8E6D2E8576")), QStringLiteral("password"));
        // Six characters make no full block, so the result is empty.
        QCOMPARE(UCryptUtil::DecryptString(QStringLiteral("EA3FAC")), QString());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("message");
        // The position in the message counts from 1: the euro sign is at index 2, and the message
        // says position 3.
        QTest::newRow("trailing NUL")
            << QStringLiteral("abc") + QChar(0) << "Error: the last char is NULL char.";
        QTest::newRow("beyond 8 bits")
            << QStringLiteral("ab\u20ACc")
            << "Error: the char at position 3 can not be stored, only char codes up to 255 can.";
    }
    void refusals()
    {
        QFETCH(QString, plain);
        QFETCH(QString, message);
        try {
            UCryptUtil::EncryptString(plain);
            QFAIL("no exception");
        } catch (const EArgumentError &error) {
            QCOMPARE(error.Message(), message);
        }
    }

    void malformedStoredText_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("letter beyond F") << "EA3FACD47F30F93G";
        QTest::newRow("blank") << "EA3FACD4 F30F937";
        // The invalid characters sit in the tail that decryption skips, yet they still raise the
        // hex error.
        QTest::newRow("in the ignored tail") << "EA3FACD47F30F937ZZ";
    }
    void malformedStoredText()
    {
        QFETCH(QString, stored);
        try {
            UCryptUtil::DecryptString(stored);
            QFAIL("no exception");
        } catch (const EConvertError &error) {
            QCOMPARE(error.Message(), QStringLiteral("Error: not a Hex String"));
        }
    }
};

QTEST_GUILESS_MAIN(TestCryptUtil)
#include "tst_UCryptUtil.moc"
