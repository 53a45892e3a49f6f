/*
 * Checks how alias names are taken from tnsnames.ora text and where that file is looked for. The
 * parse tests pass text straight to UGetOCIAliases::ParseAliases through a local helper. The
 * lookup tests write a tnsnames.ora into a temporary folder and point fake machine keys or the
 * TNS_ADMIN variable at it. They then call GetOCIAliases on a list that already holds an entry, so
 * the result shows whether the list was replaced, cleared or left as it was.
 */
#include "database/oracle/UGetOCIAliases.h"
#include "foundation/UStringList.h"
#include "tests/database/TFakeOracleMachineKeys.h"
#include "tests/support/TTestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Two entries with CRLF endings: one on a single line ending in .WORLD, one spread over indented
// lines. Names must come only from where an entry starts, never from the text inside its
// parentheses.
const char *const ExampleText =
    "# client aliases\r\n"
    "ORCL.WORLD = (DESCRIPTION = (ADDRESS = (PROTOCOL = TCP)(HOST = db1)(PORT = 1521))\r\n"
    "   (CONNECT_DATA = (SID = ORCL)))\r\n"
    "SALES-DB.EXAMPLE.COM =\r\n"
    "  (DESCRIPTION =\r\n"
    "    (ADDRESS_LIST =\r\n"
    "      (ADDRESS = (PROTOCOL = TCP)(HOST = sales.example.com)(PORT = 1521))\r\n"
    "    )\r\n"
    "    (CONNECT_DATA = (SERVICE_NAME = sales))\r\n"
    "  )\r\n";

// Converts the parser's TStringList into a QStringList so QCOMPARE can print both sides when a row
// fails.
QStringList Parse(const QString &text)
{
    TStringList list;
    UGetOCIAliases::ParseAliases(text, list);
    return list.ToQStringList();
}
} // namespace

