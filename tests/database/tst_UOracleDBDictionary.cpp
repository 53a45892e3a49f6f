// The Oracle dictionary runs its catalog queries on a SQLite file that holds tables of the
// same names and columns as Oracle's catalog views: the statements are plain enough for
// both, so the rows go through the real data-access layer, and the trace hook shows the
// texts and bound values the server would get.

#include "TSqliteFixture.h"
#include "UDacConnection.h"
#include "UOracleDBDictionary.h"
#include "UOracleDBHelper.h"

#include <QTest>

namespace {
const char *const CatalogScript[] = {
    "create table ALL_TAB_COLUMNS (OWNER text, TABLE_NAME text, COLUMN_NAME text, COLUMN_ID integer, "
    "DATA_TYPE text, CHAR_LENGTH integer, DATA_PRECISION integer, DATA_SCALE integer, NULLABLE text, "
    "DATA_DEFAULT text)",
    "create table user_indexes (INDEX_NAME text, TABLE_OWNER text, TABLE_NAME text, UNIQUENESS text)",
    "create table user_ind_columns (INDEX_NAME text, TABLE_NAME text, COLUMN_NAME text, COLUMN_POSITION "
    "integer)",
    "create table all_constraints (OWNER text, CONSTRAINT_NAME text, CONSTRAINT_TYPE text, TABLE_NAME text)",
    "create table all_cons_columns (OWNER text, CONSTRAINT_NAME text, TABLE_NAME text, COLUMN_NAME text, "
    "POSITION integer)",
    "create table dual (DUMMY text)",
    "insert into dual values ('X')",
    // Listed out of column order: the dictionary orders by COLUMN_ID.
    "insert into ALL_TAB_COLUMNS values ('SCOTT','EMP','SAL',3,'NUMBER',0,null,null,'Y',null)",
    "insert into ALL_TAB_COLUMNS values ('SCOTT','EMP','EMPNO',1,'NUMBER',0,4,0,'N',null)",
    "insert into ALL_TAB_COLUMNS values ('SCOTT','EMP','ENAME',2,'VARCHAR2',10,null,null,'Y',null)",
    "insert into ALL_TAB_COLUMNS values ('SCOTT','EMP','COMM',4,'NUMBER',0,10,2,'Y','0')",
    "insert into ALL_TAB_COLUMNS values ('SCOTT','EMP','DEPTNO',5,'NUMBER',0,5,0,'Y',null)",
    "insert into ALL_TAB_COLUMNS values ('SCOTT','EMP','HIREDATE',6,'DATE',0,null,null,'N','sysdate ')",
    "insert into ALL_TAB_COLUMNS values ('SCOTT','EMP','RATE',7,'FLOAT',0,126,null,'Y',null)",
    "insert into ALL_TAB_COLUMNS values ('SCOTT','EMP','NOTE',8,'NVARCHAR2',20,null,null,'Y','')",
    "insert into ALL_TAB_COLUMNS values ('SCOTT','EMP','CODE',9,'CHAR',3,null,null,'Y',null)",
    "insert into ALL_TAB_COLUMNS values ('SCOTT','EMP','STAMP',10,'TIMESTAMP(6)',0,null,6,'Y',null)",
    "insert into ALL_TAB_COLUMNS values ('HR','EMP','ID',1,'NUMBER',0,9,0,'N',null)",
    "alter table ALL_TAB_COLUMNS add column DATA_LENGTH integer",
    "alter table ALL_TAB_COLUMNS add column CHAR_USED text",
    "update ALL_TAB_COLUMNS set CHAR_USED = 'B' where DATA_TYPE in ('VARCHAR2', 'CHAR')",
    "update ALL_TAB_COLUMNS set CHAR_USED = 'C' where DATA_TYPE in ('NVARCHAR2', 'NCHAR')",
    "insert into ALL_TAB_COLUMNS (OWNER, TABLE_NAME, COLUMN_NAME, COLUMN_ID, DATA_TYPE, CHAR_LENGTH, "
    "NULLABLE, DATA_LENGTH, CHAR_USED) values ('SCOTT','NAMES','SHORT_NAME',1,'VARCHAR2',10,'Y',40,'C'), "
    "('SCOTT','NAMES','CODE',2,'CHAR',3,'Y',12,'C'), "
    "('SCOTT','NAMES','RAW_NAME',3,'VARCHAR2',40,'Y',40,'B'), "
    "('SCOTT','NAMES','WIDE',4,'NVARCHAR2',5,'Y',10,'C')",
    "insert into ALL_TAB_COLUMNS (OWNER, TABLE_NAME, COLUMN_NAME, COLUMN_ID, DATA_TYPE, CHAR_LENGTH, "
    "NULLABLE, DATA_LENGTH) values ('SCOTT','BIN','DIGEST',1,'RAW',0,'Y',16)",
    "insert into user_indexes values ('PK_EMP','SCOTT','EMP','UNIQUE')",
    "insert into user_indexes values ('IX_EMP_NAME_SAL','SCOTT','EMP','NONUNIQUE')",
    "insert into user_indexes values ('DEPTNO','SCOTT','EMP','UNIQUE')",
    "insert into user_indexes values ('HR_PK','HR','EMP','UNIQUE')",
    "insert into user_ind_columns values ('IX_EMP_NAME_SAL','EMP','SAL',2)",
    "insert into user_ind_columns values ('PK_EMP','EMP','EMPNO',1)",
    "insert into user_ind_columns values ('IX_EMP_NAME_SAL','EMP','ENAME',1)",
    "insert into user_ind_columns values ('DEPTNO','EMP','DEPTNO',1)",
    "insert into user_ind_columns values ('HR_PK','EMP','ID',1)",
    "insert into all_constraints values ('SCOTT','PK_EMP','P','EMP')",
    "insert into all_constraints values ('SCOTT','UQ_EMP','U','EMP')",
    "insert into all_constraints values ('HR','HR_PK','P','EMP')",
    "insert into all_cons_columns values ('SCOTT','PK_EMP','EMP','EMPNO',1)",
    "insert into all_cons_columns values ('SCOTT','UQ_EMP','EMP','ENAME',1)",
    "insert into all_cons_columns values ('HR','HR_PK','EMP','ID',1)",
    "attach database ':memory:' as sys",
    "create table sys.all_users (username text)",
    "insert into sys.all_users values ('SCOTT')",
    "insert into sys.all_users values ('HR')",
    "insert into sys.all_users values ('ZED')",
};
} // namespace

