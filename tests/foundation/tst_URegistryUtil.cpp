/*
 * Tests for the settings store behind TRegistryFacade, URegUtil and URegistryUtil, run against a
 * private temporary folder. initTestCase points the native user-scope QSettings path there, and
 * init deletes the whole Software tree before each slot so every test starts from an empty store.
 * The helpers find the single file the store writes and read its bytes and permission bits. That
 * lets tests check the file mode, whether a write really happened, and what happens when the file
 * cannot be used. The cases cover backslash key paths, name encoding, typed reads with defaults
 * and errors, and batched writes and deletes.
 */
#include "foundation/URegUtil.h"
#include "foundation/URegistryUtil.h"
#include "foundation/UStringList.h"

#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {
// Key paths use backslashes to separate keys, as a registry path does.
const QString ProductKey = QStringLiteral("Software\\Larkspan\\Quillmere");
const QString ListKey = QStringLiteral("Software\\Larkspan\\OracleList");
} // namespace

class TestRegistryUtil : public QObject
{
    Q_OBJECT

private:
    // Created with the test object and removed along with it; every store file the tests see lives
    // under it.
    QTemporaryDir m_dir;

    // The one file the store writes; found by search so the test does not restate its name.
    QString StoreFile() const
    {
        // Only the first file found is returned; an empty string means none exists yet.
        QDirIterator files(m_dir.path(), QDir::Files, QDirIterator::Subdirectories);
        return files.hasNext() ? files.next() : QString();
    }

    static mode_t ModeOf(const QString &path)
    {
        struct stat status = {};
        // Keeps the permission and special bits only; gives 0 when stat fails, which can never
        // match the 0600 the tests expect.
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
    }

    QByteArray StoreBytes() const
    {
        QFile file(StoreFile());
        // An empty array stands for a missing or unreadable file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        // Test mode keeps standard locations away from the user's real folders, and setPath then
        // sends the native user-scope store into m_dir.
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    }

    // Runs before each slot; removing the top key clears everything the previous test wrote.
    void init() { TRegistryFacade::DeleteKey(QStringLiteral("Software")); }

    void storeLivesInTheTestFolder()
    {
        QVERIFY(TRegistryFacade::WriteString(ProductKey, QStringLiteral("Probe"), QStringLiteral("1")));
        // Proves the store went into the test folder rather than the user's real settings.
        QVERIFY(StoreFile().startsWith(m_dir.path()));
    }

    // The store holds saved logons: no one but its owner may read it, also when an earlier
    // version left it open.
    void storeIsReadableByItsOwnerOnly()
    {
        QVERIFY(TRegistryFacade::WriteString(ListKey, QStringLiteral("Password"), QStringLiteral("A1B2")));
        const QString store = StoreFile();
        // A freshly created store must already have mode 0600.
        QCOMPARE(ModeOf(store), mode_t(0600));
        // Opening the file to group and others mimics a store left readable; the next write must
        // tighten it back to 0600.
        QCOMPARE(::chmod(QFile::encodeName(store).constData(), 0644), 0);
        QVERIFY(TRegistryFacade::WriteString(ProductKey, QStringLiteral("Probe"), QStringLiteral("1")));
        QCOMPARE(ModeOf(store), mode_t(0600));
    }

    void missingValueReadsEmptyAndIsCreated()
    {
        QVERIFY(!TRegistryFacade::ValueExists(ProductKey, QStringLiteral("NotNotifyUpdate")));
        // Reading a missing value through URegUtil also writes it as empty, as the ValueExists
        // check after it shows.
        QCOMPARE(URegUtil::ReadRegString(ProductKey, QStringLiteral("NotNotifyUpdate")), QString());
        QVERIFY(TRegistryFacade::ValueExists(ProductKey, QStringLiteral("NotNotifyUpdate")));
        const QByteArray afterFirst = StoreBytes();
        // A second read of the now existing empty value must leave the file byte for byte as it
        // was.
        QCOMPARE(URegistryUtil::ReadRegString(ProductKey, QStringLiteral("NotNotifyUpdate")), QString());
        QCOMPARE(StoreBytes(), afterFirst);
    }

