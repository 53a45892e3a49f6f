// The Oracle dictionary through the Oracle provider on the client-library double: its
// catalog queries run on the double's catalog views, filled from the definitions below, so
// the type texts come from the values the provider really returns for NUMBER, VARCHAR2 and
// LONG catalog columns, and the trace shows the texts and bound values the server gets.

#include "database/USqlExecutor.h"
#include "database/UTableInfo.h"
#include "database/oracle/UOracleDBDictionary.h"
#include "database/oracle/UOracleDBHelper.h"
#include "database/oracle/UOracleTableCreator.h"
#include "platform/dac/UDacConnection.h"
#include "platform/dac/UDacQuery.h"
#include "platform/oci/OracleUniProvider.h"

#include <QTest>
#include <algorithm>

// Every test shares one connection and one set of tables, made once in initTestCase. Each test
// reads through m_dictionary while the trace hook records what the server executes. Tables added
// later stay for the tests after them: CITIES and CITIES_COPY remain, while KEYED and MAPPED are
// dropped again.
class TestOracleDBDictionaryOnOci : public QObject
{
    Q_OBJECT

private:
    // Connected once in initTestCase and closed in cleanupTestCase, so every test runs on the same
    // session.
    TDacConnection m_connection;
    TOracleDBDictionary m_dictionary;
    // Filled by the trace hook with execute events only, so sizes and back() count statements
    // actually run, not prepares or fetches.
    std::vector<TDacTraceEvent> m_statements;

private slots:
    void initTestCase()
    {
        // A QSKIP in initTestCase skips every test function of the class, so nothing below runs
        // without the double.
        if (qEnvironmentVariableIsEmpty("QUILLMERE_OCI_LIBRARY"))
            QSKIP("the client-library double is not configured");
        // The provider must be registered before ProviderName "Oracle" can be resolved by Connect.
        OracleUniProvider::RegisterProvider();
        m_connection.ProviderName = QStringLiteral("Oracle");
        m_connection.Server = QStringLiteral("DICTIONARY");
        m_connection.Username = QStringLiteral("scott");
        m_connection.Password = QStringLiteral("secret");
        m_connection.Connect();
        // Each table serves particular tests: EMP for types, indexes and catalog names, BIN for
        // raw lengths, ORDER_LINES for key order, STAFF for defaults and a named key constraint,
        // NAMES for length semantics, HIDING for an invisible column.
        for (
            const char *statement : {
                "CREATE TABLE EMP (EMPNO NUMBER(4) NOT NULL PRIMARY KEY, ENAME VARCHAR2(10 CHAR), "
                "LOGIN VARCHAR2(20 BYTE), SAL NUMBER, COMM NUMBER(10,2) DEFAULT 0, DEPTNO NUMBER(5), "
                "HIREDATE DATE, RATE FLOAT, STAMP TIMESTAMP(6), NOTE CLOB)",
                "CREATE TABLE BIN (ID RAW(16), DIGEST RAW(2000))",
                "CREATE UNIQUE INDEX EMP_LOGIN ON EMP (LOGIN)",
                "CREATE INDEX EMP_DEPT_SAL ON EMP (DEPTNO, SAL)",
                // A key whose second column comes first in the table.
                "CREATE TABLE ORDER_LINES (LINE_NO NUMBER(4), ORDER_ID NUMBER(9), QTY NUMBER, "
                "CONSTRAINT LINES_PK PRIMARY KEY (ORDER_ID, LINE_NO))",
                "CREATE TABLE STAFF (EMPNO NUMBER(4) CONSTRAINT PK_STAFF PRIMARY KEY, ENAME VARCHAR2(10), "
                "DEPTNO NUMBER(5), HIREDATE DATE DEFAULT SYSDATE NOT NULL, NOTE NVARCHAR2(20), CODE CHAR(3), "
                "SAL NUMBER)",
                "CREATE INDEX IX_STAFF_NAME_SAL ON STAFF (ENAME, SAL)",
                "CREATE UNIQUE INDEX DEPTNO ON STAFF (DEPTNO)",
                "CREATE TABLE NAMES (SHORT_NAME VARCHAR2(10 CHAR), CODE CHAR(3 CHAR), RAW_NAME VARCHAR2(40), "
                "WIDE NVARCHAR2(5))",
                "CREATE TABLE HIDING (ID NUMBER(9), SECRET VARCHAR2(5) INVISIBLE, SEEN DATE)",
            })
            m_connection.ExecSQL(QString::fromLatin1(statement));
        // Installed after the setup DDL, so the CREATE statements never reach m_statements.
        m_connection.SetTraceHook([this](const TDacTraceEvent &event) {
            if (event.EventKind == TDacTraceEvent::teExecute)
                m_statements.push_back(event);
        });
        // Bound only after the tables exist; the dictionary is handed its own helper instance
        // through the unique_ptr.
        m_dictionary.Bind(&m_connection, std::make_unique<TOracleDBHelper>());
    }

