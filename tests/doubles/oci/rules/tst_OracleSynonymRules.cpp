// The double against Oracle's rules for synonyms: private and public ones, queries and DML
// through them, ALL_SYNONYMS beside ALL_TABLES, and the errors the server answers. Each row
// names the place in Oracle's SQL Language Reference, Database Reference or Error Messages
// that says so.

#include "tests/doubles/oci/rules/TRuleDatabase.h"

using namespace OciTest;
using namespace OciRules;

// Fixture over one connection opened in initTestCase and shared by every slot. QTest runs the
// slots in the order they are declared, and later slots depend on what earlier ones leave behind.
// dmlThroughSynonymsChangesTheTable comes last because it repoints ITEMS_SYN and drops ITEMS_SYN
// and ITEMS_PUB, which the refusal rows before it still need.
class TestOracleSynonymRules : public QObject
{
    Q_OBJECT

    std::unique_ptr<IDacDriverConnection> m_connection;

private slots:
    void initTestCase()
    {
        // Builds the schema every slot reads. ITEMS holds one row (1, 'a'). CHAINED reaches ITEMS
        // in two steps, through ITEMS_SYN. DANGLING names a table that does not exist, and LOOP_A
        // and LOOP_B name each other. These last three statements must all be accepted at
        // creation, since their errors are expected only when they are queried. ITEMS_PUB names
        // SCOTT.ITEMS, which matches the SCOTT owner expected in ALL_SYNONYMS.
        OpenDatabase(m_connection, QStringLiteral("SYNONYMRULES"),
            {"CREATE TABLE ITEMS (ID NUMBER PRIMARY KEY, NAME VARCHAR2(9))", "INSERT INTO ITEMS VALUES (1, 'a')",
             "CREATE SYNONYM ITEMS_SYN FOR ITEMS", "CREATE PUBLIC SYNONYM ITEMS_PUB FOR SCOTT.ITEMS",
             "CREATE SYNONYM CHAINED FOR ITEMS_SYN", "CREATE SYNONYM DANGLING FOR NO_SUCH_TABLE",
             "CREATE SYNONYM LOOP_A FOR LOOP_B", "CREATE SYNONYM LOOP_B FOR LOOP_A"});
    }

    void cleanupTestCase() { m_connection.reset(); }

