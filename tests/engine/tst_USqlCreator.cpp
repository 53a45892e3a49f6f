/*
 * Unit tests that pin the exact SQL text, placeholders, column kinds and value literals
 * TSqlCreator builds for an Oracle-kind table. Each test fills a TTableStruct through OracleTable
 * and hands it to a fresh creator. Most tests then call Prepare before reading statements,
 * placeholders or converted values, and call it again after changing the structure so the creator
 * rebuilds what it derived. Data-driven tests feed load types, keys, raw values and date masks
 * through QTest rows. Failures are checked by exception type or by message prefix.
 */
#include "engine/io/USqlCreator.h"
#include "engine/io/UTableStruct.h"
#include "foundation/UException.h"
#include "tests/engine/TEngineFixture.h"

#include <QTest>

namespace {
// The expected multi-line statements are joined with this, so each comparison checks the exact
// separator between clauses, not only the words.
const QString CrLf = QStringLiteral("\r\n");
}

class TestSqlCreator : public QObject
{
    Q_OBJECT

private:
    // Columns A, K, B of S.T in the Oracle dialect.
    void OracleTable(TTableStruct &table, TSqlCreator &creator, const QStringList &names = {"A", "K", "B"})
    {
        // The kind must be set before SetTableStruct: unknownKindFailsOnTheStructure shows that
        // call throws when no kind is set.
        table.SetDBKind(QStringLiteral("Oracle"));
        table.SchemaName = QStringLiteral("S");
        table.TableName = QStringLiteral("T");
        table.FieldNames->Assign(TStringList(names));
        // K is the middle column, so update and merge statements must move it out of the SET list
        // into the where or ON clause, while inserts keep the order A, K, B.
        table.UpdateKey = QStringLiteral("K");
        creator.SetTableStruct(&table);
    }

private slots:
    // Runs once before any test, registering the engine kinds so that SetDBKind("Oracle") names a
    // known kind.
    void initTestCase() { RegisterEngineKinds(); }

    // Every column binds as p_<column>_0 here; GetInsertParamSql is the one form that binds bare
    // column names instead.
    void goldenStatements()
    {
        TTableStruct table;
        TSqlCreator creator;
        OracleTable(table, creator);
        creator.Prepare();
        // Column order follows FieldNames; note the space before the line break and after the
        // closing parenthesis.
        QCOMPARE(creator.GetInsertSql(),
                 "insert into \"S\".\"T\" (\"A\",\"K\",\"B\") " + CrLf + "  values (:p_A_0,:p_K_0,:p_B_0) ");
        // Only A and B are set, and the key K is bound solely in the where clause.
        QCOMPARE(creator.GetUpdateSql(),
                 "update \"S\".\"T\" set \"A\"=:p_A_0,\"B\"=:p_B_0" + CrLf + "where \"K\"=:p_K_0 ");
        // The Oracle upsert is a MERGE against dual, with the key as the ON condition and the full
        // column list in the insert branch.
        QCOMPARE(creator.GetUpsertSql(), "MERGE INTO \"S\".\"T\" USING dual ON (\"K\"=:p_K_0)" + CrLf +
                                             "WHEN MATCHED THEN UPDATE SET \"A\"=:p_A_0,\"B\"=:p_B_0" + CrLf +
                                             "WHEN NOT MATCHED THEN INSERT (\"A\",\"K\",\"B\")" + CrLf +
                                             "VALUES (:p_A_0,:p_K_0,:p_B_0)");
        // Truncate and delete carry no where clause and so clear the whole table.
        QCOMPARE(creator.GetTruncateSql(), QStringLiteral("truncate table \"S\".\"T\""));
        QCOMPARE(creator.GetDeleteSql(), QStringLiteral("delete from \"S\".\"T\""));
        QCOMPARE(creator.GetInsertParamSql(),
                 "insert into \"S\".\"T\" (\"A\",\"K\",\"B\") " + CrLf + "  values (:A,:K,:B) ");
    }

    // The load types are spelled in mixed case on purpose, so the rows expect the choice to ignore
    // case; Replace, like Append, expects an insert.
    void writeSqlFollowsTheLoadType_data()
    {
        QTest::addColumn<QString>("loadType");
        QTest::addColumn<QString>("start");
        QTest::newRow("update") << "UPDATE"
                                << "update ";
        QTest::newRow("upsert") << "Upsert"
                                << "MERGE INTO ";
        QTest::newRow("replace inserts") << "Replace"
                                         << "insert into ";
        QTest::newRow("append") << "append"
                                << "insert into ";
    }
    void writeSqlFollowsTheLoadType()
    {
        QFETCH(QString, loadType);
        QFETCH(QString, start);
        TTableStruct table;
        TSqlCreator creator;
        OracleTable(table, creator);
        table.LoadType = loadType;
        // No Prepare call precedes this, so the test expects GetWriteSql to work straight after
        // SetTableStruct.
        QVERIFY(creator.GetWriteSql().startsWith(start));
    }