    // Cleared before each test, so size() and back() in a test refer only to that test's
    // statements.
    void init() { m_statements.clear(); }

    void readsColumnTypesAsTheProviderReturnsThem()
    {
        // The table is passed quoted yet resolves to EMP, as quotedNamesReadLikePlainOnes checks
        // on STAFF.
        const auto info = m_dictionary.GetTableInfo(QStringLiteral("SCOTT"), QStringLiteral("\"EMP\""));
        // NUMBER(4) reads number(4,0) because precision and scale are both printed; plain NUMBER
        // has neither, giving number(,). VARCHAR2(10 CHAR) keeps " char", while 20 BYTE reads as
        // plain varchar2(20).
        QCOMPARE(info->FieldTypes.ToQStringList(),
                 QStringList({"EMPNO=number(4,0)", "ENAME=varchar2(10 char)", "LOGIN=varchar2(20)",
                              "SAL=number(,)", "COMM=number(10,2)", "DEPTNO=number(5,0)", "HIREDATE=date",
                              "RATE=float", "STAMP=timestamp(6)", "NOTE=clob"}));
        QVERIFY(info->IsNotNull(QStringLiteral("EMPNO")));
        QVERIFY(!info->IsNotNull(QStringLiteral("SAL")));
        // Only COMM declares a default, so DefaultValues has exactly one entry.
        QCOMPARE(info->DefaultValues.ToQStringList(), QStringList{"COMM=0"});
        QCOMPARE(info->PrimaryKeyFields.ToQStringList(), QStringList{"EMPNO=-1"});
        // Index columns are joined with commas in the index's own column order.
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
        // If the copy lost the char qualifier, NAME would hold ten bytes, not ten characters, and
        // the INSERT ... SELECT below would fail, so the row count proves the qualifier survived.
        m_connection.ExecSQL(QStringLiteral("INSERT INTO CITIES (NAME, CODE) VALUES ('ÉÉÉÉÉÉÉÉÉÉ', 'ÅÅÅ')"));
        const auto info = m_dictionary.GetTableInfo(QStringLiteral("SCOTT"), QStringLiteral("CITIES"));
        // The copy is built from the read definition under a new name and with no schema, so it
        // lands beside its source.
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
        // One row copied means both columns of the copy accepted the multi-byte values.
        QCOMPARE(count.Fields(0).AsInteger(), 1);
    }

    // A 19c target at COMPATIBLE 19.0.0 takes names of 128 bytes: two long column names that
    // share their first 30 bytes stay apart, and the table and index keep theirs whole. The
    // target is asked once for the creator's names.
    void aTargetThatTakesLongNamesGetsThemWhole()
    {
        // Lengths: the table is 128 characters; each column is 30 C plus 98 characters of a
        // seven-character pattern repeated 14 times (14*7 = 98), so 128; the index is 120.
        const QString table = QStringLiteral("T").repeated(128);
        const QString first = QStringLiteral("C").repeated(30) + QStringLiteral("_FIRST_").repeated(14).left(98);
        const QString second = QStringLiteral("C").repeated(30) + QStringLiteral("_OTHER_").repeated(14).left(98);
        const QString index = QStringLiteral("I").repeated(120);
        // Guards the arithmetic above: 30 + 98 = 128, so a shortened name would show in the later
        // comparisons.
        QCOMPARE(first.size(), 128);
        TTableInfo info;
        info.TableName = table;
        for (const QString &column : {first, second}) {
            info.FieldNames.Add(column);
            info.FieldTypes.SetValues(column, QStringLiteral("number(9)"));
        }
        // The index covers only the second column, whose first 30 characters match the first
        // column's.
        info.IndexFields.SetValues(index, second);
        TUniSqlExecutor executor;
        executor.SetConnection(&m_connection);
        TOracleTableCreator creator;
        creator.SetSqlExecutor(&executor);
        creator.SetTableInfo(&info);
        // Cleared right before CreateTable, so the V$PARAMETER count below covers only the creator
        // and the reads after it.
        m_statements.clear();
        QVERIFY(creator.CreateTable());
        // The creator's own column names come back whole and distinct, not cut to a shared
        // 30-character prefix.
        QCOMPARE(creator.GetColumnNames().ToQStringList(), QStringList({first, second}));
        const auto made = m_dictionary.GetTableInfo(QStringLiteral("SCOTT"), table);
        QCOMPARE(made->FieldNames.ToQStringList(), QStringList({first, second}));
        TDacQuery indexes(&m_connection);
        indexes.SetSQL(QStringLiteral("SELECT INDEX_NAME FROM USER_INDEXES WHERE TABLE_NAME = '%1'").arg(table));
        indexes.Open();
        QVERIFY(!indexes.Eof());
        // The expected index name is the given index name, an underscore and the table's first
        // seven characters: 120 + 1 + 7 = 128, the full length the target allows.
        QCOMPARE(indexes.Fields(0).AsString(), index + QLatin1Char('_') + QString(table.left(7)));
        // Scans every executed statement, including the dictionary read and the index query;
        // exactly one must mention V$PARAMETER.
        const auto asked = std::count_if(m_statements.begin(), m_statements.end(), [](const TDacTraceEvent &event) {
            return event.Sql.contains(QStringLiteral("V$PARAMETER"));
        });
        QCOMPARE(asked, 1);
    }

