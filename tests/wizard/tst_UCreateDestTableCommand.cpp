// Making a target table for an item: from the source table's definition with its indexes
// kept for later, or from a field list; failures are reported, not passed over.

#include "foundation/UException.h"
#include "foundation/UStringList.h"
#include "tests/wizard/TPartsFixture.h"
#include "wizard/parts/UCreateDestTableCommand.h"

#include <QTest>

// init gives each test a fresh fixture whose source holds EMP with index IX_JOB and DEPT with
// index IX_DNAME; cleanup frees it.
class TestCreateDestTableCommand : public QObject
{
    Q_OBJECT

    std::unique_ptr<TPartsFixture> m_parts;

    // Lists each target column as its name plus lowercased type, in declared order, for example
    // "ENAME varchar(10)".
    QStringList TargetColumns(const QString &table)
    {
        QStringList names;
        for (const QStringList &row : m_parts->Target->Rows(
                 QStringLiteral("select name || ' ' || lower(type) from pragma_table_info('%1') order by cid")
                     .arg(table)))
            names << row.first();
        return names;
    }
    // Only indexes with stored SQL are counted, so indexes SQLite creates on its own for
    // constraints are left out.
    int IndexCount(const QString &table)
    {
        return m_parts->Target
            ->Rows(QStringLiteral(
                       "select count(*) from sqlite_master where type = 'index' and sql is not null and "
                       "tbl_name = '%1'")
                       .arg(table))
            .front()
            .first()
            .toInt();
    }

private slots:
    void init()
    {
        m_parts = std::make_unique<TPartsFixture>();
        m_parts->Source->Exec(
            QStringLiteral("create table EMP (EMPNO integer primary key, ENAME varchar(10), "
                           "JOB varchar(9))"));
        m_parts->Source->Exec(QStringLiteral("create index IX_JOB on EMP (JOB)"));
        m_parts->Source->Exec(QStringLiteral("create table DEPT (DEPTNO integer, DNAME varchar(14))"));
        m_parts->Source->Exec(QStringLiteral("create index IX_DNAME on DEPT (DNAME)"));
    }
    void cleanup() { m_parts.reset(); }

    void sourceTableIndexesWaitAndRunOnce()
    {
        // Copying EMP makes the table with no indexes at first; IX_JOB is held until CreateIndexes
        // runs.
        TCreateDestTableCommand command(*m_parts->Target->Object);
        const QString name = command.CreateFromSourceTable(
            QStringLiteral("Sqlite"), QStringLiteral("main"), QStringLiteral("EMP"), QStringLiteral("Sqlite"),
            QStringLiteral("main"), QStringLiteral("EMP_COPY"));
        QCOMPARE(name, QStringLiteral("EMP_COPY"));
        QCOMPARE(TargetColumns(name), QStringList({"EMPNO integer", "ENAME varchar(10)", "JOB varchar(9)"}));
        QCOMPARE(IndexCount(name), 0);
        QVERIFY(command.HasPendingIndexes());
        command.CreateIndexes();
        QCOMPARE(IndexCount(name), 1);
        // Clearing the statement log shows that a second CreateIndexes issues nothing, because the
        // pending indexes are used up.
        m_parts->Target->Statements.clear();
        command.CreateIndexes();
        QCOMPARE(m_parts->Target->Statements, QStringList());
    }

    // The indexes of a table not yet made are dropped with it when the next table is made.
    void nextTableReplacesPendingIndexes()
    {
        TCreateDestTableCommand command(*m_parts->Target->Object);
        command.CreateFromSourceTable(QStringLiteral("Sqlite"), QStringLiteral("main"), QStringLiteral("EMP"),
                                      QStringLiteral("Sqlite"), QStringLiteral("main"), QStringLiteral("E1"));
        // The pending indexes from E1 are discarded by this next creation, so E1 never gets
        // IX_JOB.
        TStringList columns(QStringList{"A=integer"});
        command.CreateFromFieldList(QStringLiteral("main"), QStringLiteral("F1"), columns);
        QVERIFY(!command.HasPendingIndexes());
        command.CreateIndexes();
        QCOMPARE(IndexCount(QStringLiteral("E1")), 0);
    }

    void fieldListNamesFollowTheCreatorsRules()
    {
        TCreateDestTableCommand command(*m_parts->Target->Object);
        // "NOTE" has no type. Spaces in table and column names become underscores.
        TStringList columns(QStringList{"ID=integer", "first name=varchar(20)", "NOTE"});
        const QString name =
            command.CreateFromFieldList(QStringLiteral("main"), QStringLiteral("new table"), columns);
        QCOMPARE(name, QStringLiteral("new_table"));
        QCOMPARE(TargetColumns(name).size(), 3);
        QCOMPARE(TargetColumns(name).mid(0, 2), QStringList({"ID integer", "first_name varchar(20)"}));
        // NOTE's type comes from the creator, so only the name prefix is checked.
        QVERIFY(TargetColumns(name).at(2).startsWith(QStringLiteral("NOTE ")));
    }

    void failedCreationRaises()
    {
        // The target already has EMP, so the copy fails and raises, and no indexes are left
        // pending.
        m_parts->Target->Exec(QStringLiteral("create table EMP (X integer)"));
        TCreateDestTableCommand command(*m_parts->Target->Object);
        QVERIFY_THROWS_EXCEPTION(
            Exception, command.CreateFromSourceTable(QStringLiteral("Sqlite"), QStringLiteral("main"),
                                                     QStringLiteral("EMP"), QStringLiteral("Sqlite"),
                                                     QStringLiteral("main"), QStringLiteral("EMP")));
        QVERIFY(!command.HasPendingIndexes());
    }
};

QTEST_GUILESS_MAIN(TestCreateDestTableCommand)
#include "tst_UCreateDestTableCommand.moc"