    void keyResolvesToTheColumnsOwnName()
    {
        TTableStruct table;
        TSqlCreator creator;
        OracleTable(table, creator, {"ID", "NAME"});
        // The key is given in lower case, while the column is ID: the statements must use the
        // column's own spelling, "ID", in both the ON and the where clause.
        table.UpdateKey = QStringLiteral("id");
        creator.Prepare();
        QCOMPARE(creator.GetUpsertSql(), "MERGE INTO \"S\".\"T\" USING dual ON (\"ID\"=:p_ID_0)" + CrLf +
                                             "WHEN MATCHED THEN UPDATE SET \"NAME\"=:p_NAME_0" + CrLf +
                                             "WHEN NOT MATCHED THEN INSERT (\"ID\",\"NAME\")" + CrLf +
                                             "VALUES (:p_ID_0,:p_NAME_0)");
        QCOMPARE(creator.GetUpdateSql(),
                 "update \"S\".\"T\" set \"NAME\"=:p_NAME_0" + CrLf + "where \"ID\"=:p_ID_0 ");
    }

    // One row checks an empty key on update, the other a key that names none of A, K, B on upsert;
    // only the message's start is compared, so any trailing detail may change.
    void updateWithoutKeyIsRefused_data()
    {
        QTest::addColumn<QString>("loadType");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        QTest::newRow("update without key") << "update"
                                            << ""
                                            << "No update key is set for \"S\".\"T\"";
        QTest::newRow("upsert with unknown key") << "upsert"
                                                 << "X"
                                                 << "The update key X is not a column";
    }
    void updateWithoutKeyIsRefused()
    {
        QFETCH(QString, loadType);
        QFETCH(QString, key);
        QFETCH(QString, message);
        TTableStruct table;
        TSqlCreator creator;
        OracleTable(table, creator);
        table.LoadType = loadType;
        table.UpdateKey = key;
        // QFAIL is reached only if GetWriteSql returns instead of throwing.
        try {
            creator.GetWriteSql();
            QFAIL("built without a key");
        } catch (const Exception &e) {
            QVERIFY2(e.Message().startsWith(message), qPrintable(e.Message()));
        }
    }

    // "A.B" and "A-B" both reduce to p_A_B_0, so the second gets the suffix _001 to keep the two
    // parameters apart.
    void collidingParamNamesStayApartInRows()
    {
        TTableStruct table;
        TSqlCreator creator;
        OracleTable(table, creator, {"A.B", "A-B"});
        // The template is taken before any value is set, with the default load type, which here
        // yields an insert.
        const TSqlTemplate insert = creator.GetWriteTemplate();
        QCOMPARE(creator.GetParamName(0), QStringLiteral("p_A_B_0"));
        QCOMPARE(creator.GetParamName(1), QStringLiteral("p_A_B_0_001"));
        // The first value holds the second column's placeholder text: it must stay as it is.
        const std::vector<QString> values = {creator.SetParamValue(0, QStringLiteral("see :p_A_B_0_001")),
                                             creator.SetParamValue(1, QStringLiteral("y"))};
        // Render places the values by position and does not scan the substituted text again, so
        // the placeholder text inside the first value survives as written.
        QCOMPARE(insert.Render(values),
                 "insert into \"S\".\"T\" (\"A.B\",\"A-B\") " + CrLf + "  values ('see :p_A_B_0_001','y') ");
    }