    void readsKeyColumnsInKeyOrder()
    {
        const auto info = m_dictionary.GetTableInfo(QStringLiteral("SCOTT"), QStringLiteral("ORDER_LINES"));
        // LINE_NO is the table's first column, but the key lists ORDER_ID first, so the order
        // comes from the key's positions, not from the column order.
        QCOMPARE(info->PrimaryKeyFields.ToQStringList(), QStringList({"ORDER_ID=-1", "LINE_NO=-1"}));
    }

    void readsRawWithItsByteLength()
    {
        const auto info = m_dictionary.GetTableInfo(QStringLiteral("SCOTT"), QStringLiteral("BIN"));
        // RAW lengths come out as declared byte lengths, 16 and 2000.
        QCOMPARE(info->FieldTypes.ToQStringList(), QStringList({"ID=raw(16)", "DIGEST=raw(2000)"}));
    }

    void readsCatalogTypeNamesAndNothingForOtherOwners()
    {
        // With an empty schema the catalog type names come back as stored, in upper case and in
        // column order, so EMPNO is the first name.
        const TStringList types = m_dictionary.GetDBFieldTypes(QString(), QStringLiteral("EMP"));
        QCOMPARE(types.Values(QStringLiteral("ENAME")), QStringLiteral("VARCHAR2"));
        QCOMPARE(types.Names(0), QStringLiteral("EMPNO"));
        // For an owner holding no EMP, both readers return empty results instead of raising;
        // GetTableInfo still returns an object.
        QVERIFY(m_dictionary.GetDBFieldTypes(QStringLiteral("HR"), QStringLiteral("EMP")).IsEmpty());
        QVERIFY(m_dictionary.GetTableInfo(QStringLiteral("HR"), QStringLiteral("EMP"))->FieldNames.IsEmpty());
    }

    void listsTablesAndUniqueColumnsThroughTheMetaData()
    {
        const TStringList tables = m_dictionary.GetTableNames(QStringLiteral("SCOTT"));
        // On failure the message prints the whole list read.
        QVERIFY2(tables.Contains(QStringLiteral("EMP")), qPrintable(tables.CommaText()));
        QVERIFY(!m_dictionary.GetViewNames(QStringLiteral("SCOTT")).Contains(QStringLiteral("EMP")));
        QVERIFY(m_dictionary.GetTableNames(QStringLiteral("HR")).IsEmpty());
        QStringList unique =
            m_dictionary.GetUniqueColumns(QStringLiteral("SCOTT"), QStringLiteral("EMP")).ToQStringList();
        // Sorted because the read order is not asserted. EMPNO comes from the primary key and
        // LOGIN from the unique index; the non-unique EMP_DEPT_SAL adds nothing.
        unique.sort();
        QCOMPARE(unique, QStringList({"EMPNO", "LOGIN"}));
    }

