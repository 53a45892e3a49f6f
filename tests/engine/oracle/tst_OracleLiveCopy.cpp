// A whole table copy on a real Oracle server: the dictionary reads the source's definition,
// the table creator makes the copy, the engine's reader and the Oracle writer move the row.
// Runs only when QUILLMERE_ORACLE_DSN holds user/password@connect-string and an Oracle
// client is installed; the first run against a server proves what the client double cannot.

#include "database/USqlExecutor.h"
#include "database/UTableInfo.h"
#include "database/oracle/UOracleDBDictionary.h"
#include "database/oracle/UOracleDBHelper.h"
#include "database/oracle/UOracleTableCreator.h"
#include "engine/io/UUniDBReader.h"
#include "engine/oracle/UOracleWriter.h"
#include "platform/oci/OracleUniProvider.h"
#include "tests/engine/TEngineFixture.h"

#include <QTest>

namespace {
// Dropped both before and after the test, so a run starts clean even after an earlier one stopped
// midway.
const QString Source = QStringLiteral("QM_LIVE_ALLTYPES");
const QString Copy = QStringLiteral("QM_LIVE_ALLTYPES_COPY");

// Every column type the provider reads, a key whose column order is not the table's, a
// VARCHAR2 and a CHAR of character semantics, and national columns.
const char *const SourceDefinition =
    "CREATE TABLE QM_LIVE_ALLTYPES (K1 NUMBER(9), K2 VARCHAR2(10 CHAR), AMOUNT NUMBER(12,2), "
    "WHOLE NUMBER, RATE FLOAT, DBL BINARY_DOUBLE, FLT BINARY_FLOAT, DAY DATE, STAMP TIMESTAMP(9), "
    "ZONED TIMESTAMP(6) WITH TIME ZONE, LOCALSTAMP TIMESTAMP WITH LOCAL TIME ZONE, "
    "NAME VARCHAR2(20 CHAR), BYTENAME VARCHAR2(40 BYTE), CODE CHAR(3 CHAR), NNAME NVARCHAR2(20), "
    "NCODE NCHAR(3), DIGEST RAW(16), BODY CLOB, NBODY NCLOB, PICTURE BLOB, "
    "YM INTERVAL YEAR TO MONTH, DS INTERVAL DAY TO SECOND, "
    "CONSTRAINT QM_LIVE_ALLTYPES_PK PRIMARY KEY (K2, K1))";
} // namespace

class TestOracleLiveCopy : public QObject
{
    Q_OBJECT

private:
    // Opened in initTestCase and used by every slot and by Drop. It stays null if the test was
    // skipped before connecting.
    std::unique_ptr<TDacConnection> m_connection;

    void Drop(const QString &table)
    {
        // Any Exception is caught, not only the missing-table error, so Drop never fails the test.
        try {
            m_connection->ExecSQL(QStringLiteral("DROP TABLE ") + table + QStringLiteral(" PURGE"));
        } catch (const Exception &) {
            // ORA-00942: there was none
        }
    }

private slots:
    void initTestCase()
    {
        const QString dsn = qEnvironmentVariable("QUILLMERE_ORACLE_DSN");
        if (dsn.isEmpty())
            QSKIP("QUILLMERE_ORACLE_DSN is not set (user/password@connect-string); the copy on a real Oracle "
                  "server is skipped");
        // The first '/' ends the user and the last '@' starts the connect string, so a password
        // may hold '@'. "u/pa@ss@db" gives slash 1 and at 7.
        const qsizetype slash = dsn.indexOf(QLatin1Char('/'));
        const qsizetype at = dsn.lastIndexOf(QLatin1Char('@'));
        // slash > 0 requires a non-empty user, and at > slash requires the password to come before
        // the connect string.
        QVERIFY2(slash > 0 && at > slash, "QUILLMERE_ORACLE_DSN must read user/password@connect-string");
        qunsetenv("QUILLMERE_OCI_LIBRARY"); // the real client, not the double
        RegisterEngineKinds();
        FixedDateTimeText = true;
        OracleUniProvider::RegisterProvider();
        m_connection = std::make_unique<TDacConnection>();
        m_connection->ProviderName = QStringLiteral("Oracle");
        m_connection->Username = dsn.left(slash);
        // For "u/pa@ss@db" this is mid(2, 5), which gives "pa@ss", while the user is "u" and the
        // server is "db".
        m_connection->Password = dsn.mid(slash + 1, at - slash - 1);
        m_connection->Server = dsn.mid(at + 1);
        m_connection->SpecificOptions.SetValues(QStringLiteral("UseUnicode"), QStringLiteral("True"));
        m_connection->Connect();
    }