class TestOracleDBDictionary : public QObject
{
    Q_OBJECT

private:
    TSqliteFixture m_fixture;
    TOracleDBDictionary m_dictionary;

    const TDacTraceEvent &LastStatement(const QString &containing) const
    {
        for (auto it = m_fixture.Statements.crbegin(); it != m_fixture.Statements.crend(); ++it)
            if (it->Sql.contains(containing))
                return *it;
        static const TDacTraceEvent none;
        return none;
    }

private slots:
    void initTestCase()
    {
        m_fixture.Open();
        for (const char *statement : CatalogScript)
            m_fixture.Connection.ExecSQL(QString::fromLatin1(statement));
        m_dictionary.Bind(&m_fixture.Connection, std::make_unique<TOracleDBHelper>());
    }

    void init() { m_fixture.Statements.clear(); }

    void readsTableDefinition()
    {
        std::unique_ptr<TTableInfo> info =
            m_dictionary.GetTableInfo(QStringLiteral("SCOTT"), QStringLiteral("EMP"));
        QCOMPARE(info->Schema, QStringLiteral("SCOTT"));
        QCOMPARE(info->TableName, QStringLiteral("EMP"));
        QCOMPARE(info->FieldNames.ToQStringList(),
                 QStringList({"EMPNO", "ENAME", "SAL", "COMM", "DEPTNO", "HIREDATE", "RATE", "NOTE", "CODE",
                              "STAMP"}));
        QCOMPARE(info->FieldTypes.ToQStringList(),
                 QStringList({"EMPNO=number(4,0)", "ENAME=varchar2(10)", "SAL=number(,)", "COMM=number(10,2)",
                              "DEPTNO=number(5,0)", "HIREDATE=date", "RATE=float", "NOTE=nvarchar2(20)",
                              "CODE=char(3)", "STAMP=timestamp(6)"}));
        QCOMPARE(info->NotNullFields.Values(QStringLiteral("EMPNO")), QStringLiteral("-1"));
        QCOMPARE(info->NotNullFields.Values(QStringLiteral("ENAME")), QStringLiteral("0"));
        QVERIFY(info->IsNotNull(QStringLiteral("HIREDATE")));
        // Defaults as the catalog holds them; an empty one leaves no entry.
        QCOMPARE(info->DefaultValues.ToQStringList(), QStringList({"COMM=0", "HIREDATE=sysdate "}));
        QCOMPARE(info->PrimaryKeyFields.ToQStringList(), QStringList{"EMPNO=-1"});
        QCOMPARE(info->IndexFields.Values(QStringLiteral("IX_EMP_NAME_SAL")), QStringLiteral("ENAME,SAL"));
        QCOMPARE(info->IndexFields.Values(QStringLiteral("PK_EMP")), QStringLiteral("EMPNO"));
        QCOMPARE(info->IndexTypes.Values(QStringLiteral("PK_EMP")), QStringLiteral("UNIQUE"));
        QCOMPARE(info->IndexTypes.Values(QStringLiteral("IX_EMP_NAME_SAL")), QStringLiteral("NON_UNIQUE"));
        QCOMPARE(info->IndexTypes.Values(QStringLiteral("ENAME")), QStringLiteral("No"));
        // The index named like its column shares the column's entry and wins.
        QCOMPARE(info->IndexTypes.Values(QStringLiteral("DEPTNO")), QStringLiteral("UNIQUE"));
        QVERIFY(info->AutoIncFields.IsEmpty());
        QVERIFY(!info->IndexFields.Contains(QStringLiteral("HR_PK=ID")));
    }

