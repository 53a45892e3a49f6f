// The Oracle dictionary through the Oracle provider on the client-library double: the
// column reads run on the double's ALL_TAB_COLUMNS, so the type texts come from the values
// the provider really returns for NUMBER, VARCHAR2 and LONG catalog columns. The double has
// no USER_ index views or constraint views; the test lays them out from its ALL_ views and
// plain tables.

#include "OracleUniProvider.h"
#include "UDacConnection.h"
#include "UDacQuery.h"
#include "UOracleDBDictionary.h"
#include "UOracleDBHelper.h"
#include "UOracleTableCreator.h"
#include "USqlExecutor.h"

#include <QTest>

class TestOracleDBDictionaryOnOci : public QObject
{
    Q_OBJECT

private:
    TDacConnection m_connection;
    TOracleDBDictionary m_dictionary;

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("QUILLMERE_OCI_LIBRARY"))
            QSKIP("the client-library double is not configured");
        OracleUniProvider::RegisterProvider();
        m_connection.ProviderName = QStringLiteral("Oracle");
        m_connection.Server = QStringLiteral("DICTIONARY");
        m_connection.Username = QStringLiteral("scott");
        m_connection.Password = QStringLiteral("secret");
        m_connection.Connect();
        for (const char *statement : {
                 "CREATE TABLE EMP (EMPNO NUMBER(4) NOT NULL PRIMARY KEY, ENAME VARCHAR2(10 CHAR), "
                 "LOGIN VARCHAR2(20 BYTE), SAL NUMBER, COMM NUMBER(10,2) DEFAULT 0, DEPTNO NUMBER(5), "
                 "HIREDATE DATE, RATE FLOAT, STAMP TIMESTAMP(6), NOTE CLOB)",
                 "CREATE TABLE BIN (ID RAW(16), DIGEST RAW(2000))",
                 "CREATE UNIQUE INDEX EMP_LOGIN ON EMP (LOGIN)",
                 "CREATE INDEX EMP_DEPT_SAL ON EMP (DEPTNO, SAL)",
                 "CREATE TEMP VIEW user_indexes AS SELECT INDEX_NAME, TABLE_OWNER, TABLE_NAME, UNIQUENESS "
                 "FROM "
                 "ALL_INDEXES",
                 "CREATE TEMP VIEW user_ind_columns AS SELECT INDEX_NAME, TABLE_NAME, COLUMN_NAME, "
                 "COLUMN_POSITION "
                 "FROM ALL_IND_COLUMNS",
                 "CREATE TABLE all_constraints (OWNER VARCHAR2(30), CONSTRAINT_NAME VARCHAR2(30), "
                 "CONSTRAINT_TYPE VARCHAR2(1), TABLE_NAME VARCHAR2(30))",
                 "CREATE TABLE all_cons_columns (OWNER VARCHAR2(30), CONSTRAINT_NAME VARCHAR2(30), "
                 "TABLE_NAME VARCHAR2(30), COLUMN_NAME VARCHAR2(30), POSITION NUMBER)",
                 "INSERT INTO all_constraints VALUES ('SCOTT', 'EMP_PK', 'P', 'EMP')",
                 "INSERT INTO all_cons_columns VALUES ('SCOTT', 'EMP_PK', 'EMP', 'EMPNO', 1)",
                 // A key whose second column comes first in the table and in the catalog's rows.
                 "CREATE TABLE ORDER_LINES (LINE_NO NUMBER(4), ORDER_ID NUMBER(9), QTY NUMBER)",
                 "INSERT INTO all_constraints VALUES ('SCOTT', 'LINES_PK', 'P', 'ORDER_LINES')",
                 "INSERT INTO all_cons_columns VALUES ('SCOTT', 'LINES_PK', 'ORDER_LINES', 'LINE_NO', 2)",
                 "INSERT INTO all_cons_columns VALUES ('SCOTT', 'LINES_PK', 'ORDER_LINES', 'ORDER_ID', 1)",
             })
            m_connection.ExecSQL(QString::fromLatin1(statement));
        m_dictionary.Bind(&m_connection, std::make_unique<TOracleDBHelper>());
    }

    void readsColumnTypesAsTheProviderReturnsThem()
    {
        const auto info = m_dictionary.GetTableInfo(QStringLiteral("SCOTT"), QStringLiteral("\"EMP\""));
        QCOMPARE(info->FieldTypes.ToQStringList(),
                 QStringList({"EMPNO=number(4,0)", "ENAME=varchar2(10 char)", "LOGIN=varchar2(20)",
                              "SAL=number(,)", "COMM=number(10,2)", "DEPTNO=number(5,0)", "HIREDATE=date",
                              "RATE=float", "STAMP=timestamp(6)", "NOTE=clob"}));
        QVERIFY(info->IsNotNull(QStringLiteral("EMPNO")));
        QVERIFY(!info->IsNotNull(QStringLiteral("SAL")));
        QCOMPARE(info->DefaultValues.ToQStringList(), QStringList{"COMM=0"});
        QCOMPARE(info->PrimaryKeyFields.ToQStringList(), QStringList{"EMPNO=-1"});
        QCOMPARE(info->IndexFields.Values(QStringLiteral("EMP_DEPT_SAL")), QStringLiteral("DEPTNO,SAL"));
        QCOMPARE(info->IndexTypes.Values(QStringLiteral("EMP_LOGIN")), QStringLiteral("UNIQUE"));
        QCOMPARE(info->IndexTypes.Values(QStringLiteral("EMP_DEPT_SAL")), QStringLiteral("NON_UNIQUE"));
    }

    void aCopiedTableHoldsWhatItsSourceHolds()
    {
        // A column of ten characters, made again from the definition the dictionary reads,
        // takes ten two-byte characters as its source does.
        m_connection.ExecSQL(
            QStringLiteral("CREATE TABLE CITIES (NAME VARCHAR2(10 CHAR), CODE CHAR(3 CHAR))"));
        m_connection.ExecSQL(QStringLiteral("INSERT INTO CITIES (NAME, CODE) VALUES ('ÉÉÉÉÉÉÉÉÉÉ', 'ÅÅÅ')"));
        const auto info = m_dictionary.GetTableInfo(QStringLiteral("SCOTT"), QStringLiteral("CITIES"));
        info->TableName = QStringLiteral("CITIES_COPY");
        info->Schema.clear();
        TUniSqlExecutor executor;
        executor.SetConnection(&m_connection);
        TOracleTableCreator creator;
        creator.SetSqlExecutor(&executor);
        creator.SetTableInfo(info.get());
        QVERIFY(creator.CreateTable());
        m_connection.ExecSQL(
            QStringLiteral("INSERT INTO CITIES_COPY (NAME, CODE) SELECT NAME, CODE FROM CITIES"));
        TDacQuery count(&m_connection);
        count.SetSQL(QStringLiteral("SELECT COUNT(*) FROM CITIES_COPY"));
        count.Open();
        QCOMPARE(count.Fields(0).AsInteger(), 1);
    }

    void readsKeyColumnsInKeyOrder()
    {
        const auto info = m_dictionary.GetTableInfo(QStringLiteral("SCOTT"), QStringLiteral("ORDER_LINES"));
        QCOMPARE(info->PrimaryKeyFields.ToQStringList(), QStringList({"ORDER_ID=-1", "LINE_NO=-1"}));
    }

    void readsRawWithItsByteLength()
    {
        const auto info = m_dictionary.GetTableInfo(QStringLiteral("SCOTT"), QStringLiteral("BIN"));
        QCOMPARE(info->FieldTypes.ToQStringList(), QStringList({"ID=raw(16)", "DIGEST=raw(2000)"}));
    }

    void readsCatalogTypeNamesAndNothingForOtherOwners()
    {
        const TStringList types = m_dictionary.GetDBFieldTypes(QString(), QStringLiteral("EMP"));
        QCOMPARE(types.Values(QStringLiteral("ENAME")), QStringLiteral("VARCHAR2"));
        QCOMPARE(types.Names(0), QStringLiteral("EMPNO"));
        QVERIFY(m_dictionary.GetDBFieldTypes(QStringLiteral("HR"), QStringLiteral("EMP")).IsEmpty());
        QVERIFY(m_dictionary.GetTableInfo(QStringLiteral("HR"), QStringLiteral("EMP"))->FieldNames.IsEmpty());
    }

    void listsTablesAndUniqueColumnsThroughTheMetaData()
    {
        const TStringList tables = m_dictionary.GetTableNames(QStringLiteral("SCOTT"));
        QVERIFY2(tables.Contains(QStringLiteral("EMP")), qPrintable(tables.CommaText()));
        QVERIFY(!m_dictionary.GetViewNames(QStringLiteral("SCOTT")).Contains(QStringLiteral("EMP")));
        QVERIFY(m_dictionary.GetTableNames(QStringLiteral("HR")).IsEmpty());
        QStringList unique =
            m_dictionary.GetUniqueColumns(QStringLiteral("SCOTT"), QStringLiteral("EMP")).ToQStringList();
        unique.sort();
        QCOMPARE(unique, QStringList({"EMPNO", "LOGIN"}));
    }

    void readsFieldNamesThroughTheDialect()
    {
        // The double keeps no schemas, so the owner-qualified select is left out here.
        const TStringList names = m_dictionary.GetFieldNames(QString(), QStringLiteral("EMP"));
        QCOMPARE(names.Count(), 10);
        QCOMPARE(names[9], QStringLiteral("NOTE"));
    }

    void cleanupTestCase() { m_connection.Disconnect(); }
};

QTEST_GUILESS_MAIN(TestOracleDBDictionaryOnOci)
#include "tst_UOracleDBDictionaryOnOci.moc"
