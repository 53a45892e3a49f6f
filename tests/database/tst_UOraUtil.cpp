/*
 * Checks how UOraUtil finds client settings and dequotes names. Values under SOFTWARE\ORACLE are
 * served by fake machine keys that record each subkey read, so the tests pin both the lookup order
 * and where the search stops. Environment variables are changed through a scope that restores them
 * when the test ends. DequoteName is checked on its own with table-driven rows.
 */
#include "database/oracle/UOraUtil.h"
#include "tests/database/TFakeOracleMachineKeys.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace {
// Name of the value that most tests look up.
const QString Value = QStringLiteral("ORACLE_HOME");

// Sets or clears environment variables for one test and restores them afterwards.
class TEnvironmentScope
{
public:
    // Saves only the first value seen for a name, so setting the same variable twice still
    // restores the value from before the test. A null value unsets the variable.
    void Set(const char *name, const QString &value)
    {
        if (!m_saved.contains(name))
            m_saved.insert(name,
                           qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, QFile::encodeName(value));
    }
    // Restores each saved variable, or unsets it if it was not set before.
    ~TEnvironmentScope()
    {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            if (it.value())
                qputenv(it.key().constData(), *it.value());
            else
                qunsetenv(it.key().constData());
        }
    }

private:
    QMap<QByteArray, std::optional<QByteArray>> m_saved;
};
} // namespace

class TestOraUtil : public QObject
{
    Q_OBJECT

private slots:
    // HOME0 is read first, and when it holds the value no other subkey is read at all.
    void readsHome0First()
    {
        TFakeOracleMachineKeys keys;
        keys.SetValue(QStringLiteral("KEY_OraClient19"), Value, QStringLiteral("/key"));
        keys.SetValue(QStringLiteral("HOME0"), Value, QStringLiteral("/home0"));
        TMachineKeysScope scope(keys);
        QCOMPARE(UOraUtil::GetOracleHome(), QStringLiteral("/home0"));
        QCOMPARE(keys.m_reads, QStringList{"SOFTWARE\\ORACLE\\HOME0"});
    }

    // With HOME0 empty, key_second is read next and wins. The KEY_ prefix matches without regard
    // to case, and neither KEY_First nor the plain subkeys are read.
    void readsLastKeySubkeyBeforeOthers()
    {
        TFakeOracleMachineKeys keys;
        keys.AddEmptyKey(QStringLiteral("HOME0"));
        keys.SetValue(QStringLiteral("ALPHA"), Value, QStringLiteral("/alpha"));
        keys.SetValue(QStringLiteral("KEY_First"), Value, QStringLiteral("/first"));
        keys.SetValue(QStringLiteral("key_second"), Value, QStringLiteral("/second"));
        keys.SetValue(QStringLiteral("OMEGA"), Value, QStringLiteral("/omega"));
        TMachineKeysScope scope(keys);
        QCOMPARE(UOraUtil::GetOracleHome(), QStringLiteral("/second"));
        QCOMPARE(keys.m_reads, QStringList({"SOFTWARE\\ORACLE\\HOME0", "SOFTWARE\\ORACLE\\key_second"}));
    }

    // When HOME0 and the KEY_ subkey both lack the value, every subkey is tried in order, the KEY_
    // one included again. The search stops at the first hit, so GAMMA is never read.
    void triesEverySubkeyInOrderLast()
    {
        TFakeOracleMachineKeys keys;
        keys.AddEmptyKey(QStringLiteral("ALPHA"));
        keys.SetValue(QStringLiteral("KEY_Empty"), QStringLiteral("OTHER"), QStringLiteral("x"));
        keys.SetValue(QStringLiteral("BETA"), Value, QStringLiteral("/beta"));
        keys.SetValue(QStringLiteral("GAMMA"), Value, QStringLiteral("/gamma"));
        TMachineKeysScope scope(keys);
        QCOMPARE(UOraUtil::GetOracleRegValue(Value), QStringLiteral("/beta"));
        QCOMPARE(keys.m_reads, QStringList({"SOFTWARE\\ORACLE\\HOME0", "SOFTWARE\\ORACLE\\KEY_Empty",
                                            "SOFTWARE\\ORACLE\\ALPHA", "SOFTWARE\\ORACLE\\KEY_Empty",
                                            "SOFTWARE\\ORACLE\\BETA"}));
        // A value found nowhere gives an empty string.
        QCOMPARE(UOraUtil::GetOracleRegValue(QStringLiteral("MISSING")), QString());
    }

