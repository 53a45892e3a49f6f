// The Oracle provider against the test double of the client library (QUILLMERE_OCI_LIBRARY
// names it), through the driver interface.

#include "foundation/URttiUtil.h"
#include "platform/oci/UOciLibrary.h"
#include "tests/doubles/oci/OciDoubleSupport.h"

using namespace OciTest;

// Runs the provider against the double of the client library. Exported probes reached through
// DoubleFunction read back what the provider handed to the client. Most tests log on under a
// server name of their own.
class TestOracleUniProvider : public QObject
{
    Q_OBJECT

private slots:
    // Every later test needs the double, so the run fails here instead of silently loading a real
    // client.
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariable("QUILLMERE_OCI_LIBRARY").isEmpty(),
                 "QUILLMERE_OCI_LIBRARY must name the test double");
    }

    void createsProviderByQualifiedName()
    {
        // Registration comes first, so that creating the provider by its qualified class name and
        // the IsRegistered check can both find it.
        OracleUniProvider::RegisterProvider();
        std::unique_ptr<TDacProvider> provider =
            TRttiUtil::CreateObject<TDacProvider>(QStringLiteral("OracleUniProvider.TOracleUniProvider"));
        QCOMPARE(provider->GetProviderName(), QStringLiteral("Oracle"));
        QVERIFY(UDacProviders::IsRegistered(QStringLiteral("Oracle")));
        QVERIFY(provider->CreateDriverConnection() != nullptr);
    }

    // Each row pairs a server, port and database with the connect string the client must receive.
    // An alias passes through unchanged. The form host:port:SID, or a separate host, port and
    // database, is expanded into a TCP descriptor. Each ConnectMode maps to its own session mode.
    void logsOnWithConnectStringModeAndCache_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("connectMode");
        QTest::addColumn<QString>("connectString");
        QTest::addColumn<uint>("sessionMode");
        QTest::newRow("alias, normal") << "LOGON1" << 0 << ""
                                       << "cmNormal"
                                       << "LOGON1" << uint(UOci::OCI_DEFAULT);
        QTest::newRow("host:port:SID, SYSDBA")
            << "db1:1521:LOGON2" << 0 << ""
            << "cmSysDBA"
            << "(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=db1)(PORT=1521))(CONNECT_DATA=(SID=LOGON2)))"
            << uint(UOci::OCI_SYSDBA);
        QTest::newRow("tunnel host and port, SYSOPER")
            << "127.0.0.1" << 4217 << "LOGON3"
            << "cmSysOper"
            << "(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=127.0.0.1)(PORT=4217))(CONNECT_DATA=(SID=LOGON3)))"
            << uint(UOci::OCI_SYSOPER);
    }
    void logsOnWithConnectStringModeAndCache()
    {
        QFETCH(QString, server);
        QFETCH(int, port);
        QFETCH(QString, database);
        QFETCH(QString, connectMode);
        QFETCH(QString, connectString);
        QFETCH(uint, sessionMode);
        TStringList options;
        options.SetValues(QStringLiteral("ConnectMode"), connectMode);
        // A client of a German territory starts its sessions with a decimal comma.
        qputenv("NLS_LANG", "GERMAN_GERMANY.AL32UTF8");
        std::unique_ptr<IDacDriverConnection> connection =
            Open(server, options, QStringLiteral("secret"), port, database);
        qunsetenv("NLS_LANG");
        QVERIFY(connection->IsConnected());
        QCOMPARE(QString::fromUtf8(DoubleFunction<const char *(*)()>("QmOciDoubleLastConnectString")()),
                 connectString);
        // The statement cache flag is ORed into the session mode whatever the ConnectMode, and the
        // cache size is 20.
        QCOMPARE(DoubleFunction<ub4 (*)()>("QmOciDoubleLastSessionMode")(),
                 sessionMode | UOci::OCI_STMT_CACHE);
        // The logon uses database credentials, that is, a user name and password, and never
        // external authentication.
        QCOMPARE(DoubleFunction<ub4 (*)()>("QmOciDoubleLastCredentials")(), UOci::OCI_CRED_RDBMS);
        QCOMPARE(DoubleFunction<ub4 (*)()>("QmOciDoubleLastStatementCacheSize")(), ub4(20));
        QVERIFY(connection->ServerVersion().contains(QLatin1String("test double")));
        // Numbers travel as text, so the session's decimal character is fixed at logon.
        QCOMPARE(DoubleFunction<char (*)()>("QmOciDoubleLastDecimalCharacter")(), '.');
        connection->Disconnect();
        QVERIFY(!connection->IsConnected());
    }

    // Each bad value must produce an error that names the option at fault: cmSysASM is not one of
    // the accepted modes, and "many" is not a number.
    void rejectsBadOptionsBeforeLoggingOn()
    {
        TStringList options;
        options.SetValues(QStringLiteral("ConnectMode"), QStringLiteral("cmSysASM"));
        QVERIFY(ConnectError(QStringLiteral("OPTIONS"), QStringLiteral("secret"), options)
                    .contains("ConnectMode"));
        // The list is cleared so that the second case carries only PrefetchRows and not the
        // rejected ConnectMode as well.
        options.Clear();
        options.SetValues(QStringLiteral("PrefetchRows"), QStringLiteral("many"));
        QVERIFY(ConnectError(QStringLiteral("OPTIONS"), QStringLiteral("secret"), options)
                    .contains("PrefetchRows"));
    }

    void raisesTheServersMessage()
    {
        // Logon failures surface as the server's own text, with the ORA code first and nothing
        // added.
        QCOMPARE(ConnectError(QStringLiteral("ERRORS"), QStringLiteral("wrong")),
                 QStringLiteral("ORA-01017: invalid username/password; logon denied"));
        QCOMPARE(ConnectError(QStringLiteral("NOWHERE"), QStringLiteral("secret")),
                 QStringLiteral("ORA-12154: TNS:could not resolve the connect identifier specified"));
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("ERRORS"));
        QCOMPARE(ErrorOf(*connection, QStringLiteral("SELECT * FROM NO_SUCH_TABLE")),
                 QStringLiteral("ORA-00942: table or view does not exist"));
        // The primary key makes the second identical insert fail with a unique-constraint error.
        Exec(*connection, QStringLiteral("CREATE TABLE KEYED (ID NUMBER(9) PRIMARY KEY)"));
        Exec(*connection, QStringLiteral("INSERT INTO KEYED (ID) VALUES (1)"));
        QVERIFY(ErrorOf(*connection, QStringLiteral("INSERT INTO KEYED (ID) VALUES (1)"))
                    .startsWith("ORA-00001: "));
        // The statement that failed does not spoil the session.
        QCOMPARE(Count(*connection, QStringLiteral("KEYED")), 1);
    }

    void namesWhatWasLookedForWhenTheClientIsMissing()
    {
        const QByteArray saved = qgetenv("QUILLMERE_OCI_LIBRARY");
        const QByteArray savedHome = qgetenv("ORACLE_HOME");
        // The guard restores both variables even when a failing QVERIFY returns early, so later
        // tests still load the double. An empty saved ORACLE_HOME is treated as unset, since
        // qgetenv gives the same result for an empty variable and an unset one.
        const auto restore = qScopeGuard([&] {
            qputenv("QUILLMERE_OCI_LIBRARY", saved);
            if (savedHome.isEmpty())
                qunsetenv("ORACLE_HOME");
            else
                qputenv("ORACLE_HOME", savedHome);
        });

        // An explicit path that does not exist must be reported together with the variable that
        // named it.
        qputenv("QUILLMERE_OCI_LIBRARY", "/nonexistent/libclntsh.so");
        QString message = ConnectError(QStringLiteral("MISSING"), QStringLiteral("secret"));
        QVERIFY2(message.contains(QLatin1String("QUILLMERE_OCI_LIBRARY")) &&
                     message.contains(QLatin1String("/nonexistent/libclntsh.so")),
                 qPrintable(message));

        // With no override set, the provider searches under ORACLE_HOME, so the message must list
        // every place and hint it tried.
        qunsetenv("QUILLMERE_OCI_LIBRARY");
        qputenv("ORACLE_HOME", "/nonexistent/oracle");
        message = ConnectError(QStringLiteral("MISSING"), QStringLiteral("secret"));
        // An empty message means the connection succeeded, because a client was found somewhere
        // other than the paths set here.
        if (message.isEmpty())
            QSKIP("An Oracle client is installed on this machine; its absence cannot be shown here");
        for (const char *part : {"libclntsh.so", "/nonexistent/oracle/lib", "LD_LIBRARY_PATH",
                                 "Instant Client", "QUILLMERE_OCI_LIBRARY"})
            QVERIFY2(message.contains(QLatin1String(part)), qPrintable(message));
    }

    void roundTripsEveryType()
    {
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("TYPES"));
        RunTypedRoundTrip(*connection, QStringLiteral("TYPED"));
    }

    // The option is read as the write executor reads it: a boolean word or a number; any
    // other text is no.
    void reportsWideStringsOnlyWithUnicode_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("useUnicode");
        QTest::addColumn<bool>("wide");
        QTest::newRow("True") << "WIDE" << "True" << true;
        QTest::newRow("true with blanks") << "WIDE_BLANKS" << " true " << true;
        QTest::newRow("one") << "WIDE_ONE" << "1" << true;
        QTest::newRow("minus one") << "WIDE_MINUS_ONE" << "-1" << true;
        QTest::newRow("False") << "NARROW" << "False" << false;
        QTest::newRow("zero") << "NARROW_ZERO" << "0" << false;
        // An empty value counts as no, and so does "yes", since the option accepts only a boolean
        // word or a number.
        QTest::newRow("empty") << "NARROW_EMPTY" << "" << false;
        QTest::newRow("no boolean") << "NARROW_YES" << "yes" << false;
    }
    void reportsWideStringsOnlyWithUnicode()
    {
        QFETCH(QString, server);
        QFETCH(QString, useUnicode);
        QFETCH(bool, wide);
        TStringList options;
        options.SetValues(QStringLiteral("UseUnicode"), useUnicode);
        std::unique_ptr<IDacDriverConnection> connection = Open(server, options);
        // Without UseUnicode, a character-sized VARCHAR2 column is still reported as the narrow
        // ftString.
        if (!wide) {
            Exec(*connection, QStringLiteral("CREATE TABLE NARROW (A VARCHAR2(10 CHAR))"));
            const TResult result = Query(*connection, QStringLiteral("SELECT A FROM NARROW"));
            QCOMPARE(result.Columns[0].DataType, ftString);
            return;
        }
        // With UseUnicode, both the plain and the national character columns become ftWideString.
        // Size is counted in characters: 10 for VARCHAR2(10 CHAR) and 20 for NVARCHAR2(20).
        Exec(*connection, QStringLiteral("CREATE TABLE WIDE (A VARCHAR2(10 CHAR), B NVARCHAR2(20))"));
        const TResult result = Query(*connection, QStringLiteral("SELECT A, B FROM WIDE"));
        QCOMPARE(result.Columns[0].DataType, ftWideString);
        QCOMPARE(result.Columns[1].DataType, ftWideString);
        QCOMPARE(result.Columns[1].NativeType, QStringLiteral("NVARCHAR2"));
        QCOMPARE(result.Columns[0].Size, 10);
        QCOMPARE(result.Columns[1].Size, 20);
    }

    void roundTripsLongColumnsInChunks()
    {
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("LONGS"));
        RunLongRoundTrip(*connection, QStringLiteral("LONG_TEXT"), QStringLiteral("LONG_BYTES"));
    }

    void readsNumberExpressionsExactly()
    {
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("NUMBERS"));
        // Number expressions that have no declared precision come back as ftFMTBcd decimals. 1e20
        // is written out as all 21 digits, and COUNT(*) over DUAL gives 1.
        const TResult result =
            Query(*connection, QStringLiteral("SELECT 0.5 AS HALF, -0.25 AS NEG, 1e20 AS BIG, "
                                              "COUNT(*) AS N FROM DUAL"));
        QCOMPARE(result.Columns[0].DataType, ftFMTBcd);
        QCOMPARE(result.Rows[0][0], TDacValue::FromDecimal(QStringLiteral("0.5")));
        QCOMPARE(result.Rows[0][1], TDacValue::FromDecimal(QStringLiteral("-0.25")));
        QCOMPARE(result.Rows[0][2], TDacValue::FromDecimal(QStringLiteral("100000000000000000000")));
        QCOMPARE(result.Rows[0][3], TDacValue::FromDecimal(QStringLiteral("1")));
    }

    void bindsARepeatedNameOnce()
    {
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("REPEATED"));
        Exec(*connection, QStringLiteral("CREATE TABLE PAIRS (A VARCHAR2(10), B VARCHAR2(10))"));
        const auto value =
            Param(QStringLiteral("V"), ftString, TDacValue::FromString(QStringLiteral("same")));
        // One parameter serves both placeholders that carry the same name, and Exec returns the
        // affected row count, here 1.
        QCOMPARE(Exec(*connection, QStringLiteral("INSERT INTO PAIRS (A, B) VALUES (:V, :V)"), {value}), 1);
        const TResult result =
            Query(*connection, QStringLiteral("SELECT A, B FROM PAIRS WHERE A = :v AND B = :V"), {value});
        QCOMPARE(result.Rows.size(), std::size_t(1));
        QCOMPARE(result.Rows[0][1].AsString(), QStringLiteral("same"));
    }

    void fetchesMoreRowsThanThePrefetch()
    {
        TStringList options;
        // A prefetch of 7 deliberately fits neither the 100 rows nor the fetch size of 10.
        options.SetValues(QStringLiteral("PrefetchRows"), QStringLiteral("7"));
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("MANY"), options);
        Exec(*connection, QStringLiteral("CREATE TABLE MANY (ID NUMBER(9), NAME VARCHAR2(20))"));
        connection->StartTransaction();
        // The 100 inserts run in one transaction and are committed once.
        for (int id = 1; id <= 100; ++id)
            Exec(*connection, QStringLiteral("INSERT INTO MANY (ID, NAME) VALUES (:ID, :NAME)"),
                 {Param(QStringLiteral("ID"), ftInteger, TDacValue::FromInteger(id)),
                  Param(QStringLiteral("NAME"), ftString,
                        TDacValue::FromString(QStringLiteral("row %1").arg(id)))});
        connection->Commit();

        // The counter is read after the inserts, so only the select's own round trips are counted.
        const int roundTripsBefore = DoubleFunction<int (*)()>("QmOciDoubleRoundTrips")();
        std::unique_ptr<IDacDriverStatement> statement = connection->CreateStatement();
        statement->Prepare(QStringLiteral("SELECT ID, NAME FROM MANY ORDER BY ID"), {});
        QVERIFY(statement->Execute({}));
        QCOMPARE(DoubleFunction<ub4 (*)()>("QmOciDoubleLastPrefetchRows")(), ub4(7));
        std::vector<std::vector<TDacValue>> rows;
        int fetches = 0;
        // Each Fetch call appends up to 10 rows to rows and returns true while it added any. The
        // 100 rows take ten true calls, and the eleventh returns false.
        while (statement->Fetch(10, rows))
            ++fetches;
        QCOMPARE(fetches, 10);
        QCOMPARE(rows.size(), std::size_t(100));
        for (int i = 0; i < 100; ++i) {
            QCOMPARE(rows[i][0].AsInteger(), qint64(i + 1));
            QCOMPARE(rows[i][1].AsString(), QStringLiteral("row %1").arg(i + 1));
        }
        // Fetching again after the end keeps returning false and adds no rows.
        QVERIFY(!statement->Fetch(10, rows));
        // The execution brings the 7 prefetched rows, one array fetch the other 93 (the array
        // is sized by the row's width, not by the rows taken at a time).
        QCOMPARE(DoubleFunction<int (*)()>("QmOciDoubleRoundTrips")() - roundTripsBefore, 2);
        // The statement runs again after its cursor was closed early.
        statement->CloseCursor();
        QVERIFY(statement->Execute({}));
        // Fetch appends to rows, so the vector is cleared before the rows of the second execution
        // are counted.
        rows.clear();
        QVERIFY(statement->Fetch(3, rows));
        QCOMPARE(rows.size(), std::size_t(3));
    }

    void commitsAndRollsBack()
    {
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("TRANSACTIONS"));
        Exec(*connection, QStringLiteral("CREATE TABLE LEDGER (ID NUMBER(9))"));
        const QString insert = QStringLiteral("INSERT INTO LEDGER (ID) VALUES (1)");

        connection->StartTransaction();
        Exec(*connection, insert);
        // Inside the transaction, the session sees its own insert before the rollback removes it.
        QCOMPARE(Count(*connection, QStringLiteral("LEDGER")), 1);
        connection->Rollback();
        QCOMPARE(Count(*connection, QStringLiteral("LEDGER")), 0);

        connection->StartTransaction();
        Exec(*connection, insert);
        connection->Commit();

        // An open transaction ends in a rollback at disconnect, not in the client's commit.
        connection->StartTransaction();
        Exec(*connection, insert);
        connection->Disconnect();
        connection = Open(QStringLiteral("TRANSACTIONS"));
        QCOMPARE(Count(*connection, QStringLiteral("LEDGER")), 1);

        // Outside a transaction every statement commits on its own.
        QCOMPARE(Exec(*connection, QStringLiteral("UPDATE LEDGER SET ID = 2")), 1);
        connection->Disconnect();
        connection = Open(QStringLiteral("TRANSACTIONS"));
        const TResult result = Query(*connection, QStringLiteral("SELECT ID FROM LEDGER"));
        QCOMPARE(result.Rows.size(), std::size_t(1));
        QCOMPARE(result.Rows[0][0].AsInteger(), qint64(2));
    }

    void readsMetaDataWithBoundNames()
    {
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("CATALOG"));
        Exec(*connection,
             QStringLiteral("CREATE TABLE MT (ID NUMBER(10) PRIMARY KEY, NAME VARCHAR2(30) NOT NULL, "
                            "AMOUNT NUMBER(12,2) DEFAULT 0, NOTE CLOB)"));
        Exec(*connection, QStringLiteral("CREATE UNIQUE INDEX MT_NAME ON MT (NAME)"));
        Exec(*connection, QStringLiteral("CREATE INDEX MT_AMOUNT_ID ON MT (AMOUNT, ID)"));
        Exec(*connection, QStringLiteral("CREATE VIEW MV AS SELECT ID FROM MT"));
        std::vector<TDacColumnInfo> columns;
        std::vector<std::vector<TDacValue>> rows;
        // Each restriction is a NAME=value line in the list. Each call leaves its results in the
        // shared columns and rows, replacing those of the previous call.
        const auto read = [&](const QString &kind, const QStringList &restrictions) {
            TStringList list;
            for (const QString &restriction : restrictions)
                list.Add(restriction);
            connection->GetMetaData(kind, list, columns, rows);
        };
        // Looks a column up by name, so the checks do not depend on column order. A missing column
        // yields a marker text that makes the comparison fail and shows the name.
        const auto text = [&](std::size_t row, const char *column) {
            for (std::size_t i = 0; i < columns.size(); ++i)
                if (columns[i].Name == QLatin1String(column))
                    return rows[row][i].AsString();
            return QStringLiteral("<no column %1>").arg(QLatin1String(column));
        };

        read(QStringLiteral("Tables"), {});
        QCOMPARE(columns.size(), std::size_t(4));
        QCOMPARE(columns[0].Name, QStringLiteral("TABLE_CATALOG"));
        QCOMPARE(rows.size(), std::size_t(2));
        // The table is listed before the view.
        QCOMPARE(text(0, "TABLE_NAME") + text(0, "TABLE_TYPE"), QStringLiteral("MTTABLE"));
        QCOMPARE(text(1, "TABLE_NAME") + text(1, "TABLE_TYPE"), QStringLiteral("MVVIEW"));
        QCOMPARE(text(0, "TABLE_SCHEMA"), QStringLiteral("SCOTT"));
        // Both restrictions apply together, so only the view in the SCOTT schema remains.
        read(QStringLiteral("Tables"),
             {QStringLiteral("TABLE_TYPE=VIEW"), QStringLiteral("TABLE_SCHEMA=SCOTT")});
        QCOMPARE(rows.size(), std::size_t(1));
        QCOMPARE(text(0, "TABLE_NAME"), QStringLiteral("MV"));

        read(QStringLiteral("Columns"), {QStringLiteral("TABLE_NAME=MT")});
        QCOMPARE(rows.size(), std::size_t(4));
        QStringList described;
        for (std::size_t row = 0; row < rows.size(); ++row)
            described.append(QStringList{text(row, "COLUMN_POSITION"), text(row, "COLUMN_NAME"),
                                         text(row, "DATA_TYPE"), text(row, "DATA_LENGTH"),
                                         text(row, "DATA_PRECISION"), text(row, "DATA_SCALE"),
                                         text(row, "NULLABLE"), text(row, "DEFAULT_VALUE")}
                                 .join(QLatin1Char('|')));
        // Each entry reads position|name|type|length|precision|scale|nullable|default, with null
        // fields shown as empty text. NUMBER reports a length of 22 and CLOB 4000, while NULLABLE
        // is 0 for the key and for the NOT NULL column.
        QCOMPARE(described, QStringList({"1|ID|NUMBER|22|10|0|0|", "2|NAME|VARCHAR2|30|||0|",
                                         "3|AMOUNT|NUMBER|22|12|2|1|0", "4|NOTE|CLOB|4000|||1|"}));

        read(QStringLiteral("Indexes"), {QStringLiteral("TABLE_NAME=MT")});
        QStringList indexes;
        for (std::size_t row = 0; row < rows.size(); ++row)
            indexes.append(text(row, "INDEX_NAME") + QLatin1Char('=') + text(row, "UNIQUE"));
        // Three index rows are expected, including the unique MT_NAME and the non-unique
        // MT_AMOUNT_ID.
        QVERIFY2(indexes.contains("MT_NAME=1") && indexes.contains("MT_AMOUNT_ID=0") && indexes.size() == 3,
                 qPrintable(indexes.join(QLatin1Char(','))));

        read(QStringLiteral("IndexColumns"),
             {QStringLiteral("TABLE_NAME=MT"), QStringLiteral("INDEX_NAME=MT_AMOUNT_ID")});
        QCOMPARE(rows.size(), std::size_t(2));
        // Within the index, the columns come in key order with their positions.
        QCOMPARE(text(0, "COLUMN_NAME") + text(0, "COLUMN_POSITION") + text(1, "COLUMN_NAME") +
                     text(1, "COLUMN_POSITION"),
                 QStringLiteral("AMOUNT1ID2"));

        // A name holding SQL stays a name.
        read(QStringLiteral("Columns"), {QStringLiteral("TABLE_NAME=MT' OR '1'='1")});
        // The injected text matches no table, so no rows come back rather than every row.
        QCOMPARE(rows.size(), std::size_t(0));
        // A metadata kind the provider does not know raises EDatabaseError.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, read(QStringLiteral("Triggers"), {}));
    }

    void freesEverythingAtDisconnect()
    {
        // Counts the live handles before the connection exists. Disconnect must bring the count
        // back even with an open cursor and LOB locators still live.
        const int before = LiveHandles();
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("LEAKS"));
        RunTypedRoundTrip(*connection, QStringLiteral("TYPED"));
        // A statement left with an open cursor and live LOB locators when the session ends.
        std::unique_ptr<IDacDriverStatement> open = connection->CreateStatement();
        open->Prepare(QStringLiteral("SELECT BIG, TS FROM TYPED"), {});
        QVERIFY(open->Execute({}));
        std::vector<std::vector<TDacValue>> rows;
        QVERIFY(open->Fetch(1, rows));
        connection->Disconnect();
        QCOMPARE(LiveHandles(), before);
        // A statement that outlives its connection's session raises EDatabaseError on both Fetch
        // and Execute.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, open->Fetch(1, rows));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, open->Execute({}));
        // The statement is destroyed before its connection, and the handle count must still equal
        // the starting count.
        open.reset();
        connection.reset();
        QCOMPARE(LiveHandles(), before);
    }
};

QTEST_GUILESS_MAIN(TestOracleUniProvider)
#include "tst_OracleUniProvider.moc"