    // An index-organized table is listed; its overflow segment and mapping table, which ALL_TABLES
    // also holds, are not, nor is a nested table's storage table, since no statement may name
    // them (ORA-25191, ORA-28668, ORA-22812).
    void listsTablesWithoutStorageSegments()
    {
        // OVERFLOW gives KEYED an overflow segment, and MAPPING TABLE gives MAPPED a mapping
        // table; both appear in USER_TABLES.
        m_connection.ExecSQL(QStringLiteral("CREATE TABLE KEYED (ID NUMBER(9) PRIMARY KEY, NOTE VARCHAR2(200)) "
                                            "ORGANIZATION INDEX OVERFLOW"));
        m_connection.ExecSQL(QStringLiteral("CREATE TABLE MAPPED (ID NUMBER(9) PRIMARY KEY, KIND CHAR(1)) "
                                            "ORGANIZATION INDEX MAPPING TABLE"));
        // Confirms that both segments really exist, so the later check that they are not listed
        // cannot pass on an empty catalog.
        TDacQuery segments(&m_connection);
        segments.SetSQL(QStringLiteral("SELECT COUNT(*) FROM USER_TABLES WHERE IOT_TYPE IN ('IOT_OVERFLOW', "
                                       "'IOT_MAPPING')"));
        segments.Open();
        QCOMPARE(segments.Fields(0).AsString(), QStringLiteral("2"));
        const QStringList tables = m_dictionary.GetTableNames(QStringLiteral("SCOTT")).ToQStringList();
        QVERIFY2(tables.contains(QStringLiteral("KEYED")) && tables.contains(QStringLiteral("MAPPED")),
                 qPrintable(tables.join(QLatin1Char(','))));
        // No name containing SYS_IOT_ may appear in the list.
        QVERIFY2(tables.filter(QStringLiteral("SYS_IOT_")).isEmpty(), qPrintable(tables.join(QLatin1Char(','))));
        // Dropped so that later tests listing tables see the same catalog as before.
        m_connection.ExecSQL(QStringLiteral("DROP TABLE KEYED"));
        m_connection.ExecSQL(QStringLiteral("DROP TABLE MAPPED"));
    }

    void readsFieldNamesThroughTheDialect()
    {
        // The double keeps no schemas, so the owner-qualified select is left out here.
        const TStringList names = m_dictionary.GetFieldNames(QString(), QStringLiteral("EMP"));
        // EMP has ten columns; index 9 is NOTE, the last one declared, so the names keep
        // definition order.
        QCOMPARE(names.Count(), 10);
        QCOMPARE(names[9], QStringLiteral("NOTE"));
    }

    void readsNotNullsDefaultsKeysAndIndexes()
    {
        const auto info = m_dictionary.GetTableInfo(QStringLiteral("SCOTT"), QStringLiteral("STAFF"));
        QCOMPARE(info->Schema, QStringLiteral("SCOTT"));
        QCOMPARE(info->TableName, QStringLiteral("STAFF"));
        QCOMPARE(info->FieldTypes.ToQStringList(),
                 QStringList({"EMPNO=number(4,0)", "ENAME=varchar2(10)", "DEPTNO=number(5,0)",
                              "HIREDATE=date", "NOTE=nvarchar2(20)", "CODE=char(3)", "SAL=number(,)"}));
        // A NOT NULL column reads "-1" and a nullable one "0".
        QCOMPARE(info->NotNullFields.Values(QStringLiteral("EMPNO")), QStringLiteral("-1"));
        QCOMPARE(info->NotNullFields.Values(QStringLiteral("ENAME")), QStringLiteral("0"));
        QVERIFY(info->IsNotNull(QStringLiteral("HIREDATE")));
        // Defaults as the catalog holds them, with the blank before NOT NULL; a column without
        // one leaves no entry.
        QCOMPARE(info->DefaultValues.ToQStringList(), QStringList{"HIREDATE=SYSDATE "});
        QCOMPARE(info->PrimaryKeyFields.ToQStringList(), QStringList{"EMPNO=-1"});
        QCOMPARE(info->IndexFields.Values(QStringLiteral("IX_STAFF_NAME_SAL")), QStringLiteral("ENAME,SAL"));
        // The key constraint's index appears under the constraint's name PK_STAFF.
        QCOMPARE(info->IndexFields.Values(QStringLiteral("PK_STAFF")), QStringLiteral("EMPNO"));
        QCOMPARE(info->IndexTypes.Values(QStringLiteral("PK_STAFF")), QStringLiteral("UNIQUE"));
        QCOMPARE(info->IndexTypes.Values(QStringLiteral("IX_STAFF_NAME_SAL")), QStringLiteral("NON_UNIQUE"));
        // IndexTypes also holds entries under column names; ENAME, which is only in the non-unique
        // IX_STAFF_NAME_SAL, reads "No".
        QCOMPARE(info->IndexTypes.Values(QStringLiteral("ENAME")), QStringLiteral("No"));
        // The index named like its column shares the column's entry and wins.
        QCOMPARE(info->IndexTypes.Values(QStringLiteral("DEPTNO")), QStringLiteral("UNIQUE"));
        // STAFF has no identity column, so nothing is marked auto-increment.
        QVERIFY(info->AutoIncFields.IsEmpty());
    }