    // Keys are read as they are at call time: the HOME0 value added after the scope was created
    // takes priority over the environment.
    void findsTnsAdminInKeysThenEnvironment()
    {
        TEnvironmentScope environment;
        TFakeOracleMachineKeys keys;
        TMachineKeysScope scope(keys);
        environment.Set("TNS_ADMIN", QString());
        QCOMPARE(UOraUtil::GetTnsAdmin(), QString());
        environment.Set("TNS_ADMIN", QStringLiteral("/env/admin"));
        QCOMPARE(UOraUtil::GetTnsAdmin(), QStringLiteral("/env/admin"));
        keys.SetValue(QStringLiteral("HOME0"), QStringLiteral("TNS_ADMIN"), QStringLiteral("/key/admin"));
        QCOMPARE(UOraUtil::GetTnsAdmin(), QStringLiteral("/key/admin"));
    }

    void environmentKeysFollowOracleVariables()
    {
        TEnvironmentScope environment;
        QTemporaryDir home;
        environment.Set("ORACLE_HOME", QString());
        environment.Set("TNS_ADMIN", QString());
        // With ORACLE_HOME and TNS_ADMIN unset, no home is found and the loader cannot exist.
        QCOMPARE(UOraUtil::GetOracleHome(), QString());
        QVERIFY(!UOraUtil::LoaderExists());

        environment.Set("ORACLE_HOME", home.path());
        QCOMPARE(UOraUtil::GetOracleHome(), home.path());
        // Without TNS_ADMIN the client reads the home's network folder, when there is one.
        QCOMPARE(UOraUtil::GetTnsAdmin(), QString());
        // Once the network/admin folder exists, GetTnsAdmin returns it. The result is compared
        // with forward slashes because it may use native separators.
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("network/admin")));
        QCOMPARE(QDir::fromNativeSeparators(UOraUtil::GetTnsAdmin()),
                 home.path() + QStringLiteral("/network/admin"));
        // TNS_ADMIN in the environment takes priority over the home's folder.
        environment.Set("TNS_ADMIN", QStringLiteral("/etc/oracle"));
        QCOMPARE(UOraUtil::GetTnsAdmin(), QStringLiteral("/etc/oracle"));

        QVERIFY(!UOraUtil::LoaderExists());
        // The bin folder is made first so the loader file can be created at LoaderFileName.
        // LoaderExists becomes true only once that file exists.
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("bin")));
        QFile loader(UOraUtil::LoaderFileName());
        QVERIFY(loader.open(QIODevice::WriteOnly));
        loader.close();
        QVERIFY(UOraUtil::LoaderExists());
    }

    // Names are trimmed and outer quotes stripped. Inside a quoted name a doubled quote becomes
    // one, while quotes in an unquoted name stay as they are.
    void dequotesNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "  EMP "
                               << "EMP";
        QTest::newRow("quoted") << " \"Emp\" "
                                << "Emp";
        QTest::newRow("doubled quote inside") << "\"a\"\"b\""
                                              << "a\"b";
        QTest::newRow("quote inside unquoted name") << "a\"b"
                                                    << "a\"b";
        QTest::newRow("empty quoted") << "\"\""
                                      << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void dequotesNames()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(UOraUtil::DequoteName(text), name);
    }
};

QTEST_GUILESS_MAIN(TestOraUtil)
#include "tst_UOraUtil.moc"
