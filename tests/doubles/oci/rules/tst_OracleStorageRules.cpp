// The double against Oracle's rules for tables that keep their rows otherwise than in a heap:
// partitioned tables (RANGE, LIST, HASH, INTERVAL) and index-organized tables with their
// overflow segments and mapping tables. Each row names the place in Oracle's SQL Language
// Reference, Database Reference or Error Messages that says so.

#include "tests/doubles/oci/rules/TRuleDatabase.h"

#include <QRegularExpression>

using namespace OciTest;
using namespace OciRules;

// The tests share one connection whose partitioned and index-organized tables are created once in
// initTestCase. The answersAsOracleDoes rows run in order against them, so later rows see earlier
// inserts: the SALES_R query expects the row inserted and then updated to 20.
class TestOracleStorageRules : public QObject
{
    Q_OBJECT

    std::unique_ptr<IDacDriverConnection> m_connection;

    // This looks up the segment table that USER_TABLES lists for the given IOT type and table. One
    // name is returned as it is and none gives an empty string. Several are joined by '/', so a
    // duplicate fails the pattern checks instead of passing. Both arguments are pasted into the
    // SQL text, so they must not contain a quote.
    QString Segment(const QString &type, const QString &table)
    {
        const QStringList rows = RowTexts(*m_connection, QStringLiteral("SELECT TABLE_NAME FROM USER_TABLES WHERE "
                                                                        "IOT_TYPE = '%1' AND IOT_NAME = '%2'")
                                                             .arg(type, table));
        return rows.size() == 1 ? rows.front() : rows.join(QLatin1Char('/'));
    }

private slots:
    void initTestCase()
    {
        // SALES_R's ranges end below 2025 with no MAXVALUE, REGIONS_L has no DEFAULT while
        // LISTED_D has one, and GROWING adds an INTERVAL of 100 above P0. Only IOT_OVER has an
        // overflow segment and only IOT_MAPPED has a mapping table. The rows below each depend on
        // one of these differences.
        OpenDatabase(m_connection, QStringLiteral("STORAGERULES"),
            {"CREATE TABLE SALES_R (ID NUMBER(9), SOLD DATE, AMT NUMBER) PARTITION BY RANGE (SOLD) (PARTITION "
             "P2023 VALUES LESS THAN (DATE '2024-01-01'), PARTITION P2024 VALUES LESS THAN (DATE '2025-01-01'))",
             "CREATE TABLE REGIONS_L (ID NUMBER(9), REGION VARCHAR2(10)) PARTITION BY LIST (REGION) (PARTITION "
             "EAST VALUES ('E', 'NE'), PARTITION WEST VALUES ('W'))",
             "CREATE TABLE LISTED_D (ID NUMBER(9), CODE VARCHAR2(2)) PARTITION BY LIST (CODE) (PARTITION A VALUES "
             "('A'), PARTITION REST VALUES (DEFAULT))",
             "CREATE TABLE HASHED (ID NUMBER(9) PRIMARY KEY, NOTE VARCHAR2(10)) PARTITION BY HASH (ID) PARTITIONS 4",
             "CREATE TABLE GROWING (ID NUMBER(9), N NUMBER) PARTITION BY RANGE (N) INTERVAL (100) (PARTITION P0 "
             "VALUES LESS THAN (100))",
             "CREATE TABLE IOT_PLAIN (ID NUMBER(9) PRIMARY KEY, NAME VARCHAR2(20)) ORGANIZATION INDEX",
             "CREATE TABLE IOT_OVER (ID NUMBER(9), NOTE VARCHAR2(200), CONSTRAINT PK_IOT_OVER PRIMARY KEY (ID)) "
             "ORGANIZATION INDEX PCTTHRESHOLD 20 OVERFLOW",
             "CREATE TABLE IOT_MAPPED (ID NUMBER(9) PRIMARY KEY, KIND VARCHAR2(1)) ORGANIZATION INDEX MAPPING TABLE"});
    }

    void cleanupTestCase() { m_connection.reset(); }

