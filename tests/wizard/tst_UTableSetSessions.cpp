// Set sessions run end to end on two SQLite databases: similar tables into one table, and
// all tables of a schema into another schema with targets that exist and targets that are
// "To Be Created". SQLite has no schemas of its own: the test kind calls its main database
// "main", so both sessions name "main" as source and destination schema.

#include "engine/model/UDestOptions.h"
#include "engine/model/UDestSetOptions.h"
#include "foundation/UStringList.h"
#include "tests/wizard/TSetsFixture.h"
#include "wizard/framework/UNToNItemMapOptions.h"
#include "wizard/parts/UTableItemMapDestColumnOptions.h"

#include <QTest>

namespace {
// Joins each row's values with "|" so a whole result set can be compared as one QStringList; for
// example the row {"7369", "SMITH"} becomes "7369|SMITH", and no rows give an empty list.
QStringList Flattened(const std::vector<QStringList> &rows)
{
    QStringList result;
    for (const QStringList &row : rows)
        result << row.join(QLatin1Char('|'));
    return result;
}

// Keeps, in their original order, the statements that start with `start` once surrounding
// whitespace is trimmed, ignoring case. A prefix of "create " therefore catches both "create
// table" and "create index" statements.
QStringList Matching(const QStringList &statements, const QString &start)
{
    QStringList result;
    for (const QString &statement : statements)
        if (statement.trimmed().startsWith(start, Qt::CaseInsensitive))
            result << statement;
    return result;
}
} // namespace

// Each test slot gets a fresh fixture from init() and drops it in cleanup(), so no test sees
// tables or sessions left by another.
class TestTableSetSessions : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSetsFixture> m_sets;

    // Runs a query on the target database and flattens its rows, so expectations can be written as
    // lists like {"1|700|1200"}.
    QStringList TargetRows(const QString &sql) { return Flattened(m_sets->Target->Rows(sql)); }

    // Writes the four-table session used by several tests under the section "Load". EMP and DEPT
    // go to existing targets, while BONUS and SALGRADE are "To Be Created". Only the load type
    // changes between callers, and `extra` lines follow the fixed ones.
    QString AllTablesFile(const QString &name, const QString &loadType, const QStringList &extra = {})
    {
        QStringList lines = {
            QStringLiteral("ConvertType=TableSetToTableSet"),
            QStringLiteral("SourceType=TableSet"),
            QStringLiteral("DestType=TableSet"),
            QStringLiteral("SourceSchema=main"),
            QStringLiteral("SelectedItems=EMP,DEPT,BONUS,SALGRADE"),
            QStringLiteral("DestSchema=main"),
            QStringLiteral("LoadType=") + loadType,
            QStringLiteral(
                "TableMaps=-1;EMP;EMP|-1;DEPT;DEPT|-1;BONUS;To Be Created|-1;SALGRADE;To Be Created"),
            // DEPT has no stored map: it is mapped by name.
            QStringLiteral("FieldsMaps=\"EMP=-1;EMPNO;ID;;0|-1;ENAME;NAME;;0|0;NOTE;;;0\""),
        };
        // `lines << extra` appends to the local copy before writing, so the fixed keys always come
        // first in the file.
        return m_sets->WriteIni(name, QStringLiteral("Load"), lines << extra);
    }