    // Each row gives a query, the rows expected back (columns joined by '|'), and the reference
    // that is printed when the answer differs.
    void namesResolveThroughSynonyms_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("reference");
        QTest::newRow("private") << "SELECT ID, NAME FROM ITEMS_SYN" << QStringList{"1|a"}
                                 << "SQL Language Reference, CREATE SYNONYM";
        // Qualifying with SCOTT finds the private synonym in that schema, the same one the
        // unqualified name finds.
        QTest::newRow("private with its schema") << "SELECT NAME FROM SCOTT.ITEMS_SYN" << QStringList{"a"}
                                                 << "SQL Language Reference, CREATE SYNONYM";
        QTest::newRow("public") << "SELECT NAME FROM ITEMS_PUB" << QStringList{"a"}
                                << "SQL Language Reference, CREATE SYNONYM, PUBLIC";
        QTest::newRow("a synonym of a synonym") << "SELECT NAME FROM CHAINED" << QStringList{"a"}
                                                << "SQL Language Reference, CREATE SYNONYM";
        QTest::newRow("the synonym qualifies its columns")
            << "SELECT ITEMS_SYN.NAME FROM ITEMS_SYN" << QStringList{"a"}
            << "SQL Language Reference, Database Object Names and Qualifiers";
        // A query through a synonym whose target is missing is expected to come back as a one-item
        // list holding the server's message, not as rows.
        QTest::newRow("synonym of nothing") << "SELECT * FROM DANGLING"
                                            << QStringList{"ORA-00980: synonym translation is no longer valid"}
                                            << "Error Messages, ORA-00980";
        // LOOP_A leads to LOOP_B and back again, so resolution never reaches a table and the chain
        // is reported instead.
        QTest::newRow("looping chain") << "SELECT * FROM LOOP_A" << QStringList{"ORA-01775: looping chain of synonyms"}
                                       << "Error Messages, ORA-01775";
        // ORDER BY OWNER puts PUBLIC before SCOTT. CHAINED is absent because its TABLE_NAME is
        // ITEMS_SYN, not ITEMS.
        QTest::newRow("ALL_SYNONYMS")
            << "SELECT OWNER, SYNONYM_NAME, TABLE_OWNER, TABLE_NAME FROM ALL_SYNONYMS WHERE TABLE_NAME = 'ITEMS' "
               "ORDER BY OWNER"
            << QStringList{"PUBLIC|ITEMS_PUB|SCOTT|ITEMS", "SCOTT|ITEMS_SYN|SCOTT|ITEMS"}
            << "Database Reference, ALL_SYNONYMS";
        // USER_SYNONYMS shows only the connected user's own synonyms, so ITEMS_PUB, owned by
        // PUBLIC, must not appear.
        QTest::newRow("USER_SYNONYMS without the public ones")
            << "SELECT SYNONYM_NAME, TABLE_NAME FROM USER_SYNONYMS WHERE TABLE_NAME = 'ITEMS'"
            << QStringList{"ITEMS_SYN|ITEMS"} << "Database Reference, USER_SYNONYMS";
        // The pattern 'ITEMS%' would also match ITEMS_SYN and ITEMS_PUB if synonyms were listed as
        // tables, so the single row ITEMS shows they are not.
        QTest::newRow("a synonym is no table")
            << "SELECT TABLE_NAME FROM ALL_TABLES WHERE TABLE_NAME LIKE 'ITEMS%'" << QStringList{"ITEMS"}
            << "Database Reference, ALL_TABLES: relational tables only";
    }
    void namesResolveThroughSynonyms()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, expected);
        QFETCH(QString, reference);
        // RowTexts returns either the rows or the error text. CompareAnswer then reports both
        // lists together with the reference.
        const QStringList answer = RowTexts(*m_connection, sql);
        CompareAnswer(sql, answer, expected, reference);
    }

    // Each row is a statement that must fail with exactly this message. Since nothing succeeds,
    // the schema is the same for every row.
    void refusesWhatOracleRefuses_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("reference");
        // ITEMS_SYN already exists from initTestCase. A plain CREATE without OR REPLACE must
        // collide with it.
        QTest::newRow("second private synonym of a name")
            << "CREATE SYNONYM ITEMS_SYN FOR ITEMS" << "ORA-00955: name is already used by an existing object"
            << "SQL Language Reference, Schema Object Namespaces";
        QTest::newRow("second public synonym of a name")
            << "CREATE PUBLIC SYNONYM ITEMS_PUB FOR ITEMS" << "ORA-00955: name is already used by an existing object"
            << "SQL Language Reference, CREATE SYNONYM";
        // Tables and private synonyms share one namespace in the schema, so neither can take a
        // name the other already holds.
        QTest::newRow("synonym named as a table") << "CREATE SYNONYM ITEMS FOR ITEMS_SYN"
                                                  << "ORA-00955: name is already used by an existing object"
                                                  << "SQL Language Reference, Schema Object Namespaces";
        QTest::newRow("table named as a synonym") << "CREATE TABLE ITEMS_SYN (ID NUMBER)"
                                                  << "ORA-00955: name is already used by an existing object"
                                                  << "SQL Language Reference, Schema Object Namespaces";
        // SELF_SYN does not exist beforehand. Unlike the LOOP_A and LOOP_B pair, which is
        // accepted, a synonym naming itself is refused at creation.
        QTest::newRow("synonym of itself") << "CREATE SYNONYM SELF_SYN FOR SELF_SYN"
                                           << "ORA-01471: cannot create a synonym with same name as object"
                                           << "Error Messages, ORA-01471";
        QTest::newRow("drop of no private synonym") << "DROP SYNONYM NO_SUCH_SYN"
                                                    << "ORA-01434: private synonym to be dropped does not exist"
                                                    << "Error Messages, ORA-01434";
        QTest::newRow("drop of no public synonym") << "DROP PUBLIC SYNONYM NO_SUCH_SYN"
                                                   << "ORA-01432: public synonym to be dropped does not exist"
                                                   << "Error Messages, ORA-01432";
        // DROP TABLE does not follow a synonym to its table: the name is reported as no table at
        // all, and ITEMS is kept.
        QTest::newRow("DROP TABLE of a synonym") << "DROP TABLE ITEMS_SYN" << "ORA-00942: table or view does not exist"
                                                 << "SQL Language Reference, DROP TABLE";
    }
    void refusesWhatOracleRefuses()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QFETCH(QString, reference);
        // Outcome gives a single text for any statement. The DML test below reads "1" from it as
        // one row affected, and here it carries the error message.
        const QString answer = Outcome(*m_connection, sql);
        CompareAnswer(sql, answer, expected, reference);
    }

    // SQL Language Reference, CREATE SYNONYM: DML through a synonym changes its table; dropping
    // the synonym leaves the table, and OR REPLACE points a synonym elsewhere.
    void dmlThroughSynonymsChangesTheTable()
    {
        IDacDriverConnection &db = *m_connection;
        // Insert through the private synonym; "1" is one row affected in ITEMS.
        QCOMPARE(Outcome(db, QStringLiteral("INSERT INTO ITEMS_SYN (ID, NAME) VALUES (2, 'b')")), QStringLiteral("1"));
        // The update through the public synonym reaches the row just inserted, so ITEMS is
        // expected to read 1|a and 2|c.
        QCOMPARE(Outcome(db, QStringLiteral("UPDATE ITEMS_PUB SET NAME = 'c' WHERE ID = 2")), QStringLiteral("1"));
        QCOMPARE(RowTexts(db, QStringLiteral("SELECT ID, NAME FROM ITEMS ORDER BY ID")), (QStringList{"1|a", "2|c"}));
        // The delete goes through two hops, CHAINED then ITEMS_SYN then ITEMS, and removes row 2
        // again, which leaves the single row from initTestCase.
        QCOMPARE(Outcome(db, QStringLiteral("DELETE FROM CHAINED WHERE ID = 2")), QStringLiteral("1"));
        QCOMPARE(RowTexts(db, QStringLiteral("SELECT COUNT(*) FROM ITEMS")), QStringList{"1"});

        Exec(db, QStringLiteral("CREATE TABLE OTHERS (CODE VARCHAR2(5))"));
        Exec(db, QStringLiteral("INSERT INTO OTHERS VALUES ('x')"));
        // OR REPLACE repoints the existing ITEMS_SYN at OTHERS without dropping it first. The
        // query through it then sees the CODE column, not ITEMS' columns.
        Exec(db, QStringLiteral("CREATE OR REPLACE SYNONYM ITEMS_SYN FOR OTHERS"));
        QCOMPARE(RowTexts(db, QStringLiteral("SELECT CODE FROM ITEMS_SYN")), QStringList{"x"});
        Exec(db, QStringLiteral("DROP SYNONYM ITEMS_SYN"));
        // Once ITEMS_SYN is dropped, the name is simply unknown (ORA-00942), not a dangling
        // synonym (ORA-00980).
        QCOMPARE(RowTexts(db, QStringLiteral("SELECT * FROM ITEMS_SYN")),
                 QStringList{"ORA-00942: table or view does not exist"});
        // Dropping the synonym leaves its last target, OTHERS, and that table's row untouched.
        QCOMPARE(RowTexts(db, QStringLiteral("SELECT COUNT(*) FROM OTHERS")), QStringList{"1"});
        Exec(db, QStringLiteral("DROP PUBLIC SYNONYM ITEMS_PUB"));
        QCOMPARE(RowTexts(db, QStringLiteral("SELECT * FROM ITEMS_PUB")),
                 QStringList{"ORA-00942: table or view does not exist"});
    }
};

QTEST_GUILESS_MAIN(TestOracleSynonymRules)
#include "tst_OracleSynonymRules.moc"
