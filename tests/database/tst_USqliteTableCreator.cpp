/*
 * Drives the SQLite table creator against a real file and checks the statements it sends through
 * the shared SQL executor, as the fixture records them. Each creator is built from the provider's
 * name, then given the executor and a TTableInfo filled in by the test. The tests check three
 * things: the order in which the table and its indexes are created, that the first failure stops
 * every later statement while leaving the earlier ones in place, and that CreateTableOnly defers
 * the indexes until ExecuteIndexSql.
 */
#include "database/UDBObjectFactory.h"
#include "database/USqlExecutor.h"
#include "database/UTableCreator.h"
#include "database/UTableInfo.h"
#include "foundation/UException.h"
#include "platform/dac/UDacQuery.h"
#include "tests/testkind/TSqliteFixture.h"

#include <QTest>

namespace {
// Returns the SQL of each trace event in the order it ran; init clears the list so each test sees
// only its own statements.
QStringList ExecutedStatements(const TSqliteFixture &fixture)
{
    QStringList statements;
    for (const TDacTraceEvent &event : fixture.Statements)
        statements.append(event.Sql);
    return statements;
}

// Collects the first column of every row, joined with commas, so a whole result can be compared as
// one string.
QString QueryText(TDacConnection &connection, const QString &sql)
{
    TDacQuery query(&connection);
    query.SetSQL(sql);
    query.Open();
    QStringList rows;
    for (; !query.Eof(); query.Next())
        rows.append(query.Fields(0).AsString());
    return rows.join(QLatin1Char(','));
}
} // namespace

class TestSqliteTableCreator : public QObject
{
    Q_OBJECT

private:
    TSqliteFixture m_fixture;
    std::unique_ptr<TUniSqlExecutor> m_executor;

    // Each test gets a fresh creator but shares the executor and therefore the fixture's single
    // connection.
    std::unique_ptr<TTableCreator> NewCreator()
    {
        // As the database object makes it: by the kind's class rule.
        std::unique_ptr<TTableCreator> creator =
            TDBObjectFactory::CreateTableCreator(QStringLiteral("Sqlite"));
        creator->SetSqlExecutor(m_executor.get());
        return creator;
    }

private slots:
    void initTestCase()
    {
        m_fixture.Open();
        m_executor = TDBObjectFactory::CreateSqlExecutor(m_fixture.Connection);
    }

    // Tables from earlier tests stay in the file, so only the statement trace is reset.
    void init() { m_fixture.Statements.clear(); }

    void createsTableAndItsIndexesInOrder()
    {
        // CODE's default holds a single quote to test escaping, and IX_QTY has no IndexTypes
        // entry, so it must become a plain index.
        TTableInfo info(QStringLiteral("main"), QStringLiteral("orders"));
        info.FieldNames.SetCommaText(QStringLiteral("ID,CODE,QTY"));
        info.FieldTypes.SetCommaText(QStringLiteral("ID=integer,CODE=varchar(10),QTY=integer"));
        info.AutoIncFields.SetValues(QStringLiteral("ID"), QStringLiteral("-1"));
        info.PrimaryKeyFields.SetValues(QStringLiteral("ID"), QStringLiteral("-1"));
        info.DefaultValues.SetValues(QStringLiteral("CODE"), QStringLiteral("it's"));
        info.DefaultValues.SetValues(QStringLiteral("QTY"), QStringLiteral("0"));
        info.IndexFields.SetValues(QStringLiteral("UX_CODE"), QStringLiteral("CODE"));
        info.IndexTypes.SetValues(QStringLiteral("UX_CODE"), QStringLiteral("UNIQUE"));
        info.IndexFields.SetValues(QStringLiteral("IX_QTY"), QStringLiteral("QTY,CODE"));

        std::unique_ptr<TTableCreator> creator = NewCreator();
        creator->SetTableInfo(&info);
        QVERIFY(creator->CreateTable());

        const QStringList statements = ExecutedStatements(m_fixture);
        // The table comes first, then one statement per IndexFields entry in insertion order, each
        // name suffixed with the table name: UX_CODE becomes UX_CODE_orders.
        QCOMPARE(statements.size(), 3);
        QCOMPARE(statements[0], creator->GetCreateTableSql());
        QCOMPARE(statements[1],
                 QStringLiteral("create unique index \"UX_CODE_orders\" on \"orders\" (\"CODE\")"));
        QCOMPARE(statements[2],
                 QStringLiteral("create index \"IX_QTY_orders\" on \"orders\" (\"QTY\",\"CODE\")"));
        // The auto-increment column is the key itself, so no separate constraint.
        QVERIFY(!creator->GetCreateTableSql().contains(QStringLiteral("CONSTRAINT")));

        // The first insert leaves ID and CODE out, giving ID 1 and CODE it's; the second leaves
        // QTY out, giving ID 2 and QTY 0, hence 1:it's:5,2:b:0.
        m_fixture.Connection.ExecSQL(QStringLiteral("insert into orders (QTY) values (5)"));
        m_fixture.Connection.ExecSQL(QStringLiteral("insert into orders (CODE) values ('b')"));
        QCOMPARE(QueryText(m_fixture.Connection,
                           QStringLiteral("select ID || ':' || CODE || ':' || QTY from orders")),
                 QStringLiteral("1:it's:5,2:b:0"));
        QCOMPARE(QueryText(m_fixture.Connection,
                           QStringLiteral("select name from pragma_index_list('orders') order by name")),
                 QStringLiteral("IX_QTY_orders,UX_CODE_orders"));
    }