    void bothUnitsShareTheValues()
    {
        URegUtil::WriteRegString(ProductKey, QStringLiteral("CheckUpdateDate"), QStringLiteral("2024-05-01"));
        QCOMPARE(URegistryUtil::ReadRegString(ProductKey, QStringLiteral("CheckUpdateDate")),
                 QStringLiteral("2024-05-01"));
        // Leading and trailing backslashes on the key path are ignored, so this names the same
        // key.
        QCOMPARE(URegUtil::ReadRegString(QStringLiteral("\\") + ProductKey + QStringLiteral("\\"),
                                         QStringLiteral("CheckUpdateDate")),
                 QStringLiteral("2024-05-01"));
    }

    void encodedNamesRoundTrip_data()
    {
        // A backslash inside a key path separates keys, so only value names can hold one.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("subkey");
        QTest::newRow("slash") << "scott@db/x" << "scott@db/x";
        QTest::newRow("escaped backslash") << "scott@host//orcl" << "scott@host//orcl";
        // Here the key is only 'dom', while the value name keeps the backslash.
        QTest::newRow("backslash") << "dom\\user" << "dom";
        // Percent signs and text that looks like escape codes must come back as written, not
        // decoded a second time.
        QTest::newRow("percent and its codes") << "100% %2F %5c %25" << "100% %2F %5c %25";
        QTest::newRow("older escape") << "a_$slash$_b" << "a_$slash$_b";
        QTest::newRow("blanks and commas") << "Save Password, again" << "Save Password, again";
        QTest::newRow("non-ASCII") << QString::fromUtf8("Müller@Ωdb") << QString::fromUtf8("Müller@Ωdb");
    }
    void encodedNamesRoundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QString, subkey);
        const QString logonKey = ListKey + QLatin1Char('\\') + subkey;
        QVERIFY(TRegistryFacade::WriteString(logonKey, name, QStringLiteral("value of ") + name));

        TStringList names;
        // With the store cleared by init, the list key has this row's key as its only child.
        TRegistryFacade::GetKeyNames(ListKey, names);
        QCOMPARE(names.ToQStringList(), QStringList{subkey});
        // The same list is reused, so each Get call has to replace its contents; a count of 0
        // shows the earlier entry is gone.
        TRegistryFacade::GetKeyNames(logonKey, names);
        QCOMPARE(names.Count(), 0);
        TRegistryFacade::GetValueNames(logonKey, names);
        QCOMPARE(names.ToQStringList(), QStringList{name});
        QCOMPARE(TRegistryFacade::ReadString(logonKey, name), QStringLiteral("value of ") + name);
        // DecodeName must undo EncodeName exactly for every row.
        QCOMPARE(TRegistryFacade::DecodeName(TRegistryFacade::EncodeName(name)), name);
    }

    void defaultValueHasTheEmptyName()
    {
        // An empty value name addresses the key's default value.
        QVERIFY(TRegistryFacade::WriteString(ProductKey, QString(), QStringLiteral("default")));
        QVERIFY(TRegistryFacade::WriteString(ProductKey, QStringLiteral("%"), QStringLiteral("percent")));
        QCOMPARE(TRegistryFacade::ReadString(ProductKey, QString()), QStringLiteral("default"));
        QCOMPARE(TRegistryFacade::ReadString(ProductKey, QStringLiteral("%")), QStringLiteral("percent"));
        TStringList names;
        TRegistryFacade::GetValueNames(ProductKey, names);
        // Exactly two names come back, so the default value and '%' are stored apart.
        QCOMPARE(names.Count(), 2);
        QVERIFY(names.Contains(QString()));
        QVERIFY(names.Contains(QStringLiteral("%")));
    }

    void typedValues()
    {
        const QString logon = ListKey + QStringLiteral("\\scott@orcl");
        // Booleans are stored as the strings 1 and 0, as the ReadString checks below show.
        QVERIFY(TRegistryFacade::WriteBool(logon, QStringLiteral("Save Password"), true));
        QVERIFY(TRegistryFacade::WriteBool(logon, QStringLiteral("UseSSH"), false));
        QVERIFY(TRegistryFacade::WriteInteger(logon, QStringLiteral("SSHPort"), 2222));
        QVERIFY(TRegistryFacade::WriteString(logon, QStringLiteral("Port"), QStringLiteral("1521")));
        QVERIFY(TRegistryFacade::WriteString(logon, QStringLiteral("Server"), QStringLiteral("db")));

        QCOMPARE(TRegistryFacade::ReadString(logon, QStringLiteral("Save Password")), QStringLiteral("1"));
        QCOMPARE(TRegistryFacade::ReadString(logon, QStringLiteral("UseSSH")), QStringLiteral("0"));
        QVERIFY(TRegistryFacade::ReadBool(logon, QStringLiteral("Save Password")));
        QVERIFY(!TRegistryFacade::ReadBool(logon, QStringLiteral("UseSSH")));
        QCOMPARE(TRegistryFacade::ReadInteger(logon, QStringLiteral("SSHPort")), 2222);
        // A value written as a string reads as an integer when its text is numeric.
        QCOMPARE(TRegistryFacade::ReadInteger(logon, QStringLiteral("Port")), 1521);
        // A missing value yields the default when one is given.
        QVERIFY(TRegistryFacade::ReadBool(logon, QStringLiteral("PasswordEncrypted"), true));
        // Non-numeric text yields the given default instead of raising.
        QCOMPARE(TRegistryFacade::ReadInteger(logon, QStringLiteral("Server"), 7), 7);

        // Without a default, reading a missing integer raises ERegistryException with a message
        // that names the value.
        try {
            TRegistryFacade::ReadInteger(logon, QStringLiteral("SSHSavePassword"));
            QFAIL("a missing integer was read");
        } catch (const ERegistryException &error) {
            QCOMPARE(error.Message(), QStringLiteral("Invalid data type for 'SSHSavePassword'"));
        }
        // Text that is not a boolean raises when no default is given.
        QVERIFY_THROWS_EXCEPTION(ERegistryException,
                                 TRegistryFacade::ReadBool(logon, QStringLiteral("Server")));
        QCOMPARE(TRegistryFacade::ReadString(logon, QStringLiteral("Missing"), QStringLiteral("d")),
                 QStringLiteral("d"));
    }

    void keysListAndDelete()
    {
        QVERIFY(TRegistryFacade::WriteString(ListKey, QStringLiteral("LastSourceServer"),
                                             QStringLiteral("b@db")));
        QVERIFY(TRegistryFacade::WriteString(ListKey + QStringLiteral("\\b@db"), QStringLiteral("Username"),
                                             QStringLiteral("b")));
        QVERIFY(TRegistryFacade::WriteString(ListKey + QStringLiteral("\\a@db\\Deeper"), QStringLiteral("X"),
                                             QStringLiteral("1")));
        QVERIFY(TRegistryFacade::KeyExists(ListKey));
        // Writing a deeper key makes every key on its path exist, a@db included.
        QVERIFY(TRegistryFacade::KeyExists(ListKey + QStringLiteral("\\a@db")));
        QVERIFY(!TRegistryFacade::KeyExists(ListKey + QStringLiteral("\\c@db")));

        TStringList names;
        TRegistryFacade::GetKeyNames(ListKey, names);
        // Child keys come back as a@db before b@db, although b@db was written first.
        QCOMPARE(names.ToQStringList(), (QStringList{"a@db", "b@db"}));
        TRegistryFacade::GetValueNames(ListKey, names);
        QCOMPARE(names.ToQStringList(), QStringList{"LastSourceServer"});

        QVERIFY(TRegistryFacade::DeleteKey(ListKey + QStringLiteral("\\a@db")));
        // Deleting a key removes its subkeys too.
        QVERIFY(!TRegistryFacade::KeyExists(ListKey + QStringLiteral("\\a@db\\Deeper")));
        QVERIFY(TRegistryFacade::DeleteValue(ListKey, QStringLiteral("LastSourceServer")));
        // Deleting a value that no longer exists returns false.
        QVERIFY(!TRegistryFacade::DeleteValue(ListKey, QStringLiteral("LastSourceServer")));
        TRegistryFacade::GetKeyNames(ListKey, names);
        QCOMPARE(names.ToQStringList(), QStringList{"b@db"});
        TRegistryFacade::GetValueNames(ListKey, names);
        QCOMPARE(names.Count(), 0);
        // A path of only a backslash names no key, so nothing is deleted and the list key
        // survives.
        QVERIFY(!TRegistryFacade::DeleteKey(QStringLiteral("\\")));
        QVERIFY(TRegistryFacade::KeyExists(ListKey));
    }

    void severalValuesAreWrittenOnlyWhenOneChanges()
    {
        const std::vector<std::pair<QString, QString>> values = {
            {QStringLiteral("1"), QStringLiteral("/a/one.uld")},
            {QStringLiteral("2"), QStringLiteral("/a/two, with a comma.uld")},
            {QStringLiteral("3"), QStringLiteral("/a/three.uld")}};
        // WriteStrings sets several values in one call; the value with a comma checks that it is
        // kept whole.
        QVERIFY(TRegistryFacade::WriteStrings(ListKey, values));
        // ReadStrings answers in the order asked, with an empty string for a missing name such as
        // 9.
        QCOMPARE(TRegistryFacade::ReadStrings(ListKey, {QStringLiteral("3"), QStringLiteral("9"), QStringLiteral("1")}),
                 (QStringList{values[2].second, QString(), values[0].second}));
        // A comment is dropped by any write of the store, so it shows whether one happened.
        QFile store(StoreFile());
        QVERIFY(store.open(QIODevice::Append));
        store.write("; not written since\n");
        store.close();

        // Writing the same values again and deleting the absent value 4 changes nothing, so the
        // file must not be rewritten.
        QVERIFY(TRegistryFacade::WriteStrings(ListKey, values, {QStringLiteral("4")}));
        QVERIFY(StoreBytes().contains("; not written since"));

        // Changing value 2 and deleting value 3 is a real change. The store is rewritten, the
        // comment vanishes, and value 1 keeps its text.
        QVERIFY(TRegistryFacade::WriteStrings(ListKey, {values[0], {QStringLiteral("2"), QStringLiteral("/b.uld")}},
                                              {QStringLiteral("3")}));
        QVERIFY(!StoreBytes().contains("; not written since"));
        QCOMPARE(TRegistryFacade::ReadString(ListKey, QStringLiteral("1")), values[0].second);
        QCOMPARE(TRegistryFacade::ReadString(ListKey, QStringLiteral("2")), QStringLiteral("/b.uld"));
        QVERIFY(!TRegistryFacade::ValueExists(ListKey, QStringLiteral("3")));
    }

    void unwritableStoreReadsEmptyAndReportsFalse()
    {
        QVERIFY(TRegistryFacade::WriteString(ProductKey, QStringLiteral("Kept"), QStringLiteral("1")));
        const QString store = StoreFile();
        // A folder in the store's place makes it unreadable and unwritable, even for root.
        QVERIFY(QFile::remove(store));
        QVERIFY(QDir().mkpath(store));
        // A store that cannot be read makes reads return empty rather than raising.
        QCOMPARE(URegUtil::ReadRegString(ProductKey, QStringLiteral("Kept")), QString());
        // Writes report the failure by returning false.
        QVERIFY(!TRegistryFacade::WriteString(ProductKey, QStringLiteral("Other"), QStringLiteral("1")));
        QVERIFY(!TRegistryFacade::WriteStrings(ProductKey, {{QStringLiteral("Kept"), QStringLiteral("1")}}));
        // URegUtil's write returns nothing, so the test only requires that it does not raise.
        URegUtil::WriteRegString(ProductKey, QStringLiteral("Other"), QStringLiteral("1"));
        // Removing the folder leaves the store's place free for a file again.
        QVERIFY(QDir(store).removeRecursively());
    }
};

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestRegistryUtil)
#include "tst_URegistryUtil.moc"
