// What a copy does, as a user runs it: hand-written session files run by quillmere-testkind
// as a process on SQLite files through the real database reader and writer. Every case
// compares the target row by row, the bad-row file, the log's totals and the exit code, and
// holds every row read to account: read = written + rejected + unmatched + read errors.

#include "tests/app/TProgramFixture.h"

#include <QRegularExpression>

namespace {
// Drives the test-kind program as a process over SQLite source and target files and checks what a
// copy did, session file by session file. init gives the source a 100-row NUMS table and the
// target an empty NUMS_COPY. NumbersCopy builds the [Load] lines for copying one into the other,
// and the fixture writes them into a session file. Run starts the program with those lines and
// gathers an outcome: the target IDs, the bad-row file, the log and the totals parsed from it.
// CheckAccounted then requires that every row read was written, rejected or unmatched.
struct TOutcome
{
    int ExitCode = -1;
    QString Log;
    QString StdErr;
    // IDs of the target table in ascending order; empty when Run was given no table, or the table
    // does not exist.
    QList<int> TargetIds;
    // Lines of the fixture's bad-row file for the source table Run was given.
    QStringList BadRows;
    // "Total Convert Records: N"; -1 when the log has none.
    int Written = -1;
    // "N rows matched no target row" of the totals; 0 when the log has none.
    int Unmatched = 0;
};

// Both ends are included, so Range(11, 30) has 20 IDs; when first is greater than last, the list
// is empty.
QList<int> Range(int first, int last)
{
    QList<int> ids;
    for (int id = first; id <= last; ++id)
        ids << id;
    return ids;
}

// Returns the integer in capture group 1 of the last match of the pattern anywhere in the log, or
// -1 when nothing matches. The pattern must therefore contain one capture group. Example: a log
// holding "Total Convert Records: 40\r\n" and then "...: 60\r\n" yields 60.
int LastNumberBefore(const QString &log, const QString &pattern)
{
    const QRegularExpression expression(pattern);
    int value = -1;
    for (auto it = expression.globalMatch(log); it.hasNext();)
        value = it.next().captured(1).toInt();
    return value;
}
} // namespace