    void copiesATableOfEveryTypeAsItIs()
    {
        // Leftovers of an earlier run are removed before the source is created again.
        Drop(Copy);
        Drop(Source);
        m_connection->ExecSQL(QString::fromLatin1(SourceDefinition));
        const QString greek = QStringLiteral("Ἀθηνᾶ 日本 😀");
        TDacQuery insert(m_connection.get());
        insert.SetSQL(QStringLiteral(
            "INSERT INTO QM_LIVE_ALLTYPES (K1, K2, AMOUNT, WHOLE, RATE, DBL, FLT, DAY, STAMP, ZONED, "
            "LOCALSTAMP, "
            "NAME, BYTENAME, CODE, NNAME, NCODE, DIGEST, BODY, NBODY, PICTURE, YM, DS) VALUES (7, :K2, "
            "1234.56, "
            "12345678901234567890, 1.5, 2.25, 0.5, TIMESTAMP '2024-02-29 10:11:12', "
            "TIMESTAMP '2024-02-29 10:11:12.123456789', TIMESTAMP '2024-02-29 10:11:12.5 -03:30', "
            "SYSTIMESTAMP, "
            ":NAME, 'bytes', :CODE, :NNAME, :NCODE, HEXTORAW('00FF80'), :BODY, :NBODY, HEXTORAW('DEADBEEF'), "
            "INTERVAL '1-2' YEAR TO MONTH, INTERVAL '3 04:05:06' DAY TO SECOND)"));
        // Ten characters of two UTF-8 bytes each fill VARCHAR2(10 CHAR), so they fit only under
        // character semantics.
        insert.ParamByName(QStringLiteral("K2")).AsWideString(QStringLiteral("ÉÉÉÉÉÉÉÉÉÉ"));
        // Twenty copies of U+65E5 fill VARCHAR2(20 CHAR) to its last character, sixty bytes in
        // UTF-8.
        insert.ParamByName(QStringLiteral("NAME")).AsWideString(QString(20, QChar(0x65E5)));
        insert.ParamByName(QStringLiteral("CODE")).AsWideString(QStringLiteral("日本語"));
        for (const char *national : {"NNAME", "NCODE", "NBODY"})
            insert.ParamByName(QLatin1String(national)).National = true;
        insert.ParamByName(QStringLiteral("NNAME")).AsWideString(greek);
        insert.ParamByName(QStringLiteral("NCODE")).AsWideString(QStringLiteral("日本語"));
        // The CLOB holds the mixed text plus 100000 'x' characters.
        insert.ParamByName(QStringLiteral("BODY"))
            .AsMemo(greek + QString(100000, QLatin1Char('x')), ftOraClob);
        insert.ParamByName(QStringLiteral("NBODY")).AsMemo(greek + greek, ftOraClob);
        insert.ExecSQL();

        TOracleDBDictionary dictionary;
        dictionary.Bind(m_connection.get(), std::make_unique<TOracleDBHelper>());
        const std::unique_ptr<TTableInfo> info = dictionary.GetTableInfo(QString(), Source);
        // The type text must keep its character semantics, or the copy's column would be sized in
        // bytes.
        QCOMPARE(info->FieldTypes.Values(QStringLiteral("NAME")), QStringLiteral("varchar2(20 char)"));
        // The key columns come in the constraint's order, K2 then K1, not in the table's column
        // order.
        QCOMPARE(info->PrimaryKeyFields.ToQStringList(), QStringList({"K2=-1", "K1=-1"}));
        // The read definition is renamed, so the creator makes the copy with the source's exact
        // columns and key.
        info->TableName = Copy;
        TUniSqlExecutor executor;
        executor.SetConnection(m_connection.get());
        TOracleTableCreator creator;
        creator.SetSqlExecutor(&executor);
        creator.SetTableInfo(info.get());
        QVERIFY(creator.CreateTable());

        TUniDBReader reader;
        reader.SetConnection(m_connection.get());
        reader.Kind = QStringLiteral("Table");
        reader.SqlText = QStringLiteral("SELECT * FROM ") + Source;
        TTableStruct table;
        // The writer's struct comes from the new copy table, after CreateTable has made it.
        FillStructFromTable(table, *m_connection, Copy);
        table.SetDBKind(QStringLiteral("Oracle"));
        table.LoadType = QStringLiteral("Append");
        TOracleWriter writer;
        writer.SetConnection(m_connection.get());
        writer.SetTableStruct(&table);
        // The copy must return an empty list.
        QCOMPARE(CopyRows(reader, writer), QStringList());

        const auto rowsOf = [&](const QString &name) {
            return Rows(*m_connection, QStringLiteral("SELECT * FROM ") + name);
        };
        // Equality of every column of both tables, read the same way.
        QCOMPARE(rowsOf(Copy), rowsOf(Source));
        // Checked against the literal text, since equal tables alone would pass if both had lost
        // the emoji.
        QCOMPARE(Rows(*m_connection, QStringLiteral("SELECT NNAME FROM ") + Copy).front().front(), greek);
        // The copy's primary key must list K2 before K1, as the source's does.
        QCOMPARE(Rows(*m_connection, QStringLiteral("SELECT c.COLUMN_NAME FROM USER_CONSTRAINTS k, "
                                                    "USER_CONS_COLUMNS c WHERE k.CONSTRAINT_NAME = "
                                                    "c.CONSTRAINT_NAME AND k.CONSTRAINT_TYPE = 'P' AND "
                                                    "k.TABLE_NAME = '") +
                                         Copy + QStringLiteral("' ORDER BY c.POSITION")),
                 std::vector<QStringList>({{"K2"}, {"K1"}}));
        // These drops run only if every check passed. After a failure the tables stay until the
        // next run drops them at its start.
        Drop(Copy);
        Drop(Source);
    }

    void cleanupTestCase()
    {
        // m_connection is null when initTestCase skipped before creating it.
        if (m_connection)
            m_connection->Disconnect();
    }
};

QTEST_GUILESS_MAIN(TestOracleLiveCopy)
#include "tst_OracleLiveCopy.moc"