    void keepsCharacterLengthSemantics()
    {
        const auto info = m_dictionary.GetTableInfo(QStringLiteral("SCOTT"), QStringLiteral("NAMES"));
        QCOMPARE(info->FieldTypes.ToQStringList(),
                 QStringList({"SHORT_NAME=varchar2(10 char)", "CODE=char(3 char)", "RAW_NAME=varchar2(40)",
                              "WIDE=nvarchar2(5)"}));
    }

    void readsRawWithItsByteLength()
    {
        const auto info = m_dictionary.GetTableInfo(QStringLiteral("SCOTT"), QStringLiteral("BIN"));
        QCOMPARE(info->FieldTypes.ToQStringList(), QStringList{"DIGEST=raw(16)"});
    }

    void bindsNamesInsteadOfSplicingThem()
    {
        m_dictionary.GetTableInfo(QStringLiteral(" \"SCOTT\" "), QStringLiteral("\"EMP\""));
        QCOMPARE(m_fixture.Statements.size(), std::size_t(3));
        for (const TDacTraceEvent &event : m_fixture.Statements) {
            QVERIFY2(!event.Sql.contains(QStringLiteral("SCOTT")) &&
                         !event.Sql.contains(QStringLiteral("'EMP'")),
                     qPrintable(event.Sql));
            QCOMPARE(event.Params.size(), std::size_t(2));
            QCOMPARE(event.Params[0].Value.AsString(), QStringLiteral("EMP"));
            QCOMPARE(event.Params[1].Value.AsString(), QStringLiteral("SCOTT"));
        }
        QCOMPARE(m_fixture.Statements[0].Sql,
                 QStringLiteral(
                     "select COLUMN_NAME, DATA_TYPE, CHAR_LENGTH, DATA_PRECISION, DATA_SCALE, NULLABLE, "
                     "DATA_DEFAULT, DATA_LENGTH, CHAR_USED from ALL_TAB_COLUMNS where TABLE_NAME = "
                     ":p_table_name and "
                     "OWNER = :p_owner order by COLUMN_ID"));
        QCOMPARE(m_fixture.Statements[2].Sql,
                 QStringLiteral(
                     "select cols.COLUMN_NAME from all_constraints cons, all_cons_columns cols where "
                     "cons.CONSTRAINT_TYPE = 'P' and cons.CONSTRAINT_NAME = cols.CONSTRAINT_NAME and "
                     "cons.TABLE_NAME = cols.TABLE_NAME and cons.OWNER = cols.OWNER and cons.TABLE_NAME = "
                     ":p_table_name and cons.OWNER = :p_owner order by cols.POSITION"));
    }

    void quotedNamesReadLikePlainOnes()
    {
        const auto plain = m_dictionary.GetTableInfo(QStringLiteral("SCOTT"), QStringLiteral("EMP"));
        const auto quoted =
            m_dictionary.GetTableInfo(QStringLiteral("\"SCOTT\""), QStringLiteral(" \"EMP\" "));
        QCOMPARE(quoted->FieldTypes.ToQStringList(), plain->FieldTypes.ToQStringList());
        QCOMPARE(quoted->TableName, QStringLiteral(" \"EMP\" "));
    }

