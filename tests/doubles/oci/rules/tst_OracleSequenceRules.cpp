// The double against Oracle's rules for sequences: the numbers NEXTVAL gives by START WITH,
// INCREMENT BY, the limits, CYCLE and CACHE; CURRVAL per session; a column DEFAULT drawing
// from a sequence; ALL_SEQUENCES; and the errors the server answers. Each row names the place
// in Oracle's SQL Language Reference, Database Reference or Error Messages that says so.

#include "tests/doubles/oci/rules/TRuleDatabase.h"

using namespace OciTest;
using namespace OciRules;

namespace {

// What each step answers: a query its rows joined by "/", a statement only its error.
QStringList Answers(IDacDriverConnection &connection, const QStringList &steps)
{
    QStringList answers;
    for (const QString &step : steps) {
        // A step is read as a query only when its text starts with "SELECT" exactly, upper case
        // and with no leading blanks; any other step is run as a statement.
        if (step.startsWith(QStringLiteral("SELECT"))) {
            // A query always adds one entry, even with no rows (then an empty string). The
            // expected lists show a failing query, such as CURRVAL before any NEXTVAL, adding its
            // error text as that entry.
            answers << RowTexts(connection, step).join(QLatin1Char('/'));
            continue;
        }
        // A statement adds an entry only when it fails, so each expected list holds one item per
        // SELECT plus one per refused statement. For example, "start and increment" has four steps
        // but expects three answers, because its CREATE succeeds silently.
        const QString error = ErrorOf(connection, step);
        if (!error.isEmpty())
            answers << error;
    }
    return answers;
}

} // namespace

// All cases share the single connection opened in initTestCase, so every object a row creates
// stays for the rows after it. Sequence names must differ from row to row, and some rows depend on
// earlier ones, such as H4_SQ and the TAKEN table.
class TestOracleSequenceRules : public QObject
{
    Q_OBJECT

    std::unique_ptr<IDacDriverConnection> m_connection;

private slots:
    void initTestCase()
    {
        // TAKEN exists before any case runs. It is the target of the NEXTVAL-in-VALUES row and of
        // the name clashes in refusesWhatOracleRefuses.
        OpenDatabase(m_connection, QStringLiteral("SEQUENCERULES"), {"CREATE TABLE TAKEN (ID NUMBER)"});
    }

    // The shared connection is released only after the last case.
    void cleanupTestCase() { m_connection.reset(); }

