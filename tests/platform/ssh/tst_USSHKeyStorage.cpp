/*
 * Checks the SSH host-key model against ssh-keygen, and checks the file store of known host keys
 * built on it. initTestCase makes two ed25519 key pairs in a temporary folder shared by every
 * test, and skips the whole suite when ssh-keygen is absent; the two public keys stand for a known
 * key and a different one. Each storage test works in its own temporary folder and reads the file
 * back byte for byte. Together they cover unknown, matching and changed keys, lines written by
 * other tools, and errors for damaged lines, bad host names, bad keys and a folder that can't be
 * made.
 */
#include "foundation/UException.h"
#include "platform/ssh/USSHKeyStorage.h"
#include "tests/support/SSHServerFixture.h"
#include "tests/support/TTestFiles.h"

#include <QTest>

namespace {

// A file that can't be opened reads as empty, so a missing file compares unequal to any expected
// content rather than aborting the test.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSSHKeyStorage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_keys;
    // Filled once in initTestCase and only read afterwards; m_first plays the stored key and
    // m_second a key that differs from it.
    TSSHHostKey m_first;
    TSSHHostKey m_second;

private slots:
    void initTestCase()
    {
        const QString error =
            SSHTestTools::GenerateKey(m_keys.filePath(QStringLiteral("first")), QStringLiteral("ed25519"));
        if (!error.isEmpty()) {
            // A skip in initTestCase skips every test of the class, since all of them need the
            // generated keys.
            QSKIP(qPrintable(QStringLiteral("ssh-keygen is needed to make test keys: ") + error));
        }
        QCOMPARE(
            SSHTestTools::GenerateKey(m_keys.filePath(QStringLiteral("second")), QStringLiteral("ed25519")),
            QString());
        m_first = SSHTestTools::ReadPublicKey(m_keys.filePath(QStringLiteral("first.pub")));
        m_second = SSHTestTools::ReadPublicKey(m_keys.filePath(QStringLiteral("second.pub")));
        // An empty blob would mean the public key file could not be read.
        QVERIFY(!m_first.Blob.isEmpty() && !m_second.Blob.isEmpty());
    }

