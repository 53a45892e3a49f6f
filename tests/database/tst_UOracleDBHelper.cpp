/*
 * Checks the Oracle dialect helper on its own, with no server. Most tests are data-driven: rows
 * give an input and the exact text the helper must return for quoting, qualifying, MERGE upserts,
 * row limits, pivot detection, column formats, date functions and date-time literals. A small
 * subclass checks the base dialect's defaults, including the exception raised when a dialect says
 * it converts date texts but names no function. Other tests create the helper and dictionary by
 * kind name after class registration, and decide loader use from a temporary home directory made
 * known through fake machine keys.
 */
#include "database/UDBUtil.h"
#include "database/UDatabaseClassInit.h"
#include "database/oracle/UOracleDBDictionary.h"
#include "database/oracle/UOracleDBHelper.h"
#include "foundation/UException.h"
#include "foundation/URttiUtil.h"
#include "foundation/UStringList.h"
#include "platform/dac/UDacConnection.h"
#include "tests/database/TFakeOracleMachineKeys.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A dialect that claims to convert date texts but never says with what.
class TForgetfulHelper : public TDBHelper
{
    // Gives the class the name the base dialect reports, as the exception text in
    // baseDialectDefaults shows.
    QM_OBJECT(UTestHelpers, TForgetfulHelper)
public:
    // Returns an empty text; no test here calls it on this class.
    QString GetUpsertSql(const QString &, const QString &, const QString &, const TStringList &,
                         const TStringList &) const override
    {
        return QString();
    }
    // While true, the base GetStringToDateFunction raises, because this class names no function.
    bool UseStringToDateFunction() const override { return m_useFunction; }
    bool m_useFunction = true;
};

// Wraps a QStringList into the TStringList the helper's methods take.
TStringList List(const QStringList &items)
{
    return TStringList(items);
}
} // namespace

class TestOracleDBHelper : public QObject
{
    Q_OBJECT

private slots:
    void createdByTheKindRule()
    {
        // Registration must come before any class is created by name, or the lookups below find
        // nothing.
        UDatabaseClassInit::RegisterClasses();
        // The class name is built from the kind "Oracle" and the role, and must resolve to the
        // Oracle helper.
        const auto helper = TRttiUtil::CreateObject<TDBHelper>(
            UDBUtil::GetDBClassName(QStringLiteral("Oracle"), QStringLiteral("DBHelper")));
        QCOMPARE(helper->ClassName(), QStringLiteral("TOracleDBHelper"));
        const auto dictionary = TRttiUtil::CreateObject<TDBDictionary>(
            UDBUtil::GetDBClassName(QStringLiteral("Oracle"), QStringLiteral("DBDictionary")));
        QCOMPARE(dictionary->ClassName(), QStringLiteral("TOracleDBDictionary"));
    }

