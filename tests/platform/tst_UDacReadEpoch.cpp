// Whether a run may take a repeated read's earlier answer: only inside a run, and only while
// nothing but queries ran on any connection and no transaction ended.

#include "foundation/UException.h"
#include "platform/dac/UDacReadEpoch.h"
#include "tests/support/TSqliteFile.h"

#include <QTest>

class TestDacReadEpoch : public QObject
{
    Q_OBJECT

private slots:
    void nothingIsRememberedOutsideARun()
    {
        QVERIFY(UDacReadEpoch::Key().isEmpty());
        {
            const UDacReadEpoch::TRun run;
            QVERIFY(!UDacReadEpoch::Key().isEmpty());
        }
        QVERIFY(UDacReadEpoch::Key().isEmpty());
    }

    // What a statement or a transaction's end does to the answers read before it.
    void statementsThatMayChangeAnswersEndTheEpoch_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("same");
        QTest::newRow("a query") << "select * from t" << true;
        QTest::newRow("a query after a comment") << "/* rows */ -- and\n (select n from t)" << true;
        QTest::newRow("a query with a common table") << "with a as (select n from t) select * from a" << true;
        QTest::newRow("an insert") << "insert into t values (2)" << false;
        QTest::newRow("a table made") << "create table u (n int)" << false;
        QTest::newRow("a word that starts like a query") << "selected" << false;
        QTest::newRow("a commit") << "commit" << false;
        QTest::newRow("a rollback") << "rollback" << false;
    }
    void statementsThatMayChangeAnswersEndTheEpoch()
    {
        QFETCH(QString, step);
        QFETCH(bool, same);
        TSQLiteTestDatabase database;
        database.Exec(QStringLiteral("create table t (n int)"));
        database.Exec(QStringLiteral("insert into t values (1)"));
        const UDacReadEpoch::TRun run;
        TDacConnection &connection = *database.Connection;
        connection.StartTransaction();
        const QString before = UDacReadEpoch::Key();
        if (step == QLatin1String("commit")) {
            connection.Commit();
        } else if (step == QLatin1String("rollback")) {
            connection.Rollback();
        } else {
            TDacQuery query(&connection);
            query.SetSQL(step);
            try {
                query.Execute();
            } catch (const Exception &) {
                // A statement the database refuses may still have done part of its work.
            }
            query.Close();
        }
        QCOMPARE(UDacReadEpoch::Key() == before, same);
        if (connection.InTransaction())
            connection.Rollback();
    }

    // Rows written on one connection change what another one reads of the same database.
    void aWriteOnAnyConnectionEndsTheEpoch()
    {
        TSQLiteTestDatabase database;
        database.Exec(QStringLiteral("create table t (n int)"));
        std::unique_ptr<TDacConnection> other = database.Open();
        const UDacReadEpoch::TRun run;
        const QString before = UDacReadEpoch::Key();
        other->ExecSQL(QStringLiteral("insert into t values (1)"));
        QVERIFY(UDacReadEpoch::Key() != before);
    }
};

QTEST_GUILESS_MAIN(TestDacReadEpoch)
#include "tst_UDacReadEpoch.moc"