class TestConvertSessionCmdHandler : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TProgramFixture> m_fixture;

    // Runs the test-kind program with the session and logfile=l.log, and any extra arguments after
    // them, then gathers the outcome in one place.
    TOutcome Run(const QString &session, const QString &targetTable, const QString &sourceTable,
                 const QStringList &extraArguments = {})
    {
        TOutcome outcome;
        const TProgramResult result = m_fixture->RunTestKind(
            QStringList{QStringLiteral("session=") + session, QStringLiteral("logfile=l.log")} + extraArguments);
        // Without a finished process, none of the gathered values would mean anything, so the
        // whole test run stops.
        if (!result.Finished)
            qFatal("the program did not end");
        outcome.ExitCode = result.ExitCode;
        outcome.StdErr = result.StdErr;
        outcome.Log = m_fixture->ReadText(QStringLiteral("l.log"));
        // An empty table name skips reading the target, which the tests use when the target table
        // is not ID-shaped or the test reads it on its own.
        if (!targetTable.isEmpty() && m_fixture->Target->HasTable(targetTable))
            for (const QStringList &row : m_fixture->Target->Rows(
                     QStringLiteral("select ID from %1 order by ID").arg(targetTable)))
                outcome.TargetIds << row.at(0).toInt();
        outcome.BadRows = m_fixture->BadRows(sourceTable);
        // Both patterns require CRLF after the number, so only complete log lines match.
        outcome.Written = LastNumberBefore(outcome.Log, QStringLiteral("Total Convert Records: (\\d+)\\r\\n"));
        const int unmatched =
            LastNumberBefore(outcome.Log, QStringLiteral("Total: (\\d+) rows matched no target row\\r\\n"));
        // A log without the unmatched line counts as 0, so the sum in CheckAccounted still holds.
        outcome.Unmatched = unmatched < 0 ? 0 : unmatched;
        return outcome;
    }

    // Every row read is written, rejected into the bad-row file or matched no target row
    // (reads through SQLite do not fail).
    static void CheckAccounted(const TOutcome &outcome, int read, int written)
    {
        QCOMPARE(outcome.Written, written);
        QCOMPARE(read, outcome.Written + static_cast<int>(outcome.BadRows.size()) + outcome.Unmatched);
    }

    // An append of NUMS into NUMS_COPY, unless the lines name another load type.
    static QStringList NumbersCopy(const QStringList &lines)
    {
        QStringList copy{QStringLiteral("ConvertType=TableToTable"), QStringLiteral("SourceType=Table"),
                         QStringLiteral("DestType=Table"),         QStringLiteral("SourceSchema=main"),
                         QStringLiteral("SourceTable=NUMS"),       QStringLiteral("DestSchema=main"),
                         QStringLiteral("DestTable=NUMS_COPY")};
        if (lines.filter(QRegularExpression(QStringLiteral("^LoadType="))).isEmpty())
            copy << QStringLiteral("LoadType=0");
        return copy + lines;
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<TProgramFixture>();
        // 100 source rows with IDs 1 to 100. The update test relies on each NAME being 'n'
        // followed by the ID. The target table starts empty for every test.
        TProgramFixture::MakeNumbers(*m_fixture->Source, QStringLiteral("NUMS"), 100);
        TProgramFixture::MakeNumbers(*m_fixture->Target, QStringLiteral("NUMS_COPY"), 0);
    }
    void cleanup() { m_fixture.reset(); }

    void rowWindowCopiesTheRowsAsked_data()
    {
        QTest::addColumn<QStringList>("rowLines");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // Ten rows are skipped and the next 20 are taken, which gives IDs 11 to 30.
        QTest::newRow("skip 10, 20 rows") << QStringList{"LoadRowsType=Part", "SkipRows=10", "LoadRows=20"} << 11
                                          << 30;
        // LoadRows=0 means every row after the skip, so IDs 11 to 100.
        QTest::newRow("skip 10, 0 rows: all after the skip")
            << QStringList{"LoadRowsType=Part", "SkipRows=10", "LoadRows=0"} << 11 << 100;
        // The Part value is matched without regard to case, as the rows spelled PART and part also
        // show.
        QTest::newRow("no skip, 5 rows") << QStringList{"LoadRowsType=PART", "SkipRows=0", "LoadRows=5"} << 1 << 5;
        // 95 skipped plus 20 asked for passes the 100 rows there are; the copy stops at the end
        // with IDs 96 to 100 and does not fail.
        QTest::newRow("window cut by the end") << QStringList{"LoadRowsType=part", "SkipRows=95", "LoadRows=20"}
                                               << 96 << 100;
        // An empty value acts as a missing key: no skip, no row limit, and the default number of
        // errors allowed.
        QTest::newRow("empty keys keep their defaults")
            << QStringList{"LoadRowsType=Part", "SkipRows=", "LoadRows=", "ErrorsToAllow="} << 1 << 100;
        // With All, SkipRows and LoadRows are ignored, so all 100 rows are copied.
        QTest::newRow("all rows ignore the skip") << QStringList{"LoadRowsType=All", "SkipRows=10", "LoadRows=5"}
                                                  << 1 << 100;
    }
    void rowWindowCopiesTheRowsAsked()
    {
        QFETCH(QStringList, rowLines);
        QFETCH(int, first);
        QFETCH(int, last);
        m_fixture->WriteSessionLines(QStringLiteral("s.uld"), NumbersCopy(rowLines));
        const TOutcome outcome = Run(QStringLiteral("s.uld"), QStringLiteral("NUMS_COPY"), QStringLiteral("NUMS"));
        QVERIFY2(outcome.ExitCode == 0, qPrintable(outcome.Log));
        QCOMPARE(outcome.TargetIds, Range(first, last));
        QCOMPARE(outcome.BadRows, QStringList());
        // The window's size, for example 30 - 11 + 1 = 20. The progress line and the totals must
        // both report it.
        const int rows = last - first + 1;
        QVERIFY2(outcome.Log.contains(QStringLiteral("] %1 records    Elapsed: ").arg(rows)), qPrintable(outcome.Log));
        CheckAccounted(outcome, rows, rows);
    }

    void skipAtOrPastTheEndFailsTheItem_data()
    {
        QTest::addColumn<QString>("skip");
        // A skip equal to the row count leaves nothing to copy, and is refused like any larger
        // skip.
        QTest::newRow("skip all rows") << "100";
        QTest::newRow("skip past the end") << "150";
        // The largest int is still read as a valid count and then compared with the total; one
        // more is refused as no count at all, in the test below.
        QTest::newRow("largest skip") << "2147483647";
    }
    void skipAtOrPastTheEndFailsTheItem()
    {
        QFETCH(QString, skip);
        m_fixture->WriteSessionLines(QStringLiteral("s.uld"),
                                     NumbersCopy({QStringLiteral("LoadRowsType=Part"), QStringLiteral("SkipRows=") + skip,
                                                  QStringLiteral("LoadRows=10")}));
        const TOutcome outcome = Run(QStringLiteral("s.uld"), QStringLiteral("NUMS_COPY"), QStringLiteral("NUMS"));
        QCOMPARE(outcome.ExitCode, 1);
        const QString message = QStringLiteral("Error: Skip rows (%1) >= Total rows (100)").arg(skip);
        // The same message goes to the log and to stderr.
        QVERIFY2(outcome.Log.contains(message), qPrintable(outcome.Log));
        QVERIFY(outcome.StdErr.contains(message));
        QCOMPARE(outcome.TargetIds, QList<int>());
        // Nothing was read, so nothing is written, bad or unmatched.
        CheckAccounted(outcome, 0, 0);
    }

    void countThatIsNoCountFailsTheLoad_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Each value is something other than a whole number from 0 to the largest int: negative,
        // one past the largest int, not a number, or a fraction.
        QTest::newRow("negative skip") << "SkipRows=-1"
                                       << "SkipRows"
                                       << "-1";
        QTest::newRow("skip too large") << "SkipRows=2147483648"
                                        << "SkipRows"
                                        << "2147483648";
        QTest::newRow("rows not a number") << "LoadRows=abc"
                                           << "LoadRows"
                                           << "abc";
        QTest::newRow("rows with a fraction") << "LoadRows=1.5"
                                              << "LoadRows"
                                              << "1.5";
        QTest::newRow("negative errors") << "ErrorsToAllow=-5"
                                         << "ErrorsToAllow"
                                         << "-5";
    }
    void countThatIsNoCountFailsTheLoad()
    {
        QFETCH(QString, line);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QString session = m_fixture->WriteSessionLines(
            QStringLiteral("s.uld"), NumbersCopy({QStringLiteral("LoadRowsType=Part"), line}));
        const TOutcome outcome = Run(QStringLiteral("s.uld"), QStringLiteral("NUMS_COPY"), QStringLiteral("NUMS"));
        QCOMPARE(outcome.ExitCode, 1);
        // The message names the key, the session file as WriteSessionLines returned it, and the
        // raw value in double quotes.
        const QString message =
            QStringLiteral("Invalid value of %1 in the session file %2: \"%3\"").arg(key, session, value);
        QVERIFY2(outcome.Log.contains(message), qPrintable(outcome.Log));
        QCOMPARE(outcome.TargetIds, QList<int>());
        // The value is refused while the session is read, before the conversion starts.
        QVERIFY(!outcome.Log.contains(QStringLiteral("Start Convert")));
    }

    // No stored field list: columns go by name, unmapped target columns keep their defaults.
    void columnsWithoutFieldListAreMappedByName_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("select");
        QTest::addColumn<QStringList>("rows");
        // The target's columns come in another order, and STATUS has no source column, so it takes
        // its default 'new'.
        QTest::newRow("other order, a default")
            << "create table PEOPLE_COPY (LAST_NAME varchar(20), STATUS varchar(5) not null default 'new', "
               "FIRST_NAME varchar(20), ID integer primary key)"
            << "select ID, FIRST_NAME, LAST_NAME, STATUS from PEOPLE_COPY order by ID"
            << QStringList{"1|Ada|Lovelace|new", "2|Alan|Turing|new"};
        // Lower-case target names still match the upper-case source names.
        QTest::newRow("names in other case and cleaned")
            << "create table PEOPLE_COPY (id integer, last_name varchar(20), first_name varchar(20))"
            << "select id, first_name, last_name from PEOPLE_COPY order by id"
            << QStringList{"1|Ada|Lovelace", "2|Alan|Turing"};
    }
    void columnsWithoutFieldListAreMappedByName()
    {
        QFETCH(QString, target);
        QFETCH(QString, select);
        QFETCH(QStringList, rows);
        // The source column is created with a dot in its name and renamed to LAST_NAME before the
        // copy, so the copy sees only the renamed column.
        m_fixture->Source->Exec(
            QStringLiteral("create table PEOPLE (ID integer, FIRST_NAME varchar(20), \"LAST.NAME\" varchar(20))"));
        m_fixture->Source->Exec(QStringLiteral("insert into PEOPLE values (1, 'Ada', 'Lovelace'), (2, 'Alan', 'Turing')"));
        m_fixture->Source->Exec(QStringLiteral("alter table PEOPLE rename column \"LAST.NAME\" to LAST_NAME"));
        m_fixture->Target->Exec(target);
        m_fixture->WriteSessionLines(
            QStringLiteral("s.uld"),
            {QStringLiteral("ConvertType=TableToTable"), QStringLiteral("SourceType=Table"), QStringLiteral("DestType=Table"),
             QStringLiteral("SourceSchema=main"), QStringLiteral("SourceTable=PEOPLE"), QStringLiteral("DestSchema=main"),
             QStringLiteral("DestTable=PEOPLE_COPY"), QStringLiteral("LoadType=0")});
        // No target table is passed, so the IDs are not read; the rows are compared through the
        // select below instead.
        const TOutcome outcome = Run(QStringLiteral("s.uld"), QString(), QStringLiteral("PEOPLE"));
        QVERIFY2(outcome.ExitCode == 0, qPrintable(outcome.Log));
        QStringList copied;
        for (const QStringList &row : m_fixture->Target->Rows(select))
            copied << row.join(QLatin1Char('|'));
        QCOMPARE(copied, rows);
        QCOMPARE(outcome.BadRows, QStringList());
        CheckAccounted(outcome, 2, 2);
    }

    // Without a field map a column that finds no target column of its name is refused before
    // the first row, even where both tables have as many columns: by position its values
    // would land in another column.
    void columnWithoutTargetOfItsNameIsRefusedBeforeAnyRow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("lines");
        // The same refusal is checked on the table path, a .uld session, and on the query path, a
        // .ulq session.
        QTest::newRow("table to table")
            << "s.uld" << QStringList{"ConvertType=TableToTable", "SourceType=Table", "SourceTable=ORDERS"};
        QTest::newRow("query to table")
            << "s.ulq" << QStringList{"ConvertType=QueryToTable", "SourceType=Query",
                                      "Sql=select ID, CODE, PRICE from ORDERS"};
    }
    void columnWithoutTargetOfItsNameIsRefusedBeforeAnyRow()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, lines);
        // Three columns like the source's, but AMOUNT where the source has PRICE, so a mapping by
        // position would put prices into AMOUNT.
        m_fixture->Target->Exec(QStringLiteral("create table LACKS_PRICE (ID integer, CODE varchar(10), AMOUNT real)"));
        m_fixture->WriteSessionLines(kind, lines + QStringList{QStringLiteral("DestType=Table"),
                                                               QStringLiteral("SourceSchema=main"),
                                                               QStringLiteral("DestSchema=main"),
                                                               QStringLiteral("DestTable=LACKS_PRICE"),
                                                               QStringLiteral("LoadType=0")});
        const TOutcome outcome = Run(kind, QStringLiteral("LACKS_PRICE"), QStringLiteral("ORDERS"));
        QCOMPARE(outcome.ExitCode, 1);
        QVERIFY2(outcome.Log.contains(QStringLiteral("The source column \"PRICE\" matches no column of the target "
                                                     "table main.LACKS_PRICE: it has no column of that name")),
                 qPrintable(outcome.Log));
        // The message also says how to resolve it: give the column a target in DestFields.
        QVERIFY2(outcome.Log.contains(QStringLiteral("Give the column its target in the key \"DestFields\"")),
                 qPrintable(outcome.Log));
        QCOMPARE(outcome.TargetIds, QList<int>());
        QVERIFY(!outcome.Log.contains(QStringLiteral("Total Convert Records: 3")));
    }

    // "Columns" that says other columns than "SelectedColumnNames": the names decide, and a
    // name the source lacks is refused before the first row, naming the key, the entry and
    // the table.
    void selectedColumnNamesDecideOverColumns_data()
    {
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("names");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("refusal");
        // Columns names an index past the source's three columns, yet the copy runs, because
        // SelectedColumnNames decides.
        QTest::newRow("an index beyond the source")
            << "1|2|99" << "ID|A|B" << QStringList{"1|a1|b1", "2|a2|b2"} << QString();
        // These indexes would reorder the columns, but the names ID|A|B still put every value in
        // its own column.
        QTest::newRow("indexes of other columns")
            << "3|1|2" << "ID|A|B" << QStringList{"1|a1|b1", "2|a2|b2"} << QString();
        // C is not a source column. The refusal names the key, the entry, the source database, the
        // table and the columns the source does have; %1 is filled with the source database's
        // path.
        QTest::newRow("a name the source lacks")
            << "1|2|3" << "ID|A|C" << QStringList()
            << "The selected column \"C\" does not exist in the source (DB: %1, Table: main.T): the key "
               "\"SelectedColumnNames\" has the entry \"C\" (the source's columns: ID, A, B)";
    }
    void selectedColumnNamesDecideOverColumns()
    {
        QFETCH(QString, columns);
        QFETCH(QString, names);
        QFETCH(QStringList, rows);
        QFETCH(QString, refusal);
        m_fixture->Source->Exec(QStringLiteral("create table T (ID integer, A varchar(5), B varchar(5))"));
        m_fixture->Source->Exec(QStringLiteral("insert into T values (1, 'a1', 'b1'), (2, 'a2', 'b2')"));
        m_fixture->Target->Exec(QStringLiteral("create table T_COPY (ID integer, A varchar(5), B varchar(5))"));
        m_fixture->WriteSessionLines(
            QStringLiteral("s.uld"),
            {QStringLiteral("ConvertType=TableToTable"), QStringLiteral("SourceType=Table"),
             QStringLiteral("DestType=Table"), QStringLiteral("SourceSchema=main"), QStringLiteral("SourceTable=T"),
             QStringLiteral("DestSchema=main"), QStringLiteral("DestTable=T_COPY"), QStringLiteral("LoadType=0"),
             QStringLiteral("Columns=") + columns, QStringLiteral("SelectedColumnNames=") + names});
        const TOutcome outcome = Run(QStringLiteral("s.uld"), QStringLiteral("T_COPY"), QStringLiteral("T"));
        QStringList copied;
        for (const QStringList &row : m_fixture->Target->Rows(QStringLiteral("select ID, A, B from T_COPY order by ID")))
            copied << row.join(QLatin1Char('|'));
        QCOMPARE(copied, rows);
        if (refusal.isEmpty()) {
            QVERIFY2(outcome.ExitCode == 0, qPrintable(outcome.Log));
            CheckAccounted(outcome, 2, 2);
            return;
        }
        QCOMPARE(outcome.ExitCode, 1);
        QVERIFY2(outcome.Log.contains(refusal.arg(m_fixture->Source->Path)), qPrintable(outcome.Log));
    }

    // Fewer "DestFields" entries than source columns: the count message says which key has
    // how many entries and which column has no destination.
    void fewerDestFieldsThanColumnsNamesTheColumnLeftOver()
    {
        // Three source columns are selected, but DestFields has only two entries, separated by
        // "|", so PRICE is left without a target.
        m_fixture->Target->Exec(QStringLiteral("create table ORDERS_COPY (ID integer, CODE varchar(10), PRICE real)"));
        m_fixture->WriteSessionLines(
            QStringLiteral("s.uld"),
            {QStringLiteral("ConvertType=TableToTable"), QStringLiteral("SourceType=Table"),
             QStringLiteral("DestType=Table"), QStringLiteral("SourceSchema=main"),
             QStringLiteral("SourceTable=ORDERS"), QStringLiteral("DestSchema=main"),
             QStringLiteral("DestTable=ORDERS_COPY"), QStringLiteral("LoadType=0"),
             QStringLiteral("Columns=1|2|3"), QStringLiteral("SelectedColumnNames=ID|CODE|PRICE"),
             QStringLiteral("DestFields=ID;;;|CODE;;;")});
        const TOutcome outcome = Run(QStringLiteral("s.uld"), QStringLiteral("ORDERS_COPY"), QStringLiteral("ORDERS"));
        QCOMPARE(outcome.ExitCode, 1);
        QVERIFY2(outcome.Log.contains(QStringLiteral("ReadColumnCount: 3 > WriteColumnCount: 2, "
                                                     "SourceOptions.SelectedColumnCount: 3, "
                                                     "SourceOptions.OriginColumnCount: 3. The key \"DestFields\" "
                                                     "has 2 entries, the source gives 3 columns: the column "
                                                     "\"PRICE\" has no destination.")),
                 qPrintable(outcome.Log));
        QCOMPARE(outcome.TargetIds, QList<int>());
    }

    // A join's two columns of one name that reach one target column are refused once, before
    // the first row; a field list that sends them to different columns runs.
    void queryColumnsOfOneNameIntoOneColumnAreRefused_data()
    {
        QTest::addColumn<QString>("destFields");
        QTest::addColumn<QString>("refusal");
        // select * over the join gives the columns ID, NAME, ID and NOTE. Mapped by name, the
        // first and the third would both go to JOINED.ID.
        QTest::newRow("mapped by name")
            << QString()
            << "The source columns \"ID\" (number 1) and \"ID\" (number 3) both go to the column ID of the "
               "target table main.JOINED, which a row can not set twice";
        // Listing ID twice in DestFields makes the same clash explicit, and the message quotes
        // both entries.
        QTest::newRow("one target in DestFields")
            << "ID;;;|NAME;;;|ID;;;|NOTE;;;"
            << "The key \"DestFields\" sends two source columns to the column \"ID\" of the target table "
               "main.JOINED (the entries \"ID;;;\" and \"ID;;;\")";
        // Sending the second ID to B_ID removes the clash, and the join copies both rows.
        QTest::newRow("different targets in DestFields") << "ID;;;|NAME;;;|B_ID;;;|NOTE;;;" << QString();
    }
    void queryColumnsOfOneNameIntoOneColumnAreRefused()
    {
        QFETCH(QString, destFields);
        QFETCH(QString, refusal);
        m_fixture->Source->Exec(QStringLiteral("create table A (ID integer, NAME varchar(10))"));
        m_fixture->Source->Exec(QStringLiteral("create table B (ID integer, NOTE varchar(10))"));
        m_fixture->Source->Exec(QStringLiteral("insert into A values (1, 'a1'), (2, 'a2')"));
        m_fixture->Source->Exec(QStringLiteral("insert into B values (1, 'b1'), (2, 'b2')"));
        m_fixture->Target->Exec(
            QStringLiteral("create table JOINED (ID integer, NAME varchar(10), B_ID integer, NOTE varchar(10))"));
        QStringList lines{QStringLiteral("ConvertType=QueryToTable"), QStringLiteral("SourceType=Query"),
                          QStringLiteral("DestType=Table"),
                          QStringLiteral("Sql=select * from A join B on A.ID = B.ID order by A.ID"),
                          QStringLiteral("DestSchema=main"), QStringLiteral("DestTable=JOINED"),
                          QStringLiteral("LoadType=0")};
        if (!destFields.isEmpty())
            lines << QStringLiteral("DestFields=") + destFields;
        m_fixture->WriteSessionLines(QStringLiteral("s.ulq"), lines);
        const TOutcome outcome = Run(QStringLiteral("s.ulq"), QStringLiteral("JOINED"), QString());
        if (refusal.isEmpty()) {
            QVERIFY2(outcome.ExitCode == 0, qPrintable(outcome.Log));
            QStringList copied;
            for (const QStringList &row :
                 m_fixture->Target->Rows(QStringLiteral("select ID, NAME, B_ID, NOTE from JOINED order by ID")))
                copied << row.join(QLatin1Char('|'));
            QCOMPARE(copied, QStringList({"1|a1|1|b1", "2|a2|2|b2"}));
            return;
        }
        QCOMPARE(outcome.ExitCode, 1);
        // The refusal must appear exactly once, which shows it came before the rows and not once
        // for each row.
        QCOMPARE(outcome.Log.count(refusal), 1);
        QCOMPARE(outcome.TargetIds, QList<int>());
        // No row was tried, so there is no write error.
        QVERIFY(!outcome.Log.contains(QStringLiteral("Write Data Error")));
    }

    void sourceColumnWithoutTargetColumnFailsNamingIt()
    {
        // NUMS_COPY is rebuilt as ID, LABEL and NOTE, so the source's NAME column has nowhere to
        // go.
        TProgramFixture::MakeNumbers(*m_fixture->Target, QStringLiteral("NUMS_COPY"), 0);
        m_fixture->Target->Exec(QStringLiteral("drop table NUMS_COPY"));
        m_fixture->Target->Exec(QStringLiteral("create table NUMS_COPY (ID integer, LABEL varchar(20), NOTE text)"));
        m_fixture->WriteSessionLines(QStringLiteral("s.uld"), NumbersCopy({}));
        const TOutcome outcome = Run(QStringLiteral("s.uld"), QStringLiteral("NUMS_COPY"), QStringLiteral("NUMS"));
        QCOMPARE(outcome.ExitCode, 1);
        QVERIFY2(outcome.Log.contains(QStringLiteral("The source column \"NAME\" matches no column of the target "
                                                     "table main.NUMS_COPY")),
                 qPrintable(outcome.Log));
        QCOMPARE(outcome.TargetIds, QList<int>());
        // The refusal comes before any row is read.
        CheckAccounted(outcome, 0, 0);
    }

    void similarTablesAreMappedByNamePerMember()
    {
        // SALES1 and SALES2 hold the same columns in opposite orders, and the target has a third
        // order plus a REGION column with a default. Each member must therefore be mapped by name
        // on its own.
        m_fixture->Source->Exec(QStringLiteral("create table SALES1 (ID integer, NAME varchar(20))"));
        m_fixture->Source->Exec(QStringLiteral("insert into SALES1 values (11, 'a11'), (12, 'a12')"));
        m_fixture->Source->Exec(QStringLiteral("create table SALES2 (NAME varchar(20), ID integer)"));
        m_fixture->Source->Exec(QStringLiteral("insert into SALES2 values ('b21', 21)"));
        m_fixture->Target->Exec(QStringLiteral("create table ALL_SALES (NAME varchar(20), ID integer, "
                                               "REGION varchar(5) not null default 'EU')"));
        m_fixture->WriteSessionLines(
            QStringLiteral("s.uls"),
            {QStringLiteral("ConvertType=TableSetToTable"), QStringLiteral("SourceType=TableSet"),
             QStringLiteral("DestType=Table"), QStringLiteral("SourceSchema=main"),
             QStringLiteral("SelectedItems=SALES1,SALES2"), QStringLiteral("DestSchema=main"),
             QStringLiteral("DestTable=ALL_SALES"), QStringLiteral("LoadType=1")});
        // SALES1 is named only so the bad-row file has a table to look under.
        const TOutcome outcome = Run(QStringLiteral("s.uls"), QString(), QStringLiteral("SALES1"));
        QVERIFY2(outcome.ExitCode == 0, qPrintable(outcome.Log));
        QStringList copied;
        for (const QStringList &row : m_fixture->Target->Rows(QStringLiteral("select ID, NAME, REGION from ALL_SALES order by ID")))
            copied << row.join(QLatin1Char('|'));
        // All three rows land in the right columns, and REGION takes its default 'EU'.
        QCOMPARE(copied, QStringList({"11|a11|EU", "12|a12|EU", "21|b21|EU"}));
        CheckAccounted(outcome, 3, 3);
    }

    // A commit that fails is no row's fault: the item fails at once, its rows are not in the
    // bad-row file, and the log counts only the stored rows.
    void failedCommitFailsTheItemAndCountsTheTruth()
    {
        // 2500 rows, more than one commit's worth. The expected message shows commits coming every
        // 1000 rows, so the first commit is the one that fails.
        TProgramFixture::MakeNumbers(*m_fixture->Source, QStringLiteral("NUMS"), 2500);
        // The session brings its own logon sections, plus BusyTimeout=200, which bounds how long
        // the copy waits on the locked file.
        m_fixture->WriteSessionLines(QStringLiteral("s.uld"),
                                     NumbersCopy({}) + m_fixture->LogonSections() + QStringList{QStringLiteral("BusyTimeout=200")},
                                     false);
        // A reader on the target keeps its lock: the copy's commit cannot take the file.
        m_fixture->Target->Exec(QStringLiteral("begin"));
        m_fixture->Target->Rows(QStringLiteral("select count(*) from NUMS_COPY"));
        const TOutcome locked = Run(QStringLiteral("s.uld"), QString(), QStringLiteral("NUMS"));
        // The lock is released only after the run, and before the target is read again below.
        m_fixture->Target->Exec(QStringLiteral("commit"));
        QCOMPARE(locked.ExitCode, 1);
        QVERIFY2(locked.Log.contains(QStringLiteral("Commit failed, the 1000 rows written since the last commit are not "
                                                    "stored: ")),
                 qPrintable(locked.Log));
        QVERIFY2(locked.Log.contains(QStringLiteral("1000 rows were written but not stored: their commit failed.")),
                 qPrintable(locked.Log));
        // None of the first 1000 rows was stored.
        QCOMPARE(m_fixture->Target->Rows(QStringLiteral("select count(*) from NUMS_COPY")).at(0).at(0),
                 QStringLiteral("0"));
        QCOMPARE(locked.BadRows, QStringList());
        // Written is 0 because the totals count stored rows, not rows sent.
        QCOMPARE(locked.Written, 0);
        // No row was charged with the commit, and none was written after it.
        QVERIFY(!locked.Log.contains(QStringLiteral("Write Data Error")));
        QVERIFY(!locked.Log.contains(QStringLiteral("rows can not convert")));
    }

    void updateRowsThatMatchNothingAreCountedApart()
    {
        // Target IDs 1 to 40 are filled with NAME 'old' by a recursive count, so only 40 of the
        // 100 source IDs have a row to update.
        m_fixture->Target->Exec(QStringLiteral("insert into NUMS_COPY with recursive n(x) as (select 1 union all "
                                               "select x + 1 from n where x < 40) select x, 'old' from n"));
        // LoadType=2 with UpdateKey=ID updates matching rows by ID and inserts nothing.
        m_fixture->WriteSessionLines(QStringLiteral("s.uld"),
                                     NumbersCopy({QStringLiteral("LoadType=2"), QStringLiteral("UpdateKey=ID")}));
        const TOutcome outcome = Run(QStringLiteral("s.uld"), QStringLiteral("NUMS_COPY"), QStringLiteral("NUMS"));
        QVERIFY2(outcome.ExitCode == 0, qPrintable(outcome.Log));
        QCOMPARE(outcome.TargetIds, Range(1, 40));
        // All 40 rows now carry the source's names, 'n' followed by their ID.
        QCOMPARE(m_fixture->Target->Rows(QStringLiteral("select count(*) from NUMS_COPY where NAME = 'n' || ID"))
                     .at(0)
                     .at(0),
                 QStringLiteral("40"));
        QVERIFY2(outcome.Log.contains(QStringLiteral("] 40 records    Elapsed: ")), qPrintable(outcome.Log));
        // Source IDs 41 to 100 find no row: they are counted apart, and are neither bad rows nor
        // inserted.
        QVERIFY(outcome.Log.contains(QStringLiteral(".  60 rows matched no target row.")));
        QCOMPARE(outcome.Unmatched, 60);
        QCOMPARE(outcome.BadRows, QStringList());
        CheckAccounted(outcome, 100, 40);
    }

    void loadTypeIsReadOrRefused_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QList<int>>("ids");
        // A missing or empty LoadType means append, so row 0, put in beforehand, stays beside the
        // 100 copied rows.
        QTest::newRow("missing: append") << "" << 0 << (QList<int>{0} + Range(1, 100));
        QTest::newRow("empty: append") << "LoadType=" << 0 << (QList<int>{0} + Range(1, 100));
        // 1 and the name replace, spelled in any case, both clear the target first, so row 0 is
        // gone.
        QTest::newRow("number") << "LoadType=1" << 0 << Range(1, 100);
        QTest::newRow("name in any case") << "LoadType=rePLACE" << 0 << Range(1, 100);
        // An unknown number or word stops the load before it touches the target, and row 0 stays.
        QTest::newRow("unknown number") << "LoadType=7" << 1 << QList<int>{0};
        QTest::newRow("unknown word") << "LoadType=abc" << 1 << QList<int>{0};
    }
    void loadTypeIsReadOrRefused()
    {
        QFETCH(QString, line);
        QFETCH(int, exitCode);
        QFETCH(QList<int>, ids);
        m_fixture->Target->Exec(QStringLiteral("insert into NUMS_COPY values (0, 'kept')"));
        // The lookahead drops the LoadType=0 that NumbersCopy added, so only the row's own line
        // decides, and its empty line means no key at all.
        QStringList lines = NumbersCopy({}).filter(QRegularExpression(QStringLiteral("^(?!LoadType=)")));
        if (!line.isEmpty())
            lines << line;
        m_fixture->WriteSessionLines(QStringLiteral("s.uld"), lines);
        const TOutcome outcome = Run(QStringLiteral("s.uld"), QStringLiteral("NUMS_COPY"), QStringLiteral("NUMS"));
        QCOMPARE(outcome.ExitCode, exitCode);
        QCOMPARE(outcome.TargetIds, ids);
        if (exitCode != 0) {
            // The text after the first '=', for example "7", which the message quotes.
            const QString value = line.section(QLatin1Char('='), 1);
            QVERIFY2(outcome.Log.contains(QStringLiteral("Invalid value of LoadType: \"%1\"").arg(value)),
                     qPrintable(outcome.Log));
            CheckAccounted(outcome, 0, 0);
        } else {
            CheckAccounted(outcome, 100, 100);
        }
    }

    void messagesNameTheCause_data()
    {
        QTest::addColumn<QStringList>("loadLines");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty DestTable") << QStringList{"ConvertType=TableToTable", "SourceType=Table", "DestType=Table",
                                                        "SourceSchema=main", "SourceTable=NUMS", "DestTable="}
                                         << "The destination table is not set (DestTable is empty)";
        QTest::newRow("unknown ConvertType")
            << QStringList{"ConvertType=TableToNowhere", "SourceType=Table", "DestType=Table", "SourceTable=NUMS"}
            << "Unknown ConvertType in the session file %1: \"TableToNowhere\"";
        QTest::newRow("missing source table")
            << QStringList{"ConvertType=TableToTable", "SourceType=Table", "DestType=Table", "SourceSchema=main",
                           "SourceTable=GONE", "SelectedColumnNames=ID", "DestSchema=main", "DestTable=NUMS_COPY"}
            << "can not be read: it does not exist or has no columns";
        QTest::newRow("unknown source schema")
            << QStringList{"ConvertType=TableToTable", "SourceType=Table", "DestType=Table", "SourceSchema=nowhere",
                           "SourceTable=NUMS", "DestSchema=main", "DestTable=NUMS_COPY"}
            << "Schema \"nowhere\" does not exist in this database (its schemas: main)";
    }
    void messagesNameTheCause()
    {
        QFETCH(QStringList, loadLines);
        QFETCH(QString, message);
        const QString session = m_fixture->WriteSessionLines(QStringLiteral("s.uld"), loadLines);
        const TOutcome outcome = Run(QStringLiteral("s.uld"), QStringLiteral("NUMS_COPY"), QStringLiteral("NUMS"));
        QCOMPARE(outcome.ExitCode, 1);
        // The file as the argument names it.
        const QString expected = message.contains(QLatin1String("%1")) ? message.arg(QStringLiteral("s.uld")) : message;
        QVERIFY(!session.isEmpty());
        QVERIFY2(outcome.Log.contains(expected), qPrintable(outcome.Log));
        // Every cause is reported before the column counts are compared.
        QVERIFY(!outcome.Log.contains(QStringLiteral("ReadColumnCount")));
        QCOMPARE(outcome.TargetIds, QList<int>());
    }

    void sessionFileWithoutLoadSectionFailsNamingIt()
    {
        // The file holds logon sections and nothing else, so the missing [Load] section is the
        // only fault.
        const QString session = m_fixture->WriteText(
            QStringLiteral("s.uld"), m_fixture->LogonSections().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        const TOutcome outcome = Run(QStringLiteral("s.uld"), QStringLiteral("NUMS_COPY"), QStringLiteral("NUMS"));
        QCOMPARE(outcome.ExitCode, 1);
        QVERIFY2(outcome.Log.contains(QStringLiteral("The session file s.uld has no [Load] section")),
                 qPrintable(outcome.Log));
        QVERIFY(!session.isEmpty());
    }

    void missingSessionFileIsNamedBeforeAnyLogon_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("message");
        // Each file is checked before any logon, so the log names it, with the error tag, and
        // shows no logon failure.
        QTest::newRow("session") << "session=missing.uld"
                                 << "session file: missing.uld not exists.";
        QTest::newRow("workspace") << "workspace=missing.txt"
                                   << "workspace file: missing.txt not exists.";
    }
    void missingSessionFileIsNamedBeforeAnyLogon()
    {
        QFETCH(QString, argument);
        QFETCH(QString, message);
        const TProgramResult result = m_fixture->RunTestKind({argument, QStringLiteral("logfile=l.log")});
        QCOMPARE(result.ExitCode, 1);
        const QString log = m_fixture->ReadText(QStringLiteral("l.log"));
        QVERIFY2(log.contains(QStringLiteral("[error]\t") + message), qPrintable(log));
        QVERIFY(!log.contains(QStringLiteral("Can not logon")));
    }

    // Each session of a workspace logs on from its own sections; one without sections uses
    // the "session" argument's.
    void workspaceSessionsLogOnFromTheirOwnSections()
    {
        // A second pair of databases: a 7-row source and an empty target.
        TProgramDatabase otherSource(m_fixture->FilePath(QStringLiteral("other_source.db")));
        TProgramDatabase otherTarget(m_fixture->FilePath(QStringLiteral("other_target.db")));
        TProgramFixture::MakeNumbers(otherSource, QStringLiteral("NUMS"), 7);
        TProgramFixture::MakeNumbers(otherTarget, QStringLiteral("NUMS_COPY"), 0);
        // first.uld carries the fixture's logon sections. It is not listed in the workspace, so it
        // only lends its sections to sessions without their own.
        const QString first = m_fixture->WriteSessionLines(QStringLiteral("first.uld"), NumbersCopy({}));
        const QString own = m_fixture->WriteSessionLines(
            QStringLiteral("own.uld"),
            NumbersCopy({}) + QStringList{QStringLiteral("[SourceDB]"), QStringLiteral("Database=") + otherSource.Path,
                                          QStringLiteral("[TargetDB]"), QStringLiteral("Database=") + otherTarget.Path},
            false);
        // plain.uld has no logon sections and loads the first 3 rows.
        const QString plain = m_fixture->WriteSessionLines(
            QStringLiteral("plain.uld"), NumbersCopy({QStringLiteral("LoadRowsType=Part"), QStringLiteral("LoadRows=3")}),
            false);
        // The workspace lists own.uld and plain.uld, one per line, with CRLF.
        m_fixture->WriteText(QStringLiteral("w.txt"), QStringList{own, plain}.join(QStringLiteral("\r\n")));
        const TProgramResult result = m_fixture->RunTestKind(
            {QStringLiteral("workspace=w.txt"), QStringLiteral("session=") + first, QStringLiteral("logfile=l.log")});
        const QString log = m_fixture->ReadText(QStringLiteral("l.log"));
        QVERIFY2(result.ExitCode == 0, qPrintable(log));
        // own.uld copied all 7 rows into its own target.
        QCOMPARE(otherTarget.Rows(QStringLiteral("select count(*), max(ID) from NUMS_COPY")).at(0),
                 QStringList({"7", "7"}));
        // The session without sections went back to the first session's databases.
        QCOMPARE(m_fixture->Target->Rows(QStringLiteral("select count(*), max(ID) from NUMS_COPY")).at(0),
                 QStringList({"3", "3"}));
    }

    // A lock held while the copy logs on is waited for, not a failed logon.
    void logonWaitsForALockedFile()
    {
        m_fixture->WriteSessionLines(QStringLiteral("s.uld"), NumbersCopy({}));
        // An exclusive transaction keeps the target file locked from before the program starts.
        m_fixture->Target->Exec(QStringLiteral("begin exclusive"));
        QProcess process;
        process.setWorkingDirectory(m_fixture->Folder.path());
        process.setProcessEnvironment(m_fixture->Environment());
        // The process is started directly rather than through RunTestKind, because the test must
        // release the lock while the program runs.
        process.start(TProgramFixture::TestKindProgram(), {QStringLiteral("session=s.uld"), QStringLiteral("logfile=l.log")});
        QVERIFY(process.waitForStarted());
        // About one second with the lock held, then the commit frees the file; the program must
        // wait through it and still copy all 100 rows.
        QTest::qWait(1000);
        m_fixture->Target->Exec(QStringLiteral("commit"));
        // Up to 60 s for the run to end after the lock is gone.
        QVERIFY(process.waitForFinished(60000));
        const QString log = m_fixture->ReadText(QStringLiteral("l.log"));
        QVERIFY2(process.exitCode() == 0, qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("Total Convert Records: 100\r\n")));
    }
};

// The test process needs no GUI; each copy runs in the test-kind program's own process.
QTEST_GUILESS_MAIN(TestConvertSessionCmdHandler)
#include "tst_UConvertSessionCmdHandler.moc"
