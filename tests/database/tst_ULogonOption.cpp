// Logon options through their three stores (registry, session-file section, command line)
// and onto a connection.

#include "database/oracle/UOracleDBLogonOption.h"
#include "foundation/UCryptUtil.h"
#include "foundation/UException.h"
#include "foundation/UMyIniFile.h"
#include "foundation/URegistryUtil.h"
#include "foundation/UStringList.h"
#include "platform/dac/UDacConnection.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Key under which saved logons are stored, one subkey per logon name. GetRegistryListKey must
// return exactly this, and the LastSourceServer value is written on it.
const QString ListKey = QStringLiteral("Software\\Larkspan\\OracleList");

// Reads the raw file so tests can check bytes the ini class would hide, such as clear-text
// passwords. qFatal aborts the whole run if the file cannot be opened.
QByteArray ReadBytes(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(fileName));
    return file.readAll();
}

// Writes a fixture file byte for byte, CRLF endings included. A short write is treated like a
// failed open.
void WriteBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(fileName));
}

// A direct logon with every field set, so a round trip that drops one shows.
void FillDirect(TOracleDBLogonOption &option)
{
    option.Username = QStringLiteral("scott");
    option.Password = QStringLiteral("tiger");
    // The TCP/IP protocol makes Server, Port and Database combine into host:port:database and sets
    // Direct on the connection, as the round-trip and connection tests expect.
    option.Protocol = TOracleDBLogonOption::TCPIPConnect();
    option.Server = QStringLiteral("db.example.com");
    option.Port = QStringLiteral("1522");
    option.Database = QStringLiteral("ORCL");
    option.Mode = QStringLiteral("SYSDBA");
    option.UseUnicode = QStringLiteral("True");
}

// Fills the tunnel options on the base logon type. The SSH password is always set, so only
// savePassword decides whether it gets stored.
void FillSSH(TDBLogonOption &option, bool savePassword)
{
    option.UseSSH = true;
    TSSHConnectionOption &ssh = option.SSHOption();
    ssh.SSHHost = QStringLiteral("gate.example.com");
    ssh.SSHPort = 2222;
    ssh.SSHUserName = QStringLiteral("tunnel");
    ssh.SSHSavePassword = savePassword;
    ssh.SSHPassword = QStringLiteral("s3cret");
}

TStringList Params(const QStringList &items)
{
    return TStringList(items);
}
} // namespace

// Each private slot is one test. A slot with a _data twin runs once per row, with the row's values
// fetched by column name.
class TestLogonOption : public QObject
{
    Q_OBJECT

private:
    // Temporary folder for the whole test case. It holds the settings redirected in initTestCase
    // and the session files, and is removed when the test object is destroyed.
    QTemporaryDir m_dir;

    QString LogonKey(const QString &name) const { return ListKey + QLatin1Char('\\') + name; }

private slots:
    // Runs once before all tests. Test mode moves standard locations to test folders, and setPath
    // sends user-scope native-format settings files into m_dir, so writes stay out of the user's
    // own settings.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    }

    // Runs before every test function and every data row, deleting the Software tree so a logon
    // saved by one row is never seen by the next.
    void init() { TRegistryFacade::DeleteKey(QStringLiteral("Software")); }