    void keepsCharacterLengthSemantics()
    {
        const auto info = m_dictionary.GetTableInfo(QStringLiteral("SCOTT"), QStringLiteral("NAMES"));
        // CHAR semantics survive for both VARCHAR2 and CHAR; a length declared without a qualifier
        // reads plain; NVARCHAR2 carries no qualifier.
        QCOMPARE(info->FieldTypes.ToQStringList(),
                 QStringList({"SHORT_NAME=varchar2(10 char)", "CODE=char(3 char)", "RAW_NAME=varchar2(40)",
                              "WIDE=nvarchar2(5)"}));
    }

    void bindsNamesInsteadOfSplicingThem()
    {
        // The schema carries blanks and quotes and the table carries quotes; both must reach the
        // server stripped, as bound values.
        m_dictionary.GetTableInfo(QStringLiteral(" \"SCOTT\" "), QStringLiteral("\"STAFF\""));
        // Three executed statements; the first and third are compared in full below.
        QCOMPARE(m_statements.size(), std::size_t(3));
        // Neither name may appear in any statement text: every statement binds the table first and
        // the owner second.
        for (const TDacTraceEvent &event : m_statements) {
            QVERIFY2(!event.Sql.contains(QStringLiteral("SCOTT")) &&
                         !event.Sql.contains(QStringLiteral("'STAFF'")),
                     qPrintable(event.Sql));
            QCOMPARE(event.Params.size(), std::size_t(2));
            QCOMPARE(event.Params[0].Value.AsString(), QStringLiteral("STAFF"));
            QCOMPARE(event.Params[1].Value.AsString(), QStringLiteral("SCOTT"));
        }
        QCOMPARE(m_statements[0].Sql,
                 QStringLiteral(
                     "select COLUMN_NAME, DATA_TYPE, CHAR_LENGTH, DATA_PRECISION, DATA_SCALE, NULLABLE, "
                     "DATA_DEFAULT, DATA_LENGTH, CHAR_USED, HIDDEN_COLUMN, VIRTUAL_COLUMN, IDENTITY_COLUMN, "
                     "DEFAULT_ON_NULL from ALL_TAB_COLS where USER_GENERATED = 'YES' and TABLE_NAME = "
                     ":p_table_name and OWNER = :p_owner order by COLUMN_ID, INTERNAL_COLUMN_ID"));
        QCOMPARE(m_statements[2].Sql,
                 QStringLiteral(
                     "select cols.COLUMN_NAME from all_constraints cons, all_cons_columns cols where "
                     "cons.CONSTRAINT_TYPE = 'P' and cons.CONSTRAINT_NAME = cols.CONSTRAINT_NAME and "
                     "cons.TABLE_NAME = cols.TABLE_NAME and cons.OWNER = cols.OWNER and cons.TABLE_NAME = "
                     ":p_table_name and cons.OWNER = :p_owner order by cols.POSITION"));
    }

    void quotedNamesReadLikePlainOnes()
    {
        // The quoted, padded spelling must give the same types as the plain one.
        const auto plain = m_dictionary.GetTableInfo(QStringLiteral("SCOTT"), QStringLiteral("STAFF"));
        const auto quoted =
            m_dictionary.GetTableInfo(QStringLiteral("\"SCOTT\""), QStringLiteral(" \"STAFF\" "));
        QCOMPARE(quoted->FieldTypes.ToQStringList(), plain->FieldTypes.ToQStringList());
        // TableName keeps the text exactly as the caller passed it, blanks and quotes included.
        QCOMPARE(quoted->TableName, QStringLiteral(" \"STAFF\" "));
    }

