/*
 * Checks the UDBUtil helpers: turning free text, provider names and short codes into database
 * kinds, building the class names of per-kind parts, sorting field types into groups, spotting
 * placeholder texts, making parameter names, describing connections and writing field values as
 * fixed texts. The table-driven slots carry a "function" column, so one slot can check several
 * UDBUtil functions, one row at a time. The classes in the anonymous namespace are registered with
 * the RTTI registry to show how a part is created by kind and how a wrong base type fails. The
 * last test writes and reads a SQLite file inside a temporary directory.
 */
#include "database/UDBUtil.h"
#include "database/UDatabaseClassInit.h"
#include "foundation/URttiUtil.h"
#include "platform/dac/UDacConnection.h"
#include "platform/dac/UDacQuery.h"
#include "platform/sqlite/SQLiteUniProvider.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
// Base type that CreateObject is asked for below; TTestKindDBHelper derives from it and
// TTestKindTableCreator does not.
class TTestDBHelper : public TObject
{
    QM_OBJECT(UTestDBHelper, TTestDBHelper)
};

class TTestKindDBHelper : public TTestDBHelper
{
    // Its unit and class name give the key "UTestKindDBHelper.TTestKindDBHelper", which is what
    // GetDBClassName builds for kind "TestKind" and part "DBHelper".
    QM_OBJECT(UTestKindDBHelper, TTestKindDBHelper)
};

// Derives straight from TObject, so a request for TTestDBHelper has to fail with a cast error.
class TTestKindTableCreator : public TObject
{
    QM_OBJECT(UTestKindTableCreator, TTestKindTableCreator)
};
} // namespace