    void quotesNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("case kept") << "Emp"
                                   << "\"Emp\"";
        QTest::newRow("empty") << ""
                               << "\"\"";
        QTest::newRow("blank inside") << "order id"
                                      << "\"order id\"";
        // A name that is already wrapped in quotes is returned unchanged, even with a doubled
        // quote inside.
        QTest::newRow("already quoted") << "\"Emp\""
                                        << "\"Emp\"";
        QTest::newRow("quoted with doubled quote") << "\"a\"\"b\""
                                                   << "\"a\"\"b\"";
        QTest::newRow("quote inside") << "a\"b"
                                      << "\"a\"\"b\"";
        // A quote only at the start does not make a quoted name: the quote is doubled and the
        // whole text wrapped.
        QTest::newRow("quote at start only") << "\"Emp"
                                             << "\"\"\"Emp\"";
        // Quotes at both ends but a lone one inside is not a valid quoted name, so all three
        // quotes are doubled and the text wrapped.
        QTest::newRow("quotes around broken inside") << "\"a\"b\""
                                                     << "\"\"\"a\"\"b\"\"\"";
        // The inner quote is doubled, so the whole text stays one quoted identifier instead of
        // ending the name early.
        QTest::newRow("injection attempt") << "x\" from dual; drop table t; --"
                                           << "\"x\"\" from dual; drop table t; --\"";
        // A single quote is both first and last character but no quoted name: doubled and wrapped,
        // it gives four quotes.
        QTest::newRow("lone quote") << "\""
                                    << "\"\"\"\"";
    }
    void quotesNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, quoted);
        TOracleDBHelper helper;
        QCOMPARE(helper.QuoteName(name), quoted);
    }

    void qualifiesAndJoinsNames()
    {
        TOracleDBHelper helper;
        QCOMPARE(helper.GetQualifiedName(QStringLiteral("SCOTT"), QStringLiteral("EMP")),
                 QStringLiteral("\"SCOTT\".\"EMP\""));
        // A blank schema counts as none, and the name is trimmed before quoting.
        QCOMPARE(helper.GetQualifiedName(QStringLiteral("  "), QStringLiteral(" EMP ")),
                 QStringLiteral("\"EMP\""));
        QCOMPARE(helper.GetQualifiedName(QString(), QStringLiteral("EMP")), QStringLiteral("\"EMP\""));
        QCOMPARE(helper.QuoteNames(List({"A", "b c"})), QStringLiteral("\"A\",\"b c\""));
        // String quoting doubles single quotes but adds no outer quotes.
        QCOMPARE(helper.QuoteString(QStringLiteral("O'Brien")), QStringLiteral("O''Brien"));
    }

    void buildsMerge_data()
    {
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const QStringList akb = {"A", "K", "B"};
        // The ON clause matches the key, the update leaves the key out, and the insert lists every
        // column in the given order.
        QTest::newRow("key in the middle") << akb << "K"
                                           << "MERGE INTO \"S\".\"T\" USING dual ON (\"K\"=:p_K_0)\r\n"
                                              "WHEN MATCHED THEN UPDATE SET \"A\"=:p_A_0,\"B\"=:p_B_0\r\n"
                                              "WHEN NOT MATCHED THEN INSERT (\"A\",\"K\",\"B\")\r\n"
                                              "VALUES (:p_A_0,:p_K_0,:p_B_0)";
        QTest::newRow("key first") << QStringList{"K", "A", "B"} << "K"
                                   << "MERGE INTO \"S\".\"T\" USING dual ON (\"K\"=:p_K_0)\r\n"
                                      "WHEN MATCHED THEN UPDATE SET \"A\"=:p_A_0,\"B\"=:p_B_0\r\n"
                                      "WHEN NOT MATCHED THEN INSERT (\"K\",\"A\",\"B\")\r\n"
                                      "VALUES (:p_K_0,:p_A_0,:p_B_0)";
        QTest::newRow("key last") << QStringList{"A", "B", "K"} << "K"
                                  << "MERGE INTO \"S\".\"T\" USING dual ON (\"K\"=:p_K_0)\r\n"
                                     "WHEN MATCHED THEN UPDATE SET \"A\"=:p_A_0,\"B\"=:p_B_0\r\n"
                                     "WHEN NOT MATCHED THEN INSERT (\"A\",\"B\",\"K\")\r\n"
                                     "VALUES (:p_A_0,:p_B_0,:p_K_0)";
        // With the key as the only column, the update list is empty, leaving "UPDATE SET " before
        // the line break.
        QTest::newRow("key only") << QStringList{"K"} << "K"
                                  << "MERGE INTO \"S\".\"T\" USING dual ON (\"K\"=:p_K_0)\r\n"
                                     "WHEN MATCHED THEN UPDATE SET \r\n"
                                     "WHEN NOT MATCHED THEN INSERT (\"K\")\r\n"
                                     "VALUES (:p_K_0)";
        // The key is found without case, but only the exact spelling leaves the update list.
        QTest::newRow("key in other case") << QStringList{"A", "K"} << "k"
                                           << "MERGE INTO \"S\".\"T\" USING dual ON (\"k\"=:p_K_0)\r\n"
                                              "WHEN MATCHED THEN UPDATE SET \"A\"=:p_A_0,\"K\"=:p_K_0\r\n"
                                              "WHEN NOT MATCHED THEN INSERT (\"A\",\"K\")\r\n"
                                              "VALUES (:p_A_0,:p_K_0)";
    }
    void buildsMerge()
    {
        QFETCH(QStringList, columns);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QStringList values;
        // Each value is a parameter named after its column, e.g. :p_A_0 for A.
        for (const QString &column : columns)
            values.append(QStringLiteral(":p_%1_0").arg(column));
        TOracleDBHelper helper;
        QCOMPARE(
            helper.GetUpsertSql(QStringLiteral("S"), QStringLiteral("T"), key, List(columns), List(values)),
            expected);
    }

    void mergeWithoutSchemaOrWithForeignKeyColumn()
    {
        TOracleDBHelper helper;
        // Without a schema the target is the bare quoted table; section keeps only the first line,
        // and the value 1 is used as given.
        QCOMPARE(
            helper.GetUpsertSql(QString(), QStringLiteral("T"), QStringLiteral("K"), List({"K"}), List({"1"}))
                .section(QStringLiteral("\r\n"), 0, 0),
            QStringLiteral("MERGE INTO \"T\" USING dual ON (\"K\"=1)"));
        // A key that is not among the columns raises EArgumentError instead of building a
        // statement.
        QVERIFY_THROWS_EXCEPTION(EArgumentError, helper.GetUpsertSql(QStringLiteral("S"), QStringLiteral("T"),
                                                                     QStringLiteral("X"), List({"A", "B"}),
                                                                     List({":a", ":b"})));
    }

    void limitsRows_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("limited");
        // Every statement is wrapped in a subquery and limited by ROWNUM, whatever clauses it has.
        QTest::newRow("no where") << "select * from \"EMP\""
                                  << "select * from (select * from \"EMP\") where ROWNUM <= 100";
        QTest::newRow("where") << "select * from EMP where DEPTNO=10"
                               << "select * from (select * from EMP where DEPTNO=10) where ROWNUM <= 100";
        // ROWNUM after an ORDER BY would end the statement wrongly; on the subquery it counts
        // the ordered rows.
        QTest::newRow("order by") << "select * from EMP order by ENAME"
                                  << "select * from (select * from EMP order by ENAME) where ROWNUM <= 100";
        // NOWHERE contains WHERE, but the wrapping comes out the same as for any other statement.
        QTest::newRow("where inside a name") << "select * from NOWHERE"
                                             << "select * from (select * from NOWHERE) where ROWNUM <= 100";
    }
    void limitsRows()
    {
        QFETCH(QString, statement);
        QFETCH(QString, limited);
        TOracleDBHelper helper;
        QCOMPARE(helper.LimitRows(statement, 100), limited);
    }

    void detectsPivot_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("countable");
        // As the rows show, a word starting with pivot or unpivot after a blank makes a statement
        // uncountable, even a column named pivot_x, while pivot after a bare line break does not.
        QTest::newRow("plain select") << "select * from \"EMP\"" << true;
        QTest::newRow("pivot") << "select * from t PIVOT (sum(x) for y in (1,2))" << false;
        QTest::newRow("unpivot") << "select * from t\n UNPIVOT (x for y in (a,b))" << false;
        QTest::newRow("column named pivot_x") << "select a, pivot_x from t" << false;
        QTest::newRow("pivot without blank before") << "select * from t\npivot (sum(x) for y in (1))" << true;
    }
    void detectsPivot()
    {
        QFETCH(QString, statement);
        QFETCH(bool, countable);
        TOracleDBHelper helper;
        // Called with no connection, so only the statement text decides.
        QCOMPARE(helper.CanQueryRecCount(nullptr, statement), countable);
    }

    void formatsColumns_data()
    {
        QTest::addColumn<bool>("isDate");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expression");
        // An empty format or "Default" leaves the quoted column; any other format wraps it in
        // to_char, doubles inner quotes and aliases the result back to the column's name.
        QTest::newRow("date empty") << true << ""
                                    << "\"D\"";
        QTest::newRow("date Default") << true << "Default"
                                      << "\"D\"";
        QTest::newRow("date format") << true << "yyyy-mm-dd"
                                     << "to_char(\"D\",'yyyy-mm-dd') \"D\"";
        QTest::newRow("date format with quote") << true << "dd'x"
                                                << "to_char(\"D\",'dd''x') \"D\"";
        QTest::newRow("number empty") << false << ""
                                      << "\"D\"";
        // For numbers "default" is not special and is passed on as a format; ltrim removes the
        // leading blank to_char gives a number.
        QTest::newRow("number default is a format") << false << "default"
                                                    << "ltrim(to_char(\"D\",'default')) \"D\"";
        QTest::newRow("number format") << false << "999.99"
                                       << "ltrim(to_char(\"D\",'999.99')) \"D\"";
    }
    void formatsColumns()
    {
        QFETCH(bool, isDate);
        QFETCH(QString, format);
        QFETCH(QString, expression);
        TOracleDBHelper helper;
        const QString column = QStringLiteral("D");
        QCOMPARE(isDate ? helper.FormatDateColumn(column, format) : helper.FormatNumberColumn(column, format),
                 expression);
    }

    void namesDateFunctions_data()
    {
        QTest::addColumn<int>("fieldType");
        QTest::addColumn<QString>("function");
        // Date, time and date-time map to to_date, timestamp to to_timestamp, timestamp with
        // offset to to_timestamp_tz; other types get an empty text.
        QTest::newRow("date") << int(ftDate) << "to_date";
        QTest::newRow("time") << int(ftTime) << "to_date";
        QTest::newRow("datetime") << int(ftDateTime) << "to_date";
        QTest::newRow("timestamp") << int(ftTimeStamp) << "to_timestamp";
        QTest::newRow("timestamp offset") << int(ftTimeStampOffset) << "to_timestamp_tz";
        QTest::newRow("string") << int(ftString) << "";
        QTest::newRow("ora timestamp") << int(ftOraTimeStamp) << "";
    }
    void namesDateFunctions()
    {
        QFETCH(int, fieldType);
        QFETCH(QString, function);
        TOracleDBHelper helper;
        QCOMPARE(helper.GetStringToDateFunction(static_cast<TFieldType>(fieldType)), function);
    }

    // A value's fixed text as the literal a script gives the server: the signed year before
    // Christ, the offset, and a region by AT TIME ZONE so that the instant stays the one the
    // offset names, the earlier reading of a repeated hour too.
    void writesDateTimeLiterals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("literal");
        // A negative year switches the year mask to SYYYY; a fraction of .5 is padded to nine
        // digits for FF9; a region is appended as AT TIME ZONE.
        QTest::newRow("date") << "2024-03-31 02:30:00" << "TO_DATE('2024-03-31 02:30:00','YYYY-MM-DD HH24:MI:SS')";
        QTest::newRow("before Christ")
            << "-4712-01-01 00:00:00" << "TO_DATE('-4712-01-01 00:00:00','SYYYY-MM-DD HH24:MI:SS')";
        QTest::newRow("offset")
            << "2024-10-27 02:30:00.5 +02:00"
            << "TO_TIMESTAMP_TZ('2024-10-27 02:30:00.500000000 +02:00','YYYY-MM-DD HH24:MI:SS.FF9 TZH:TZM')";
        QTest::newRow("region")
            << "2024-10-27 02:30:00.5 +02:00 Europe/Berlin"
            << "TO_TIMESTAMP_TZ('2024-10-27 02:30:00.500000000 +02:00','YYYY-MM-DD HH24:MI:SS.FF9 TZH:TZM') "
               "AT TIME ZONE 'Europe/Berlin'";
    }
    void writesDateTimeLiterals()
    {
        QFETCH(QString, text);
        QFETCH(QString, literal);
        // A temporary helper is enough, since the literal depends only on the text.
        QCOMPARE(TOracleDBHelper().GetDateTimeLiteral(text), literal);
    }

    void baseDialectDefaults()
    {
        TForgetfulHelper helper;
        // The base dialect quotes nothing: names pass unchanged, qualifying joins with a dot, and
        // LimitRows returns the statement as given.
        QCOMPARE(helper.QuoteName(QStringLiteral("a\"b")), QStringLiteral("a\"b"));
        QCOMPARE(helper.GetQualifiedName(QStringLiteral("s"), QStringLiteral("t")), QStringLiteral("s.t"));
        QCOMPARE(helper.LimitRows(QStringLiteral("select 1"), 5), QStringLiteral("select 1"));
        QCOMPARE(helper.GetParamExpr(QStringLiteral("p_A_0"), QStringLiteral("clob")),
                 QStringLiteral(":p_A_0"));
        QCOMPARE(helper.GetLobParamExpr(QStringLiteral("p_A_0"), QStringLiteral("clob")),
                 QStringLiteral(":p_A_0"));
        // The base commits every 1000 rows and supports transactions.
        QCOMPARE(helper.GetCommitCount(), 1000);
        QVERIFY(helper.SupportsTransaction());
        // The base dialect counts rows even for a pivot statement.
        QVERIFY(helper.CanQueryRecCount(nullptr, QStringLiteral("select * from t pivot (x)")));
        QVERIFY(!helper.CanUseLoader(nullptr));
        QCOMPARE(helper.GetBlobTypeName(), QStringLiteral("BLOB"));
        QCOMPARE(helper.GetClobTypeName(), QStringLiteral("CLOB"));
        // The base ignores the format and returns the bare column name; AdjustFieldTypes leaves
        // number(,) untouched.
        QCOMPARE(helper.FormatDateColumn(QStringLiteral("D"), QStringLiteral("yyyy")), QStringLiteral("D"));
        TStringList types(QStringList{"A=number(,)"});
        helper.AdjustFieldTypes(types);
        QCOMPARE(types.ToQStringList(), QStringList{"A=number(,)"});

        // With m_useFunction true, the base call must throw and name the class in its message.
        try {
            helper.GetStringToDateFunction(ftDate);
            QFAIL("a dialect without a date function must not bind dates silently");
        } catch (const Exception &error) {
            QCOMPARE(error.Message(),
                     QStringLiteral("Class: TForgetfulHelper Should implement GetStringToDateFunction"));
        }
        // Once the dialect says it uses no function, the same call returns an empty text instead
        // of raising.
        helper.m_useFunction = false;
        QCOMPARE(helper.GetStringToDateFunction(ftDate), QString());
    }

    void oracleConstants()
    {
        TOracleDBHelper helper;
        QCOMPARE(helper.GetNowFunction(), QStringLiteral("sysdate"));
        QCOMPARE(helper.GetTestSql(), QStringLiteral("select sysdate from dual"));
        QVERIFY(helper.UseStringToDateFunction());
    }

    void usesLoaderOnlyInClientModeWithLoader_data()
    {
        QTest::addColumn<bool>("loaderInstalled");
        QTest::addColumn<QString>("direct");
        QTest::addColumn<bool>("canUse");
        // Only a loader file that exists, together with Direct set to False, allows the loader;
        // True or an empty option disallow it.
        QTest::newRow("client mode") << true << "False" << true;
        QTest::newRow("direct mode") << true << "True" << false;
        QTest::newRow("no option") << true << "" << false;
        QTest::newRow("no loader") << false << "false" << false;
    }
    void usesLoaderOnlyInClientModeWithLoader()
    {
        QFETCH(bool, loaderInstalled);
        QFETCH(QString, direct);
        QFETCH(bool, canUse);
        // A temporary directory stands as the home, with a bin folder for the loader file.
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("bin")));
        if (loaderInstalled) {
            // An empty file is enough: the check needs only the loader path to exist.
            QFile loader(UOraUtilLoaderPath(home.path()));
            QVERIFY(loader.open(QIODevice::WriteOnly));
        }
        // The fake keys under HOME0 are the only source of the home path here, made current by
        // scope, so the helper finds the loader through them.
        TFakeOracleMachineKeys keys;
        keys.SetValue(QStringLiteral("HOME0"), QStringLiteral("ORACLE_HOME"), home.path());
        TMachineKeysScope scope(keys);

        TDacConnection connection;
        connection.SpecificOptions.SetValues(QStringLiteral("Direct"), direct);
        TOracleDBHelper helper;
        QCOMPARE(helper.CanUseLoader(&connection), canUse);
    }

private:
    // The loader file has an .exe suffix on Windows and none elsewhere.
    static QString UOraUtilLoaderPath(const QString &home)
    {
#ifdef Q_OS_WIN
        return home + QStringLiteral("/bin/sqlldr.exe");
#else
        return home + QStringLiteral("/bin/sqlldr");
#endif
    }
};

// Builds a main without a GUI application object to run the test class.
QTEST_GUILESS_MAIN(TestOracleDBHelper)
#include "tst_UOracleDBHelper.moc"
