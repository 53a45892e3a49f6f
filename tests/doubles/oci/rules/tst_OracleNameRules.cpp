// The double against Oracle's rules for names and a few values as the server keeps them:
// quoted names keep their case, the users every database has, the hidden columns of
// function-based indexes, long negative literals, CHR and JSON. Each row names the place in
// Oracle's SQL Language Reference, Database Reference or Error Messages that says so.

#include "tests/doubles/oci/rules/TRuleDatabase.h"

using namespace OciTest;
using namespace OciRules;

// Checks the double's handling of Oracle names and of a few values. initTestCase opens one
// NAMERULES database and creates quoted and unquoted tables, a function-based index, a JSON column
// and a NUMBER table. answersAsOracleDoes then runs each data row's statement on that same
// connection and compares its answer, either the rows of a query or the outcome of a statement,
// with the expected lines and the reference that states them. Rows run in the order listed and
// some rely on earlier ones: the SALES table created by the first row is counted in the second,
// and BIG is read back after the row that fills it.
class TestOracleNameRules : public QObject
{
    Q_OBJECT

    std::unique_ptr<IDacDriverConnection> m_connection;

private slots:
    void initTestCase()
    {
        // "Sales" gets two rows and "Kids" one, so the counts below start from 2, and a second Id
        // 1 in "Kids" is refused.
        OpenDatabase(m_connection, QStringLiteral("NAMERULES"),
            {"CREATE TABLE \"Sales\" (ID NUMBER(9), \"Amount\" NUMBER(9,2))",
             "CREATE TABLE \"Kids\" (\"Id\" NUMBER(9) CONSTRAINT \"Pk_Kids\" PRIMARY KEY, \"Name\" VARCHAR2(5))",
             "CREATE TABLE EMPS (ENAME VARCHAR2(20), SAL NUMBER)", "CREATE INDEX EMPS_UPPER ON EMPS (UPPER(ENAME))",
             "CREATE TABLE DOCS (ID NUMBER(9), DOC JSON)", "CREATE TABLE BIG (N NUMBER)",
             "INSERT INTO \"Sales\" VALUES (1, 10.5)", "INSERT INTO \"Sales\" VALUES (2, 20)",
             "INSERT INTO \"Kids\" VALUES (1, 'a')"});
    }

    // Destroying the connection here ends the session once every slot has run.
    void cleanupTestCase() { m_connection.reset(); }