    void failingIndexStopsTheRestWithItsError()
    {
        // Index names are unique in the whole database, so this one is taken.
        m_fixture.Connection.ExecSQL(QStringLiteral("create table other (x)"));
        // The taken name already has the suffix, matching what IX_BAD becomes for table parts.
        m_fixture.Connection.ExecSQL(QStringLiteral("create index IX_BAD_parts on other (x)"));
        m_fixture.Statements.clear();
        TTableInfo info(QString(), QStringLiteral("parts"));
        info.FieldNames.SetCommaText(QStringLiteral("A,C"));
        info.IndexFields.SetValues(QStringLiteral("IX_A"), QStringLiteral("A"));
        info.IndexFields.SetValues(QStringLiteral("IX_BAD"), QStringLiteral("C"));
        // IX_C comes after IX_BAD, so it must never be sent once IX_BAD fails.
        info.IndexFields.SetValues(QStringLiteral("IX_C"), QStringLiteral("C"));

        std::unique_ptr<TTableCreator> creator = NewCreator();
        creator->SetTableInfo(&info);
        try {
            creator->CreateTable();
            QFAIL("an index whose name is taken must fail");
        } catch (const Exception &error) {
            QVERIFY2(error.Message().contains(QStringLiteral("IX_BAD_parts already exists")),
                     qPrintable(error.Message()));
        }
        for (const QString &statement : ExecutedStatements(m_fixture))
            QVERIFY2(!statement.contains(QStringLiteral("IX_C")), qPrintable(statement));
        // Nothing is rolled back: the table and IX_A, created before the failure, remain.
        QCOMPARE(
            QueryText(m_fixture.Connection, QStringLiteral("select name from pragma_index_list('parts')")),
            QStringLiteral("IX_A_parts"));
        QCOMPARE(
            QueryText(m_fixture.Connection, QStringLiteral("select name from pragma_table_info('parts')")),
            QStringLiteral("A,C"));
    }

    void failingCreateRunsNoIndex()
    {
        // The table already exists, so the create statement itself fails.
        m_fixture.Connection.ExecSQL(QStringLiteral("create table taken (A)"));
        m_fixture.Statements.clear();
        TTableInfo info(QString(), QStringLiteral("taken"));
        info.FieldNames.Add(QStringLiteral("A"));
        info.IndexFields.SetValues(QStringLiteral("IX_OTHER"), QStringLiteral("A"));
        std::unique_ptr<TTableCreator> creator = NewCreator();
        creator->SetTableInfo(&info);
        QVERIFY_THROWS_EXCEPTION(Exception, creator->CreateTable());
        // No index statement may follow the failed create.
        for (const QString &statement : ExecutedStatements(m_fixture))
            QVERIFY(!statement.contains(QStringLiteral("IX_OTHER")));
    }

    void createTableOnlyLeavesIndexesForLater()
    {
        TTableInfo info(QString(), QStringLiteral("later"));
        info.FieldNames.Add(QStringLiteral("A"));
        info.IndexFields.SetValues(QStringLiteral("IX"), QStringLiteral("A"));
        std::unique_ptr<TTableCreator> creator = NewCreator();
        creator->SetTableInfo(&info);
        // Only the create table statement runs here; the indexes wait for ExecuteIndexSql.
        QVERIFY(creator->CreateTableOnly());
        QCOMPARE(ExecutedStatements(m_fixture).size(), 1);
        QVERIFY(creator->ExecuteIndexSql());
        QCOMPARE(
            QueryText(m_fixture.Connection, QStringLiteral("select name from pragma_index_list('later')")),
            QStringLiteral("IX_later"));
    }
};

QTEST_GUILESS_MAIN(TestSqliteTableCreator)
#include "tst_USqliteTableCreator.moc"