    void emptySchemaMeansAnyOwner()
    {
        const auto info = m_dictionary.GetTableInfo(QString(), QStringLiteral("EMP"));
        QVERIFY(info->FieldNames.Contains(QStringLiteral("ID")));
        QVERIFY(info->FieldNames.Contains(QStringLiteral("EMPNO")));
        QStringList keys = info->PrimaryKeyFields.ToQStringList();
        keys.sort();
        QCOMPARE(keys, QStringList({"EMPNO=-1", "ID=-1"}));
        for (const TDacTraceEvent &event : m_fixture.Statements) {
            QVERIFY(!event.Sql.contains(QStringLiteral(":p_owner")));
            QCOMPARE(event.Params.size(), std::size_t(1));
        }
    }

    void unknownTableHasNoColumns()
    {
        const auto info = m_dictionary.GetTableInfo(QStringLiteral("SCOTT"), QStringLiteral("NOPE"));
        QVERIFY(info->FieldNames.IsEmpty());
        QVERIFY(info->IndexTypes.IsEmpty());
        QVERIFY(m_dictionary.GetDBFieldTypes(QStringLiteral("SCOTT"), QStringLiteral("NOPE")).IsEmpty());
    }

    void readsCatalogTypeNames()
    {
        const TStringList types =
            m_dictionary.GetDBFieldTypes(QStringLiteral("SCOTT"), QStringLiteral("\"EMP\""));
        QCOMPARE(types.Values(QStringLiteral("ENAME")), QStringLiteral("VARCHAR2"));
        QCOMPARE(types.Values(QStringLiteral("STAMP")), QStringLiteral("TIMESTAMP(6)"));
        QCOMPARE(types.Count(), 10);
        QCOMPARE(types.Names(0), QStringLiteral("EMPNO"));
        const TDacTraceEvent &event = LastStatement(QStringLiteral("ALL_TAB_COLUMNS"));
        QCOMPARE(event.Sql,
                 QStringLiteral("select COLUMN_NAME, DATA_TYPE from ALL_TAB_COLUMNS where TABLE_NAME = "
                                ":p_table_name and OWNER = :p_owner order by COLUMN_ID"));
        QCOMPARE(event.Params.size(), std::size_t(2));
        QCOMPARE(event.Params[0].Value.AsString(), QStringLiteral("EMP"));
    }

    void listsSchemasWithPublic()
    {
        const TStringList schemas = m_dictionary.GetSchemas();
        QCOMPARE(schemas.ToQStringList(), QStringList({"HR", "PUBLIC", "SCOTT", "ZED"}));
        QCOMPARE(m_fixture.Statements.back().Sql,
                 QStringLiteral(
                     "select username from sys.all_users  union all  select 'PUBLIC' username from dual  "
                     "order by 1"));
    }

    void currentSchemaFailureGivesEmptyText()
    {
        // SQLite has no SYS_CONTEXT: the failure must come back as an empty text.
        QCOMPARE(m_dictionary.GetCurrentSchema(), QString());
    }

    void buildsTableStatements()
    {
        QCOMPARE(m_dictionary.GetDropTableSql(QStringLiteral("S"), QStringLiteral("T")),
                 QStringLiteral("drop table \"S\".\"T\""));
        QCOMPARE(m_dictionary.GetSelectSql(QString(), QStringLiteral("T")),
                 QStringLiteral("select * from \"T\""));
        QCOMPARE(m_dictionary.GetCountSql(QStringLiteral("S"), QStringLiteral("T")),
                 QStringLiteral("select count(1) from \"S\".\"T\""));
        QVERIFY(m_dictionary.SupportsSchema() == false); // the fixture's provider is SQLite
        QVERIFY(!m_dictionary.CanQueryRecCount(QStringLiteral("select * from t pivot (x)")));
    }

    void readsFieldNamesAndSwallowsFailures()
    {
        QCOMPARE(m_dictionary.GetFieldNames(QString(), QStringLiteral("dual")).ToQStringList(),
                 QStringList{"DUMMY"});
        QCOMPARE(m_fixture.Statements.back().Sql, QStringLiteral("select * from \"dual\" where 1=0"));
        QVERIFY(m_dictionary.GetFieldNames(QStringLiteral("NOSUCH"), QStringLiteral("dual")).IsEmpty());
    }
};

QTEST_GUILESS_MAIN(TestOracleDBDictionary)
#include "tst_UOracleDBDictionary.moc"
