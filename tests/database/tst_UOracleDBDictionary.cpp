// The Oracle dictionary's statement texts and its answers where a query fails, on a SQLite
// file: a connection that has no Oracle catalog. What it reads from the catalog is tested
// on the client-library double, whose catalog views the definitions fill.

#include "database/oracle/UOracleDBDictionary.h"
#include "database/oracle/UOracleDBHelper.h"
#include "platform/dac/UDacConnection.h"
#include "tests/testkind/TSqliteFixture.h"

#include <QTest>

class TestOracleDBDictionary : public QObject
{
    Q_OBJECT

private:
    TSqliteFixture m_fixture;
    TOracleDBDictionary m_dictionary;

private slots:
    void initTestCase()
    {
        m_fixture.Open();
        for (const char *statement : {"create table dual (DUMMY text)", "insert into dual values ('X')"})
            m_fixture.Connection.ExecSQL(QString::fromLatin1(statement));
        m_dictionary.Bind(&m_fixture.Connection, std::make_unique<TOracleDBHelper>());
    }

    void init() { m_fixture.Statements.clear(); }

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