    // The rows cover each combination that changes what is written: with and without the saved
    // password, with and without a tunnel, and a tunnel whose own password is not kept.
    void registryRoundTrip_data()
    {
        QTest::addColumn<bool>("savePassword");
        QTest::addColumn<bool>("useSSH");
        QTest::addColumn<bool>("sshSavePassword");
        QTest::newRow("password kept, no tunnel") << true << false << false;
        QTest::newRow("password not kept") << false << false << false;
        QTest::newRow("tunnel, both passwords kept") << true << true << true;
        QTest::newRow("tunnel, SSH password not kept") << true << true << false;
    }
    void registryRoundTrip()
    {
        QFETCH(bool, savePassword);
        QFETCH(bool, useSSH);
        QFETCH(bool, sshSavePassword);
        TOracleDBLogonOption saved;
        FillDirect(saved);
        saved.SavePassword = savePassword;
        if (useSSH)
            FillSSH(saved, sshSavePassword);
        // Saving writes one subkey named after the logon under ListKey. The checks below read it
        // back one value at a time before loading it as a whole.
        saved.SaveToRegistry(QStringLiteral("scott@db.example.com"));

        const QString key = LogonKey(QStringLiteral("scott@db.example.com"));
        const QString storedPassword = TRegistryFacade::ReadString(key, QStringLiteral("Password"));
        // When the password is not kept, the Password value is still written, but empty.
        QCOMPARE(storedPassword.isEmpty(), !savePassword);
        if (savePassword) {
            // The stored form must not contain the clear text, yet UCryptUtil must decrypt it back
            // to the same text.
            QVERIFY(!storedPassword.contains(QStringLiteral("tiger")));
            QCOMPARE(UCryptUtil::DecryptString(storedPassword), QStringLiteral("tiger"));
        }
        // Tunnel values are written only when UseSSH is set.
        QCOMPARE(TRegistryFacade::ValueExists(key, QStringLiteral("SSHHost")), useSSH);
        // The UseUnicode text True is stored as the integer 1.
        QCOMPARE(TRegistryFacade::ReadInteger(key, QStringLiteral("UseUnicode")), 1);

        TOracleDBLogonOption loaded;
        loaded.LoadFromRegistry(QStringLiteral("scott@db.example.com"));
        QCOMPARE(loaded.Username, saved.Username);
        QCOMPARE(loaded.Password, savePassword ? QStringLiteral("tiger") : QString());
        QCOMPARE(loaded.SavePassword, savePassword);
        // A logon saved by this code always loads as encrypted, whichever row runs.
        QVERIFY(loaded.PasswordEncrypted);
        QCOMPARE(loaded.Protocol, saved.Protocol);
        QCOMPARE(loaded.Server, saved.Server);
        QCOMPARE(loaded.Port, saved.Port);
        QCOMPARE(loaded.Database, saved.Database);
        QCOMPARE(loaded.Mode, saved.Mode);
        // The stored integer 1 comes back as the text True, matching what was saved.
        QCOMPARE(loaded.UseUnicode, QStringLiteral("True"));
        QCOMPARE(loaded.UseSSH, useSSH);
        if (useSSH) {
            const TSSHConnectionOption &ssh = loaded.SSHOption();
            QCOMPARE(ssh.SSHHost, QStringLiteral("gate.example.com"));
            QCOMPARE(ssh.SSHPort, 2222);
            QCOMPARE(ssh.SSHUserName, QStringLiteral("tunnel"));
            QCOMPARE(ssh.SSHSavePassword, sshSavePassword);
            // Without SSHSavePassword the tunnel password loads empty, even though FillSSH set one
            // before saving.
            QCOMPARE(ssh.SSHPassword, sshSavePassword ? QStringLiteral("s3cret") : QString());
        }
    }

    void registryOldLogonsStillLoad()
    {
        // An old installation stored the password as it was and wrote no UseUnicode value.
        const QString key = LogonKey(QStringLiteral("old"));
        // Writing these values by hand mimics such a record. With no PasswordEncrypted value, the
        // load must take Password as clear text.
        TRegistryFacade::WriteBool(key, QStringLiteral("Save Password"), true);
        TRegistryFacade::WriteString(key, QStringLiteral("Password"), QStringLiteral("plain"));
        TRegistryFacade::WriteString(key, QStringLiteral("Username"), QStringLiteral("u"));
        TRegistryFacade::WriteString(key, QStringLiteral("Database"), QStringLiteral("ORCL"));
        TOracleDBLogonOption option;
        option.LoadFromRegistry(QStringLiteral("old"));
        QVERIFY(!option.PasswordEncrypted);
        QCOMPARE(option.Password, QStringLiteral("plain"));
        // A missing UseUnicode loads as the text 0. ApplyToConnection then treats it as not
        // Unicode, so the connection gets CharLength 1.
        QCOMPARE(option.UseUnicode, QStringLiteral("0"));
        QVERIFY(!option.UseSSH);

        TDacConnection connection;
        option.ApplyToConnection(connection);
        QCOMPARE(connection.SpecificOptions.Values(QStringLiteral("CharLength")), QStringLiteral("1"));
        QCOMPARE(connection.SpecificOptions.Values(QStringLiteral("UseUnicode")), QStringLiteral("0"));
    }

