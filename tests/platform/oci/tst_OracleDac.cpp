// The layer's public classes on the provider "Oracle", with the client-library double behind
// it: what the program does with an Oracle connection, end to end.

#include "foundation/UException.h"
#include "platform/dac/UDacConnection.h"
#include "platform/dac/UDacMetaData.h"
#include "platform/dac/UDacQuery.h"
#include "platform/dac/UDacScript.h"
#include "platform/oci/OracleUniProvider.h"
#include "platform/oci/UOciConnection.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>
#include <limits>

namespace {

// Registers the provider, connects as scott/tiger and returns only a connected object: a failing
// logon throws before the caller gets anything. The database name picks the double's store, so
// each test reads back only the tables it created itself.
std::unique_ptr<TDacConnection> Connect(const QString &database)
{
    // Called by every Connect; the tests do not depend on running in any particular order.
    OracleUniProvider::RegisterProvider();
    auto connection = std::make_unique<TDacConnection>();
    connection->ProviderName = QStringLiteral("Oracle");
    connection->Server = database;
    connection->Username = QStringLiteral("scott");
    connection->Password = QStringLiteral("tiger");
    // Specific options go as name/value text pairs; these are applied by Connect() below, so they
    // must be set before it.
    connection->SpecificOptions.SetValues(QStringLiteral("Direct"), QStringLiteral("False"));
    connection->SpecificOptions.SetValues(QStringLiteral("ConnectMode"), QStringLiteral("cmNormal"));
    connection->SpecificOptions.SetValues(QStringLiteral("UseUnicode"), QStringLiteral("True"));
    connection->Connect();
    return connection;
}

// Repeatable bytes of the given size for large-object round trips: byte i is (i·7919+13) mod 251,
// so i=0 gives 13 and i=1 gives 151. Every byte is below 251 and the pattern is not a short
// repeat, so a misplaced chunk shows up when compared.
QByteArray Noise(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((static_cast<quint64>(i) * 7919u + 13u) % 251u);
    return bytes;
}

} // namespace

