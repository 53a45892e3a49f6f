// The double against Oracle's rules for global temporary tables: every session sees only its
// own rows, which go at commit (ON COMMIT DELETE ROWS) or at the session's end (PRESERVE
// ROWS), and ALL_TABLES tells them by TEMPORARY and DURATION. Each row names the place in
// Oracle's SQL Language Reference or Database Reference that says so.

#include "tests/doubles/oci/rules/TRuleDatabase.h"

using namespace OciTest;
using namespace OciRules;

class TestOracleTemporaryTableRules : public QObject
{
    Q_OBJECT

    std::unique_ptr<IDacDriverConnection> m_connection;

private slots:
    void initTestCase()
    {
        OpenDatabase(m_connection, QStringLiteral("TEMPORARYRULES"),
            {"CREATE GLOBAL TEMPORARY TABLE T_TRANSACTION (ID NUMBER, NAME VARCHAR2(9)) ON COMMIT DELETE ROWS",
             "CREATE GLOBAL TEMPORARY TABLE T_SESSION (ID NUMBER PRIMARY KEY, NAME VARCHAR2(9)) ON COMMIT PRESERVE "
             "ROWS",
             "CREATE GLOBAL TEMPORARY TABLE T_DEFAULT (ID NUMBER)", "CREATE TABLE T_PLAIN (ID NUMBER)"});
    }

    void cleanupTestCase() { m_connection.reset(); }

    void catalogTellsTemporaryTables_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("reference");
        QTest::newRow("TEMPORARY and DURATION")
            << "SELECT TABLE_NAME, TEMPORARY, DURATION FROM USER_TABLES WHERE TABLE_NAME LIKE 'T\\_%' ESCAPE '\\' "
               "ORDER BY TABLE_NAME"
            << QStringList{"T_DEFAULT|Y|SYS$TRANSACTION", "T_PLAIN|N|<NULL>", "T_SESSION|Y|SYS$SESSION",
                           "T_TRANSACTION|Y|SYS$TRANSACTION"}
            << "Database Reference, ALL_TABLES: TEMPORARY, DURATION; SQL Language Reference, CREATE TABLE, ON "
               "COMMIT: DELETE ROWS is the default";
        QTest::newRow("columns as any table's")
            << "SELECT COLUMN_NAME, DATA_TYPE FROM ALL_TAB_COLUMNS WHERE TABLE_NAME = 'T_SESSION' ORDER BY COLUMN_ID"
            << QStringList{"ID|NUMBER", "NAME|VARCHAR2"} << "Database Reference, ALL_TAB_COLUMNS";
    }
    void catalogTellsTemporaryTables()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, expected);
        QFETCH(QString, reference);
        const QStringList answer = RowTexts(*m_connection, sql);
        CompareAnswer(sql, answer, expected, reference);
    }

    // SQL Language Reference, CREATE TABLE, GLOBAL TEMPORARY: the definition is visible to
    // all sessions, the data only to the session that inserts it.
    void rowsAreTheSessionsOwn()
    {
        IDacDriverConnection &db = *m_connection;
        std::unique_ptr<IDacDriverConnection> other = Open(QStringLiteral("TEMPORARYRULES"));
        Exec(db, QStringLiteral("INSERT INTO T_SESSION VALUES (1, 'mine')"));
        db.Commit();
        Exec(*other, QStringLiteral("INSERT INTO T_SESSION VALUES (1, 'theirs')"));
        other->Commit();
        QCOMPARE(RowTexts(db, QStringLiteral("SELECT ID, NAME FROM T_SESSION")), QStringList{"1|mine"});
        QCOMPARE(RowTexts(*other, QStringLiteral("SELECT NAME FROM T_SESSION")), QStringList{"theirs"});
        // The key holds within the session's rows.
        QCOMPARE(ErrorOf(db, QStringLiteral("INSERT INTO T_SESSION VALUES (1, 'again')")).left(10),
                 QStringLiteral("ORA-00001:"));
        QCOMPARE(Outcome(*other, QStringLiteral("UPDATE T_SESSION SET NAME = 'changed'")), QStringLiteral("1"));
        QCOMPARE(RowTexts(db, QStringLiteral("SELECT NAME FROM T_SESSION")), QStringList{"mine"});
        // A new session of the same user starts empty: the rows went with the session.
        other.reset();
        other = Open(QStringLiteral("TEMPORARYRULES"));
        QCOMPARE(RowTexts(*other, QStringLiteral("SELECT COUNT(*) FROM T_SESSION")), QStringList{"0"});
    }

    // SQL Language Reference, CREATE TABLE, ON COMMIT: DELETE ROWS empties the session's rows
    // at each commit; a rollback takes back what the transaction inserted.
    void deleteRowsTablesEmptyAtCommit()
    {
        IDacDriverConnection &db = *m_connection;
        db.StartTransaction();
        Exec(db, QStringLiteral("INSERT INTO T_TRANSACTION VALUES (1, 'a')"));
        Exec(db, QStringLiteral("INSERT INTO T_DEFAULT VALUES (1)"));
        Exec(db, QStringLiteral("INSERT INTO T_PLAIN VALUES (1)"));
        QCOMPARE(RowTexts(db, QStringLiteral("SELECT COUNT(*) FROM T_TRANSACTION")), QStringList{"1"});
        db.Commit();
        QCOMPARE(RowTexts(db, QStringLiteral("SELECT COUNT(*) FROM T_TRANSACTION")), QStringList{"0"});
        QCOMPARE(RowTexts(db, QStringLiteral("SELECT COUNT(*) FROM T_DEFAULT")), QStringList{"0"});
        QCOMPARE(RowTexts(db, QStringLiteral("SELECT COUNT(*) FROM T_PLAIN")), QStringList{"1"});
        db.StartTransaction();
        Exec(db, QStringLiteral("INSERT INTO T_TRANSACTION VALUES (2, 'b')"));
        db.Rollback();
        QCOMPARE(RowTexts(db, QStringLiteral("SELECT COUNT(*) FROM T_TRANSACTION")), QStringList{"0"});
    }

    // SQL Language Reference, DROP TABLE: the definition goes for every session.
    void droppedForEverySession()
    {
        Exec(*m_connection, QStringLiteral("CREATE GLOBAL TEMPORARY TABLE T_DROPPED (ID NUMBER) ON COMMIT PRESERVE ROWS"));
        Exec(*m_connection, QStringLiteral("INSERT INTO T_DROPPED VALUES (1)"));
        m_connection->Commit();
        Exec(*m_connection, QStringLiteral("DROP TABLE T_DROPPED"));
        QCOMPARE(RowTexts(*m_connection, QStringLiteral("SELECT * FROM T_DROPPED")),
                 QStringList{"ORA-00942: table or view does not exist"});
        QCOMPARE(RowTexts(*m_connection, QStringLiteral("SELECT COUNT(*) FROM USER_TABLES WHERE TABLE_NAME = 'T_DROPPED'")),
                 QStringList{"0"});
    }
};

QTEST_GUILESS_MAIN(TestOracleTemporaryTableRules)
#include "tst_OracleTemporaryTableRules.moc"