    void emptySchemaMeansAnyOwner()
    {
        // An empty schema removes both the owner condition and its parameter, leaving the table
        // name as the only bound value.
        const auto info = m_dictionary.GetTableInfo(QString(), QStringLiteral("STAFF"));
        QVERIFY(info->FieldNames.Contains(QStringLiteral("EMPNO")));
        QCOMPARE(info->PrimaryKeyFields.ToQStringList(), QStringList{"EMPNO=-1"});
        for (const TDacTraceEvent &event : m_statements) {
            QVERIFY(!event.Sql.contains(QStringLiteral(":p_owner")));
            QCOMPARE(event.Params.size(), std::size_t(1));
        }
    }

    // A table that does not exist gives empty lists instead of an exception.
    void unknownTableHasNoColumns()
    {
        const auto info = m_dictionary.GetTableInfo(QStringLiteral("SCOTT"), QStringLiteral("NOPE"));
        QVERIFY(info->FieldNames.IsEmpty());
        QVERIFY(info->IndexTypes.IsEmpty());
        QVERIFY(m_dictionary.GetDBFieldTypes(QStringLiteral("SCOTT"), QStringLiteral("NOPE")).IsEmpty());
    }

    void readsCatalogTypeNamesWithBoundNames()
    {
        const TStringList types =
            m_dictionary.GetDBFieldTypes(QStringLiteral("SCOTT"), QStringLiteral("\"EMP\""));
        // The catalog name keeps its precision in upper case, TIMESTAMP(6), unlike the lower-case
        // text GetTableInfo builds.
        QCOMPARE(types.Values(QStringLiteral("STAMP")), QStringLiteral("TIMESTAMP(6)"));
        QCOMPARE(types.Count(), 10);
        // The read the columns' kinds make too: a run that asks for both reads the catalog once.
        QVERIFY2(m_statements.back().Sql.contains(QStringLiteral(" from ALL_TAB_COLS where USER_GENERATED = 'YES' and "
                                                                 "TABLE_NAME = :p_table_name and OWNER = :p_owner")),
                 qPrintable(m_statements.back().Sql));
        // Two bound values, with the table first; the owner follows it.
        QCOMPARE(m_statements.back().Params.size(), std::size_t(2));
        QCOMPARE(m_statements.back().Params[0].Value.AsString(), QStringLiteral("EMP"));
    }

    // The catalog types are those of the columns SELECT * shows, as ALL_TAB_COLUMNS lists
    // them: an invisible column is a column of the table, but has no type there.
    void catalogTypesLeaveInvisibleColumnsOut()
    {
        const TStringList types = m_dictionary.GetDBFieldTypes(QStringLiteral("SCOTT"), QStringLiteral("HIDING"));
        // SECRET is left out, so only ID and SEEN have catalog types.
        QCOMPARE(types.ToQStringList(), QStringList({"ID=NUMBER", "SEEN=DATE"}));
        const auto kinds = m_dictionary.GetColumnKinds(QStringLiteral("SCOTT"), QStringLiteral("HIDING"));
        // An invisible column has no COLUMN_ID: it comes after the others.
        QCOMPARE(kinds->FieldNames.ToQStringList(), QStringList({"ID", "SEEN", "SECRET"}));
        // GetColumnKinds keeps the invisible column and marks it.
        QVERIFY(kinds->IsInvisible(QStringLiteral("SECRET")));
    }

    void listsSchemasWithPublic()
    {
        // Every database has SYS and SYSTEM beside the user's own schema.
        QCOMPARE(m_dictionary.GetSchemas().ToQStringList(), QStringList({"PUBLIC", "SCOTT", "SYS", "SYSTEM"}));
        // PUBLIC is added by the union rather than read from the user list, and "order by 1" puts
        // it first in the result.
        QCOMPARE(m_statements.back().Sql,
                 QStringLiteral(
                     "select username from sys.all_users  union all  select 'PUBLIC' username from dual  "
                     "order by 1"));
    }

    // The session logged in as lower-case scott; the current schema reads upper-case SCOTT.
    void readsTheCurrentSchema() { QCOMPARE(m_dictionary.GetCurrentSchema(), QStringLiteral("SCOTT")); }

    void cleanupTestCase() { m_connection.Disconnect(); }
};

// Builds a main without a GUI application object to run the test class.
QTEST_GUILESS_MAIN(TestOracleDBDictionaryOnOci)
#include "tst_UOracleDBDictionaryOnOci.moc"
