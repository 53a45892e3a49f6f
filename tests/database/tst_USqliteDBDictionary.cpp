/*
 * Checks the SQLite dictionary and helper against a real file holding a fixed schema of two
 * tables, four indexes and a view. initTestCase builds both objects from class names that UDBUtil
 * derives from the connection's provider name, then binds the helper and the connection to the
 * dictionary. The tests that follow read that one shared dictionary: names of tables, views and
 * schemas, per-table definitions, keys, indexes and unique columns. The last test runs the
 * helper's upsert, limit and quoting output directly against the file.
 */
#include "database/UDBUtil.h"
#include "foundation/UException.h"
#include "foundation/URttiUtil.h"
#include "platform/dac/UDacQuery.h"
#include "tests/testkind/TSqliteFixture.h"
#include "tests/testkind/USqliteDBDictionary.h"
#include "tests/testkind/USqliteDBHelper.h"

#include <QTest>

namespace {
// dept's deptno is declared integer primary key, so SQLite keeps it as the rowid with no index of
// its own, while loc's unique constraint gets an automatic index. emp's key covers two columns,
// and its indexes cover one column (ename), two columns (deptno, sal) and one non-unique column,
// so each case below has a table to read.
const char *const Schema[] = {
    "create table dept (deptno integer primary key, dname varchar(14) not null default 'NONE', loc text "
    "unique, "
    "budget numeric(10,2) default 0, code char(3))",
    "create table emp (ename varchar(10), empno integer not null, deptno integer, sal numeric(7,2), "
    "badge text, primary key (empno, badge))",
    "create unique index ux_emp_ename on emp(ename)",
    "create unique index ux_emp_pair on emp(deptno, sal)",
    "create index ix_emp_dept on emp(deptno)",
    "create view v_emp as select * from emp",
};

// Wraps a QStringList so the helper's list parameters can be given as brace lists.
TStringList List(const QStringList &items)
{
    return TStringList(items);
}
} // namespace

class TestSqliteDBDictionary : public QObject
{
    Q_OBJECT

private:
    TSqliteFixture m_fixture;
    std::unique_ptr<TDBDictionary> m_dictionary;

private slots:
    // Every statement of Schema runs before any test, so all tests read the same tables.
    void initTestCase()
    {
        m_fixture.Open();
        for (const char *statement : Schema)
            m_fixture.Connection.ExecSQL(QString::fromLatin1(statement));
        // As the database object makes them: both classes by the kind's class rule.
        const QString kind = m_fixture.Connection.ProviderName;
        // The helper's class name is checked before it is used, so a change to the naming rule
        // fails here rather than inside CreateObject.
        QCOMPARE(UDBUtil::GetDBClassName(kind, QStringLiteral("DBHelper")),
                 QStringLiteral("USqliteDBHelper.TSqliteDBHelper"));
        m_dictionary = TRttiUtil::CreateObject<TDBDictionary>(
            UDBUtil::GetDBClassName(kind, QStringLiteral("DBDictionary")));
        QCOMPARE(m_dictionary->ClassName(), QStringLiteral("TSqliteDBDictionary"));
        // Bind receives the connection and a newly created helper, and the dictionary keeps them
        // for every later call.
        m_dictionary->Bind(&m_fixture.Connection, TRttiUtil::CreateObject<TDBHelper>(UDBUtil::GetDBClassName(
                                                      kind, QStringLiteral("DBHelper"))));
    }

    void listsTablesViewsAndSchemas()
    {
        QCOMPARE(m_dictionary->GetTableNames(QString()).ToQStringList(), QStringList({"dept", "emp"}));
        QCOMPARE(m_dictionary->GetViewNames(QString()).ToQStringList(), QStringList{"v_emp"});
        QCOMPARE(m_dictionary->GetSchemas().ToQStringList(), QStringList{"main"});
        QCOMPARE(m_dictionary->GetCurrentSchema(), QStringLiteral("main"));
        // SQLite does name a schema main, but the dictionary still reports that schemas are not
        // supported.
        QVERIFY(!m_dictionary->SupportsSchema());
    }

    // Names of schemas go without case, as the file's own; one it lacks is named.
    void unknownSchemaIsNamed()
    {
        // A schema name that differs from main only in case still lists both tables.
        QCOMPARE(m_dictionary->GetTableNames(QStringLiteral("MAIN")).ToQStringList(), QStringList({"dept", "emp"}));
        for (const bool views : {false, true}) {
            try {
                // Both listings check the schema name first and throw the same message, which
                // names the schema that was asked for and lists the ones the file has.
                views ? m_dictionary->GetViewNames(QStringLiteral("nowhere"))
                      : m_dictionary->GetTableNames(QStringLiteral("nowhere"));
                QFAIL("a schema the file lacks was listed");
            } catch (const EDatabaseError &error) {
                QCOMPARE(error.Message(),
                         QStringLiteral("Schema \"nowhere\" does not exist in this database (its schemas: main)"));
            }
        }
        // SQLite's own schema of temporary tables, listed once it is used.
        QVERIFY(m_dictionary->GetViewNames(QStringLiteral("temp")).IsEmpty());
    }