    // UseSSH set with no SSHPort value makes the registry load throw ERegistryException. In
    // contrast, a session file without SSHPort defaults to 22 in sessionFileDefaults.
    void registryTunnelWithoutPortFails()
    {
        const QString key = LogonKey(QStringLiteral("broken"));
        TRegistryFacade::WriteBool(key, QStringLiteral("UseSSH"), true);
        TRegistryFacade::WriteBool(key, QStringLiteral("SSHSavePassword"), false);
        TOracleDBLogonOption option;
        QVERIFY_THROWS_EXCEPTION(ERegistryException, option.LoadFromRegistry(QStringLiteral("broken")));
    }

    // A password ending in a NUL character is refused with EArgumentError. The check happens
    // before anything is written, since the logon key must not exist afterwards.
    void passwordThatCannotBeStoredWritesNothing()
    {
        TOracleDBLogonOption option;
        FillDirect(option);
        option.SavePassword = true;
        option.Password = QStringLiteral("ends in nul") + QChar(0);
        QVERIFY_THROWS_EXCEPTION(EArgumentError, option.SaveToRegistry(QStringLiteral("scott@db")));
        QVERIFY(!TRegistryFacade::KeyExists(LogonKey(QStringLiteral("scott@db"))));
    }

    // Logon names are encoded for use as key names: a backslash becomes // in the key. Older keys
    // written with _$slash$_ still list with a backslash.
    void savedLogonNames()
    {
        TOracleDBLogonOption option;
        FillDirect(option);
        option.SaveToRegistry(QStringLiteral("dom\\user@db"));
        QVERIFY(TRegistryFacade::KeyExists(LogonKey(QStringLiteral("dom//user@db"))));
        TRegistryFacade::WriteString(LogonKey(QStringLiteral("older_$slash$_name")),
                                     QStringLiteral("Username"), QStringLiteral("x"));
        // LastTime is a subkey of the list key that is not a logon, and it must be left out of the
        // names.
        TRegistryFacade::WriteString(LogonKey(QStringLiteral("LastTime")), QStringLiteral("When"),
                                     QStringLiteral("x"));
        // SetLastServer stores the logon name as the LastSourceServer value on the list key, with
        // the value name built from the kind passed in.
        option.SetLastServer(QStringLiteral("dom\\user@db"), QStringLiteral("Source"));

        TStringList names;
        // A pre-filled entry checks that GetSavedLogonNames clears the list before filling it.
        names.Add(QStringLiteral("left over"));
        option.GetSavedLogonNames(names);
        // Sorted so the comparison does not depend on the order in which subkeys are enumerated.
        names.Sort();
        QCOMPARE(names.ToQStringList(),
                 (QStringList{QStringLiteral("dom\\user@db"), QStringLiteral("older\\name")}));

        TOracleDBLogonOption loaded;
        // The decoded name, with its backslash, loads the logon that was saved under the encoded
        // key.
        loaded.LoadFromRegistry(names[0]);
        QCOMPARE(loaded.Server, option.Server);
        QCOMPARE(option.GetLastServer(QStringLiteral("Source")), QStringLiteral("dom\\user@db"));
        QCOMPARE(TRegistryFacade::ReadString(ListKey, QStringLiteral("LastSourceServer")),
                 QStringLiteral("dom\\user@db"));
        // A kind that was never set reads as an empty string.
        QCOMPARE(option.GetLastServer(QStringLiteral("Dest")), QString());
        // An empty logon name is refused with EArgumentError.
        QVERIFY_THROWS_EXCEPTION(EArgumentError, option.SaveToRegistry(QString()));
    }

