// The SQL window's run without any window, on a SQLite file: a script's running total and the
// statement that stops it, the rows of a SELECT with their count, the defined values and the
// macros asked for, and the table whose rows the grid may edit.

#include "app/forms/USqlRun.h"
#include "platform/dac/UDacQuery.h"
#include "tests/app/forms/TSqlWindowDatabase.h"

#include <QTemporaryDir>
#include <QTest>

class TestSqlRun : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TDBObjectFactory> m_database;
    std::unique_ptr<TSqlRun> m_run;
    QStringList m_failures;
    QStringList m_statementErrors;
    QList<qint64> m_progress;
    QStringList m_asked;

    void Run(const QString &text)
    {
        m_run->Begin(text);
        m_run->Execute();
    }

    QString Count(const QString &table)
    {
        return TSqliteFile::Rows(*m_database->GetConnection(),
                                 QStringLiteral("select count(*) from ") + table)
            .front()
            .front();
    }

private slots:
    void initTestCase()
    {
        TSqlWindowDatabase::Register();
        QVERIFY(m_dir.isValid());
    }

    void init()
    {
        static int number = 0;
        m_database = TSqlWindowDatabase::Make(m_dir.filePath(QStringLiteral("run%1.db").arg(++number)));
        m_run = std::make_unique<TSqlRun>();
        m_run->SetDB(m_database.get());
        m_failures.clear();
        m_statementErrors.clear();
        m_progress.clear();
        m_asked.clear();
        m_run->OnFailure = [this](const QString &message) { m_failures << message; };
        m_run->OnStatementError = [this](const QString &message) { m_statementErrors << message; };
        m_run->OnProgress = [this](qint64 total) { m_progress << total; };
        m_run->AskValue = [this](const QString &name) {
            m_asked << name;
            return QStringLiteral("'z'");
        };
    }

    void cleanup()
    {
        m_run.reset();
        m_database.reset();
    }

    void scriptTotalsItsRowsAtEveryThousand()
    {
        const QString rows = QStringLiteral("with recursive n(v) as (select 1 union all select v + 1 from n "
                                            "where v < %1) insert into T select v, 'n' from n");
        Run(rows.arg(1000) + QStringLiteral(";\n") + rows.arg(500) + QStringLiteral(";\n") + rows.arg(500));
        QCOMPARE(m_run->TotalAffected(), 2000);
        QCOMPARE(m_progress, QList<qint64>({1000, 2000}));
        QVERIFY(m_failures.isEmpty());
        QVERIFY(!m_run->Query().Active());
        // A new run counts from nothing.
        Run(QStringLiteral("update T set NAME = 'x' where NAME = 'a'"));
        QCOMPARE(m_run->TotalAffected(), 1);
    }

    void failingStatementStopsTheScript()
    {
        Run(QStringLiteral("insert into T values (4, 'd');\ninsert into MISSING values (5);\n"
                           "insert into T values (6, 'f')"));
        QCOMPARE(m_statementErrors.size(), 1);
        QVERIFY2(m_statementErrors.first().contains(QStringLiteral("MISSING")),
                 qPrintable(m_statementErrors.first()));
        QCOMPARE(m_run->TotalAffected(), 1);
        QCOMPARE(Count(QStringLiteral("T")), QStringLiteral("4"));
    }

    void selectOpensItsRowsWithTheirCount()
    {
        Run(QStringLiteral("  SELECT ID, NAME FROM T order by ID"));
        QVERIFY(m_run->Query().Active());
        QCOMPARE(m_run->Query().Fields(1).AsString(), QStringLiteral("a"));
        QCOMPARE(m_run->RecordCountText(), QStringLiteral("3 record(s)  "));
        QVERIFY(m_failures.isEmpty());
    }

    void rowsThatCannotBeOpenedAreAFailure()
    {
        Run(QStringLiteral("select * from MISSING"));
        QCOMPARE(m_failures.size(), 1);
        QVERIFY2(m_failures.first().contains(QStringLiteral("MISSING")), qPrintable(m_failures.first()));
        QVERIFY(!m_run->Query().Active());
    }

    void definedValuesAndMacrosArePutIn()
    {
        Run(QStringLiteral("DEFINE id=2\nupdate T set NAME = &&value where ID = &&id"));
        // A defined name is put in; one that is not is asked for.
        QCOMPARE(m_asked, QStringList({QStringLiteral("value")}));
        QCOMPARE(
            TSqliteFile::Rows(*m_database->GetConnection(), QStringLiteral("select NAME from T where ID = 2"))
                .front()
                .front(),
            QStringLiteral("z"));
    }

    void updatingTableIsTheOneTableRead_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("table");
        QTest::newRow("plain") << "select * from T"
                               << "T";
        QTest::newRow("alias, where and order") << "SELECT ID, NAME FROM s.T x WHERE ID > 1 ORDER BY ID;"
                                                << "s.T";
        QTest::newRow("quoted name") << "select * from \"my \"\"T\"\"\" where ID = 1"
                                     << "\"my \"\"T\"\"\"";
        QTest::newRow("join") << "select a.ID from T a join T b on a.ID = b.ID"
                              << "";
        QTest::newRow("two tables") << "select * from T, U"
                                    << "";
        QTest::newRow("count") << "select count(*) from T"
                               << "";
        QTest::newRow("distinct") << "select distinct NAME from T"
                                  << "";
        QTest::newRow("group") << "select NAME from T where ID > 0 group by NAME"
                               << "";
        QTest::newRow("union") << "select ID from T where ID = 1 union select ID from T"
                               << "";
    }

    void updatingTableIsTheOneTableRead()
    {
        QFETCH(QString, statement);
        QFETCH(QString, table);
        QCOMPARE(TSqlRun::UpdatingTableOf(statement), table);
    }
};

QTEST_GUILESS_MAIN(TestSqlRun)
#include "tst_USqlRun.moc"
