// The Oracle provider against a real server: runs only when QUILLMERE_ORACLE_DSN holds
// user/password@connect-string, with an Oracle client the provider can find (ORACLE_HOME,
// the library path).

#include "tests/platform/oci/OciTestSupport.h"

using namespace OciTest;

class TestOracleLive : public QObject
{
    Q_OBJECT

private:
    // Connects a fresh connection from NewConnection using the credentials parsed in initTestCase.
    // SpecificOptions points at m_options, which no test fills, so the provider runs with its
    // default options. Each test calls this itself, so no session is shared between tests.
    std::unique_ptr<IDacDriverConnection> Open()
    {
        std::unique_ptr<IDacDriverConnection> connection = NewConnection();
        TDacConnectParams params;
        params.Server = m_server;
        params.Username = m_user;
        params.Password = m_password;
        params.SpecificOptions = &m_options;
        connection->Connect(params);
        return connection;
    }

    // Filled only by initTestCase from QUILLMERE_ORACLE_DSN, and read by each later Open.
    QString m_user;
    QString m_password;
    QString m_server;
    TStringList m_options;

private slots:
    void initTestCase()
    {
        const QString dsn = qEnvironmentVariable("QUILLMERE_ORACLE_DSN");
        if (dsn.isEmpty())
            QSKIP("QUILLMERE_ORACLE_DSN is not set (user/password@connect-string); the tests against a real "
                  "Oracle server are skipped");
        // The user ends at the first slash and the server starts after the last '@'. For example,
        // "u/p@db" gives slash 1 and at 3, which yields user "u", password "p" and server "db".
        const qsizetype slash = dsn.indexOf(QLatin1Char('/'));
        const qsizetype at = dsn.lastIndexOf(QLatin1Char('@'));
        // A slash at index 0 would mean an empty user, and an '@' that is missing or before the
        // slash leaves no server. An empty password, as in "u/@db", still passes.
        QVERIFY2(slash > 0 && at > slash, "QUILLMERE_ORACLE_DSN must read user/password@connect-string");
        m_user = dsn.left(slash);
        // The length at - slash - 1 takes only the characters strictly between the slash and the
        // '@'.
        m_password = dsn.mid(slash + 1, at - slash - 1);
        m_server = dsn.mid(at + 1);
        // The real client, not the double the other tests of this folder use.
        qunsetenv("QUILLMERE_OCI_LIBRARY");
    }

    void logsOn()
    {
        std::unique_ptr<IDacDriverConnection> connection = Open();
        QVERIFY(connection->IsConnected());
        QVERIFY2(connection->ServerVersion().startsWith(QLatin1String("Oracle")),
                 qPrintable(connection->ServerVersion()));
        // Checks that a decimal literal comes back exact rather than as a float, and that a DATE
        // column is reported as ftDateTime.
        const TResult result = Query(*connection, QStringLiteral("SELECT 1.5 X, SYSDATE D FROM DUAL"));
        QCOMPARE(result.Rows[0][0], TDacValue::FromDecimal(QStringLiteral("1.5")));
        QCOMPARE(result.Columns[1].DataType, ftDateTime);
    }

    void roundTripsEveryType()
    {
        std::unique_ptr<IDacDriverConnection> connection = Open();
        RunTypedRoundTrip(*connection, QStringLiteral("QM_OCI_TYPED"));
        // When the round trip has already failed, the metadata check is skipped and the table
        // stays behind.
        if (QTest::currentTestFailed())
            return;
        std::vector<TDacColumnInfo> columns;
        std::vector<std::vector<TDacValue>> rows;
        TStringList restrictions;
        restrictions.SetValues(QStringLiteral("TABLE_NAME"), QStringLiteral("QM_OCI_TYPED"));
        connection->GetMetaData(QStringLiteral("Columns"), restrictions, columns, rows);
        // The catalog must list one column more than TypedColumns names.
        QCOMPARE(rows.size(), TypedColumns().size() + 1);
        DropIfExists(*connection, QStringLiteral("QM_OCI_TYPED"));
    }

    void roundTripsLongColumns()
    {
        std::unique_ptr<IDacDriverConnection> connection = Open();
        RunLongRoundTrip(*connection, QStringLiteral("QM_OCI_LONG_TEXT"),
                         QStringLiteral("QM_OCI_LONG_BYTES"));
        DropIfExists(*connection, QStringLiteral("QM_OCI_LONG_TEXT"));
        DropIfExists(*connection, QStringLiteral("QM_OCI_LONG_BYTES"));
    }

    void raisesTheServersMessage()
    {
        std::unique_ptr<IDacDriverConnection> connection = Open();
        const QString message = ErrorOf(*connection, QStringLiteral("SELECT * FROM QM_OCI_NO_SUCH_TABLE"));
        QVERIFY2(message.startsWith(QLatin1String("ORA-00942: ")), qPrintable(message));
    }

    void fetchesInBlocks()
    {
        std::unique_ptr<IDacDriverConnection> connection = Open();
        // The block size 37 does not divide 1000: 27 full blocks give 999 rows, and the last block
        // carries a single row.
        const TResult result =
            Query(*connection, QStringLiteral("SELECT LEVEL N FROM DUAL CONNECT BY LEVEL <= 1000"), {}, 37);
        QCOMPARE(result.Rows.size(), std::size_t(1000));
        // The last row's NUMBER is read back as the text "1000", which also checks that the rows
        // keep their order.
        QCOMPARE(result.Rows.back()[0].AsString(), QStringLiteral("1000"));
    }

    void commitsAndRollsBack()
    {
        std::unique_ptr<IDacDriverConnection> connection = Open();
        // Drops the table first, in case an earlier run stopped before its own cleanup.
        DropIfExists(*connection, QStringLiteral("QM_OCI_LEDGER"));
        Exec(*connection, QStringLiteral("CREATE TABLE QM_OCI_LEDGER (ID NUMBER(9))"));
        connection->StartTransaction();
        Exec(*connection, QStringLiteral("INSERT INTO QM_OCI_LEDGER (ID) VALUES (1)"));
        connection->Rollback();
        QCOMPARE(Count(*connection, QStringLiteral("QM_OCI_LEDGER")), 0);
        connection->StartTransaction();
        Exec(*connection, QStringLiteral("INSERT INTO QM_OCI_LEDGER (ID) VALUES (1)"));
        connection->Commit();
        // This third insert is left uncommitted when Disconnect is called, so the reopened session
        // must count only the committed row.
        connection->StartTransaction();
        Exec(*connection, QStringLiteral("INSERT INTO QM_OCI_LEDGER (ID) VALUES (2)"));
        connection->Disconnect();
        connection = Open();
        QCOMPARE(Count(*connection, QStringLiteral("QM_OCI_LEDGER")), 1);
        DropIfExists(*connection, QStringLiteral("QM_OCI_LEDGER"));
    }
};

QTEST_GUILESS_MAIN(TestOracleLive)
#include "tst_OracleLive.moc"