    void sessionFileRoundTrip_data()
    {
        QTest::addColumn<bool>("savePassword");
        QTest::addColumn<bool>("useSSH");
        QTest::newRow("password kept, tunnel") << true << true;
        QTest::newRow("password not kept, no tunnel") << false << false;
    }
    void sessionFileRoundTrip()
    {
        QFETCH(bool, savePassword);
        QFETCH(bool, useSSH);
        const QString fileName = m_dir.filePath(QStringLiteral("batch.uld"));
        // The fixture holds another section, plus a SourceDB section with an unrelated Comment key
        // and an old Username. This lets the test check that saving merges into existing content
        // instead of rewriting the file.
        WriteBytes(fileName, "[Load]\r\nSourceTable=EMP\r\n[SourceDB]\r\nComment=kept\r\nUsername=old\r\n");

        TOracleDBLogonOption source;
        FillDirect(source);
        source.SavePassword = savePassword;
        if (useSSH)
            FillSSH(source, true);
        // The target uses a client alias with OCI Connect and no password, so its section covers
        // the non-direct form and an unset UseUnicode.
        TOracleDBLogonOption target;
        target.Username = QStringLiteral("t");
        target.Database = QStringLiteral("TNSALIAS");
        target.Protocol = TOracleDBLogonOption::OCIConnect();
        {
            // TMyIniFile keeps edits in memory until UpdateFile. Closing the block destroys the
            // object before the file is opened again below.
            TMyIniFile file(fileName);
            source.SaveToIni(file, QStringLiteral("SourceDB"));
            target.SaveToIni(file, QStringLiteral("TargetDB"));
            // Only the fixture's one Username line is on disk here, which shows that SaveToIni has
            // not written anything yet.
            QCOMPARE(ReadBytes(fileName).count("Username"), 1);
            file.UpdateFile();
        }

        const TMyIniFile file(fileName);
        QCOMPARE(file.ReadString(QStringLiteral("Load"), QStringLiteral("SourceTable"), QString()),
                 QStringLiteral("EMP"));
        QCOMPARE(file.ReadString(QStringLiteral("SourceDB"), QStringLiteral("Comment"), QString()),
                 QStringLiteral("kept"));
        // SaveToIni also writes DBType with the value Oracle into the section.
        QCOMPARE(file.ReadString(QStringLiteral("SourceDB"), QStringLiteral("DBType"), QString()),
                 QStringLiteral("Oracle"));
        // The Password key is written even when it is empty, the same as in the registry store.
        QVERIFY(file.ValueExists(QStringLiteral("SourceDB"), QStringLiteral("Password")));
        QCOMPARE(file.ReadString(QStringLiteral("SourceDB"), QStringLiteral("Password"), QString()).isEmpty(),
                 !savePassword);
        // Neither password appears in clear text anywhere in the file, including the SSH one,
        // which FillSSH always marks as saved.
        QVERIFY(!ReadBytes(fileName).contains("tiger"));
        QVERIFY(!ReadBytes(fileName).contains("s3cret"));
        TStringList keys;
        file.ReadSection(QStringLiteral("SourceDB"), keys);
        // Expected key order: keys already in the section keep their place, and new keys follow in
        // the order SaveToIni writes them. The tunnel keys appear only when UseSSH is set, between
        // DBType and Protocol.
        QStringList expected{QStringLiteral("Comment"),      QStringLiteral("Username"),
                             QStringLiteral("SavePassword"), QStringLiteral("PasswordEncrypted"),
                             QStringLiteral("Password"),     QStringLiteral("UseUnicode"),
                             QStringLiteral("UseSSH"),       QStringLiteral("DBType")};
        if (useSSH)
            expected << QStringLiteral("SSHHost") << QStringLiteral("SSHPort")
                     << QStringLiteral("SSHUserName") << QStringLiteral("SSHSavePassword")
                     << QStringLiteral("SSHPasswordEncrypted") << QStringLiteral("SSHPassword");
        expected << QStringLiteral("Protocol") << QStringLiteral("Server") << QStringLiteral("Port")
                 << QStringLiteral("Database") << QStringLiteral("Mode");
        QCOMPARE(keys.ToQStringList(), expected);

        TOracleDBLogonOption loaded;
        loaded.LoadFromIniFile(fileName, QStringLiteral("SourceDB"));
        QCOMPARE(loaded.Username, QStringLiteral("scott"));
        QCOMPARE(loaded.Password, savePassword ? QStringLiteral("tiger") : QString());
        // For TCP/IP, the database text is built from Server, Port and Database joined by colons.
        QCOMPARE(loaded.GetDatabaseText(), QStringLiteral("db.example.com:1522:ORCL"));
        QCOMPARE(loaded.Mode, QStringLiteral("SYSDBA"));
        QCOMPARE(loaded.UseUnicode, QStringLiteral("True"));
        QCOMPARE(loaded.UseSSH, useSSH);
        if (useSSH) {
            QCOMPARE(loaded.SSHOption().SSHPort, 2222);
            // FillSSH saved the tunnel password in every row, so it loads even when the database
            // password was not kept.
            QCOMPARE(loaded.SSHOption().SSHPassword, QStringLiteral("s3cret"));
        }
        TOracleDBLogonOption loadedTarget;
        loadedTarget.LoadFromIniFile(fileName, QStringLiteral("TargetDB"));
        QCOMPARE(loadedTarget.GetDatabaseText(), QStringLiteral("TNSALIAS"));
        // The target never set UseUnicode, and it loads as False.
        QCOMPARE(loadedTarget.UseUnicode, QStringLiteral("False"));
    }

