// PL/SQL on the client-library double as the server runs it: anonymous blocks, triggers,
// procedures and functions, units that do not compile, and the dictionary views that show
// them. Each case cites where Oracle states the rule.

#include "tests/doubles/oci/OciDoubleSupport.h"
#include "tests/doubles/oci/OciRawSession.h"

using namespace OciTest;

namespace {

// Every row of a query, its columns joined by "|", the rows by ";".
QString Rows(IDacDriverConnection &connection, const QString &sql)
{
    QStringList rows;
    for (const std::vector<TDacValue> &row : Query(connection, sql).Rows) {
        QStringList values;
        for (const TDacValue &value : row)
            values << (value.IsNull() ? QStringLiteral("<null>") : value.AsString());
        rows << values.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char(';'));
}

void ExecAll(IDacDriverConnection &connection, const QStringList &statements)
{
    for (const QString &statement : statements)
        Exec(connection, statement);
}

// A raw statement's outcome as the client's message gives it, without its line end.
QString RunText(TRawSession &session, const std::string &sql)
{
    return QString::fromStdString(session.Run(sql)).trimmed();
}

int databases = 0;

// A database of its own for each case.
std::unique_ptr<IDacDriverConnection> Fresh()
{
    return Open(QStringLiteral("PLSQL%1").arg(++databases));
}

std::vector<TDacBindValue> Row(qint64 id, const QString &name)
{
    return {Param(QStringLiteral("ID"), ftInteger, TDacValue::FromInteger(id)),
            Param(QStringLiteral("NAME"), ftString, name.isEmpty() ? TDacValue() : TDacValue::FromString(name))};
}

} // namespace

class TestOraclePlsqlRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariable("QUILLMERE_OCI_LIBRARY").isEmpty(),
                 "QUILLMERE_OCI_LIBRARY must name the test double");
    }

    void runsAnonymousBlocks_data()
    {
        QTest::addColumn<QString>("block");
        QTest::addColumn<QString>("rows");  // of SELECT ID, NAME FROM B ORDER BY ID afterwards
        QTest::addColumn<QString>("error"); // the block's error, empty when it succeeds
        // PL/SQL Language Reference, "NULL Statement".
        QTest::newRow("null statement") << "BEGIN NULL; END;" << "1|one" << "";
        // "Declaring Variables", "Assigning Values to Variables", "Static SQL Statements".
        QTest::newRow("variables and DML")
            << "DECLARE\n  v NUMBER := 2;\n  t VARCHAR2(10) DEFAULT 'six';\nBEGIN\n  v := v * 3;\n"
               "  INSERT INTO B (ID, NAME) VALUES (v, t);\nEND;"
            << "1|one;6|six" << "";
        // "IF THEN ELSIF Statement".
        QTest::newRow("if elsif else")
            << "DECLARE n NUMBER := 5; t VARCHAR2(10);\nBEGIN\n  IF n < 3 THEN t := 'small';\n"
               "  ELSIF n < 10 THEN t := 'middle';\n  ELSE t := 'big';\n  END IF;\n"
               "  INSERT INTO B (ID, NAME) VALUES (n, t);\nEND;"
            << "1|one;5|middle" << "";
        // "SELECT INTO Statement": one row into the variables.
        QTest::newRow("select into")
            << "DECLARE v B.NAME%TYPE;\nBEGIN\n  SELECT NAME INTO v FROM B WHERE ID = 1;\n"
               "  UPDATE B SET NAME = v || '!' WHERE ID = 1;\nEND;"
            << "1|one!" << "";
        // "SELECT INTO Statement": no row raises NO_DATA_FOUND (ORA-01403), at its line
        // (Error Messages, ORA-06512 "at line").
        QTest::newRow("select into no row")
            << "DECLARE v VARCHAR2(20);\nBEGIN\n  SELECT NAME INTO v FROM B WHERE ID = 9;\nEND;"
            << "1|one" << "ORA-01403: no data found\nORA-06512: at line 3";
        // "SELECT INTO Statement": more than one row raises TOO_MANY_ROWS (ORA-01422).
        QTest::newRow("select into two rows")
            << "DECLARE v NUMBER;\nBEGIN\n  INSERT INTO B (ID, NAME) VALUES (2, 'two');\n"
               "  SELECT ID INTO v FROM B;\nEND;"
            << "1|one" << "ORA-01422: exact fetch returns more than requested number of rows\nORA-06512: at line 4";
        // "RAISE_APPLICATION_ERROR Procedure": ORA-20000..20999 with its message; the block's
        // own changes are undone ("Unhandled Exceptions").
        QTest::newRow("raise application error")
            << "BEGIN\n  INSERT INTO B (ID, NAME) VALUES (3, 'three');\n"
               "  RAISE_APPLICATION_ERROR(-20001, 'refused: ' || 3);\nEND;"
            << "1|one" << "ORA-20001: refused: 3\nORA-06512: at line 3";
        // Error Messages, ORA-21000: a number outside -20000..-20999.
        QTest::newRow("raise application error out of range")
            << "BEGIN RAISE_APPLICATION_ERROR(-1, 'x'); END;" << "1|one"
            << "ORA-21000: error number argument to raise_application_error of -1 is out of range\n"
               "ORA-06512: at line 1";
        // "Exception Handlers", "SQLERRM Function".
        QTest::newRow("handled exception")
            << "DECLARE v VARCHAR2(20);\nBEGIN\n  SELECT NAME INTO v FROM B WHERE ID = 9;\n"
               "EXCEPTION\n  WHEN NO_DATA_FOUND THEN\n    INSERT INTO B (ID, NAME) VALUES (4, SQLERRM);\nEND;"
            << "1|one;4|ORA-01403: no data found" << "";
        QTest::newRow("others handler")
            << "BEGIN\n  RAISE_APPLICATION_ERROR(-20005, 'no');\nEXCEPTION WHEN OTHERS THEN\n"
               "  INSERT INTO B (ID, NAME) VALUES (SQLCODE, 'caught');\nEND;"
            << "-20005|caught;1|one" << "";
        // Error Messages, ORA-06550 with PLS-00201: a name nothing declares; the block does
        // not run.
        QTest::newRow("undeclared identifier")
            << "BEGIN\n  INSERT INTO B (ID, NAME) VALUES (1, 'x');\n  missing := 1;\nEND;" << "1|one"
            << "ORA-06550: line 3, column 3:\nPLS-00201: identifier 'MISSING' must be declared\n"
               "ORA-06550: line 3, column 3:\nPL/SQL: Statement ignored";
        // Error Messages, PLS-00103: a block the grammar refuses.
        QTest::newRow("syntax error")
            << "BEGIN\n  IF 1 = 1 THEN NULL;\nEND;" << "1|one"
            << "ORA-06550: line 3, column 4:\nPLS-00103: Encountered the symbol \";\" when expecting one of the "
               "following:\n\n   IF";
        // Error Messages, ORA-06550 with ORA-00942: a table the embedded statement names is
        // missing.
        QTest::newRow("missing table")
            << "BEGIN\n  DELETE FROM NOWHERE;\nEND;" << "1|one"
            << "ORA-06550: line 2, column 3:\nPL/SQL: ORA-00942: table or view does not exist\n"
               "ORA-06550: line 2, column 3:\nPL/SQL: SQL Statement ignored";
    }

    void runsAnonymousBlocks()
    {
        QFETCH(QString, block);
        QFETCH(QString, rows);
        QFETCH(QString, error);
        std::unique_ptr<IDacDriverConnection> connection = Fresh();
        ExecAll(*connection, {QStringLiteral("CREATE TABLE B (ID NUMBER(9), NAME VARCHAR2(40))"),
                              QStringLiteral("INSERT INTO B (ID, NAME) VALUES (1, 'one')")});
        QCOMPARE(ErrorOf(*connection, block), error);
        QCOMPARE(Rows(*connection, QStringLiteral("SELECT ID, NAME FROM B ORDER BY ID")), rows);
    }

    void firesTriggers_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("rows"); // of SELECT * FROM T ORDER BY 1 afterwards
        const QString table = QStringLiteral("CREATE TABLE T (ID NUMBER(9) NOT NULL PRIMARY KEY, NAME VARCHAR2(20), "
                                             "NOTE VARCHAR2(60))");
        // PL/SQL Language Reference, "Row-Level Triggers", "Correlation Names and
        // Pseudorecords": a BEFORE row trigger sets :NEW, the row is stored with it, even its
        // key; a value read with SELECT INTO :NEW.
        QTest::newRow("key from a before insert trigger")
            << QStringList{table, "CREATE TABLE COUNTER (N NUMBER)", "INSERT INTO COUNTER VALUES (10)",
                           "CREATE OR REPLACE TRIGGER T_KEY BEFORE INSERT ON T FOR EACH ROW\nBEGIN\n"
                           "  SELECT N INTO :NEW.ID FROM COUNTER;\n  UPDATE COUNTER SET N = N + 1;\n"
                           "  :NEW.NOTE := 'key ' || :NEW.ID;\nEND;"}
            << "INSERT INTO T (NAME) SELECT 'a' FROM DUAL UNION ALL SELECT 'b' FROM DUAL" << ""
            << "10|a|key 10;11|b|key 11";
        // A sequence's next value as an assignment's expression and through SELECT INTO
        // (SQL Language Reference, "Sequence Pseudocolumns", "Where to Use Sequence Values").
        QTest::newRow("key from a sequence")
            << QStringList{table, "CREATE SEQUENCE T_SEQ START WITH 5",
                           "CREATE TRIGGER T_NEXT BEFORE INSERT ON T FOR EACH ROW\nBEGIN\n"
                           "  IF :NEW.NAME = 'a' THEN\n    :NEW.ID := T_SEQ.NEXTVAL;\n  ELSE\n"
                           "    SELECT T_SEQ.NEXTVAL INTO :NEW.ID FROM DUAL;\n  END IF;\nEND;"}
            << "INSERT INTO T (NAME) SELECT 'a' FROM DUAL UNION ALL SELECT 'b' FROM DUAL" << ""
            << "5|a|<null>;6|b|<null>";
        // "WHEN clause": the trigger fires only for rows whose condition holds; NEW without
        // a colon there.
        QTest::newRow("when clause")
            << QStringList{table, "CREATE TRIGGER T_WHEN BEFORE INSERT ON T FOR EACH ROW WHEN (NEW.ID > 1)\n"
                                  "BEGIN :NEW.NOTE := 'big'; END;",
                           "INSERT INTO T (ID, NAME) VALUES (1, 'a')"}
            << "INSERT INTO T (ID, NAME) VALUES (2, 'b')" << "" << "1|a|<null>;2|b|big";
        // "Conditional Predicates for Detecting Triggering DML Statement", and :OLD in an
        // UPDATE and a DELETE.
        QTest::newRow("inserting updating deleting")
            << QStringList{table, "CREATE TABLE AUDIT_LOG (SEQ NUMBER, WHAT VARCHAR2(60))",
                           "CREATE TRIGGER T_AUDIT AFTER INSERT OR UPDATE OR DELETE ON T FOR EACH ROW\nBEGIN\n"
                           "  IF INSERTING THEN INSERT INTO AUDIT_LOG VALUES (1, 'ins ' || :NEW.NAME);\n"
                           "  ELSIF UPDATING THEN INSERT INTO AUDIT_LOG VALUES (2, 'upd ' || :OLD.NAME || '>' || "
                           ":NEW.NAME);\n  ELSIF DELETING THEN INSERT INTO AUDIT_LOG VALUES (3, 'del ' || :OLD.NAME);\n"
                           "  END IF;\nEND;",
                           "INSERT INTO T (ID, NAME) VALUES (1, 'a')", "UPDATE T SET NAME = 'b' WHERE ID = 1",
                           "DELETE FROM T"}
            << "INSERT INTO T (ID, NAME, NOTE) SELECT 5, 'e', WHAT FROM AUDIT_LOG WHERE SEQ = 2" << ""
            << "5|e|upd a>b";
        // "RAISE_APPLICATION_ERROR Procedure" in a trigger: the statement fails with the
        // trigger's error and the stack that names it (Error Messages, ORA-04088), and
        // leaves no row.
        QTest::newRow("trigger refuses a row")
            << QStringList{table, "CREATE TRIGGER T_CHECK BEFORE INSERT OR UPDATE ON T FOR EACH ROW\nBEGIN\n"
                                  "  IF :NEW.NAME IS NULL THEN\n    RAISE_APPLICATION_ERROR(-20001, 'name missing for ' "
                                  "|| :NEW.ID);\n  END IF;\nEND;",
                           "INSERT INTO T (ID, NAME) VALUES (1, 'a')"}
            << "INSERT INTO T (ID) VALUES (2)"
            << "ORA-20001: name missing for 2\nORA-06512: at \"SCOTT.T_CHECK\", line 3\n"
               "ORA-04088: error during execution of trigger 'SCOTT.T_CHECK'"
            << "1|a|<null>";
        // "Order in Which Triggers Fire": BEFORE row triggers see the values before the change,
        // AFTER ones after it.
        QTest::newRow("old and new of an update")
            << QStringList{table, "INSERT INTO T (ID, NAME) VALUES (1, 'a')",
                           "CREATE TRIGGER T_OLD BEFORE UPDATE ON T FOR EACH ROW\nBEGIN\n"
                           "  :NEW.NOTE := 'was ' || :OLD.NAME || ' now ' || :NEW.NAME;\nEND;"}
            << "UPDATE T SET NAME = 'z'" << "" << "1|z|was a now z";
        // "Statement-Level Triggers": once for the statement, whatever rows it writes.
        QTest::newRow("statement trigger")
            << QStringList{table, "CREATE TABLE RUNS (N NUMBER)", "INSERT INTO RUNS VALUES (0)",
                           "CREATE TRIGGER T_ONCE AFTER INSERT ON T\nBEGIN\n  UPDATE RUNS SET N = N + 1;\n"
                           "  UPDATE T SET NOTE = (SELECT 'runs ' || N FROM RUNS);\nEND;"}
            << "INSERT INTO T (ID, NAME) SELECT 1, 'a' FROM DUAL UNION ALL SELECT 2, 'b' FROM DUAL" << ""
            << "1|a|runs 1;2|b|runs 1";
        // An invalid trigger fails the statement
        // it would fire for (Error Messages, ORA-04098).
        QTest::newRow("invalid trigger")
            << QStringList{table, "CREATE TRIGGER T_BROKEN BEFORE INSERT ON T FOR EACH ROW\nBEGIN\n"
                                  "  INSERT INTO NOWHERE VALUES (1);\nEND;"}
            << "INSERT INTO T (ID, NAME) VALUES (1, 'a')"
            << "ORA-04098: trigger 'SCOTT.T_BROKEN' is invalid and failed re-validation" << "";
    }

    void firesTriggers()
    {
        QFETCH(QStringList, setup);
        QFETCH(QString, statement);
        QFETCH(QString, error);
        QFETCH(QString, rows);
        std::unique_ptr<IDacDriverConnection> connection = Fresh();
        ExecAll(*connection, setup);
        QCOMPARE(ErrorOf(*connection, statement), error);
        QCOMPARE(Rows(*connection, QStringLiteral("SELECT * FROM T ORDER BY 1")), rows);
    }

    // OCI Programmer's Guide, "Batch Error Mode for OCIStmtExecute()": a row a trigger refuses
    // is one row's error of the array; the trigger fires for every row, each in turn.
    void firesTriggersOnEachRowOfAnArray()
    {
        std::unique_ptr<IDacDriverConnection> connection = Fresh();
        ExecAll(*connection,
                {"CREATE TABLE T (ID NUMBER(9) NOT NULL PRIMARY KEY, NAME VARCHAR2(20), NOTE VARCHAR2(60))",
                 "CREATE TABLE COUNTER (N NUMBER)", "INSERT INTO COUNTER VALUES (0)",
                 "CREATE TRIGGER T_ROWS BEFORE INSERT ON T FOR EACH ROW\nBEGIN\n"
                 "  IF :NEW.NAME IS NULL THEN RAISE_APPLICATION_ERROR(-20001, 'row ' || :NEW.ID || ' refused'); END IF;\n"
                 "  UPDATE COUNTER SET N = N + 1;\n  SELECT 'number ' || N INTO :NEW.NOTE FROM COUNTER;\nEND;"});
        std::unique_ptr<IDacDriverStatement> statement = connection->CreateStatement();
        statement->Prepare(QStringLiteral("INSERT INTO T (ID, NAME) VALUES (:ID, :NAME)"),
                           {QStringLiteral("ID"), QStringLiteral("NAME")});
        QVERIFY(statement->SendsRowArrays());
        std::vector<TDacRowOutcome> outcomes;
        statement->ExecuteRows({Row(1, QStringLiteral("a")), Row(2, QString()), Row(3, QStringLiteral("c"))}, outcomes);
        QCOMPARE(outcomes.size(), std::size_t(3));
        QCOMPARE(outcomes[0].Error, QString());
        QCOMPARE(outcomes[1].Error, QStringLiteral("ORA-20001: row 2 refused\nORA-06512: at \"SCOTT.T_ROWS\", line 2\n"
                                                   "ORA-04088: error during execution of trigger 'SCOTT.T_ROWS'"));
        QCOMPARE(outcomes[2].Error, QString());
        QCOMPARE(statement->RowsAffected(), qint64(2));
        // The refused row's counter step went with it.
        QCOMPARE(Rows(*connection, QStringLiteral("SELECT * FROM T ORDER BY 1")), QStringLiteral("1|a|number 1;3|c|number 2"));
    }

    // PL/SQL Language Reference, "CREATE PROCEDURE Statement", "CREATE FUNCTION Statement":
    // the body language of blocks, called from a block and from SQL; a failure inside names
    // the unit and the caller's line (Error Messages, ORA-06512).
    void runsProceduresAndFunctions()
    {
        std::unique_ptr<IDacDriverConnection> connection = Fresh();
        ExecAll(*connection,
                {"CREATE TABLE B (ID NUMBER(9), NAME VARCHAR2(40))",
                 "CREATE OR REPLACE PROCEDURE ADD_ROW (P_ID IN NUMBER, P_NAME VARCHAR2 DEFAULT 'none') IS\n"
                 "  DOUBLED NUMBER;\nBEGIN\n  IF P_ID < 0 THEN\n    RAISE_APPLICATION_ERROR(-20002, 'negative');\n"
                 "  END IF;\n  DOUBLED := P_ID * 2;\n  INSERT INTO B (ID, NAME) VALUES (DOUBLED, P_NAME);\nEND ADD_ROW;",
                 "CREATE FUNCTION TWICE (N NUMBER) RETURN NUMBER AS\nBEGIN\n  RETURN N * 2;\nEND;",
                 "BEGIN\n  ADD_ROW(7, 'seven');\n  ADD_ROW(1);\nEND;"});
        QCOMPARE(Rows(*connection, QStringLiteral("SELECT ID, NAME FROM B ORDER BY ID")),
                 QStringLiteral("2|none;14|seven"));
        QCOMPARE(Rows(*connection, QStringLiteral("SELECT TWICE(21) FROM DUAL")), QStringLiteral("42"));
        QCOMPARE(ErrorOf(*connection, QStringLiteral("BEGIN\n  NULL;\n  ADD_ROW(-1);\nEND;")),
                 QStringLiteral("ORA-20002: negative\nORA-06512: at \"SCOTT.ADD_ROW\", line 5\nORA-06512: at line 3"));
        // Error Messages, ORA-00955: a unit's name is taken unless OR REPLACE is given.
        QCOMPARE(ErrorOf(*connection, QStringLiteral("CREATE FUNCTION TWICE (N NUMBER) RETURN NUMBER IS BEGIN RETURN N; END;")),
                 QStringLiteral("ORA-00955: name is already used by an existing object"));
        QCOMPARE(ErrorOf(*connection, QStringLiteral("CREATE PROCEDURE B IS BEGIN NULL; END;")),
                 QStringLiteral("ORA-00955: name is already used by an existing object"));
    }

    // SQL Language Reference, CREATE PROCEDURE "Usage Notes": a unit with compilation errors
    // is created, invalid; the execution succeeds with information (OCI Programmer's Guide,
    // OCI_SUCCESS_WITH_INFO; Error Messages, ORA-24344) and USER_ERRORS and ALL_ERRORS hold
    // the errors (Database Reference, ALL_ERRORS) while USER_OBJECTS shows STATUS INVALID.
    void createsUnitsThatDoNotCompileInvalid()
    {
        TRawSession raw("PLSQL_INVALID");
        QCOMPARE(RunText(raw, "CREATE OR REPLACE PROCEDURE BROKEN IS\nBEGIN\n  DELETE FROM NOWHERE;\nEND;"),
                 QStringLiteral("ORA-24344: success with compilation error"));
        QCOMPARE(RunText(raw, "CREATE TABLE T (ID NUMBER)"), QString());
        QCOMPARE(RunText(raw, "CREATE TRIGGER T_AFTER AFTER INSERT ON T FOR EACH ROW\nBEGIN\n  :NEW.ID := 1;\nEND;"),
                 QStringLiteral("ORA-24344: success with compilation error"));
        QCOMPARE(RunText(raw, "CREATE PROCEDURE FINE IS BEGIN NULL; END;"), QString());
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("PLSQL_INVALID"));
        // No exception: a success with information is a success to the provider.
        Exec(*connection, QStringLiteral("CREATE OR REPLACE PROCEDURE BROKEN2 IS BEGIN missing := 1; END;"));
        QCOMPARE(Rows(*connection, QStringLiteral("SELECT OBJECT_NAME, OBJECT_TYPE, STATUS FROM USER_OBJECTS ORDER BY "
                                                  "OBJECT_NAME")),
                 QStringLiteral("BROKEN|PROCEDURE|INVALID;BROKEN2|PROCEDURE|INVALID;FINE|PROCEDURE|VALID;T|TABLE|VALID;"
                                "T_AFTER|TRIGGER|INVALID"));
        QCOMPARE(Rows(*connection, QStringLiteral("SELECT NAME, TYPE, SEQUENCE, LINE, POSITION, TEXT FROM USER_ERRORS "
                                                  "ORDER BY NAME, SEQUENCE")),
                 QStringLiteral("BROKEN|PROCEDURE|1|3|3|PL/SQL: ORA-00942: table or view does not exist;"
                                "BROKEN|PROCEDURE|2|3|3|PL/SQL: SQL Statement ignored;"
                                "BROKEN2|PROCEDURE|1|1|28|PLS-00201: identifier 'MISSING' must be declared;"
                                "BROKEN2|PROCEDURE|2|1|28|PL/SQL: Statement ignored;"
                                "T_AFTER|TRIGGER|1|2|3|PL/SQL: ORA-04084: cannot change NEW values for this trigger type;"
                                "T_AFTER|TRIGGER|2|2|3|PL/SQL: Statement ignored"));
        QCOMPARE(Rows(*connection, QStringLiteral("SELECT OWNER, COUNT(*) FROM ALL_ERRORS GROUP BY OWNER")),
                 QStringLiteral("SCOTT|6"));
        // A block that calls an invalid unit does not compile (Error Messages, PLS-00905).
        QCOMPARE(ErrorOf(*connection, QStringLiteral("BEGIN BROKEN; END;")),
                 QStringLiteral("ORA-06550: line 1, column 7:\nPLS-00905: object SCOTT.BROKEN is invalid\n"
                                "ORA-06550: line 1, column 7:\nPL/SQL: Statement ignored"));
        // OR REPLACE with a body that compiles makes the unit valid and clears its errors.
        Exec(*connection, QStringLiteral("CREATE OR REPLACE PROCEDURE BROKEN IS BEGIN NULL; END;"));
        QCOMPARE(Rows(*connection, QStringLiteral("SELECT STATUS FROM USER_OBJECTS WHERE OBJECT_NAME = 'BROKEN'")),
                 QStringLiteral("VALID"));
        QCOMPARE(Rows(*connection, QStringLiteral("SELECT COUNT(*) FROM USER_ERRORS WHERE NAME = 'BROKEN'")),
                 QStringLiteral("0"));
    }

    // Database Reference, ALL_TRIGGERS and ALL_SOURCE; SQL Language Reference, DROP TRIGGER,
    // DROP PROCEDURE (Error Messages, ORA-04080, ORA-04043) and DROP TABLE, which drops the
    // table's triggers.
    void showsAndDropsUnits()
    {
        std::unique_ptr<IDacDriverConnection> connection = Fresh();
        ExecAll(*connection, {"CREATE TABLE T (ID NUMBER(9), NAME VARCHAR2(20))",
                              "CREATE TRIGGER T_BI BEFORE INSERT OR UPDATE ON T FOR EACH ROW WHEN (NEW.ID > 0)\n"
                              "BEGIN\n  :NEW.NAME := upper(:NEW.NAME);\nEND;",
                              "CREATE PROCEDURE P IS\nBEGIN\n  NULL;\nEND;"});
        QCOMPARE(Rows(*connection, QStringLiteral("SELECT TRIGGER_NAME, TRIGGER_TYPE, TRIGGERING_EVENT, TABLE_OWNER, "
                                                  "TABLE_NAME, WHEN_CLAUSE, STATUS FROM USER_TRIGGERS")),
                 QStringLiteral("T_BI|BEFORE EACH ROW|INSERT OR UPDATE|SCOTT|T|NEW.ID > 0|ENABLED"));
        QCOMPARE(Rows(*connection, QStringLiteral("SELECT TRIGGER_BODY FROM ALL_TRIGGERS WHERE OWNER = 'SCOTT'")),
                 QStringLiteral("BEGIN\n  :NEW.NAME := upper(:NEW.NAME);\nEND;"));
        QCOMPARE(Rows(*connection, QStringLiteral("SELECT LINE, TEXT FROM ALL_SOURCE WHERE NAME = 'P' ORDER BY LINE")),
                 QStringLiteral("1|PROCEDURE P IS\n;2|BEGIN\n;3|  NULL;\n;4|END;"));
        QCOMPARE(ErrorOf(*connection, QStringLiteral("DROP TRIGGER NONE")),
                 QStringLiteral("ORA-04080: trigger 'NONE' does not exist"));
        QCOMPARE(ErrorOf(*connection, QStringLiteral("DROP PROCEDURE NONE")),
                 QStringLiteral("ORA-04043: object NONE does not exist"));
        Exec(*connection, QStringLiteral("DROP PROCEDURE P"));
        Exec(*connection, QStringLiteral("INSERT INTO T VALUES (1, 'a')"));
        QCOMPARE(Rows(*connection, QStringLiteral("SELECT NAME FROM T")), QStringLiteral("A"));
        Exec(*connection, QStringLiteral("DROP TABLE T"));
        QCOMPARE(Rows(*connection, QStringLiteral("SELECT COUNT(*) FROM USER_OBJECTS")), QStringLiteral("0"));
        Exec(*connection, QStringLiteral("CREATE TABLE T (ID NUMBER(9), NAME VARCHAR2(20))"));
        Exec(*connection, QStringLiteral("INSERT INTO T VALUES (1, 'a')"));
        QCOMPARE(Rows(*connection, QStringLiteral("SELECT NAME FROM T")), QStringLiteral("a"));
    }
};

QTEST_GUILESS_MAIN(TestOraclePlsqlRules)
#include "tst_OraclePlsqlRules.moc"