    void answersAsOracleDoes_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("expected");
        // CompareAnswer shows this reference beside both answers when they differ.
        QTest::addColumn<QString>("reference");
        // One reference text shared by every row that rests on the naming rule.
        const QString names = QStringLiteral("SQL Language Reference, Database Object Naming Rules: a quoted "
                                             "identifier is case sensitive, a nonquoted one is upper case");
        // The expected outcome of a definition is "0", while a one-row insert below answers "1".
        QTest::newRow("a quoted name and its upper-case twin are two tables")
            << "CREATE TABLE SALES (ID NUMBER(9))" << QStringList{"0"} << names;
        // "Sales" holds the two rows from initTestCase and the new SALES none, giving "2|0".
        QTest::newRow("each its own rows") << "SELECT (SELECT COUNT(*) FROM \"Sales\"), (SELECT COUNT(*) FROM SALES) "
                                              "FROM DUAL"
                                           << QStringList{"2|0"} << names;
        // "SALES" quoted in upper case names the same table as the unquoted SALES of the first
        // row.
        QTest::newRow("a quoted upper-case name is the unquoted one")
            << "SELECT COUNT(*) FROM \"SALES\"" << QStringList{"0"} << names;
        // A failing statement answers with its error line, ORA code and message, instead of rows.
        QTest::newRow("the quoted name in another case is none")
            << "SELECT COUNT(*) FROM \"sales\"" << QStringList{"ORA-00942: table or view does not exist"} << names;
        // Ordered by TABLE_NAME, "SALES" comes before "Sales" because upper-case "A" sorts before
        // lower-case "a".
        QTest::newRow("the catalog keeps both names")
            << "SELECT TABLE_NAME FROM USER_TABLES WHERE UPPER(TABLE_NAME) = 'SALES' ORDER BY TABLE_NAME"
            << QStringList{"SALES", "Sales"} << "Database Reference, ALL_TABLES: TABLE_NAME";
        // This unquoted ID is stored as upper-case ID, which differs from the quoted "Id", so
        // creating the table succeeds.
        QTest::newRow("columns differing in case only are two columns")
            << "CREATE TABLE TWINS (\"Id\" NUMBER(9), ID NUMBER(9))" << QStringList{"0"} << names;
        // ID was unquoted and so is stored in upper case, while Amount keeps its quoted case.
        QTest::newRow("columns keep their case in the catalog")
            << "SELECT COLUMN_NAME FROM USER_TAB_COLUMNS WHERE TABLE_NAME = 'Sales' ORDER BY COLUMN_ID"
            << QStringList{"ID", "Amount"} << "Database Reference, ALL_TAB_COLUMNS: COLUMN_NAME";
        // Row 1 was inserted with 10.5, which comes back without trailing zeros despite the scale
        // of 2.
        QTest::newRow("a quoted column by its name") << "SELECT \"Amount\" FROM \"Sales\" WHERE ID = 1"
                                                     << QStringList{"10.5"} << names;
        // The unquoted AMOUNT is upper-cased and matches no column; the message quotes the
        // upper-cased name.
        QTest::newRow("the unquoted column is another")
            << "SELECT AMOUNT FROM \"Sales\"" << QStringList{"ORA-00904: \"AMOUNT\": invalid identifier"}
            << "Error Messages, ORA-00904";
        QTest::newRow("the message names the quoted column as written")
            << "SELECT \"amount\" FROM \"Sales\"" << QStringList{"ORA-00904: \"amount\": invalid identifier"}
            << "Error Messages, ORA-00904";
        // "Kids" already holds Id 1, so this insert breaks Pk_Kids. The message gives the owner
        // SCOTT and the constraint in its quoted case.
        QTest::newRow("a quoted constraint's name in the message")
            << "INSERT INTO \"Kids\" VALUES (1, 'b')" << QStringList{"ORA-00001: unique constraint (SCOTT.Pk_Kids) violated"}
            << "Error Messages, ORA-00001: names the schema and the constraint";
        // The primary key's name and its table keep their quoted case in the catalog.
        QTest::newRow("a quoted constraint in the catalog")
            << "SELECT CONSTRAINT_NAME, TABLE_NAME FROM USER_CONSTRAINTS WHERE CONSTRAINT_TYPE = 'P' AND "
               "TABLE_NAME = 'Kids'"
            << QStringList{"Pk_Kids|Kids"} << "Database Reference, ALL_CONSTRAINTS";
        QTest::newRow("SYS and SYSTEM are users")
            << "SELECT USERNAME, ORACLE_MAINTAINED FROM ALL_USERS WHERE USERNAME IN ('SYS', 'SYSTEM') ORDER BY 1"
            << QStringList{"SYS|Y", "SYSTEM|Y"}
            << "Database Administrator's Guide, About User Accounts SYS and SYSTEM; Database Reference, ALL_USERS";
        // USER is the session's own user, and only this user must show N.
        QTest::newRow("the session's user is not maintained by Oracle")
            << "SELECT ORACLE_MAINTAINED FROM ALL_USERS WHERE USERNAME = USER" << QStringList{"N"}
            << "Database Reference, ALL_USERS: ORACLE_MAINTAINED";
        // Expected NULLs are written as <NULL> in these rows. The hidden column's number 3 follows
        // EMPS's two columns; it has no COLUMN_ID, and its DATA_DEFAULT holds the indexed
        // expression with the column quoted.
        QTest::newRow("a function-based index adds a hidden system column")
            << "SELECT COLUMN_NAME, HIDDEN_COLUMN, VIRTUAL_COLUMN, USER_GENERATED, COLUMN_ID, DATA_DEFAULT FROM "
               "USER_TAB_COLS WHERE TABLE_NAME = 'EMPS' ORDER BY INTERNAL_COLUMN_ID"
            << QStringList{"ENAME|NO|NO|YES|1|<NULL>", "SAL|NO|NO|YES|2|<NULL>",
                           "SYS_NC00003$|YES|YES|NO|<NULL>|UPPER(\"ENAME\")"}
            << "Database Reference, ALL_TAB_COLS: HIDDEN_COLUMN, USER_GENERATED; Database Concepts, "
               "Function-Based Indexes";
        // Of EMPS's three columns, only the two user columns are counted.
        QTest::newRow("ALL_TAB_COLUMNS leaves the system's column out")
            << "SELECT COUNT(*) FROM USER_TAB_COLUMNS WHERE TABLE_NAME = 'EMPS'" << QStringList{"2"}
            << "Database Reference, ALL_TAB_COLUMNS: hidden columns the system made are left out";
        // 38 digits is the limit under test: TO_CHAR must give back every digit, not a rounded or
        // exponent form.
        QTest::newRow("a negative 38-digit literal keeps its digits")
            << "SELECT TO_CHAR(-12345678901234567890123456789012345678) FROM DUAL"
            << QStringList{"-12345678901234567890123456789012345678"}
            << "SQL Language Reference, Numeric Literals: up to 38 digits of precision";
        QTest::newRow("a negative 38-digit literal stored")
            << "INSERT INTO BIG VALUES (-98765432109876543210987654321098765432)" << QStringList{"1"}
            << "SQL Language Reference, NUMBER Data Type: 38 digits";
        // Relies on the insert in the row before; BIG holds only that one row.
        QTest::newRow("and read back")
            << "SELECT TO_CHAR(N) FROM BIG" << QStringList{"-98765432109876543210987654321098765432"}
            << "SQL Language Reference, NUMBER Data Type: 38 digits";
        QTest::newRow("CHR of ASCII codes") << "SELECT CHR(65) || CHR(66) || CHR(67) FROM DUAL" << QStringList{"ABC"}
                                            << "SQL Language Reference, CHR";
        QTest::newRow("CHR of a line feed") << "SELECT LENGTH(CHR(10)) FROM DUAL" << QStringList{"1"}
                                            << "SQL Language Reference, CHR";
        // 50089 is 0xC3A9, the same two bytes the expected string is written with, so CHR gives
        // that one character.
        QTest::newRow("CHR of a UTF-8 code")
            << "SELECT CHR(50089) FROM DUAL" << QStringList{QString::fromUtf8("\xc3\xa9")}
            << "SQL Language Reference, CHR: the code's bytes in a multibyte database character set";
        // A NULL argument gives a NULL result, rendered as <NULL>.
        QTest::newRow("CHR of NULL") << "SELECT CHR(NULL) FROM DUAL" << QStringList{"<NULL>"}
                                     << "SQL Language Reference, Nulls in SQL Functions";
        QTest::newRow("JSON column takes JSON") << "INSERT INTO DOCS VALUES (1, '{\"a\": [1, 2]}')"
                                                << QStringList{"1"} << "SQL Language Reference, JSON Data Type";
        // The key is unquoted and the brace is never closed, so the JSON column refuses the value
        // with ORA-40441.
        QTest::newRow("JSON column refuses what is not JSON")
            << "INSERT INTO DOCS VALUES (2, '{a: 1')" << QStringList{"ORA-40441: JSON syntax error"}
            << "Error Messages, ORA-40441";
    }
    void answersAsOracleDoes()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, expected);
        QFETCH(QString, reference);
        // Answer chooses by the text's prefix: SQL starting with SELECT yields rows, and anything
        // else yields a one-line outcome.
        CompareAnswer(sql, Answer(*m_connection, sql), expected, reference);
    }

    // SQL Language Reference, Database Object Naming Rules: a described column of a quoted
    // name or alias has the name's own case.
    void describedNamesKeepTheirCase()
    {
        const TResult result =
            Query(*m_connection, QStringLiteral("SELECT ID, \"Amount\", ID AS \"Total\" FROM \"Sales\""));
        QCOMPARE(result.Columns.size(), std::size_t(3));
        // The unquoted ID is described in upper case, while the quoted column Amount and the
        // quoted alias Total keep their case.
        QCOMPARE(result.Columns[0].Name, QStringLiteral("ID"));
        QCOMPARE(result.Columns[1].Name, QStringLiteral("Amount"));
        QCOMPARE(result.Columns[2].Name, QStringLiteral("Total"));
    }
};

QTEST_GUILESS_MAIN(TestOracleNameRules)
#include "tst_OracleNameRules.moc"