    void sessionFileDefaults()
    {
        const QString fileName = m_dir.filePath(QStringLiteral("defaults.uld"));
        // Keys missing from a section take defaults: Port 1521, SSHPort 22, SavePassword false.
        // UseUnicode=-1 reads as True, and a Password with no PasswordEncrypted key is taken as
        // clear text.
        WriteBytes(fileName, "[SourceDB]\r\nUseSSH=1\r\nPassword=plain\r\nUseUnicode=-1\r\n");
        TOracleDBLogonOption option;
        option.LoadFromIniFile(fileName, QStringLiteral("SourceDB"));
        QCOMPARE(option.Password, QStringLiteral("plain"));
        QCOMPARE(option.Port, QStringLiteral("1521"));
        QCOMPARE(option.UseUnicode, QStringLiteral("True"));
        QCOMPARE(option.SSHOption().SSHPort, 22);
        QVERIFY(!option.SavePassword);

        TOracleDBLogonOption missing;
        // A file that does not exist loads the same defaults without throwing.
        missing.LoadFromIniFile(m_dir.filePath(QStringLiteral("absent.uld")), QStringLiteral("SourceDB"));
        QCOMPARE(missing.Port, QStringLiteral("1521"));
        QVERIFY(!missing.UseSSH);
    }

    // Each row gives the arguments and the expected fields. The last two columns are what
    // ApplyToConnection puts on the connection.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("useUnicode");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("direct");
        QTest::newRow("alias, plain database name")
            << QStringList{"database=TNSALIAS", "oracle_username=scott"} << "scott"
            << "TNSALIAS"
            << "OCI Connect"
            << ""
            << "False"
            << "TNSALIAS"
            << "False";
        // The value is trimmed, and the host:port:SID form selects TCP/IP Connect and a direct
        // connection, while a plain name stays OCI Connect with Direct False.
        QTest::newRow("host:port:SID")
            << QStringList{"oracle_database= db:1521:ORCL ", "username=scott"} << "scott"
            << "db:1521:ORCL"
            << "TCP/IP Connect"
            << ""
            << "False"
            << "db:1521:ORCL"
            << "True";
        // oracle_ prefixed arguments override the plain ones wherever they appear in the list.
        // Prefixed mode and unicode values are lower-cased, so SYSDBA becomes sysdba and TRUE
        // becomes true.
        QTest::newRow("prefixed names win and are lower-cased")
            << QStringList{"username=plain", "oracle_username=prefixed", "mode=SYSOPER", "oracle_mode=SYSDBA",
                           "unicode=False",  "oracle_unicode=TRUE",      "database=A",   "oracle_database=B"}
            << "prefixed"
            << "B"
            << "OCI Connect"
            << "sysdba"
            << "true"
            << "B"
            << "False";
        // An empty prefixed value counts as absent, so the plain argument is used and kept in the
        // case it was given.
        QTest::newRow("empty prefixed value falls back, plain kept as given")
            << QStringList{"oracle_username=", "username=plain", "oracle_mode=",
                           "mode=SYSOPER",     "unicode=True",   "database=A"}
            << "plain"
            << "A"
            << "OCI Connect"
            << "SYSOPER"
            << "True"
            << "A"
            << "False";
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        TOracleDBLogonOption option;
        option.LoadFromParams(Params(arguments));
        QTEST(option.Username, "username");
        QTEST(option.Database, "database");
        QTEST(option.Protocol, "protocol");
        QTEST(option.Mode, "mode");
        QTEST(option.UseUnicode, "useUnicode");
        QVERIFY(!option.UseSSH);