    void readsTableDefinition()
    {
        const auto info = m_dictionary->GetTableInfo(QString(), QStringLiteral("dept"));
        QCOMPARE(info->FieldNames.ToQStringList(), QStringList({"deptno", "dname", "loc", "budget", "code"}));
        QCOMPARE(info->FieldTypes.ToQStringList(),
                 QStringList({"deptno=integer", "dname=varchar(14)", "loc=text", "budget=numeric(10,2)",
                              "code=char(3)"}));
        QVERIFY(info->IsNotNull(QStringLiteral("dname")));
        QVERIFY(!info->IsNotNull(QStringLiteral("loc")));
        // Only columns that declare a default appear here; the quotes of the text default stay in
        // the value.
        QCOMPARE(info->DefaultValues.ToQStringList(), QStringList({"dname='NONE'", "budget=0"}));
        // The key column is listed in name=value form with the value -1, in the same form as the
        // other key lists.
        QCOMPARE(info->PrimaryKeyFields.ToQStringList(), QStringList{"deptno=-1"});
        // A column with no index reads "No" in IndexTypes.
        QCOMPARE(info->IndexTypes.Values(QStringLiteral("code")), QStringLiteral("No"));
        // The unique constraint's own index.
        QCOMPARE(info->IndexFields.Count(), 1);
        QCOMPARE(info->IndexFields.ValueFromIndex(0), QStringLiteral("loc"));
        QVERIFY(info->IsUniqueIndex(info->IndexFields.Names(0)));
    }

    void readsKeysAndIndexesOfSeveralColumns()
    {
        const auto info = m_dictionary->GetTableInfo(QString(), QStringLiteral("emp"));
        // Both key columns are listed, in the order the key declares them.
        QCOMPARE(info->PrimaryKeyFields.ToQStringList(), QStringList({"empno=-1", "badge=-1"}));
        // An index over two columns keeps its columns as one comma-joined value, in index order.
        QCOMPARE(info->IndexFields.Values(QStringLiteral("ux_emp_pair")), QStringLiteral("deptno,sal"));
        QCOMPARE(info->IndexTypes.Values(QStringLiteral("ix_emp_dept")), QStringLiteral("NON_UNIQUE"));
        QCOMPARE(info->IndexTypes.Values(QStringLiteral("ux_emp_ename")), QStringLiteral("UNIQUE"));
        QCOMPARE(
            m_dictionary->GetDBFieldTypes(QString(), QStringLiteral("emp")).Values(QStringLiteral("sal")),
            QStringLiteral("numeric(7,2)"));
        // An unknown table gives an empty definition rather than an error, unlike an unknown
        // schema.
        QVERIFY(m_dictionary->GetTableInfo(QString(), QStringLiteral("nope"))->FieldNames.IsEmpty());
    }

    void findsSingleColumnUniqueIndexes()
    {
        // ux_emp_pair spans two columns and the key spans two columns, so ename is the only column
        // that is unique by itself.
        QCOMPARE(m_dictionary->GetUniqueColumns(QString(), QStringLiteral("emp")).ToQStringList(),
                 QStringList{"ename"});
        // deptno does not appear because it has no index of its own, so loc, through its
        // constraint's index, is the only unique column.
        QCOMPARE(m_dictionary->GetUniqueColumns(QString(), QStringLiteral("dept")).ToQStringList(),
                 QStringList{"loc"});
    }

    void readsFieldNamesOfEmptySelect()
    {
        // The names come back in declared order, without any row being read.
        QCOMPARE(m_dictionary->GetFieldNames(QString(), QStringLiteral("emp")).ToQStringList(),
                 QStringList({"ename", "empno", "deptno", "sal", "badge"}));
    }

    void dialectStatementsRunOnTheFile()
    {
        TSqliteDBHelper helper;
        // The table name holds a double quote, written doubled inside the quoted identifier, so
        // the helper must escape it the same way.
        m_fixture.Connection.ExecSQL(
            QStringLiteral("create table \"odd\"\"name\" (k integer primary key, v text)"));
        const QString table = QStringLiteral("odd\"name");
        const QString upsert = helper.GetUpsertSql(QString(), table, QStringLiteral("k"), List({"k", "v"}),
                                                   List({":p_k_0", ":p_v_0"}));
        TDacQuery query(&m_fixture.Connection);
        query.SetSQL(upsert);
        // The third pair reuses key 1, so the upsert must update row 1's v from a to c rather than
        // fail or add a row.
        for (const auto &[key, value] : {std::pair{1, "a"}, std::pair{2, "b"}, std::pair{1, "c"}}) {
            query.ParamByName(QStringLiteral("p_k_0")).AsInteger(key);
            query.ParamByName(QStringLiteral("p_v_0")).AsString(QString::fromLatin1(value));
            query.ExecSQL();
        }
        TDacQuery select(&m_fixture.Connection);
        // Limiting the ordered select to 1 row must return only k=1, so Eof follows after a single
        // Next.
        select.SetSQL(helper.LimitRows(QStringLiteral("select k, v from ") +
                                           helper.GetQualifiedName(QString(), table) +
                                           QStringLiteral(" order by k"),
                                       1));
        select.Open();
        QCOMPARE(select.Fields(1).AsString(), QStringLiteral("c"));
        select.Next();
        QVERIFY(select.Eof());
        // When the only column given is the conflict column, there is nothing to update, so the
        // statement ends in DO NOTHING.
        QCOMPARE(helper.GetUpsertSql(QString(), QStringLiteral("t"), QStringLiteral("k"), List({"k"}),
                                     List({"1"})),
                 QStringLiteral("INSERT INTO \"t\" (\"k\") VALUES (1) ON CONFLICT (\"k\") DO NOTHING"));
        // A conflict column that is not among the given columns is refused before any SQL is
        // built.
        QVERIFY_THROWS_EXCEPTION(EArgumentError,
                                 helper.GetUpsertSql(QString(), QStringLiteral("t"), QStringLiteral("x"),
                                                     List({"k"}), List({"1"})));
    }
};

QTEST_GUILESS_MAIN(TestSqliteDBDictionary)
#include "tst_USqliteDBDictionary.moc"
