// The SQL executor on a real SQLite file: statements run in turn and the first failure
// stops the run with the database's message.

#include "database/UDBObjectFactory.h"
#include "database/USqlExecutor.h"
#include "foundation/UException.h"
#include "platform/dac/UDacQuery.h"
#include "tests/testkind/TSqliteFixture.h"

#include <QTest>

namespace {
// Lists the names of every table in sqlite_master, sorted, so a result can be compared with a
// literal list.
QStringList TableNames(TDacConnection &connection)
{
    TDacQuery query(&connection);
    query.SetSQL(QStringLiteral("select name from sqlite_master where type = 'table' order by name"));
    query.Open();
    QStringList names;
    for (; !query.Eof(); query.Next())
        names << query.Fields(0).AsString();
    return names;
}
} // namespace

// All tests share one opened fixture, so each one drops the tables it made and leaves the file
// empty for the next.
class TestSqlExecutor : public QObject
{
    Q_OBJECT

private:
    TSqliteFixture m_fixture;

private slots:
    void initTestCase() { m_fixture.Open(); }

    void runsEveryStatement()
    {
        std::unique_ptr<TUniSqlExecutor> executor = TDBObjectFactory::CreateSqlExecutor(m_fixture.Connection);
        QCOMPARE(executor->Connection(), &m_fixture.Connection);
        // Three statements separated by semicolons and line breaks all run, and Execute returns
        // true.
        QVERIFY(executor->Execute(QStringLiteral("create table a (x integer);\ncreate table b (y text);\n"
                                                 "insert into a values (1);")));
        QCOMPARE(TableNames(m_fixture.Connection), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        // Only cleanup; the result is not checked.
        executor->Execute(QStringLiteral("drop table a; drop table b"));
    }

    void stopsAtTheFirstFailure()
    {
        std::unique_ptr<TUniSqlExecutor> executor = TDBObjectFactory::CreateSqlExecutor(m_fixture.Connection);
        try {
            // The second statement fails, so the first has already run and the third never does.
            executor->Execute(QStringLiteral("create table first (x integer);\n"
                                             "insert into missing_table values (1);\n"
                                             "create table third (x integer);"));
            QFAIL("a failing statement did not raise");
        } catch (const EDatabaseError &error) {
            QVERIFY2(error.Message().contains(QStringLiteral("missing_table")), qPrintable(error.Message()));
        }
        // Only first exists, which shows the run stopped at the failure without undoing what came
        // before.
        QCOMPARE(TableNames(m_fixture.Connection), QStringList{QStringLiteral("first")});

        // The executor is ready for the next text.
        QVERIFY(executor->Execute(QStringLiteral("drop table first")));
        QCOMPARE(TableNames(m_fixture.Connection), QStringList());
    }

    void withoutConnectionRaises()
    {
        // A default-constructed executor has no connection, so Execute throws instead of running
        // anything.
        TUniSqlExecutor executor;
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, executor.Execute(QStringLiteral("select 1")));
    }
};

QTEST_GUILESS_MAIN(TestSqlExecutor)
#include "tst_USqlExecutor.moc"