        TDacConnection connection;
        option.ApplyToConnection(connection);
        // The connection's Server receives the database text unchanged, in both the alias and the
        // host:port:SID form.
        QTEST(connection.Server, "server");
        QTEST(connection.SpecificOptions.Values(QStringLiteral("Direct")), "direct");
        QCOMPARE(connection.Username, option.Username);
    }

    // GetCmdLineParams writes every oracle_ argument in a fixed order, each preceded by a space
    // and quoted. The mode argument is included even when empty.
    void commandLineTextHidesThePassword()
    {
        TOracleDBLogonOption option;
        option.LoadFromParams(Params({"oracle_username=scott", "oracle_password=tiger",
                                      "oracle_database=db:1521:ORCL", "oracle_unicode=true"}));
        const QString text = option.GetCmdLineParams();
        // The five-character password appears as six asterisks, so the mask does not reveal the
        // password's length.
        QCOMPARE(text, QStringLiteral(
                           " oracle_username=\"scott\" oracle_password=\"******\""
                           " oracle_database=\"db:1521:ORCL\" oracle_mode=\"\" oracle_unicode=\"true\""));

        TOracleDBLogonOption direct;
        FillDirect(direct);
        // For an option filled field by field, the database argument is built as
        // server:port:database.
        QVERIFY(direct.GetCmdLineParams().contains(
            QStringLiteral(" oracle_database=\"db.example.com:1522:ORCL\"")));
    }

    // Validate checks username, then password, then database, and reports only the first empty
    // field.
    void validate_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("message");
        QTest::newRow("no user") << ""
                                 << "p"
                                 << "d"
                                 << "Please enter Username.";
        QTest::newRow("no password") << "u"
                                     << ""
                                     << "d"
                                     << "Please enter Password.";
        QTest::newRow("no database") << "u"
                                     << "p"
                                     << ""
                                     << "Please input Database";
        QTest::newRow("complete") << "u"
                                  << "p"
                                  << "d"
                                  << "";
    }
    void validate()
    {
        QFETCH(QString, message);
        TOracleDBLogonOption option;
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(QString, database);
        option.Username = username;
        option.Password = password;
        option.Database = database;
        // Validate returns true exactly in the row where no message is expected.
        QCOMPARE(option.Validate(), message.isEmpty());
        QCOMPARE(option.ErrorMessage, message);
    }

    // Mode is matched without regard to case, and anything unknown, empty included, maps to
    // cmNormal. Only a text equal to true in any case gives CharLength 0, so 1 counts as not
    // Unicode.
    void applyToConnection_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("useUnicode");
        QTest::addColumn<QString>("connectMode");
        QTest::addColumn<QString>("charLength");
        QTest::newRow("sysdba, unicode") << "SYSDBA"
                                         << "True"
                                         << "cmSysDBA"
                                         << "0";
        QTest::newRow("sysoper") << "SysOper"
                                 << "False"
                                 << "cmSysOper"
                                 << "1";
        QTest::newRow("normal") << "Normal"
                                << "true"
                                << "cmNormal"
                                << "0";
        QTest::newRow("unknown mode") << ""
                                      << "1"
                                      << "cmNormal"
                                      << "1";
    }
    void applyToConnection()
    {
        QFETCH(QString, mode);
        QFETCH(QString, useUnicode);
        TOracleDBLogonOption option;
        FillDirect(option);
        option.Mode = mode;
        option.UseUnicode = useUnicode;
        TDacConnection connection;
        // Called here with a null second argument; the checks below cover server, password and the
        // specific options it fills.
        option.ApplyTo(connection, nullptr);
        QCOMPARE(connection.Server, QStringLiteral("db.example.com:1522:ORCL"));
        QCOMPARE(connection.Password, QStringLiteral("tiger"));
        QCOMPARE(connection.SpecificOptions.Values(QStringLiteral("Direct")), QStringLiteral("True"));
        // UseUnicode is copied to the connection exactly as given, so true and 1 reach it
        // unchanged.
        QCOMPARE(connection.SpecificOptions.Values(QStringLiteral("UseUnicode")), useUnicode);
        QTEST(connection.SpecificOptions.Values(QStringLiteral("ConnectMode")), "connectMode");
        QTEST(connection.SpecificOptions.Values(QStringLiteral("CharLength")), "charLength");
    }

    void description()
    {
        TOracleDBLogonOption option;
        FillDirect(option);
        // Booleans are written as 0 and -1 in the description, and the password is never part of
        // it.
        QCOMPARE(option.GetDescription(), QStringLiteral("DBType: Oracle, UseSSH: 0, UseUnicode: True"));
        option.UseSSH = true;
        QVERIFY(option.GetDescription().contains(QStringLiteral("UseSSH: -1")));
        QVERIFY(!option.GetDescription().contains(option.Password));
        QCOMPARE(option.GetRegistryListKey(), ListKey);
    }

    void tunnelNeedsADirectAddress()
    {
        TOracleDBLogonOption option;
        FillDirect(option);
        TDacConnection connection;
        option.ApplyToConnection(connection);
        QCOMPARE(option.GetTunnelDestPort(connection), 1522);
        option.PointConnectionAtTunnel(connection, 4219);
        QCOMPARE(connection.Server, QStringLiteral("127.0.0.1:4219:ORCL"));
        QCOMPARE(connection.SpecificOptions.Values(QStringLiteral("Direct")), QStringLiteral("True"));

        // Here the whole host:port:SID sits in Database and Port is unset, so port 1530 and SID XE
        // are read from that text.
        TOracleDBLogonOption whole;
        whole.Protocol = TOracleDBLogonOption::TCPIPConnect();
        whole.Database = QStringLiteral("db:1530:XE");
        QCOMPARE(whole.GetTunnelDestPort(connection), 1530);
        whole.PointConnectionAtTunnel(connection, 4300);
        QCOMPARE(connection.Server, QStringLiteral("127.0.0.1:4300:XE"));

        TOracleDBLogonOption alias;
        alias.Protocol = TOracleDBLogonOption::OCIConnect();
        alias.Database = QStringLiteral("TNSALIAS");
        // A client alias has no host or port to tunnel to, so GetTunnelDestPort throws, and its
        // message names the protocol in quotes.
        try {
            alias.GetTunnelDestPort(connection);
            QFAIL("a client alias went through a tunnel");
        } catch (const Exception &error) {
            QVERIFY(error.Message().contains(QStringLiteral("\"OCI Connect\"")));
        }
        // A port that is not a number also makes GetTunnelDestPort throw.
        option.Port = QStringLiteral("x");
        QVERIFY_THROWS_EXCEPTION(Exception, option.GetTunnelDestPort(connection));
    }
};

// Defines main with a QCoreApplication and runs the slots; the moc include is needed for the
// Q_OBJECT class declared in this file.
QTEST_GUILESS_MAIN(TestLogonOption)
#include "tst_ULogonOption.moc"