    // Worked cases: O'Brien doubles its quote; "null" is SQL null only when the source is not a
    // database; upper-case NULL stays text; "n/a" matches the null-if value N/A of column S;
    // 1900-01-01 is null from a file but a real date from a database; "(12.5)" is -12.5 and
    // "1,234.5" loses its grouping; an empty boolean is null.
    void literals_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("fromDatabase");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("literal");
        QTest::newRow("text quote doubled") << "S" << int(ftString) << true << "O'Brien"
                                            << "'O''Brien'";
        QTest::newRow("text null from a file") << "S" << int(ftString) << false << "null"
                                               << "null";
        QTest::newRow("text null from a database") << "S" << int(ftString) << true << "null"
                                                   << "'null'";
        QTest::newRow("text NULL") << "S" << int(ftString) << false << "NULL"
                                   << "'NULL'";
        QTest::newRow("null marker") << "S" << int(ftString) << true << "n/a"
                                     << "null";
        QTest::newRow("ampersand pair") << "S" << int(ftString) << true << "R'&D"
                                        << "'R&D'";
        QTest::newRow("date") << "D" << int(ftDate) << true << "2020-01-05"
                              << "to_date('2020-01-05','YYYY-MM-DD')";
        QTest::newRow("zero date from a file") << "D" << int(ftDate) << false << "1900-01-01"
                                               << "null";
        QTest::newRow("real date from a database") << "D" << int(ftDate) << true << "1900-01-01"
                                                   << "to_date('1900-01-01','YYYY-MM-DD')";
        QTest::newRow("date N/A") << "D" << int(ftDate) << true << "N/A"
                                  << "null";
        QTest::newRow("sysdate") << "D" << int(ftDate) << true << " SYSDATE "
                                 << "sysdate";
        QTest::newRow("number in parentheses is negative") << "N" << int(ftFloat) << true << "(12.5)"
                                                           << "-12.5";
        QTest::newRow("number wrapper") << "N" << int(ftFloat) << true << "NumberInt(5)"
                                        << "5";
        QTest::newRow("grouped number") << "N" << int(ftFloat) << true << "1,234.5"
                                        << "1234.5";
        QTest::newRow("number n/a") << "N" << int(ftFloat) << true << "n/a"
                                    << "null";
        QTest::newRow("boolean word") << "F" << int(ftBoolean) << true << "true"
                                      << "1";
        QTest::newRow("boolean empty") << "F" << int(ftBoolean) << true << ""
                                       << "null";
    }
    void literals()
    {
        QFETCH(QString, column);
        QFETCH(int, type);
        QFETCH(bool, fromDatabase);
        QFETCH(QString, value);
        QFETCH(QString, literal);
        TTableStruct table;
        TSqlCreator creator;
        // A one-column table, so the value always goes to index 0 and the column name selects
        // which of the date format and null-if entries below applies.
        OracleTable(table, creator, {column});
        table.FieldTypes.insert(column, static_cast<TFieldType>(type));
        table.DateFormats->Add(QStringLiteral("D=YYYY-MM-DD"));
        table.NullIfValues->Add(QStringLiteral("S=N/A"));
        // Set before Prepare, since several rows expect the literal to depend on the source kind.
        creator.SourceIsDatabase = fromDatabase;
        creator.Prepare();
        QCOMPARE(creator.SetParamValue(0, value), literal);
    }

    void numberThatIsNoNumberIsRefused()
    {
        TTableStruct table;
        TSqlCreator creator;
        OracleTable(table, creator, {"N"});
        table.FieldTypes.insert(QStringLiteral("N"), ftFloat);
        creator.Prepare();
        // Text that does not parse as a number must raise EConvertError instead of reaching the
        // statement.
        QVERIFY_THROWS_EXCEPTION(EConvertError, creator.SetParamValue(0, QStringLiteral("1; drop table t")));
    }

    // The placeholder's wrapping depends on type and mask: a plain mask gives to_date; fractional
    // seconds into a date go through TO_TIMESTAMP and to_char to whole seconds before TO_DATE;
    // into a timestamp they use to_timestamp; "Auto Detect" leaves the bare bind.
    void dateExpressions_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("expression");
        QTest::newRow("date mask") << int(ftDate) << "YYYY-MM-DD"
                                   << "to_date(:p_D_0,'YYYY-MM-DD')";
        QTest::newRow("fractions into a date")
            << int(ftDate) << "YYYY-MM-DD HH24:MI:SS.FF6"
            << "TO_DATE(to_char(TO_TIMESTAMP(:p_D_0,'YYYY-MM-DD HH24:MI:SS.FF6'),'YYYY-MM-DD HH24:MI:SS'),"
               "'YYYY-MM-DD HH24:MI:SS')";
        QTest::newRow("fractions into a timestamp") << int(ftTimeStamp) << "YYYY-MM-DD HH24:MI:SS.FF6"
                                                    << "to_timestamp(:p_D_0,'YYYY-MM-DD HH24:MI:SS.FF6')";
        QTest::newRow("auto detect binds plainly") << int(ftDate) << "Auto Detect"
                                                   << ":p_D_0";
        // A mask from a session file stays one literal, whatever it holds.
        QTest::newRow("quote in the mask") << int(ftDate) << "YYYY'),1);--"
                                           << "to_date(:p_D_0,'YYYY''),1);--')";
        QTest::newRow("quote in a fraction mask") << int(ftDate) << "YYYY-MM-DD HH24:MI:SS.FF6')--"
                                                  << "TO_DATE(to_char(TO_TIMESTAMP(:p_D_0,'YYYY-MM-DD "
                                                     "HH24:MI:SS.FF6'')--'),'YYYY-MM-DD HH24:MI:SS'),"
                                                     "'YYYY-MM-DD HH24:MI:SS')";
    }
    void dateExpressions()
    {
        QFETCH(int, type);
        QFETCH(QString, mask);
        QFETCH(QString, expression);
        TTableStruct table;
        TSqlCreator creator;
        OracleTable(table, creator, {"D"});
        table.FieldTypes.insert(QStringLiteral("D"), static_cast<TFieldType>(type));
        table.DateFormats->Add(QStringLiteral("D=") + mask);
        creator.Prepare();
        // ValuePlaceholders holds the text put in the values list for each column, by column
        // index.
        QCOMPARE((*creator.ValuePlaceholders)[0], expression);
        // Even the bare bind of "Auto Detect" keeps the column's kind as date.
        QCOMPARE(creator.ColumnKind(0), TSqlCreator::ckDate);
    }

    // With no FieldTypes, the kind comes from DateFormats (date) and NumericFields (numeric); any
    // other column is ckOther.
    void columnKindsWithoutFieldTypes()
    {
        TTableStruct table;
        TSqlCreator creator;
        OracleTable(table, creator, {"D", "N", "S"});
        table.DateFormats->Add(QStringLiteral("D=YYYY-MM-DD"));
        table.NumericFields->Add(QStringLiteral("N"));
        creator.Prepare();
        QCOMPARE(creator.ColumnKind(0), TSqlCreator::ckDate);
        QCOMPARE(creator.ColumnKind(1), TSqlCreator::ckNumeric);
        QCOMPARE(creator.ColumnKind(2), TSqlCreator::ckOther);
        QCOMPARE((*creator.ValuePlaceholders)[0], QStringLiteral("to_date(:p_D_0,'YYYY-MM-DD')"));

        QHash<QString, TFieldType> dictionary{{QStringLiteral("S"), ftInteger}};
        // After the dictionary and a fresh Prepare, the test expects N, listed only in
        // NumericFields, to become ckOther and S, listed in the dictionary, to become numeric.
        creator.SetNumericFields(dictionary);
        creator.Prepare();
        QCOMPARE(creator.ColumnKind(1), TSqlCreator::ckOther);
        QCOMPARE(creator.ColumnKind(2), TSqlCreator::ckNumeric);
    }

    // Empty, "--", "n/a" and the two all-zero timestamps count as null or zero dates, while the
    // text "NULL" and a real date do not.
    void nullAndZeroDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("zero");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("dashes") << "--" << true;
        QTest::newRow("n/a") << "n/a" << true;
        QTest::newRow("excel zero") << "1899-12-31 00:00:00" << true;
        QTest::newRow("mysql zero") << "0000-00-00 00:00:00.0" << true;
        QTest::newRow("NULL") << "NULL" << false;
        QTest::newRow("a date") << "2000-01-01" << false;
    }
    void nullAndZeroDates()
    {
        QFETCH(QString, text);
        QFETCH(bool, zero);
        QCOMPARE(TSqlCreator::IsNullOrZeroDate(text), zero);
    }

    // No kind is set, so the failure is expected at SetTableStruct itself, before any statement is
    // asked for.
    void unknownKindFailsOnTheStructure()
    {
        TTableStruct table;
        table.FieldNames->Add(QStringLiteral("A"));
        TSqlCreator creator;
        try {
            creator.SetTableStruct(&table);
            QFAIL("no dialect for the empty kind");
        } catch (const Exception &e) {
            QVERIFY(e.Message().startsWith(QStringLiteral("Can not find class type: ")));
        }
    }

    // "1.234,5-" has a dot for grouping, a comma for decimals and a trailing minus, giving
    // -1234.5; the format found is stored for column 0.
    void numberFormatFixedByTheFirstValue()
    {
        TTableStruct table;
        TSqlCreator creator;
        OracleTable(table, creator, {"N"});
        table.FieldTypes.insert(QStringLiteral("N"), ftFloat);
        creator.Prepare();
        QCOMPARE(creator.ParseNumber(0, QStringLiteral("1.234,5-"), QStringLiteral("SQL")),
                 QStringLiteral("-1234.5"));
        QCOMPARE(creator.NumberFormats[0], nfNethedland);
        // Prepare resets the stored format to nfUndefined, so each run detects the format again
        // from its first value.
        creator.Prepare();
        QCOMPARE(creator.NumberFormats[0], nfUndefined);
    }
};

// Runs the tests without a GUI application object; the moc include is needed because the Q_OBJECT
// class lives in this source file.
QTEST_GUILESS_MAIN(TestSqlCreator)
#include "tst_USqlCreator.moc"