class TestDBUtil : public QObject
{
    Q_OBJECT

private slots:
    void normalisesKinds_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        // The kind is found inside a longer text, and the version number after it is ignored.
        QTest::newRow("sql server with version") << "GetDBType" << "Microsoft SQL Server 2019" << "MsSql";
        QTest::newRow("mysql") << "GetDBType" << "mysql" << "Mysql";
        QTest::newRow("MsSql unchanged") << "GetDBType" << "MsSql" << "MsSql";
        QTest::newRow("Oracle unchanged") << "GetDBType" << "Oracle" << "Oracle";
        // The text contains both names, and Postgres wins, so it is tested before SQL Server.
        QTest::newRow("postgres before sql server") << "GetDBType" << "PostgreSQL on SQL Server" << "Postgres";
        // A provider name maps back to its kind.
        QTest::newRow("sqlite provider") << "GetDBType" << "SQLite" << "Sqlite";
        QTest::newRow("dbf") << "GetDBType" << "dbase dbf files" << "DBF";
        QTest::newRow("empty") << "GetDBType" << "" << "";
        QTest::newRow("provider of MsSql") << "DBTypeToProviderName" << "MsSql" << "SQL Server";
        QTest::newRow("provider of Mysql") << "DBTypeToProviderName" << "Mysql" << "MySQL";
        QTest::newRow("provider of Postgres") << "DBTypeToProviderName" << "Postgres" << "PostgreSQL";
        QTest::newRow("provider of Sqlite") << "DBTypeToProviderName" << "Sqlite" << "SQLite";
        QTest::newRow("provider of Oracle") << "DBTypeToProviderName" << "Oracle" << "Oracle";
        // Kind names are compared with case: "mssql" matches no kind and comes back unchanged.
        QTest::newRow("provider, case counts") << "DBTypeToProviderName" << "mssql" << "mssql";
        QTest::newRow("code My") << "AbbrToDBType" << "My" << "Mysql";
        QTest::newRow("code Ora") << "AbbrToDBType" << "Ora" << "Oracle";
        QTest::newRow("code PG") << "AbbrToDBType" << "PG" << "Postgres";
        QTest::newRow("code Sql") << "AbbrToDBType" << "Sql" << "MsSql";
        QTest::newRow("code Mdb") << "AbbrToDBType" << "Mdb" << "Access";
        // Short codes are compared with case too, and an unknown one comes back unchanged.
        QTest::newRow("code, case counts") << "AbbrToDBType" << "ora" << "ora";
        // The pattern is "U" + kind + part + "." + "T" + kind + part, so Oracle and TableCreator
        // give UOracleTableCreator.TOracleTableCreator.
        QTest::newRow("class of a part") << "GetDBClassName" << "Oracle" << "UOracleTableCreator.TOracleTableCreator";
        // A provider name is first turned into its kind, here MsSql, before the class name is
        // built.
        QTest::newRow("class of a provider's kind") << "GetDBClassName" << "SQL Server" << "UMsSqlTableCreator.TMsSqlTableCreator";
    }
    void normalisesKinds()
    {
        QFETCH(QString, function);
        QFETCH(QString, text);
        QFETCH(QString, result);
        // The last branch takes every row left over, which are the GetDBClassName rows, all with
        // the part "TableCreator".
        if (function == QLatin1String("GetDBType"))
            QCOMPARE(UDBUtil::GetDBType(text), result);
        else if (function == QLatin1String("DBTypeToProviderName"))
            QCOMPARE(UDBUtil::DBTypeToProviderName(text), result);
        else if (function == QLatin1String("AbbrToDBType"))
            QCOMPARE(UDBUtil::AbbrToDBType(text), result);
        else
            QCOMPARE(UDBUtil::GetDBClassName(text, QStringLiteral("TableCreator")), result);
    }

    void createsPartsByKind()
    {
        UDatabaseClassInit::RegisterClasses();
        // The second call checks that registering again raises nothing.
        UDatabaseClassInit::RegisterClasses();
        QVERIFY(TRttiUtil::IsRegistered(QStringLiteral("OracleUniProvider.TOracleUniProvider")));
        TRttiUtil::RegisterClass<TTestKindDBHelper>();
        TRttiUtil::RegisterClass<TTestKindTableCreator>();
        // GetDBClassName("TestKind", "DBHelper") gives the key of TTestKindDBHelper, and that
        // class derives from TTestDBHelper, so the typed CreateObject succeeds.
        auto helper = TRttiUtil::CreateObject<TTestDBHelper>(UDBUtil::GetDBClassName(QStringLiteral("TestKind"),
                                                                                     QStringLiteral("DBHelper")));
        QCOMPARE(helper->ClassName(), QStringLiteral("TTestKindDBHelper"));
        try {
            // The table creator is found, but it is not a TTestDBHelper; the error names both the
            // requested type and the real one.
            TRttiUtil::CreateObject<TTestDBHelper>(
                UDBUtil::GetDBClassName(QStringLiteral("TestKind"), QStringLiteral("TableCreator")));
            QFAIL("no error");
        } catch (const EInvalidCast &error) {
            QCOMPARE(error.Message(), QStringLiteral("Cast Error: TObject to TTestDBHelper, Real type: "
                                                     "TTestKindTableCreator"));
        }
        try {
            // Nothing is registered for Mysql, so the registry error names the class it looked
            // for.
            TRttiUtil::CreateObject(UDBUtil::GetDBClassName(QStringLiteral("Mysql"), QStringLiteral("DBHelper")));
            QFAIL("no error");
        } catch (const Exception &error) {
            QCOMPARE(error.Message(), QStringLiteral("Can not find class type: UMysqlDBHelper.TMysqlDBHelper"));
        }
    }

    void classifiesFieldTypes()
    {
        // Walks every field type from ftUnknown to ftSingle in enum order and keeps the names the
        // predicate accepts, so each expected list is exact and in enum order.
        const auto set = [](bool (*test)(TFieldType)) {
            QStringList names;
            for (int type = ftUnknown; type <= ftSingle; ++type) {
                if (test(static_cast<TFieldType>(type)))
                    names.append(FieldTypeName(static_cast<TFieldType>(type)));
            }
            return names;
        };
        QCOMPARE(set(UDBUtil::IsBlobFieldType), (QStringList{"ftVarBytes", "ftBlob", "ftGraphic", "ftOraBlob"}));
        QCOMPARE(set(UDBUtil::IsClobFieldType), (QStringList{"ftMemo", "ftFmtMemo", "ftOraClob", "ftWideMemo"}));
        // The LOB group holds both the blob and the clob types, listed in enum order rather than
        // group by group.
        QCOMPARE(set(UDBUtil::IsLobFieldType), (QStringList{"ftVarBytes", "ftBlob", "ftMemo", "ftGraphic", "ftFmtMemo",
                                                            "ftOraBlob", "ftOraClob", "ftWideMemo"}));
        QCOMPARE(set(UDBUtil::IsDateTimeFieldType),
                 (QStringList{"ftDate", "ftTime", "ftDateTime", "ftTimeStamp", "ftTimeStampOffset"}));
        QCOMPARE(set(UDBUtil::IsNumericFieldType), (QStringList{"ftSmallint", "ftInteger", "ftWord", "ftFloat",
                                                                "ftCurrency", "ftBCD", "ftAutoInc", "ftLargeint",
                                                                "ftShortint"}));
    }

    void testsTexts_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("result");
        // A size in parentheses is needed, and only lower case matches: "VARCHAR2(20)" is
        // rejected.
        QTest::newRow("sized varchar") << "IsSizedVarchar" << "nvarchar2(20)" << true;
        QTest::newRow("varchar without size") << "IsSizedVarchar" << "varchar2" << false;
        QTest::newRow("sized varchar, case counts") << "IsSizedVarchar" << "VARCHAR2(20)" << false;
        // Only "null" and "(null)" match exactly; other case and trailing blanks do not.
        QTest::newRow("null") << "IsNullText" << "null" << true;
        QTest::newRow("(null)") << "IsNullText" << "(null)" << true;
        QTest::newRow("NULL, case counts") << "IsNullText" << "NULL" << false;
        QTest::newRow("null with blank") << "IsNullText" << "null " << false;
        // Empty text, one or two dashes and "n/a" in any case count as no number; "0" and a single
        // blank do not.
        QTest::newRow("empty number") << "IsEmptyNumberText" << "" << true;
        QTest::newRow("dash") << "IsEmptyNumberText" << "-" << true;
        QTest::newRow("two dashes") << "IsEmptyNumberText" << "--" << true;
        QTest::newRow("n/a any case") << "IsEmptyNumberText" << "n/a" << true;
        QTest::newRow("zero") << "IsEmptyNumberText" << "0" << false;
        QTest::newRow("blank") << "IsEmptyNumberText" << " " << false;
        // "N/A" in upper case counts as no date as well.
        QTest::newRow("empty date") << "IsEmptyDateText" << "N/A" << true;
        QTest::newRow("date") << "IsEmptyDateText" << "2024-01-01" << false;
    }
    void testsTexts()
    {
        QFETCH(QString, function);
        QFETCH(QString, text);
        QFETCH(bool, result);
        if (function == QLatin1String("IsSizedVarchar"))
            QCOMPARE(UDBUtil::IsSizedVarchar(text), result);
        else if (function == QLatin1String("IsNullText"))
            QCOMPARE(UDBUtil::IsNullText(text), result);
        else if (function == QLatin1String("IsEmptyNumberText"))
            QCOMPARE(UDBUtil::IsEmptyNumberText(text), result);
        else
            QCOMPARE(UDBUtil::IsEmptyDateText(text), result);
    }

    void makesParamNames_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("name");
        // The name is "p_" + the cleaned column + "_0": blanks become underscores.
        QTest::newRow("two words") << "first name" << "p_first_name_0";
        // A slash ends the name, so everything after it is dropped.
        QTest::newRow("slash cuts") << "in/out" << "p_in_0";
        // The dot has already become an underscore when the slash cuts the rest: "a.b/c" gives
        // "a_b".
        QTest::newRow("slash after replaced characters") << "a.b/c" << "p_a_b_0";
        // The cleaned part is cut to 26 characters, so 2 + 26 + 2 gives exactly 30, and the digits
        // and lower-case letters are lost.
        QTest::newRow("forty characters")
            << "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd" << "p_ABCDEFGHIJKLMNOPQRSTUVWXYZ_0";
        // Each listed character turns into one underscore, so the run is as long as the list.
        QTest::newRow("listed characters") << "a.-:\"\\?|`~!@#$%^&*()[]<>'b"
                                           << "p_a________________________b_0";
        // Carriage return and line feed are removed without any underscore.
        QTest::newRow("line breaks vanish") << "ab\r\ncd" << "p_abcd_0";
        // These would break a statement if left in a placeholder.
        QTest::newRow("plus, equals, semicolon, comma") << "a+b=c;d,e" << "p_a_b_c_d_e_0";
        // ö, ß and the tab each become one underscore: "größe\tx" gives "gr__e_x".
        QTest::newRow("letters outside ASCII, tab") << "größe\tx" << "p_gr__e_x_0";
        // An empty column still gets the prefix and the suffix.
        QTest::newRow("empty") << "" << "p__0";
    }
    void makesParamNames()
    {
        QFETCH(QString, column);
        QFETCH(QString, name);
        const QString result = UDBUtil::MakeParamName(column);
        QCOMPARE(result, name);
        // The 30-character limit is checked on every row, not only the long one.
        QVERIFY(result.size() <= 30);
    }

    void describesConnections_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("text");
        // The server text is used as given, after the user and "@".
        QTest::newRow("direct server text") << "scott" << "dbhost:1521:ORCL" << 0 << "" << "scott@dbhost:1521:ORCL";
        // With no user and no server, the database alone is the whole text.
        QTest::newRow("only a database") << "" << "" << 0 << "/data/x.db" << "/data/x.db";
        // A user is always followed by "@", even when nothing comes after it.
        QTest::newRow("only a user") << "scott" << "" << 0 << "" << "scott@";
        // The full form is user@server:port:database.
        QTest::newRow("everything") << "u" << "h" << 1521 << "db" << "u@h:1521:db";
        // A port is added to the server without a database part.
        QTest::newRow("port without database") << "" << "h" << 5432 << "" << "h:5432";
        QTest::newRow("nothing") << "" << "" << 0 << "" << "";
    }
    void describesConnections()
    {
        QFETCH(QString, user);
        QFETCH(QString, server);
        QFETCH(int, port);
        QFETCH(QString, database);
        QFETCH(QString, text);
        TDacConnection connection;
        connection.Username = user;
        connection.Server = server;
        connection.Port = port;
        connection.Database = database;
        QCOMPARE(UDBUtil::GetConnectionText(connection), text);
    }

    void writesFieldsInFixedTexts()
    {
        TSQLiteUniProvider::Register();
        QTemporaryDir dir;
        TDacConnection connection;
        // Converts the kind to its kind and then to its provider name, which gives "SQLite".
        connection.ProviderName = UDBUtil::DBTypeToProviderName(UDBUtil::GetDBType(QStringLiteral("Sqlite")));
        connection.Database = dir.filePath(QStringLiteral("t.db"));
        // Creates the file inside the temporary directory, which is deleted together with the
        // test's QTemporaryDir.
        connection.SpecificOptions.SetValues(QStringLiteral("ForceCreateDatabase"), QStringLiteral("True"));
        connection.Connect();
        connection.ExecSQL(QStringLiteral("create table t (d date, tm time, dt datetime, ts timestamp, "
                                          "tz timestamp with time zone, f double, n decimal text(20,2))"));
        connection.ExecSQL(QStringLiteral("insert into t values ('2024-03-04', '05:06:07', '2024-03-04 05:06:07.250', "
                                          "'2024-03-04 05:06:07.000000009', '2024-03-04 05:06:07 -03:30', 0.5, "
                                          "'00012.50')"));
        connection.ExecSQL(QStringLiteral("insert into t values (null, null, null, null, null, null, null)"));
        // Texts that are no dates stay as they are; a time part and a fraction are kept.
        connection.ExecSQL(
            QStringLiteral("insert into t values ('', 'N/A', '2024-02-30', '-', 'x', 'y', 'z')"));
        connection.ExecSQL(QStringLiteral("insert into t values ('2024-02-29 10:11:12', '05:06:07.5', "
                                          "'2024-03-04 05:06:07.000000009', '2024-03-04 05:06:07', "
                                          "'2024-03-04 05:06:07 +02:00', 1, 2)"));
        TDacQuery query(&connection);
        query.SetSQL(QStringLiteral("select * from t"));
        query.Open();
        QStringList texts;
        for (int i = 0; i < query.FieldCount(); ++i)
            texts.append(UDBUtil::FieldToText(query.Fields(i)));
        // The date shows no time, the datetime shows milliseconds, the timestamp shows nine
        // fraction digits, the zoned value adds its offset, and the decimal text keeps its leading
        // zeros.
        QCOMPARE(texts, (QStringList{"2024-03-04", "05:06:07", "2024-03-04 05:06:07.250",
                                     "2024-03-04 05:06:07.000000009", "2024-03-04 05:06:07.000000000 -03:30",
                                     "0.5", "00012.50"}));
        query.Next();
        for (int i = 0; i < query.FieldCount(); ++i)
            QCOMPARE(UDBUtil::FieldToText(query.Fields(i)), QString());
        // Each call moves to the next row first and then reads all its fields.
        const auto rowTexts = [&query] {
            query.Next();
            QStringList row;
            for (int i = 0; i < query.FieldCount(); ++i)
                row.append(UDBUtil::FieldToText(query.Fields(i)));
            return row;
        };
        // Texts that are not valid values come back unchanged, including the impossible date
        // 2024-02-30.
        QCOMPARE(rowTexts(), (QStringList{"", "N/A", "2024-02-30", "-", "x", "y", "z"}));
        // A time part in a date column is kept, ".5" becomes ".500", a timestamp without a
        // fraction gets nine zeros, and whole numbers print without decimals.
        QCOMPARE(rowTexts(), (QStringList{"2024-02-29 10:11:12", "05:06:07.500",
                                          "2024-03-04 05:06:07.000000009", "2024-03-04 05:06:07.000000000",
                                          "2024-03-04 05:06:07.000000000 +02:00", "1", "2"}));
        // Not a DBF connection: left as it is.
        UDBUtil::ReopenIfDBF(connection);
        // The query is still open, so ReopenIfDBF did not close the SQLite connection.
        QVERIFY(query.Active());
    }
};

QTEST_GUILESS_MAIN(TestDBUtil)
#include "tst_UDBUtil.moc"