    // Each row's steps run in order on the shared connection. The reference column is passed to
    // CompareAnswer alongside the answers.
    void sequencesGiveTheirNumbers_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("reference");
        // CURRVAL repeats the session's last NEXTVAL without advancing: 10, then 10+5 = 15, and
        // CURRVAL gives 15 again.
        QTest::newRow("start and increment")
            << QStringList{"CREATE SEQUENCE S_UP START WITH 10 INCREMENT BY 5", "SELECT S_UP.NEXTVAL FROM DUAL",
                           "SELECT S_UP.NEXTVAL FROM DUAL", "SELECT S_UP.CURRVAL FROM DUAL"}
            << QStringList{"10", "15", "15"}
            << "SQL Language Reference, CREATE SEQUENCE: START WITH, INCREMENT BY; Sequence Pseudocolumns";
        QTest::newRow("without options from 1 by 1")
            << QStringList{"CREATE SEQUENCE S_PLAIN", "SELECT S_PLAIN.NEXTVAL FROM DUAL",
                           "SELECT S_PLAIN.NEXTVAL FROM DUAL"}
            << QStringList{"1", "2"} << "SQL Language Reference, CREATE SEQUENCE: defaults";
        // With a negative increment and no START WITH, numbering begins at -1 and goes down by
        // one.
        QTest::newRow("descending from MAXVALUE -1")
            << QStringList{"CREATE SEQUENCE S_DOWN INCREMENT BY -1", "SELECT S_DOWN.NEXTVAL FROM DUAL",
                           "SELECT S_DOWN.NEXTVAL FROM DUAL"}
            << QStringList{"-1", "-2"}
            << "SQL Language Reference, CREATE SEQUENCE: a descending sequence starts at its MAXVALUE, -1";
        // NOCACHE is needed here: the default cache of 20 is larger than this three-number cycle,
        // which ORA-04013 refuses. Trace: 2, 3, then past MAXVALUE 3 it wraps to MINVALUE 1.
        QTest::newRow("cycle starts again at MINVALUE")
            << QStringList{"CREATE SEQUENCE S_CYCLE START WITH 2 MINVALUE 1 MAXVALUE 3 CYCLE NOCACHE",
                           "SELECT S_CYCLE.NEXTVAL FROM DUAL", "SELECT S_CYCLE.NEXTVAL FROM DUAL",
                           "SELECT S_CYCLE.NEXTVAL FROM DUAL"}
            << QStringList{"2", "3", "1"} << "SQL Language Reference, CREATE SEQUENCE: CYCLE";
        // Without CYCLE, the draw after 3 fails instead of wrapping. The error replaces the third
        // answer.
        QTest::newRow("no cycle ends at MAXVALUE")
            << QStringList{"CREATE SEQUENCE S_END START WITH 2 MAXVALUE 3 NOCACHE", "SELECT S_END.NEXTVAL FROM DUAL",
                           "SELECT S_END.NEXTVAL FROM DUAL", "SELECT S_END.NEXTVAL FROM DUAL"}
            << QStringList{"2", "3", "ORA-08004: sequence S_END.NEXTVAL exceeds MAXVALUE and cannot be instantiated"}
            << "Error Messages, ORA-08004";
        QTest::newRow("CURRVAL before the session's first NEXTVAL")
            << QStringList{"CREATE SEQUENCE S_NEW", "SELECT S_NEW.CURRVAL FROM DUAL"}
            << QStringList{"ORA-08002: sequence S_NEW.CURRVAL is not yet defined in this session"}
            << "Error Messages, ORA-08002";
        // ALTER keeps the last number given: after 1, the next is 1 + 10 = 11, not 10.
        QTest::newRow("new increment from the last number given")
            << QStringList{"CREATE SEQUENCE S_ALTER", "SELECT S_ALTER.NEXTVAL FROM DUAL",
                           "ALTER SEQUENCE S_ALTER INCREMENT BY 10", "SELECT S_ALTER.NEXTVAL FROM DUAL"}
            << QStringList{"1", "11"} << "SQL Language Reference, ALTER SEQUENCE: INCREMENT BY";
        QTest::newRow("restart")
            << QStringList{"CREATE SEQUENCE S_RESTART", "SELECT S_RESTART.NEXTVAL FROM DUAL",
                           "ALTER SEQUENCE S_RESTART RESTART START WITH 100", "SELECT S_RESTART.NEXTVAL FROM DUAL"}
            << QStringList{"1", "100"} << "SQL Language Reference, ALTER SEQUENCE: RESTART";
        // Only inserts that omit ID draw from the sequence. 'a' gets 1, 'b' keeps its explicit 50
        // and draws nothing, and 'c' gets 2. Ordering by NAME gives 1|a/50|b/2|c.
        QTest::newRow("column default draws when the insert gives no value")
            << QStringList{"CREATE SEQUENCE S_KEY", "CREATE TABLE KEYED (ID NUMBER DEFAULT S_KEY.NEXTVAL, NAME VARCHAR2(9))",
                           "INSERT INTO KEYED (NAME) VALUES ('a')", "INSERT INTO KEYED (ID, NAME) VALUES (50, 'b')",
                           "INSERT INTO KEYED (NAME) VALUES ('c')", "SELECT ID, NAME FROM KEYED ORDER BY NAME"}
            << QStringList{"1|a/50|b/2|c"} << "SQL Language Reference, CREATE TABLE, DEFAULT: sequence.NEXTVAL";
        // The lower-case name in the DDL comes back upper-cased, quoted and qualified with the
        // schema SCOTT.
        QTest::newRow("DATA_DEFAULT names the sequence with its schema")
            << QStringList{"CREATE SEQUENCE H4_SQ", "CREATE TABLE H4 (ID NUMBER DEFAULT h4_sq.nextval NOT NULL)",
                           "SELECT DATA_DEFAULT FROM USER_TAB_COLUMNS WHERE TABLE_NAME = 'H4'"}
            << QStringList{"\"SCOTT\".\"H4_SQ\".\"NEXTVAL\""} << "Database Reference, ALL_TAB_COLUMNS: DATA_DEFAULT";
        // This row depends on H4_SQ from the previous row. Nothing was ever inserted into H4, so
        // this first draw gives 1.
        QTest::newRow("the shown default makes a table as well")
            << QStringList{"CREATE TABLE H4_AGAIN (ID NUMBER DEFAULT \"SCOTT\".\"H4_SQ\".\"NEXTVAL\", NAME VARCHAR2(9))",
                           "INSERT INTO H4_AGAIN (NAME) VALUES ('x')", "SELECT ID FROM H4_AGAIN"}
            << QStringList{"1"} << "SQL Language Reference, Sequence Pseudocolumns: schema.sequence.NEXTVAL";
        // TAKEN starts empty. VALUES draws 1 and gives {1}. The INSERT...SELECT reads one row and
        // draws 2, giving {1,2}. The UPDATE draws 3 for the row with ID 1 and stores 30, giving
        // {2,30}. CURRVAL, named with its schema, is then 3.
        QTest::newRow("NEXTVAL in VALUES, SET and a query's select list")
            << QStringList{"CREATE SEQUENCE S_ROWS", "INSERT INTO TAKEN VALUES (S_ROWS.NEXTVAL)",
                           "INSERT INTO TAKEN SELECT S_ROWS.NEXTVAL FROM TAKEN", "UPDATE TAKEN SET ID = S_ROWS.NEXTVAL * 10 WHERE ID = 1",
                           "SELECT ID FROM TAKEN ORDER BY ID", "SELECT SCOTT.S_ROWS.CURRVAL FROM DUAL"}
            << QStringList{"2/30", "3"}
            << "SQL Language Reference, Sequence Pseudocolumns: Where to Use Sequence Values";
        // MINVALUE defaults to 1. The first NEXTVAL is 5, and LAST_NUMBER is a cache ahead of it:
        // 5 + 10 × 2 = 25.
        QTest::newRow("ALL_SEQUENCES with a cache")
            << QStringList{"CREATE SEQUENCE S_CAT START WITH 5 INCREMENT BY 2 MAXVALUE 100 CYCLE CACHE 10",
                           "SELECT S_CAT.NEXTVAL FROM DUAL",
                           "SELECT SEQUENCE_OWNER, MIN_VALUE, MAX_VALUE, INCREMENT_BY, CYCLE_FLAG, ORDER_FLAG, CACHE_SIZE, "
                           "LAST_NUMBER FROM ALL_SEQUENCES WHERE SEQUENCE_NAME = 'S_CAT'"}
            << QStringList{"5", "SCOTT|1|100|2|Y|N|10|25"}
            << "Database Reference, ALL_SEQUENCES: LAST_NUMBER is the last number written, a cache ahead";
        // With NOCACHE, LAST_NUMBER is the next number to give: 1 before any draw, then 2 after
        // the draw of 1. CACHE_SIZE reads 0.
        QTest::newRow("USER_SEQUENCES of a sequence without options")
            << QStringList{"CREATE SEQUENCE S_BARE NOCACHE",
                           "SELECT MIN_VALUE, MAX_VALUE, CACHE_SIZE, LAST_NUMBER FROM USER_SEQUENCES WHERE "
                           "SEQUENCE_NAME = 'S_BARE'",
                           "SELECT S_BARE.NEXTVAL FROM DUAL",
                           "SELECT LAST_NUMBER FROM USER_SEQUENCES WHERE SEQUENCE_NAME = 'S_BARE'"}
            << QStringList{"1|9999999999999999999999999999|0|1", "1", "2"}
            << "SQL Language Reference, CREATE SEQUENCE: NOMAXVALUE is 10^28 - 1; NOCACHE";
        // The dropped name answers with ORA-02289, like a name that never existed.
        QTest::newRow("dropped")
            << QStringList{"CREATE SEQUENCE S_GONE", "DROP SEQUENCE S_GONE", "SELECT S_GONE.NEXTVAL FROM DUAL"}
            << QStringList{"ORA-02289: sequence does not exist"} << "SQL Language Reference, DROP SEQUENCE";
    }
    // The steps joined by "; " identify the case when CompareAnswer reports a mismatch.
    void sequencesGiveTheirNumbers()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        QFETCH(QString, reference);
        const QStringList answers = Answers(*m_connection, steps);
        CompareAnswer(steps.join(QStringLiteral("; ")), answers, expected, reference, QStringLiteral(" ; "));
    }

    // Each row is a single statement expected to fail with exactly this text. The S_LIVE rows
    // depend on the sequence that refusesWhatOracleRefuses sets up before each row.
    void refusesWhatOracleRefuses_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("reference");
        QTest::newRow("increment zero") << "CREATE SEQUENCE R_A INCREMENT BY 0"
                                        << "ORA-04002: INCREMENT must be a non-zero integer" << "Error Messages, ORA-04002";
        QTest::newRow("identity increment zero")
            << "CREATE TABLE R_IDENTITY (ID NUMBER GENERATED ALWAYS AS IDENTITY (INCREMENT BY 0))"
            << "ORA-04002: INCREMENT must be a non-zero integer"
            << "SQL Language Reference, CREATE TABLE, identity_options: those of CREATE SEQUENCE; Error Messages, "
               "ORA-04002";
        QTest::newRow("minimum above maximum") << "CREATE SEQUENCE R_B MINVALUE 10 MAXVALUE 5"
                                               << "ORA-04004: MINVALUE must be less than MAXVALUE"
                                               << "Error Messages, ORA-04004";
        // With the default MINVALUE of 1 and MAXVALUE 5, the range is 5 − 1 = 4. An INCREMENT
        // equal to it is refused, not only one larger.
        QTest::newRow("increment as long as the range")
            << "CREATE SEQUENCE R_C INCREMENT BY 4 MAXVALUE 5"
            << "ORA-04005: INCREMENT must be less than MAXVALUE minus MINVALUE"
            << "Error Messages, ORA-04005: an INCREMENT equal to MAXVALUE minus MINVALUE";
        // START WITH 0 falls below the default MINVALUE of 1.
        QTest::newRow("start below minimum") << "CREATE SEQUENCE R_D START WITH 0"
                                             << "ORA-04006: START WITH cannot be less than MINVALUE"
                                             << "Error Messages, ORA-04006";
        QTest::newRow("start above maximum") << "CREATE SEQUENCE R_E START WITH 20 MAXVALUE 10"
                                             << "ORA-04008: START WITH cannot be more than MAXVALUE"
                                             << "Error Messages, ORA-04008";
        QTest::newRow("cache of one") << "CREATE SEQUENCE R_F CACHE 1"
                                      << "ORA-04010: the number of values to CACHE must be greater than 1"
                                      << "Error Messages, ORA-04010";
        // MINVALUE 1 to MAXVALUE 5 cycles through five numbers, fewer than the default cache of
        // 20.
        QTest::newRow("cache longer than a cycle") << "CREATE SEQUENCE R_G MAXVALUE 5 CYCLE"
                                                   << "ORA-04013: number to CACHE must be less than one cycle"
                                                   << "Error Messages, ORA-04013: the default cache is 20";
        QTest::newRow("start that is no integer") << "CREATE SEQUENCE R_H START WITH 1.5"
                                                  << "ORA-04001: sequence parameter START WITH must be an integer"
                                                  << "Error Messages, ORA-04001";
        QTest::newRow("start altered without restart") << "ALTER SEQUENCE S_LIVE START WITH 5"
                                                       << "ORA-02283: cannot alter starting sequence number"
                                                       << "Error Messages, ORA-02283";
        // S_LIVE starts at 10 and advances by one per row (see refusesWhatOracleRefuses), so its
        // current value stays far below 50 here and far above 5 in the next row.
        QTest::newRow("minimum past the current value") << "ALTER SEQUENCE S_LIVE MINVALUE 50"
                                                        << "ORA-04007: MINVALUE cannot be made to exceed the current value"
                                                        << "Error Messages, ORA-04007";
        QTest::newRow("maximum below the current value")
            << "ALTER SEQUENCE S_LIVE MAXVALUE 5" << "ORA-04009: MAXVALUE cannot be made to be less than the current value"
            << "Error Messages, ORA-04009";
        QTest::newRow("second sequence of a name") << "CREATE SEQUENCE S_LIVE"
                                                   << "ORA-00955: name is already used by an existing object"
                                                   << "SQL Language Reference, Schema Object Namespaces";
        QTest::newRow("sequence named as a table") << "CREATE SEQUENCE TAKEN"
                                                   << "ORA-00955: name is already used by an existing object"
                                                   << "SQL Language Reference, Schema Object Namespaces";
        QTest::newRow("table named as a sequence") << "CREATE TABLE S_LIVE (ID NUMBER)"
                                                   << "ORA-00955: name is already used by an existing object"
                                                   << "SQL Language Reference, Schema Object Namespaces";
        QTest::newRow("drop of no sequence") << "DROP SEQUENCE R_NONE" << "ORA-02289: sequence does not exist"
                                             << "Error Messages, ORA-02289";
        QTest::newRow("alter of no sequence") << "ALTER SEQUENCE R_NONE INCREMENT BY 2"
                                              << "ORA-02289: sequence does not exist" << "Error Messages, ORA-02289";
        QTest::newRow("NEXTVAL of no sequence") << "INSERT INTO TAKEN VALUES (R_NONE.NEXTVAL)"
                                                << "ORA-02289: sequence does not exist" << "Error Messages, ORA-02289";
        QTest::newRow("alter without options") << "ALTER SEQUENCE S_LIVE"
                                               << "ORA-02286: no options specified for ALTER SEQUENCE"
                                               << "Error Messages, ORA-02286";
    }
    void refusesWhatOracleRefuses()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QFETCH(QString, reference);
        // The probe itself draws from S_LIVE. The first row finds no sequence, so it creates one
        // and draws once, making the current value 10. Every later row's probe succeeds and
        // advances it by one, which leaves it under 30 across these rows.
        if (ErrorOf(*m_connection, QStringLiteral("SELECT S_LIVE.NEXTVAL FROM DUAL")).contains(QStringLiteral("02289"))) {
            Exec(*m_connection, QStringLiteral("CREATE SEQUENCE S_LIVE START WITH 10"));
            Exec(*m_connection, QStringLiteral("SELECT S_LIVE.NEXTVAL FROM DUAL"));
        }
        // The row's statement runs only after S_LIVE exists and has been drawn from, which the
        // ALTER rows need for a current value.
        const QString answer = Outcome(*m_connection, sql);
        CompareAnswer(sql, answer, expected, reference);
    }

    // SQL Language Reference, CREATE SEQUENCE: every session draws from the one sequence and
    // never gets another's number; CURRVAL is the session's own last NEXTVAL.
    void sessionsShareTheSequenceButNotCurrval()
    {
        // S_SHARED is new, so the two sessions below see its numbers from 1.
        Exec(*m_connection, QStringLiteral("CREATE SEQUENCE S_SHARED"));
        // Opening the same database name gives a second session on the same sequences, with its
        // own CURRVAL.
        std::unique_ptr<IDacDriverConnection> other = Open(QStringLiteral("SEQUENCERULES"));
        QCOMPARE(Evaluate(*m_connection, QStringLiteral("S_SHARED.NEXTVAL")), QStringLiteral("1"));
        QCOMPARE(Evaluate(*other, QStringLiteral("S_SHARED.CURRVAL")),
                 QStringLiteral("ORA-08002: sequence S_SHARED.CURRVAL is not yet defined in this session"));
        // The other session gets 2, the next number of the shared sequence. It never repeats the 1
        // already given to the first session.
        QCOMPARE(Evaluate(*other, QStringLiteral("S_SHARED.NEXTVAL")), QStringLiteral("2"));
        // Each session's CURRVAL is its own last draw: 1 here even though 2 has since been given
        // to the other session.
        QCOMPARE(Evaluate(*m_connection, QStringLiteral("S_SHARED.CURRVAL")), QStringLiteral("1"));
        QCOMPARE(Evaluate(*other, QStringLiteral("S_SHARED.CURRVAL")), QStringLiteral("2"));
    }

    // SQL Language Reference, CREATE SEQUENCE: a number is used whether the transaction that
    // drew it commits or rolls back.
    void rolledBackNumberStaysUsed()
    {
        IDacDriverConnection &db = *m_connection;
        Exec(db, QStringLiteral("CREATE SEQUENCE S_ROLLED"));
        Exec(db, QStringLiteral("CREATE TABLE ROLLED (ID NUMBER DEFAULT S_ROLLED.NEXTVAL, NAME VARCHAR2(9))"));
        db.StartTransaction();
        // This insert's default draws 1, which is consumed even though the row is rolled back.
        Exec(db, QStringLiteral("INSERT INTO ROLLED (NAME) VALUES ('gone')"));
        db.Rollback();
        // After the rollback, the next draw is 2. Only 'kept' remains, so the single row is
        // 2|kept.
        Exec(db, QStringLiteral("INSERT INTO ROLLED (NAME) VALUES ('kept')"));
        QCOMPARE(RowTexts(db, QStringLiteral("SELECT ID, NAME FROM ROLLED")), QStringList{"2|kept"});
    }
};

QTEST_GUILESS_MAIN(TestOracleSequenceRules)
#include "tst_OracleSequenceRules.moc"