// End-to-end cases through TDacConnection, TDacQuery, TDacScript and TDacMetaData, each on a
// database of its own.
class TestOracleDac : public QObject
{
    Q_OBJECT

private slots:
    // Writes one row with a value at each type's edge and one row of NULLs, then checks each
    // column's field type and the value read back.
    void runsQueriesWithTypedParameters()
    {
        std::unique_ptr<TDacConnection> connection = Connect(QStringLiteral("DACQUERY"));
        QVERIFY(connection->Connected());
        connection->ExecSQL(QStringLiteral("CREATE TABLE ITEMS (ID NUMBER(9) PRIMARY KEY, BIG NUMBER(19), "
                                           "AMOUNT NUMBER(38,10), STAMP TIMESTAMP(9), NAME NVARCHAR2(40), "
                                           "CODE CHAR(4), PICTURE BLOB, NOTE CLOB)"));
        TDacQuery insert(connection.get());
        insert.SetSQL(QStringLiteral("INSERT INTO ITEMS (ID, BIG, AMOUNT, STAMP, NAME, CODE, PICTURE, NOTE) "
                                     "VALUES (:ID, :BIG, :AMOUNT, :STAMP, :NAME, :CODE, :PICTURE, :NOTE)"));
        insert.Prepare();
        const QByteArray picture = Noise(1024 * 1024);
        // 29 February of a leap year at 23:59:58, with nine fraction digits to fill TIMESTAMP(9)
        // exactly.
        const TSQLTimeStamp stamp{2024, 2, 29, 23, 59, 58, 123456789};
        insert.ParamByName(QStringLiteral("ID")).AsInteger(1);
        insert.ParamByName(QStringLiteral("BIG")).AsLargeInt(std::numeric_limits<qint64>::max());
        insert.ParamByName(QStringLiteral("AMOUNT"))
            .AsDecimal(QStringLiteral("1234567890123456789012345678.0123456789"));
        insert.ParamByName(QStringLiteral("STAMP")).AsTimeStamp(stamp);
        insert.ParamByName(QStringLiteral("NAME")).AsWideString(QStringLiteral("Grüße, 日本語"));
        insert.ParamByName(QStringLiteral("CODE")).AsString(QStringLiteral("AB"));
        QBuffer stream;
        stream.setData(picture);
        stream.open(QIODevice::ReadOnly);
        insert.ParamByName(QStringLiteral("PICTURE")).LoadFromStream(stream, ftOraBlob);
        insert.ParamByName(QStringLiteral("NOTE")).AsMemo(QStringLiteral("a note"), ftOraClob);
        insert.ExecSQL();
        QCOMPARE(insert.RowsAffected(), 1);
        // The second row: every parameter but the key a NULL of the first row's type.
        for (int i = 0; i < insert.ParamCount(); ++i)
            insert.Params(i).Clear();
        insert.ParamByName(QStringLiteral("ID")).AsInteger(2);
        insert.ExecSQL();

        TDacQuery select(connection.get());
        select.SetSQL(
            QStringLiteral("SELECT BIG, AMOUNT, STAMP, NAME, CODE, PICTURE, NOTE FROM ITEMS ORDER BY ID"));
        select.Open();
        const QList<TFieldType> types{ftFMTBcd,    ftFMTBcd,  ftTimeStamp, ftWideString,
                                      ftFixedChar, ftOraBlob, ftOraClob};
        for (int i = 0; i < types.size(); ++i)
            QCOMPARE(FieldTypeName(select.Fields(i).DataType()), FieldTypeName(types.at(i)));
        QCOMPARE(select.FieldByName(QStringLiteral("BIG")).AsString(), QStringLiteral("9223372036854775807"));
        QCOMPARE(select.FieldByName(QStringLiteral("AMOUNT")).AsString(),
                 QStringLiteral("1234567890123456789012345678.0123456789"));
        QCOMPARE(select.FieldByName(QStringLiteral("STAMP")).AsSQLTimeStamp(), stamp);
        QCOMPARE(select.FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("Grüße, 日本語"));
        QCOMPARE(select.FieldByName(QStringLiteral("CODE")).AsString(), QStringLiteral("AB  "));
        QCOMPARE(select.FieldByName(QStringLiteral("NOTE")).AsString(), QStringLiteral("a note"));
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("picture.blob"));
        select.FieldByName(QStringLiteral("PICTURE")).SaveToFile(file);
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), picture);
        // The second row is all NULLs; one more Next() passes the end, so exactly two rows exist.
        select.Next();
        for (int i = 0; i < select.FieldCount(); ++i)
            QVERIFY2(select.Fields(i).IsNull(), qPrintable(select.Fields(i).FieldName()));
        select.Next();
        QVERIFY(select.Eof());
    }

    // 60 rows are inserted in one transaction and the rows above 10 are read forward only, 7 at a
    // time.
    void fetchesForwardInBlocksAndCounts()
    {
        std::unique_ptr<TDacConnection> connection = Connect(QStringLiteral("DACBLOCKS"));
        connection->ExecSQL(QStringLiteral("CREATE TABLE NUMBERS (N NUMBER(9))"));
        TDacQuery insert(connection.get());
        insert.SetSQL(QStringLiteral("INSERT INTO NUMBERS (N) VALUES (:N)"));
        connection->StartTransaction();
        for (int n = 1; n <= 60; ++n) {
            insert.ParamByName(QStringLiteral("N")).AsInteger(n);
            insert.ExecSQL();
        }
        connection->Commit();

        TDacQuery select(connection.get());
        select.UniDirectional = true;
        select.FetchRows = 7;
        // With QueryRecCount the count is known right after Open(), before any block is read: rows
        // 11 to 60 give 50.
        select.QueryRecCount = true;
        select.SetSQL(QStringLiteral("SELECT N FROM NUMBERS WHERE N > :LOW ORDER BY N"));
        select.ParamByName(QStringLiteral("LOW")).AsInteger(10);
        select.Open();
        QCOMPARE(select.RecordCount(), 50);
        int expected = 11;
        // 50 rows in blocks of 7 make seven full blocks and one block of a single row; reading
        // across each block boundary must keep the sequence unbroken, ending with expected at
        // 11+50=61.
        for (; !select.Eof(); select.Next())
            QCOMPARE(select.Fields(0).AsInteger(), expected++);
        QCOMPARE(expected, 61);
    }

    // A failing statement stops the script with the server's error; a later script's final SELECT
    // opens in the data set given to it.
    void runsScriptsStatementByStatement()
    {
        std::unique_ptr<TDacConnection> connection = Connect(QStringLiteral("DACSCRIPT"));
        connection->ExecSQL(QStringLiteral("CREATE TABLE STEPS (N NUMBER(9))"));
        TDacScript script(connection.get());
        script.SetSQL(QStringLiteral("INSERT INTO STEPS (N) VALUES (1);\n"
                                     "INSERT INTO MISSING (N) VALUES (2);\n"
                                     "INSERT INTO STEPS (N) VALUES (3);\n"));
        QString failedStatement;
        // The handler only records the statement; it leaves the action as it is, so the error
        // still reaches the catch below.
        script.OnError = [&](const QString &statement, const QString &, TErrorAction &) {
            failedStatement = statement;
        };
        try {
            script.Execute();
            QFAIL("the script's failing statement raised nothing");
        } catch (const EDatabaseError &error) {
            QCOMPARE(error.Message(), QStringLiteral("ORA-00942: table or view does not exist"));
        }
        QVERIFY(failedStatement.contains(QLatin1String("MISSING")));
        TDacQuery rows(connection.get());
        script.SetDataSet(&rows);
        script.OnError = nullptr;
        script.SetSQL(QStringLiteral("UPDATE STEPS SET N = N * 10;\nSELECT N FROM STEPS ORDER BY N"));
        script.Execute();
        QVERIFY(rows.Active());
        // Only one row, N=1 times 10, so the third INSERT of the first script never ran after the
        // second one failed.
        QCOMPARE(rows.Fields(0).AsInteger(), 10);
        rows.Next();
        QVERIFY(rows.Eof());
    }

    // OCIErrorGet gives the failure's number beside its text: code that must know which error
    // happened compares the number, and the text reaches the person unchanged.
    void failuresCarryTheServersCode_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing table") << "SELECT N FROM MISSING" << 942
                                       << "ORA-00942: table or view does not exist";
        QTest::newRow("unknown column") << "SELECT NOPE FROM CODES" << 904 << "ORA-00904";
        QTest::newRow("key taken twice") << "INSERT INTO CODES (N) VALUES (1)" << 1 << "ORA-00001";
        QTest::newRow("bind of a missing table")
            << "INSERT INTO MISSING (N) VALUES (:n)" << 942 << "ORA-00942: table or view does not exist";
    }
    // Each row expects the server's number in ErrorCode() and its text at the start of Message().
    void failuresCarryTheServersCode()
    {
        QFETCH(QString, statement);
        QFETCH(int, code);
        QFETCH(QString, message);
        // A database of the row's own: the double keeps a database's tables between connections.
        std::unique_ptr<TDacConnection> connection =
            Connect(QStringLiteral("DACCODES") + QString::fromLatin1(QTest::currentDataTag()).remove(QLatin1Char(' ')).toUpper());
        connection->ExecSQL(QStringLiteral("CREATE TABLE CODES (N NUMBER(9) PRIMARY KEY)"));
        connection->ExecSQL(QStringLiteral("INSERT INTO CODES (N) VALUES (1)"));
        TDacQuery query(connection.get());
        query.SetSQL(statement);
        // Only the "bind of a missing table" statement has a parameter; binding it shows that the
        // failure comes from the missing table, not from an unbound value.
        if (query.ParamCount() > 0)
            query.Params(0).AsInteger(2);
        try {
            query.Execute();
            QFAIL("the statement raised nothing");
        } catch (const EDatabaseError &error) {
            QVERIFY2(error.Message().startsWith(message), qPrintable(error.Message()));
            QCOMPARE(error.ErrorCode(), code);
        }
        // A failure of the layer's own has no server code.
        connection->Disconnect();
        try {
            // The statement now runs on a closed connection, so the layer raises the error itself,
            // and ErrorCode() is 0 because no server number exists.
            query.Execute();
            QFAIL("a closed connection ran the statement");
        } catch (const EDatabaseError &error) {
            QCOMPARE(error.ErrorCode(), 0);
        }
    }

    // OCI Programmer's Guide, Nonblocking Mode in OCI and Server Handle Attributes:
    // OCI_ATTR_NONBLOCKING_MODE is set on the server handle after the session begins and
    // toggles the mode; a call then answers OCI_STILL_EXECUTING until the server is done and
    // is made again with the same arguments, nothing else going to the connection meanwhile.
    // The double answers so for as long as a round trip's latency.
    void waitsForTheServerInNonBlockingMode()
    {
        std::unique_ptr<TDacConnection> connection = Connect(QStringLiteral("DACWAIT"));
        connection->ExecSQL(QStringLiteral("CREATE TABLE WAITED (ID NUMBER(9))"));
        connection->ExecSQL(QStringLiteral("INSERT INTO WAITED (ID) VALUES (1)"));
        auto *driver = dynamic_cast<TOciConnection *>(&connection->Driver());
        QVERIFY(driver != nullptr);
        QVERIFY(!driver->NonBlocking());

        int calls = 0;
        QString refusal;
        connection->SetWaitHook(
            [&] {
                if (++calls > 1)
                    return;
                try {
                    connection->ExecSQL(QStringLiteral("DELETE FROM WAITED"));
                } catch (const EDatabaseError &error) {
                    refusal = error.Message();
                }
            },
            10);
        QVERIFY(driver->NonBlocking());
        // Set after the setup statements so that only the query below waits; the scope guard
        // clears it even when a QVERIFY returns early.
        qputenv("QUILLMERE_OCI_DOUBLE_LATENCY_MS", "300");
        const auto noLatency = qScopeGuard([] { qunsetenv("QUILLMERE_OCI_DOUBLE_LATENCY_MS"); });
        QElapsedTimer clock;
        clock.start();
        TDacQuery query(connection.get());
        query.SetSQL(QStringLiteral("SELECT COUNT(*) FROM WAITED"));
        query.Open();
        const qint64 elapsed = clock.elapsed();
        QCOMPARE(query.Fields(0).AsInteger(), 1);
        QVERIFY2(elapsed >= 300, qPrintable(QString::number(elapsed)));
        // At least five hook calls during a wait of 300 ms or more show that the wait was spent in
        // the hook, not in one blocking sleep.
        QVERIFY2(calls >= 5, qPrintable(QStringLiteral("%1 calls in %2 ms").arg(calls).arg(elapsed)));
        QVERIFY2(refusal.contains(QStringLiteral("busy")), qPrintable(refusal));
        query.Close();

        // Without the hook the server handle blocks again: the latency is slept, nothing runs.
        connection->SetWaitHook(nullptr);
        QVERIFY(!driver->NonBlocking());
        calls = 0;
        query.Open();
        QCOMPARE(calls, 0);
        QCOMPARE(query.Fields(0).AsInteger(), 1);
    }

    void readsMetaDataAndEndsTransactions()
    {
        std::unique_ptr<TDacConnection> connection = Connect(QStringLiteral("DACMETA"));
        connection->ExecSQL(
            QStringLiteral("CREATE TABLE PEOPLE (ID NUMBER(9) PRIMARY KEY, NAME VARCHAR2(20) NOT NULL)"));
        TDacMetaData metaData(connection.get());
        // The Columns kind restricted to one table gives one record per column, ID first and then
        // NAME.
        metaData.MetaDataKind = QStringLiteral("Columns");
        metaData.Restrictions.SetValues(QStringLiteral("TABLE_NAME"), QStringLiteral("PEOPLE"));
        metaData.Open();
        QCOMPARE(metaData.RecordCount(), 2);
        QCOMPARE(metaData.AsString(QStringLiteral("COLUMN_NAME")), QStringLiteral("ID"));
        metaData.Next();
        // Type and length are concatenated so that one comparison checks both: VARCHAR2 and 20.
        QCOMPARE(metaData.AsString(QStringLiteral("DATA_TYPE")) +
                     metaData.AsString(QStringLiteral("DATA_LENGTH")),
                 QStringLiteral("VARCHAR220"));

        connection->StartTransaction();
        connection->ExecSQL(QStringLiteral("INSERT INTO PEOPLE (ID, NAME) VALUES (1, 'Ann')"));
        // The rolled-back insert must leave the table empty, so the count below is 0.
        connection->Rollback();
        TDacQuery count(connection.get());
        count.SetSQL(QStringLiteral("SELECT COUNT(*) FROM PEOPLE"));
        count.Open();
        QCOMPARE(count.Fields(0).AsInteger(), 0);
        count.Close();
        // Queries outlive their connection's session safely.
        connection->Disconnect();
        // A query opened again after its connection's session has ended raises EDatabaseError
        // rather than using the closed session.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, count.Open());
    }
};

QTEST_GUILESS_MAIN(TestOracleDac)
#include "tst_OracleDac.moc"
