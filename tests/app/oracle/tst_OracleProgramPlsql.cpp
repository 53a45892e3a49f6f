// The program's scripts with PL/SQL on Oracle: a "/" alone on a line ends a unit whose body
// holds ";", a block that raises stops the script with its error named by the statement's
// number and line, and a unit the server creates with compilation errors is reported as a
// failure although the script runs on.

#include "tests/app/oracle/TOracleProgramSession.h"
#include "tests/engine/oracle/TOracleDoubleFixture.h"

#include <QTest>

namespace {
const QString Database = QStringLiteral("PLSQLSCRIPTS");

const QString OrdersTable = QStringLiteral("CREATE TABLE ORDERS (ID NUMBER(9) PRIMARY KEY, NAME VARCHAR2(20), "
                                           "NOTE VARCHAR2(40));\n\n");
} // namespace

class TestOracleProgramPlsql : public QObject
{
    Q_OBJECT

    std::unique_ptr<TOracleProgramSession> m_session;
    std::unique_ptr<TDacConnection> m_database;
    int m_runs = 0;

    // Runs the script with dest_sql= on the double's database: the exit code and the log.
    TOracleProgramSession::TRun RunScript(const QString &script)
    {
        const QString name = QStringLiteral("script%1").arg(++m_runs);
        const QString file = m_session->Fixture().WriteText(name + QStringLiteral(".sql"), script);
        const QString log = m_session->Fixture().FilePath(name + QStringLiteral(".log"));
        const TProgramResult result = m_session->Fixture().Run(
            TProgramFixture::Program(),
            {QStringLiteral("oracle_database=") + Database, QStringLiteral("oracle_username=scott"),
             QStringLiteral("oracle_password=tiger"), QStringLiteral("dest_sql=") + file,
             QStringLiteral("logfile=") + log},
            m_session->Environment());
        TOracleProgramSession::TRun run;
        run.ExitCode = result.Finished ? result.ExitCode : -1;
        run.Log = m_session->Fixture().ReadText(name + QStringLiteral(".log")) + result.StdErr;
        return run;
    }

    QStringList Orders() const
    {
        return ProgramCells(*m_database, QStringLiteral("SELECT ID, NAME, NOTE FROM ORDERS ORDER BY ID"));
    }

private slots:
    void initTestCase()
    {
        if (!TOracleProgramSession::DoubleConfigured())
            QSKIP("the client-library double is not configured");
        m_session = std::make_unique<TOracleProgramSession>();
        m_database = ConnectDouble(Database);
    }

    void cleanupTestCase()
    {
        m_database.reset();
        m_session.reset();
    }

    void init()
    {
        for (const char *sql : {"DROP TABLE ORDERS", "DROP PROCEDURE BROKEN"}) {
            try {
                m_database->ExecSQL(QString::fromLatin1(sql));
            } catch (const Exception &) {
                // Not there yet.
            }
        }
    }

    // The trigger's body and the block hold ";" and end at their "/" lines; the statement
    // after them is an ordinary one again, and the trigger fires for every insert.
    void runsTriggersAndBlocksEndedBySlash()
    {
        const TOracleProgramSession::TRun run = RunScript(
            OrdersTable +
            QStringLiteral("CREATE OR REPLACE TRIGGER ORDERS_NOTE\nBEFORE INSERT ON ORDERS FOR EACH ROW\nBEGIN\n"
                           "  :NEW.NOTE := 'noted; by trigger';\n  IF :NEW.NAME IS NULL THEN\n"
                           "    :NEW.NAME := 'unnamed';\n  END IF;\nEND;\n/\n\n"
                           "BEGIN\n  INSERT INTO ORDERS (ID, NAME) VALUES (1, 'first');\n"
                           "  INSERT INTO ORDERS (ID) VALUES (2);\nEND;\n/\n\n"
                           "INSERT INTO ORDERS (ID, NAME) VALUES (3, 'third');\n"));
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Log));
        QVERIFY2(run.Log.contains(QStringLiteral("statements: 4")), qPrintable(run.Log));
        QVERIFY2(!run.Log.contains(QStringLiteral("[error]")), qPrintable(run.Log));
        QCOMPARE(Orders(), (QStringList{"1|first|noted; by trigger", "2|unnamed|noted; by trigger",
                                        "3|third|noted; by trigger"}));
    }

    // The block's ORA-20001 with its stack, named by the statement's number and the line it
    // starts on; the block's own insert is undone and nothing after it runs.
    void reportsABlockThatRaisesByItsNumberAndLine()
    {
        const TOracleProgramSession::TRun run = RunScript(
            OrdersTable + QStringLiteral("INSERT INTO ORDERS (ID, NAME) VALUES (1, 'kept');\n\n"
                                         "DECLARE\n  n NUMBER;\nBEGIN\n  INSERT INTO ORDERS (ID, NAME) VALUES (2, 'undone');\n"
                                         "  SELECT COUNT(*) INTO n FROM ORDERS;\n"
                                         "  RAISE_APPLICATION_ERROR(-20001, 'orders: ' || n);\nEND;\n/\n"
                                         "INSERT INTO ORDERS (ID, NAME) VALUES (3, 'never');\n"));
        QCOMPARE(run.ExitCode, 1);
        QVERIFY2(run.Log.contains(QStringLiteral("statement 3, at line 5 of ")), qPrintable(run.Log));
        QVERIFY2(run.Log.contains(QStringLiteral(": ORA-20001: orders: 2\nORA-06512: at line 6")), qPrintable(run.Log));
        QCOMPARE(Orders(), QStringList{"1|kept|<null>"});
    }

    // The server creates the procedure, invalid, and answers success with ORA-24344: the
    // script goes on, but the log tells the statement, its line and the unit's errors from
    // ALL_ERRORS at error level, and the run fails.
    void reportsAUnitCreatedWithCompilationErrors()
    {
        const TOracleProgramSession::TRun run =
            RunScript(OrdersTable + QStringLiteral("CREATE OR REPLACE PROCEDURE BROKEN IS\nBEGIN\n"
                                                   "  DELETE FROM NOWHERE;\nEND;\n/\n"
                                                   "INSERT INTO ORDERS (ID, NAME) VALUES (1, 'after');\n"));
        QCOMPARE(run.ExitCode, 1);
        QVERIFY2(run.Log.contains(QStringLiteral(
                     "[error]\tstatement 2, at line 3 of ")),
                 qPrintable(run.Log));
        QVERIFY2(run.Log.contains(QStringLiteral(
                     ": ORA-24344: success with compilation error\n"
                     "PROCEDURE SCOTT.BROKEN, line 3, column 3: PL/SQL: ORA-00942: table or view does not exist\n"
                     "PROCEDURE SCOTT.BROKEN, line 3, column 3: PL/SQL: SQL Statement ignored")),
                 qPrintable(run.Log));
        QCOMPARE(Orders(), QStringList{"1|after|<null>"});
        QCOMPARE(ProgramCells(*m_database, QStringLiteral("SELECT STATUS FROM USER_OBJECTS WHERE OBJECT_NAME = 'BROKEN'")),
                 QStringList{"INVALID"});
    }
};

QTEST_GUILESS_MAIN(TestOracleProgramPlsql)
#include "tst_OracleProgramPlsql.moc"