    // Each expected value is a list of row texts, with columns joined by '|' and NULL shown as
    // <NULL>; a statement that is not a query gives one text, its count or its ORA message.
    void answersAsOracleDoes_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("reference");
        const QString noPartition = QStringLiteral("ORA-14400: inserted partition key does not map to any partition");
        // The date falls below P2023's bound, and one row is inserted.
        QTest::newRow("a row inside a range") << "INSERT INTO SALES_R VALUES (1, DATE '2023-05-01', 10)"
                                              << QStringList{"1"} << "SQL Language Reference, range_partitions";
        QTest::newRow("a row above every range")
            << "INSERT INTO SALES_R VALUES (2, DATE '2025-02-01', 10)" << QStringList{noPartition}
            << "Error Messages, ORA-14400";
        // Without MAXVALUE there is no partition for a NULL key, so it fails with the same
        // ORA-14400.
        QTest::newRow("a NULL key above every range without MAXVALUE")
            << "INSERT INTO SALES_R VALUES (3, NULL, 10)" << QStringList{noPartition}
            << "VLDB and Partitioning Guide, Range Partitioning: NULL sorts above every value but MAXVALUE";
        QTest::newRow("a listed value") << "INSERT INTO REGIONS_L VALUES (1, 'NE')" << QStringList{"1"}
                                        << "SQL Language Reference, list_partitions";
        QTest::newRow("a value no list holds") << "INSERT INTO REGIONS_L VALUES (2, 'S')" << QStringList{noPartition}
                                               << "Error Messages, ORA-14400";
        QTest::newRow("NULL where no list holds it")
            << "INSERT INTO REGIONS_L VALUES (3, NULL)" << QStringList{noPartition}
            << "SQL Language Reference, list_partitions: NULL only where a list names it";
        QTest::newRow("the DEFAULT partition takes the rest")
            << "INSERT INTO LISTED_D VALUES (1, 'Z')" << QStringList{"1"}
            << "SQL Language Reference, list_partitions: DEFAULT";
        // 250 lies above P0's bound of 100, so the interval makes room for the row instead of
        // refusing it.
        QTest::newRow("an interval makes room above the ranges")
            << "INSERT INTO GROWING VALUES (1, 250)" << QStringList{"1"}
            << "SQL Language Reference, CREATE TABLE, INTERVAL Clause";
        QTest::newRow("a hash partition takes every row") << "INSERT INTO HASHED VALUES (1, 'a')" << QStringList{"1"}
                                                          << "SQL Language Reference, hash_partitions";
        // This row updates the SALES_R row with ID 1 inserted three rows earlier, and the next row
        // expects it as 1|20.
        QTest::newRow("update as on a plain table")
            << "UPDATE SALES_R SET AMT = 20 WHERE ID = 1" << QStringList{"1"}
            << "VLDB and Partitioning Guide: partitioning is transparent to DML";
        QTest::newRow("query as on a plain table") << "SELECT ID, AMT FROM SALES_R" << QStringList{"1|20"}
                                                   << "VLDB and Partitioning Guide: and to queries";
        QTest::newRow("MAXVALUE with an interval")
            << "CREATE TABLE BAD_INTERVAL (N NUMBER) PARTITION BY RANGE (N) INTERVAL (10) (PARTITION P VALUES "
               "LESS THAN (MAXVALUE))"
            << QStringList{"ORA-14761: MAXVALUE partition cannot be specified for Interval partitioned objects"}
            << "Error Messages, ORA-14761";
        QTest::newRow("partitioned and index-organized in ALL_TABLES")
            << "SELECT TABLE_NAME, PARTITIONED, IOT_TYPE, TABLESPACE_NAME FROM USER_TABLES WHERE TABLE_NAME IN "
               "('SALES_R', 'HASHED', 'IOT_PLAIN') ORDER BY 1"
            << QStringList{"HASHED|YES|<NULL>|<NULL>", "IOT_PLAIN|NO|IOT|<NULL>", "SALES_R|YES|<NULL>|<NULL>"}
            << "Database Reference, ALL_TABLES: PARTITIONED, IOT_TYPE; TABLESPACE_NAME is NULL for partitioned "
               "and index-organized tables";
        // Each LIST table has two partitions. GROWING reports 1048575, the count the reference
        // gives for interval-partitioned tables, instead of its one declared partition.
        QTest::newRow("ALL_PART_TABLES")
            << "SELECT TABLE_NAME, PARTITIONING_TYPE, PARTITION_COUNT, PARTITIONING_KEY_COUNT, INTERVAL FROM "
               "USER_PART_TABLES ORDER BY 1"
            << QStringList{"GROWING|RANGE|1048575|1|100", "HASHED|HASH|4|1|<NULL>", "LISTED_D|LIST|2|1|<NULL>",
                           "REGIONS_L|LIST|2|1|<NULL>", "SALES_R|RANGE|2|1|<NULL>"}
            << "Database Reference, ALL_PART_TABLES: 1048575 partitions for an interval-partitioned table";
        // HIGH_VALUE shows each partition's value list as the CREATE wrote it.
        QTest::newRow("ALL_TAB_PARTITIONS")
            << "SELECT PARTITION_NAME, HIGH_VALUE, PARTITION_POSITION FROM USER_TAB_PARTITIONS WHERE TABLE_NAME = "
               "'REGIONS_L' ORDER BY PARTITION_POSITION"
            << QStringList{"EAST|'E', 'NE'|1", "WEST|'W'|2"} << "Database Reference, ALL_TAB_PARTITIONS";
        // HASHED's four partitions are not named in its CREATE, so all four should carry generated
        // names. ESCAPE makes the underscore literal in the LIKE pattern.
        QTest::newRow("unnamed partitions are named by the server")
            << "SELECT COUNT(*) FROM USER_TAB_PARTITIONS WHERE TABLE_NAME = 'HASHED' AND PARTITION_NAME LIKE "
               "'SYS\\_P%' ESCAPE '\\'"
            << QStringList{"4"} << "SQL Language Reference, CREATE TABLE, partition: a generated name";
        QTest::newRow("an index-organized table needs a primary key")
            << "CREATE TABLE IOT_BAD (ID NUMBER(9)) ORGANIZATION INDEX"
            << QStringList{"ORA-25175: no PRIMARY KEY constraint found"}
            << "SQL Language Reference, CREATE TABLE, index_org_table_clause";
        QTest::newRow("DML on an index-organized table") << "INSERT INTO IOT_OVER VALUES (1, 'x')" << QStringList{"1"}
                                                         << "Database Concepts, Index-Organized Tables";
        // ID 1 was inserted by the row above, so this repeat breaks the key. The message names the
        // constraint from the CREATE, qualified with SCOTT.
        QTest::newRow("its key as a primary key")
            << "INSERT INTO IOT_OVER VALUES (1, 'y')"
            << QStringList{"ORA-00001: unique constraint (SCOTT.PK_IOT_OVER) violated"} << "Error Messages, ORA-00001";
        QTest::newRow("a query of an index-organized table") << "SELECT ID, NOTE FROM IOT_OVER" << QStringList{"1|x"}
                                                             << "Database Concepts, Index-Organized Tables";
        QTest::newRow("a bitmap index asks for a mapping table")
            << "CREATE BITMAP INDEX IOT_PLAIN_B ON IOT_PLAIN (NAME)"
            << QStringList{"ORA-28669: bitmap index can not be created on an IOT with no mapping table"}
            << "SQL Language Reference, CREATE INDEX, BITMAP; Error Messages, ORA-28669";
        // Once the mapping table exists, the index is created, and like other DDL here it answers
        // 0.
        QTest::newRow("a bitmap index on a table that has one")
            << "CREATE BITMAP INDEX IOT_MAPPED_B ON IOT_MAPPED (KIND)" << QStringList{"0"}
            << "SQL Language Reference, CREATE TABLE, mapping_table_clauses";
    }
    void answersAsOracleDoes()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, expected);
        QFETCH(QString, reference);
        CompareAnswer(sql, Answer(*m_connection, sql), expected, reference);
    }

    // Database Reference, ALL_TABLES: IOT_TYPE IOT_OVERFLOW and IOT_MAPPING with IOT_NAME; Error
    // Messages, ORA-25191 and ORA-28668: such a segment is reached through its table only.
    void segmentsAreListedButNotRead()
    {
        const QString overflow = Segment(QStringLiteral("IOT_OVERFLOW"), QStringLiteral("IOT_OVER"));
        QVERIFY2(QRegularExpression(QStringLiteral("^SYS_IOT_OVER_\\d+$")).match(overflow).hasMatch(),
                 qPrintable(overflow));
        // IOT_PLAIN was created without OVERFLOW, so no segment is listed and Segment returns an
        // empty string.
        QCOMPARE(Segment(QStringLiteral("IOT_OVERFLOW"), QStringLiteral("IOT_PLAIN")), QString());
        // The overflow segment is listed in USER_TABLES but cannot be queried, so the error is the
        // only row RowTexts returns.
        QCOMPARE(RowTexts(*m_connection, QStringLiteral("SELECT * FROM ") + overflow),
                 QStringList{"ORA-25191: cannot reference overflow table of an index-organized table"});
        // DML on the overflow segment is refused with the same ORA-25191.
        QCOMPARE(Outcome(*m_connection, QStringLiteral("DELETE FROM ") + overflow),
                 QStringLiteral("ORA-25191: cannot reference overflow table of an index-organized table"));
        const QString mapping = Segment(QStringLiteral("IOT_MAPPING"), QStringLiteral("IOT_MAPPED"));
        QVERIFY2(QRegularExpression(QStringLiteral("^SYS_IOT_MAP_\\d+$")).match(mapping).hasMatch(),
                 qPrintable(mapping));
        // The mapping table is listed too, but a query of it fails with ORA-28668.
        QCOMPARE(RowTexts(*m_connection, QStringLiteral("SELECT * FROM ") + mapping),
                 QStringList{"ORA-28668: cannot reference mapping table of an index-organized table"});
    }
};

QTEST_GUILESS_MAIN(TestOracleStorageRules)
#include "tst_OracleStorageRules.moc"