private slots:
    // Builds the source and target tables afresh before every test slot.
    void init()
    {
        m_sets = std::make_unique<TSetsFixture>();
        TPartsDatabase &source = *m_sets->Source;
        // SALES1 to SALES3 get i + 1 rows each, which is 2 + 3 + 4 = 9 rows in all. ID is i*10 +
        // row, so SALES2 holds 21, 22 and 23 with names "n2_21" to "n2_23" and prices such as
        // 21.5.
        for (int i = 1; i <= 3; ++i) {
            source.Exec(QStringLiteral("create table SALES%1 (ID integer, NAME text, PRICE numeric)").arg(i));
            for (int row = 1; row <= i + 1; ++row)
                source.Exec(QStringLiteral("insert into SALES%1 values (%2, 'n%1_%2', %2.5)")
                                .arg(i)
                                .arg(i * 10 + row));
        }
        // EMP maps onto the target's ID and NAME columns through the stored FieldsMaps entry,
        // while NOTE is carried in that entry without a target name.
        source.Exec(QStringLiteral("create table EMP (EMPNO integer, ENAME text, NOTE text)"));
        source.Exec(QStringLiteral("insert into EMP values (7369, 'SMITH', 'x'), (7499, 'ALLEN', 'y')"));
        // The quoted column "d.name" has a dot that the target lacks: the target DEPT names it
        // D_NAME. The text value 'Null' checks that a string spelled like null is copied as text.
        source.Exec(QStringLiteral("create table DEPT (DEPTNO integer, \"d.name\" text, LOC text)"));
        source.Exec(
            QStringLiteral("insert into DEPT values (10, 'Null', 'NEW YORK'), (20, 'RESEARCH', 'DALLAS')"));
        // BONUS and SALGRADE each carry one index, so the tests can see whether a made table gets
        // its source's indexes, and how many times.
        source.Exec(QStringLiteral("create table BONUS (ENAME text, JOB text, SAL integer)"));
        source.Exec(QStringLiteral("create index IX_BONUS_JOB on BONUS (JOB)"));
        source.Exec(QStringLiteral("insert into BONUS values ('KING', 'PRESIDENT', 5000)"));
        source.Exec(QStringLiteral("create table SALGRADE (GRADE integer, LOSAL integer, HISAL integer)"));
        source.Exec(QStringLiteral("create unique index IX_SALGRADE on SALGRADE (GRADE)"));
        source.Exec(QStringLiteral("insert into SALGRADE values (1, 700, 1200), (2, 1201, 1400)"));

        // The target starts with tables only for ALL_SALES, EMP and DEPT. BONUS and SALGRADE are
        // absent, so they must be made.
        TPartsDatabase &target = *m_sets->Target;
        target.Exec(QStringLiteral("create table ALL_SALES (ID integer, NAME text, PRICE numeric)"));
        // This old row must vanish in the similar-tables test; the expected result holds only the
        // nine source rows.
        target.Exec(QStringLiteral("insert into ALL_SALES values (1, 'old', 1)"));
        // Target EMP lists its columns in another order than the map's targets, and its one old
        // row shows whether a load type keeps or clears existing rows.
        target.Exec(QStringLiteral("create table EMP (NAME text, ID integer)"));
        target.Exec(QStringLiteral("insert into EMP values ('old', 1)"));
        // Target DEPT orders its columns differently and has an extra column EXTRA that no source
        // column fills, so EXTRA reads back as null.
        target.Exec(QStringLiteral("create table DEPT (LOC text, D_NAME text, DEPTNO integer, EXTRA text)"));
    }
    // Dropping the fixture here lets the next init() start from new databases.
    void cleanup() { m_sets.reset(); }

    // Three similar tables into one: the target is emptied before the first item only.
    void similarTablesGoIntoOneTable()
    {
        // A set-to-table session: three source tables all feed ALL_SALES in the same schema.
        const QString path = m_sets->WriteIni(
            QStringLiteral("sales.uls"), QStringLiteral("Load"),
            {QStringLiteral("ConvertType=TableSetToTable"), QStringLiteral("SourceType=TableSet"),
             QStringLiteral("DestType=Table"), QStringLiteral("SourceSchema=main"),
             QStringLiteral("SelectedItems=SALES1,SALES2,SALES3"), QStringLiteral("DestSchema=main"),
             QStringLiteral("DestTable=ALL_SALES"), QStringLiteral("LoadType=1")});
        // Two runs from the same file must each leave exactly the nine source rows. So neither the
        // old row nor the first run's rows survive, and the second table's rows do not wipe the
        // first's.
        for (int run = 1; run <= 2; ++run) {
            auto session = m_sets->Load(path);
            // One item per selected table.
            QCOMPARE(session->ItemCount(), 3);
            // Starts at -1 so the compare below can only pass if Run writes a failure count.
            int failed = -1;
            const QStringList lines = m_sets->Run(*session, &failed);
            QCOMPARE(failed, 0);
            // 2 + 3 + 4 rows from SALES1 to SALES3 give the nine records counted here.
            QVERIFY2(lines.contains(QStringLiteral("Total Convert Records: 9")),
                     qPrintable(lines.join('\n')));
            QCOMPARE(TargetRows(QStringLiteral("select ID, NAME from ALL_SALES order by ID")),
                     QStringList({"11|n1_11", "12|n1_12", "21|n2_21", "22|n2_22", "23|n2_23", "31|n3_31",
                                  "32|n3_32", "33|n3_33", "34|n3_34"}));
        }
    }

    // Round trip of a set-to-table session that names no schema on either side.
    void similarTablesSessionSavesAndReloads()
    {
        const QString path = m_sets->WriteIni(
            QStringLiteral("sales.uls"), QStringLiteral("Load"),
            {QStringLiteral("ConvertType=TableSetToTable"), QStringLiteral("SourceType=TableSet"),
             QStringLiteral("DestType=Table"), QStringLiteral("SelectedItems=SALES1,SALES3"),
             QStringLiteral("DestTable=ALL_SALES"), QStringLiteral("LoadType=0")});
        // Loads, saves over the same file, then reloads it, so SameAs checks that nothing is lost
        // or changed by a save.
        auto session = m_sets->Load(path);
        session->SaveToFile(path);
        auto reloaded = m_sets->Load(path);
        QVERIFY(reloaded->SameAs(*session));
        // The selected items are written back in their chosen order, SALES1 then SALES3.
        QCOMPARE(TPartsFixture::Read(path, QStringLiteral("Load"), QStringLiteral("SelectedItems")),
                 QStringLiteral("SALES1,SALES3"));
        // Without a source schema the set stands for the source database.
        QCOMPARE(reloaded->Description(), QStringLiteral("From : ") + m_sets->Source->Path +
                                              QStringLiteral("\r\nTo : DB: ") + m_sets->Target->Path +
                                              QStringLiteral(", Table: ALL_SALES"));
    }

    // Two targets exist, two are made: the new ones get their source's columns and indexes,
    // each index once; the session is run a second time from the same file, as the command
    // line does, when the made tables exist but the file still says "To Be Created".
    void allTablesOfASchemaRunTwice()
    {
        // Replace mode: existing targets lose their old rows, so target EMP ends with only the two
        // source rows.
        const QString path = AllTablesFile(QStringLiteral("all.ula"), QStringLiteral("Replace"));
        for (int run = 1; run <= 2; ++run) {
            // Clears the recorded target statements so each run's checks see only the statements
            // of that run.
            m_sets->Target->Statements.clear();
            auto session = m_sets->Load(path);
            // One item for each of EMP, DEPT, BONUS and SALGRADE.
            QCOMPARE(session->ItemCount(), 4);
            int failed = -1;
            const QStringList lines = m_sets->Run(*session, &failed);
            QVERIFY2(failed == 0, qPrintable(lines.join('\n')));
            // EMP 2 + DEPT 2 + BONUS 1 + SALGRADE 2 = 7 records, on both runs.
            QVERIFY2(lines.contains(QStringLiteral("Total Convert Records: 7")),
                     qPrintable(lines.join('\n')));

            // EMPNO and ENAME land in ID and NAME through the stored map, whatever order the
            // target columns are in.
            QCOMPARE(TargetRows(QStringLiteral("select ID, NAME from EMP order by ID")),
                     QStringList({"7369|SMITH", "7499|ALLEN"}));
            // Mapped by name, the dotted name in its cleaned form; "Null" stays a text.
            QCOMPARE(
                TargetRows(QStringLiteral("select DEPTNO, D_NAME, LOC, EXTRA from DEPT order by DEPTNO")),
                QStringList({"10|Null|NEW YORK|<null>", "20|RESEARCH|DALLAS|<null>"}));
            // BONUS was made from its source, so its columns and single row come across unchanged.
            QCOMPARE(TargetRows(QStringLiteral("select * from BONUS")), QStringList({"KING|PRESIDENT|5000"}));
            QCOMPARE(TargetRows(QStringLiteral("select * from SALGRADE order by GRADE")),
                     QStringList({"1|700|1200", "2|1201|1400"}));
            // The filter `sql is not null` leaves out indexes SQLite makes on its own. One row per
            // table means BONUS and SALGRADE each hold exactly one index, and EMP and DEPT none,
            // even after two runs.
            QCOMPARE(TargetRows(
                         QStringLiteral("select tbl_name from sqlite_master where type = 'index' and sql is "
                                        "not null order by tbl_name")),
                     QStringList({"BONUS", "SALGRADE"}));

            // Statements that made a table.
            const QStringList created = Matching(m_sets->Target->Statements, QStringLiteral("create table"));
            // Every create statement, tables and indexes alike; subtracting the table count leaves
            // the index count.
            const QStringList indexes = Matching(m_sets->Target->Statements, QStringLiteral("create "));
            if (run == 1) {
                // The first run makes BONUS and SALGRADE, two tables with one index each.
                QCOMPARE(created.size(), 2);
                QCOMPARE(indexes.size() - created.size(), 2);
                // After the run, the session's field maps hold a by-name entry built for the made
                // SALGRADE, while DEPT, mapped by name to an existing table, still has no stored
                // entry.
                auto *destColumn = dynamic_cast<TTableItemMapDestColumnOptions *>(
                    dynamic_cast<TNToNItemMapOptions *>(session->ItemMapOptions())->DestColumnOptions());
                QCOMPARE(destColumn->FieldsMaps().Values(QStringLiteral("SALGRADE")),
                         QStringLiteral("-1;GRADE;GRADE;;0|-1;LOSAL;LOSAL;;0|-1;HISAL;HISAL;;0"));
                QCOMPARE(destColumn->FieldsMaps().Values(QStringLiteral("DEPT")), QString());
            } else {
                // On the second run the file still says "To Be Created", but the tables and their
                // indexes are found, so no create statement of any kind is issued.
                QCOMPARE(indexes, QStringList());
            }
        }
    }

    // Each table the run makes is named with its source, and the summary counts them; a run
    // that finds them made counts none. A misspelt target in TableMaps is made as well, and
    // said so.
    void madeTablesAreNamedAndCounted()
    {
        // DEPT points at DEPT_HSTORY and SALGRADE at SALGRADE, neither of which exists in the
        // target, so both are made under those names along with BONUS.
        const QString path = m_sets->WriteIni(
            QStringLiteral("made.ula"), QStringLiteral("Load"),
            {QStringLiteral("ConvertType=TableSetToTableSet"), QStringLiteral("SourceType=TableSet"),
             QStringLiteral("DestType=TableSet"), QStringLiteral("SourceSchema=main"),
             QStringLiteral("SelectedItems=EMP,DEPT,BONUS,SALGRADE"), QStringLiteral("DestSchema=main"),
             QStringLiteral("LoadType=Replace"),
             QStringLiteral("TableMaps=-1;EMP;EMP|-1;DEPT;DEPT_HSTORY|-1;BONUS;To Be Created|-1;SALGRADE;SALGRADE"),
             QStringLiteral("FieldsMaps=\"EMP=-1;EMPNO;ID;;0|-1;ENAME;NAME;;0|0;NOTE;;;0\"")});
        for (int run = 1; run <= 2; ++run) {
            auto session = m_sets->Load(path);
            int failed = -1;
            const QStringList lines = m_sets->Run(*session, &failed);
            QVERIFY2(failed == 0, qPrintable(lines.join('\n')));
            // Only the per-table creation messages, kept in the order the items ran.
            const QStringList made = lines.filter(QStringLiteral("Created the table "));
            if (run == 1) {
                // The three made tables appear in item order, each with its schema, its source
                // table, and the missing name that caused it.
                QCOMPARE(made, QStringList({"Created the table main.DEPT_HSTORY for the source table DEPT (the "
                                            "target schema had no table DEPT_HSTORY)",
                                            "Created the table main.BONUS for the source table BONUS (the target "
                                            "schema had no table BONUS)",
                                            "Created the table main.SALGRADE for the source table SALGRADE (the "
                                            "target schema had no table SALGRADE)"}));
                QVERIFY2(lines.contains(QStringLiteral("Created 3 tables")), qPrintable(lines.join('\n')));
            } else {
                // The second run finds all three tables already made, so it reports none and
                // counts zero.
                QCOMPARE(made, QStringList());
                QVERIFY2(lines.contains(QStringLiteral("Created 0 tables")), qPrintable(lines.join('\n')));
            }
        }
    }

    // A made table's indexes run after its item, not again after the items that follow it.
    void indexesRunOnceAfterTheirTable()
    {
        // Append mode with no schema keys. FieldsMaps here is written without the surrounding
        // quotes.
        const QString path = m_sets->WriteIni(
            QStringLiteral("order.ula"), QStringLiteral("Load"),
            {QStringLiteral("ConvertType=TableSetToTableSet"), QStringLiteral("SourceType=TableSet"),
             QStringLiteral("DestType=TableSet"), QStringLiteral("SelectedItems=BONUS,EMP"),
             QStringLiteral("LoadType=Append"), QStringLiteral("TableMaps=-1;BONUS;To Be Created|-1;EMP;EMP"),
             QStringLiteral("FieldsMaps=EMP=-1;EMPNO;ID;;0|-1;ENAME;NAME;;0|0;NOTE;;;0")});
        auto session = m_sets->Load(path);
        // Run is called without a failure count; only the statements and rows are checked.
        m_sets->Run(*session);
        // Reduces the statement log to a sequence of kinds, keeping only create and insert
        // statements.
        QStringList order;
        for (const QString &statement : m_sets->Target->Statements)
            if (statement.startsWith(QStringLiteral("create"), Qt::CaseInsensitive) ||
                statement.startsWith(QStringLiteral("insert"), Qt::CaseInsensitive)) {
                // The kind is the first two words, lowercased, such as "create table" or "insert
                // into".
                const QString kind = statement.section(QLatin1Char(' '), 0, 1).toLower();
                // Repeated statements of the same kind collapse into one entry, so several inserts
                // in a row count once.
                if (order.isEmpty() || order.last() != kind)
                    order << kind;
            }
        // BONUS is made, filled, then indexed; EMP's inserts follow. A second "create index" after
        // EMP would break this order.
        QCOMPARE(order, QStringList({"create table", "insert into", "create index", "insert into"}));
        // Append keeps target EMP's old row and adds the two source rows, giving 3.
        QCOMPARE(TargetRows(QStringLiteral("select count(*) from EMP")), QStringList({"3"}));
    }

    // A target that cannot be made fails its item, which copies nothing; the others run.
    void failedTableCreationFailsTheItem()
    {
        // A view already named BONUS stops a table of that name being made.
        m_sets->Target->Exec(QStringLiteral("create view BONUS as select 1 as X"));
        const QString path = AllTablesFile(QStringLiteral("fail.ula"), QStringLiteral("Replace"));
        auto session = m_sets->Load(path);
        int failed = -1;
        const QStringList lines = m_sets->Run(*session, &failed);
        // Only the BONUS item fails; the other three run.
        QCOMPARE(failed, 1);
        QVERIFY2(lines.contains(QStringLiteral("Failed (partly) 1 tables")), qPrintable(lines.join('\n')));
        const QString failure = lines.filter(QStringLiteral("Can not create the destination table")).value(0);
        QVERIFY2(failure.contains(QStringLiteral("BONUS")), qPrintable(lines.join('\n')));
        // SALGRADE comes after BONUS in the item list and still gets its two rows.
        QCOMPARE(TargetRows(QStringLiteral("select count(*) from SALGRADE")), QStringList({"2"}));
        // The view still yields its single row of 1, so nothing was written under the name BONUS.
        QCOMPARE(TargetRows(QStringLiteral("select * from BONUS")), QStringList({"1"}));
    }

    // "Struct Only" makes the tables with their indexes and copies no rows.
    void structOnlyMakesTablesWithoutRows()
    {
        // Same four tables, but with the load type that copies no rows.
        const QString path = AllTablesFile(QStringLiteral("struct.ula"), QStringLiteral("Struct Only"));
        auto session = m_sets->Load(path);
        int failed = -1;
        const QStringList lines = m_sets->Run(*session, &failed);
        QVERIFY2(failed == 0, qPrintable(lines.join('\n')));
        // SALGRADE is made with no rows but keeps its one index.
        QCOMPARE(TargetRows(QStringLiteral("select count(*) from SALGRADE")), QStringList({"0"}));
        QCOMPARE(TargetRows(QStringLiteral("select count(*) from sqlite_master where type = 'index' and "
                                           "tbl_name = 'SALGRADE'")),
                 QStringList({"1"}));
        // Target EMP keeps its one old row, so this mode does not clear existing targets either.
        QCOMPARE(TargetRows(QStringLiteral("select count(*) from EMP")), QStringList({"1"}));
    }

    // A made target takes the cleaned name its items write into, and a later run finds it.
    void madeTargetTakesTheCleanedName()
    {
        // A source name containing "/", which the made target must not keep as it stands.
        m_sets->Source->Exec(QStringLiteral("create table \"PAY/2024\" (ID integer, AMOUNT numeric)"));
        m_sets->Source->Exec(QStringLiteral("insert into \"PAY/2024\" values (1, 10.5), (2, 20.25)"));
        const QString path = m_sets->WriteIni(
            QStringLiteral("slash.ula"), QStringLiteral("Load"),
            {QStringLiteral("ConvertType=TableSetToTableSet"), QStringLiteral("SourceType=TableSet"),
             QStringLiteral("DestType=TableSet"), QStringLiteral("SelectedItems=PAY/2024"),
             QStringLiteral("LoadType=Replace"), QStringLiteral("TableMaps=-1;PAY/2024;To Be Created")});
        // The second run must find the table made by the first under its cleaned name and not make
        // another.
        for (int run = 1; run <= 2; ++run) {
            auto session = m_sets->Load(path);
            int failed = -1;
            const QStringList lines = m_sets->Run(*session, &failed);
            QVERIFY2(failed == 0, qPrintable(lines.join('\n')));
            // "/" became "_" in the made table's name. Replace leaves the two source rows on each
            // run.
            QCOMPARE(TargetRows(QStringLiteral("select ID, AMOUNT from PAY_2024 order by ID")),
                     QStringList({"1|10.5", "2|20.25"}));
        }
    }

    // An existing target whose name holds "/" or "\\" is written under its own name: the
    // cleaned name is only for a table to be made.
    void existingTargetKeepsItsOwnName_data()
    {
        // Each row pairs a table name with the cleaned name a made table would get. In the
        // expected names each "/" and "\" becomes "_", while "--" stays as written.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("slash") << "PAY/2024"
                               << "PAY_2024";
        QTest::newRow("comment marks") << "dash -- x /* y"
                                       << "dash -- x _* y";
        QTest::newRow("backslash") << "A\\B"
                                   << "A_B";
    }
    void existingTargetKeepsItsOwnName()
    {
        QFETCH(QString, name);
        QFETCH(QString, cleaned);
        // Double quotes let SQLite accept names containing "/", "\", spaces or dashes.
        const QString quoted = QLatin1Char('"') + name + QLatin1Char('"');
        m_sets->Source->Exec(QStringLiteral("create table %1 (ID integer, AMOUNT numeric)").arg(quoted));
        m_sets->Source->Exec(QStringLiteral("insert into %1 values (1, 10.5), (2, 20.25)").arg(quoted));
        // The target already holds a table under the exact source name, with one row that Replace
        // must remove.
        m_sets->Target->Exec(QStringLiteral("create table %1 (ID integer, AMOUNT numeric)").arg(quoted));
        m_sets->Target->Exec(QStringLiteral("insert into %1 values (9, 9)").arg(quoted));
        const QString path = m_sets->WriteIni(
            QStringLiteral("own.ula"), QStringLiteral("Load"),
            {QStringLiteral("ConvertType=TableSetToTableSet"), QStringLiteral("SourceType=TableSet"),
             QStringLiteral("DestType=TableSet"), QStringLiteral("SelectedItems=\"") + name + QLatin1Char('"'),
             QStringLiteral("LoadType=Replace"), QStringLiteral("TableMaps=-1;%1;%1").arg(name),
             QStringLiteral("FieldsMaps=\"%1=-1;ID;ID;;0|-1;AMOUNT;AMOUNT;;0\"").arg(name)});
        auto session = m_sets->Load(path);
        int failed = -1;
        const QStringList lines = m_sets->Run(*session, &failed);
        QVERIFY2(failed == 0, qPrintable(lines.join('\n')));
        // Rows are read through the original quoted name: only the two source rows remain, and the
        // old row 9 is gone.
        QCOMPARE(TargetRows(QStringLiteral("select ID, AMOUNT from %1 order by ID").arg(quoted)),
                 QStringList({"1|10.5", "2|20.25"}));
        // No table under the cleaned name was made alongside it.
        QCOMPARE(TargetRows(QStringLiteral("select count(*) from sqlite_master where name = '%1'").arg(cleaned)),
                 QStringList({"0"}));
    }

    // Nothing of a source without a stored map matches its existing target: the item fails
    // with a message instead of copying into the wrong columns.
    void unmatchedTargetWithoutMapFails()
    {
        // Target DEPT is rebuilt with two columns, A and B, that match no source column by name.
        m_sets->Target->Exec(QStringLiteral("drop table DEPT"));
        m_sets->Target->Exec(QStringLiteral("create table DEPT (A text, B text)"));
        const QString path = AllTablesFile(QStringLiteral("nomatch.ula"), QStringLiteral("Replace"));
        auto session = m_sets->Load(path);
        int failed = -1;
        const QStringList lines = m_sets->Run(*session, &failed);
        // Only DEPT fails; the message names it as lacking a field map.
        QCOMPARE(failed, 1);
        QVERIFY2(!lines.filter(QStringLiteral("No field map for DEPT")).isEmpty(),
                 qPrintable(lines.join('\n')));
    }

    // A source without a stored map whose target has as many columns, one of another name:
    // the item is refused before its first row, naming the column, the table and the key
    // that would map it; the other items run.
    void columnWithoutTargetOfItsNameFailsItsItem()
    {
        // Target DEPT now has three columns, as the source does, but AMOUNT stands where the
        // source has LOC.
        m_sets->Target->Exec(QStringLiteral("drop table DEPT"));
        m_sets->Target->Exec(QStringLiteral("create table DEPT (DEPTNO integer, D_NAME text, AMOUNT text)"));
        const QString path = AllTablesFile(QStringLiteral("lacks.ula"), QStringLiteral("Replace"));
        auto session = m_sets->Load(path);
        int failed = -1;
        const QStringList lines = m_sets->Run(*session, &failed);
        QCOMPARE(failed, 1);
        const QString failure = lines.filter(QStringLiteral("No field map for DEPT")).value(0);
        // The message names the unmatched source column LOC and the target table with its schema.
        QVERIFY2(failure.contains(QStringLiteral("its column \"LOC\" matches no column of the target table "
                                                 "main.DEPT")),
                 qPrintable(lines.join('\n')));
        // It also names the session key where a map for DEPT could be stored.
        QVERIFY2(failure.contains(QStringLiteral("in the key \"FieldsMaps\"")), qPrintable(failure));
        // The refusal comes before any row, so DEPT stays empty.
        QCOMPARE(TargetRows(QStringLiteral("select count(*) from DEPT")), QStringList({"0"}));
        // SALGRADE runs after the failed DEPT item and still gets both rows.
        QCOMPARE(TargetRows(QStringLiteral("select count(*) from SALGRADE")), QStringList({"2"}));
    }

    // A schema other than the connection's own, holding a table the own schema holds too:
    // saved and reopened, the session still copies from the schema chosen.
    void allTablesSessionKeepsItsChosenSchema()
    {
        {
            // Scoped so `other` is destroyed before the file is attached to the source connection.
            // The file holds its own EMP with one row, JAMES.
            TDacConnection other;
            TSqliteFile::Open(other, m_sets->FilePath(QStringLiteral("other.db")));
            other.ExecSQL(QStringLiteral("create table EMP (EMPNO integer, ENAME text, NOTE text)"));
            other.ExecSQL(QStringLiteral("insert into EMP values (7900, 'JAMES', 'z')"));
        }
        // Attaching the file makes OTHER a second schema on the source connection, next to main,
        // and both hold a table called EMP.
        m_sets->Source->Object->GetConnection()->ExecSQL(
            QStringLiteral("attach database '%1' as OTHER").arg(m_sets->FilePath(QStringLiteral("other.db"))));
        const QString path = m_sets->WriteIni(
            QStringLiteral("other.ula"), QStringLiteral("Load"),
            {QStringLiteral("ConvertType=TableSetToTableSet"), QStringLiteral("SourceType=TableSet"),
             QStringLiteral("DestType=TableSet"), QStringLiteral("SourceSchema=OTHER"),
             QStringLiteral("SelectedItems=EMP"), QStringLiteral("DestSchema=main"),
             QStringLiteral("LoadType=Replace"), QStringLiteral("TableMaps=-1;EMP;EMP"),
             QStringLiteral("FieldsMaps=\"EMP=-1;EMPNO;ID;;0|-1;ENAME;NAME;;0|0;NOTE;;;0\"")});
        // One load and save must write SourceSchema back as OTHER, not as the connection's own
        // schema.
        m_sets->Load(path)->SaveToFile(path);
        QCOMPARE(TPartsFixture::Read(path, QStringLiteral("Load"), QStringLiteral("SourceSchema")),
                 QStringLiteral("OTHER"));
        // Each round loads, runs and saves again, so a schema lost in any save would show up on
        // the next load.
        for (int save = 1; save <= 2; ++save) {
            auto session = m_sets->Load(path);
            QCOMPARE(session->Description(), QStringLiteral("From : OTHER\r\nTo : main"));
            int failed = -1;
            const QStringList lines = m_sets->Run(*session, &failed);
            QCOMPARE(failed, 0);
            // Only JAMES arrives: the rows come from OTHER's EMP, not from main's SMITH and ALLEN.
            // Replace clears what the previous round wrote.
            QCOMPARE(TargetRows(QStringLiteral("select ID, NAME from EMP")), QStringList({"7900|JAMES"}));
            session->SaveToFile(path);
        }
    }

    void allTablesSessionSavesAndReloads()
    {
        // LoadType is given as the number 1.
        const QString path = AllTablesFile(QStringLiteral("save.ula"), QStringLiteral("1"));
        auto session = m_sets->Load(path);
        // A freshly loaded session counts as unmodified.
        QCOMPARE(session->IsModified(), false);
        session->SaveToFile(path);
        // Saved back, the numeric load type 1 is written as the name "Append".
        QCOMPARE(TPartsFixture::Read(path, QStringLiteral("Load"), QStringLiteral("LoadType")),
                 QStringLiteral("Append"));
        // The "To Be Created" entries are written back unchanged, since nothing was run.
        QCOMPARE(TPartsFixture::Read(path, QStringLiteral("Load"), QStringLiteral("TableMaps")),
                 QStringLiteral("-1;EMP;EMP|-1;DEPT;DEPT|-1;BONUS;To Be Created|-1;SALGRADE;To Be Created"));
        // Saving leaves the session unmodified.
        QVERIFY(!session->IsModified());
        QCOMPARE(session->Description(), QStringLiteral("From : main\r\nTo : main"));
    }
};

// Builds a test main that needs no GUI. The .moc include supplies the meta-object code for the
// Q_OBJECT class declared in this .cpp file.
QTEST_GUILESS_MAIN(TestTableSetSessions)
#include "tst_UTableSetSessions.moc"