    void fingerprintAndSizeAreThoseOfSshKeygen_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("bits");
        QTest::newRow("ed25519") << QStringLiteral("ed25519") << QString();
        QTest::newRow("ecdsa 384") << QStringLiteral("ecdsa") << QStringLiteral("384");
        QTest::newRow("ecdsa 521") << QStringLiteral("ecdsa") << QStringLiteral("521");
        QTest::newRow("rsa 1024") << QStringLiteral("rsa") << QStringLiteral("1024");
        // 1029 is not a multiple of 8, so the size has to be counted in bits from the modulus
        // rather than as its byte length times 8.
        QTest::newRow("rsa 1029, modulus not in whole bytes")
            << QStringLiteral("rsa") << QStringLiteral("1029");
    }
    void fingerprintAndSizeAreThoseOfSshKeygen()
    {
        QFETCH(QString, type);
        QFETCH(QString, bits);
        // Type and bits go into the file name, so each row writes its own key pair in the shared
        // folder.
        const QString path = m_keys.filePath(QStringLiteral("key_") + type + bits);
        QCOMPARE(SSHTestTools::GenerateKey(path, type, bits), QString());
        int expectedBits = 0;
        QString expectedFingerprint;
        QVERIFY(SSHTestTools::KeygenFingerprint(path + QStringLiteral(".pub"), &expectedBits,
                                                &expectedFingerprint));
        const TSSHHostKey key = SSHTestTools::ReadPublicKey(path + QStringLiteral(".pub"));
        QCOMPARE(key.Fingerprint(), expectedFingerprint);
        QCOMPARE(key.Bits(), expectedBits);
        // The type read from inside the blob must equal the type the key was given.
        QCOMPARE(TSSHHostKey::BlobKeyType(key.Blob), key.KeyType);
    }

    void malformedBlobHasNoTypeAndNoSize()
    {
        // The first six bytes of a real blob are too few to yield a type or a size.
        const TSSHHostKey truncated{QStringLiteral("ssh-rsa"), m_first.Blob.left(6)};
        QCOMPARE(TSSHHostKey::BlobKeyType(truncated.Blob), QString());
        QCOMPARE(truncated.Bits(), 0);
        QCOMPARE(TSSHHostKey::BlobKeyType(QByteArray("\xff\xff\xff\xff", 4)), QString());
    }

    void storedKeyMatchesAndAnotherCountsAsChanged()
    {
        QTemporaryDir folder;
        // The folder does not exist yet; Store must create it, as the file check after the first
        // Store shows.
        TSSHFileKeyStorage store(folder.filePath(QStringLiteral("not/yet/made")));
        QCOMPARE(store.Check(QStringLiteral("db.example.com"), m_first), kcUnknown);
        store.Store(QStringLiteral("db.example.com"), m_first);
        QVERIFY(QFile::exists(store.FilePath()));

        QCOMPARE(store.Check(QStringLiteral("db.example.com"), m_first), kcMatch);
        // Host names are compared without regard to case.
        QCOMPARE(store.Check(QStringLiteral("DB.Example.COM"), m_first), kcMatch);
        // A stored host presented with a different key counts as changed, not unknown.
        QCOMPARE(store.Check(QStringLiteral("db.example.com"), m_second), kcChanged);
        QCOMPARE(store.Check(QStringLiteral("other.example.com"), m_first), kcUnknown);

        // The file is the plain known-hosts form, one line per key, written once per key.
        store.Store(QStringLiteral("db.example.com"), m_first);
        store.Store(QStringLiteral("other.example.com"), m_second);
        QCOMPARE(ReadFile(store.FilePath()), "db.example.com ssh-ed25519 " + m_first.Blob.toBase64() +
                                                 "\nother.example.com ssh-ed25519 " +
                                                 m_second.Blob.toBase64() + "\n");
    }

    void linesOfOtherToolsAreReadOrPassedOver()
    {
        QTemporaryDir folder;
        TSSHFileKeyStorage store(folder.path());
        // Lines other tools write are in the file: a comment, a blank line, a marker line and a
        // hashed line (both naming the second key), a comma list with extra blanks and a trailing
        // comment, and a last line with no line end.
        const QByteArray first = "ssh-ed25519 " + m_first.Blob.toBase64();
        const QByteArray second = "ssh-ed25519 " + m_second.Blob.toBase64();
        TTestFiles::Write(store.FilePath(), "# comment\n"
                                            "\n"
                                            "@cert-authority db.example.com " +
                                                second +
                                                "\n"
                                                "|1|c2FsdA==|aGFzaA== " +
                                                second +
                                                "\n"
                                                "web.example.com,db.example.com,10.0.0.5   " +
                                                first +
                                                " some comment\n"
                                                "other " +
                                                second); // no line end
        // Only the comma-list line counts for db.example.com; the marker and hashed lines are
        // passed over, which is why m_first matches instead of counting as changed.
        QCOMPARE(store.Keys(QStringLiteral("db.example.com")).size(), size_t(1));
        QCOMPARE(store.Check(QStringLiteral("db.example.com"), m_first), kcMatch);
        QCOMPARE(store.Check(QStringLiteral("10.0.0.5"), m_first), kcMatch);
        // A name matches only as a whole entry of the list, never as a suffix of one.
        QCOMPARE(store.Check(QStringLiteral("example.com"), m_first), kcUnknown);
        QCOMPARE(store.Check(QStringLiteral("other"), m_second), kcMatch);

        // Storing keeps every line and starts on a line of its own.
        const QByteArray before = ReadFile(store.FilePath());
        store.Store(QStringLiteral("new.example.com"), m_first);
        // The file ended without a line break, so Store writes one before its own line instead of
        // joining the last line.
        QCOMPARE(ReadFile(store.FilePath()), before + "\nnew.example.com " + first + "\n");
    }

    void damagedLineForTheHostRaises()
    {
        QTemporaryDir folder;
        TSSHFileKeyStorage store(folder.path());
        TTestFiles::Write(store.FilePath(), "fine.example.com ssh-ed25519 " + m_first.Blob.toBase64() +
                                                "\n"
                                                "other.example.com ssh-ed25519 not*base64\n"
                                                "db.example.com ssh-rsa " +
                                                m_first.Blob.toBase64() + "\n");
        // Another host's damaged line is not this host's business.
        QCOMPARE(store.Check(QStringLiteral("fine.example.com"), m_first), kcMatch);
        try {
            store.Check(QStringLiteral("db.example.com"), m_first);
            QFAIL("a damaged entry read as no entry");
        } catch (const EInOutError &error) {
            // The message names the host, the line number and the file, so a user can find the bad
            // entry.
            QVERIFY2(error.Message().contains(QStringLiteral("db.example.com")), qPrintable(error.Message()));
            QVERIFY2(error.Message().contains(QStringLiteral("line 3")), qPrintable(error.Message()));
            QVERIFY2(error.Message().contains(QStringLiteral("ssh_known_hosts")),
                     qPrintable(error.Message()));
        }
        QVERIFY_THROWS_EXCEPTION(EInOutError, store.Check(QStringLiteral("other.example.com"), m_first));
    }

    void hostNamesThatWouldChangeTheLineAreRefused_data()
    {
        // Each name would split, comment out, mark, hash, negate or break the line it is written
        // into; an embedded line break would even add a line of its own.
        QTest::addColumn<QString>("hostName");
        QTest::newRow("empty") << QString();
        QTest::newRow("blank inside") << QStringLiteral("db example");
        QTest::newRow("comma") << QStringLiteral("db,evil");
        QTest::newRow("line break") << QStringLiteral("db\nevil ssh-ed25519 AAAA");
        QTest::newRow("comment") << QStringLiteral("#db");
        QTest::newRow("marker") << QStringLiteral("@revoked");
        QTest::newRow("hashed") << QStringLiteral("|1|x");
        QTest::newRow("negation") << QStringLiteral("!db");
    }
    void hostNamesThatWouldChangeTheLineAreRefused()
    {
        QFETCH(QString, hostName);
        QTemporaryDir folder;
        TSSHFileKeyStorage store(folder.path());
        QVERIFY_THROWS_EXCEPTION(EArgumentError, store.Store(hostName, m_first));
        // A refused name leaves no file behind.
        QVERIFY(!QFile::exists(store.FilePath()));
    }

    void malformedKeyIsNotStored()
    {
        QTemporaryDir folder;
        TSSHFileKeyStorage store(folder.path());
        QVERIFY_THROWS_EXCEPTION(
            EArgumentError,
            store.Store(QStringLiteral("db"), TSSHHostKey{QStringLiteral("ssh-rsa"), m_first.Blob}));
        QVERIFY_THROWS_EXCEPTION(EArgumentError, store.Store(QStringLiteral("db"), TSSHHostKey{}));
        QVERIFY(!QFile::exists(store.FilePath()));
    }

    void folderThatCanNotBeMadeRaises()
    {
        QTemporaryDir folder;
        TTestFiles::Write(folder.filePath(QStringLiteral("plain_file")), "not a folder");
        // The folder path runs through a plain file, so it can't be created.
        TSSHFileKeyStorage store(folder.filePath(QStringLiteral("plain_file/keys")));
        try {
            store.Store(QStringLiteral("db"), m_first);
            QFAIL("stored below a plain file");
        } catch (const EInOutError &error) {
            // The error names the path part that blocked the folder.
            QVERIFY2(error.Message().contains(QStringLiteral("plain_file")), qPrintable(error.Message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestSSHKeyStorage)
#include "tst_USSHKeyStorage.moc"