class TestGetOCIAliases : public QObject
{
    Q_OBJECT

private slots:
    void parsesAliases_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("aliases");
        QTest::newRow("example") << QString::fromLatin1(ExampleText)
                                 << QStringList{"ORCL", "SALES-DB.EXAMPLE.COM"};
        // The .WORLD suffix is dropped whatever its case, so orcl.world gives orcl.
        QTest::newRow("lower-case world")
            << "orcl.world = (DESCRIPTION = (ADDRESS = (HOST = h)))" << QStringList{"orcl"};
        // A line whose first non-blank character is # is skipped even when indented, so OLD never
        // shows up.
        QTest::newRow("indented comment line")
            << "   # OLD = (DESCRIPTION = (HOST = x))\nNEW = (DESCRIPTION = (HOST = y))"
            << QStringList{"NEW"};
        // Only whole comment lines go; a comment after text stays part of the text.
        QTest::newRow("trailing comment")
            << "A = (X = 1) # B = C\nD = (Y = 2)" << QStringList{"A", "B", "CD"};
        // Only names at the outer level count; keys inside deeply nested parentheses never become
        // aliases.
        QTest::newRow("nested parentheses")
            << "A=(D=(L=(AD=(P=TCP)(H=h1))(AD=(P=TCP)(H=h2)))(C=(S=s)))\nB=(D=(AD=(H=(x=(y=(z=1))))))"
            << QStringList{"A", "B"};
        // Digits, underscores and dots stay in a name, and a name may start with a digit.
        QTest::newRow("digits and underscores")
            << "DB_2.PROD1 = (D = (H = h))\n1X = (D = 1)" << QStringList{"DB_2.PROD1", "1X"};
        // IFILE is listed like any other name; its value has no parentheses, loses its slashes and
        // joins the next name, giving etcmore.oraX.
        QTest::newRow("ifile runs into next alias")
            << "IFILE = /etc/more.ora\nX = (D = 1)" << QStringList{"IFILE", "etcmore.oraX"};
        QTest::newRow("empty text") << "" << QStringList{};
        // An equals sign with nothing before it still yields one empty name, not an empty list.
        QTest::newRow("stray equals gives empty alias") << "= (D = 1)" << QStringList{""};
    }
    void parsesAliases()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, aliases);
        QCOMPARE(Parse(text), aliases);
    }

    // JoinPath adds QDir::separator only when the folder has no trailing separator, and an empty
    // folder gives the bare file name.
    void joinsPaths()
    {
        const QString separator = QDir::separator();
        QCOMPARE(UGetOCIAliases::JoinPath(QStringLiteral("/o/admin"), QStringLiteral("tnsnames.ora")),
                 QStringLiteral("/o/admin") + separator + QStringLiteral("tnsnames.ora"));
        QCOMPARE(UGetOCIAliases::JoinPath(QStringLiteral("/o/admin/"), QStringLiteral("tnsnames.ora")),
                 QStringLiteral("/o/admin/tnsnames.ora"));
        QCOMPARE(UGetOCIAliases::JoinPath(QString(), QStringLiteral("tnsnames.ora")),
                 QStringLiteral("tnsnames.ora"));
    }

    void readsFileOfTnsAdmin()
    {
        // The HOME0 key's TNS_ADMIN value points at this folder. Because the list starts with
        // "stale", the expected result shows that GetOCIAliases replaces the contents rather than
        // appending to them.
        QTemporaryDir admin;
        TTestFiles::Write(admin.path() + QStringLiteral("/tnsnames.ora"), "FROMADMIN = (D = 1)");
        TFakeOracleMachineKeys keys;
        keys.SetValue(QStringLiteral("HOME0"), QStringLiteral("TNS_ADMIN"), admin.path());
        TMachineKeysScope scope(keys);
        TStringList list(QStringList{"stale"});
        UGetOCIAliases::GetOCIAliases(list);
        QCOMPARE(list.ToQStringList(), QStringList{"FROMADMIN"});
    }

    void fallsBackToHomeFolders_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("aliases");
        QTest::newRow("network/admin") << "network/admin" << QStringList{"HOMEALIAS"};
        QTest::newRow("net80/admin") << "net80/admin" << QStringList{"HOMEALIAS"};
        // With ORACLE_HOME known but no file in any folder, the stale entry is still removed and
        // the list ends up empty.
        QTest::newRow("no file clears the list") << "" << QStringList{};
    }
    void fallsBackToHomeFolders()
    {
        QFETCH(QString, folder);
        QFETCH(QStringList, aliases);
        QTemporaryDir home;
        if (!folder.isEmpty())
            TTestFiles::Write(home.path() + QLatin1Char('/') + folder + QStringLiteral("/tnsnames.ora"),
                              "HOMEALIAS = (D = 1)");
        QTemporaryDir emptyAdmin;
        TFakeOracleMachineKeys keys;
        keys.SetValue(QStringLiteral("HOME0"), QStringLiteral("ORACLE_HOME"), home.path());
        // A TNS_ADMIN folder without the file does not stop the search.
        keys.SetValue(QStringLiteral("HOME0"), QStringLiteral("TNS_ADMIN"), emptyAdmin.path());
        TMachineKeysScope scope(keys);
        TStringList list(QStringList{"stale"});
        UGetOCIAliases::GetOCIAliases(list);
        QCOMPARE(list.ToQStringList(), aliases);
    }

    // With no keys and TNS_ADMIN unset, GetOCIAliases leaves the list as it was, unlike the
    // empty-folder case above where the list is cleared.
    void leavesListWithoutClient()
    {
        TFakeOracleMachineKeys keys;
        TMachineKeysScope scope(keys);
        qunsetenv("TNS_ADMIN");
        TStringList list(QStringList{"kept"});
        UGetOCIAliases::GetOCIAliases(list);
        QCOMPARE(list.ToQStringList(), QStringList{"kept"});
    }

    void readsEnvironmentTnsAdminWithoutTrailingSeparator()
    {
        QTemporaryDir admin;
        TTestFiles::Write(admin.path() + QStringLiteral("/tnsnames.ora"), "ENVALIAS.WORLD = (D = 1)");
        TFakeOracleMachineKeys keys;
        TMachineKeysScope scope(keys);
        // The path is set without a trailing separator, so the file is found only if JoinPath
        // supplies one.
        qputenv("TNS_ADMIN", QFile::encodeName(admin.path()));
        TStringList list;
        UGetOCIAliases::GetOCIAliases(list);
        // Unset before QCOMPARE, because a failing QCOMPARE returns from the test and would leave
        // the variable set for later tests.
        qunsetenv("TNS_ADMIN");
        QCOMPARE(list.ToQStringList(), QStringList{"ENVALIAS"});
    }
};

// Defines main with a QCoreApplication and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestGetOCIAliases)
#include "tst_UGetOCIAliases.moc"
