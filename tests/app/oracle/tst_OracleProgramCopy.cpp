// The program itself copies from one database of the client-library double into another,
// each database a file that the program and this test open as clients of their own: the
// session files' logon sections are written as the batch-file dialog writes them, the
// program runs from the launcher the dialog makes, and afterwards a connection of the test
// compares every value of the target with the source.

#include "tests/app/oracle/TOracleProgramSession.h"
#include "tests/engine/oracle/TOracleDoubleFixture.h"

#include <QTest>

namespace {
// The two databases of the double that most tests use, opened by ConnectDouble and given to the
// session writer as its defaults. Every test except the schema one copies from the first into the
// second. They stay open for the whole run, so each test creates target tables under names of its
// own.
const QString SourceDatabase = QStringLiteral("PROGRAMSOURCE");
const QString TargetDatabase = QStringLiteral("PROGRAMTARGET");

// One column of each kind the copy must carry: a key, a scaled number, single-byte and national
// text, a padded CHAR(3), DATE, a fractional timestamp, a zoned timestamp, CLOB and BLOB. Every
// EVERY_TYPE table on either side is made from it, so source and target have the same shape.
const char *const Columns =
    "(ID NUMBER(9) PRIMARY KEY, AMOUNT NUMBER(12,2), NAME VARCHAR2(20), NNAME NVARCHAR2(20), "
    "CODE CHAR(3), DAY DATE, STAMP TIMESTAMP(6), ZONED TIMESTAMP(6) WITH TIME ZONE, BODY CLOB, "
    "PICTURE BLOB)";
// The same columns in the same order as Columns. The INSERT bind list and every SelectAll use this
// order, so the two strings must change together.
const char *const ColumnNames = "ID, AMOUNT, NAME, NNAME, CODE, DAY, STAMP, ZONED, BODY, PICTURE";

QString SelectAll(const QString &table)
{
    // Ordering by the key makes source and target row lists comparable element by element. For
    // example, SelectAll("EVERY_TYPE") gives "SELECT ID, AMOUNT, ..., PICTURE FROM EVERY_TYPE
    // ORDER BY ID".
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY ID").arg(QLatin1String(ColumnNames), table);
}
} // namespace

// Keeps one connection to each database and one program session for the whole run. initTestCase
// fills the shared source table. Each test makes its own target table, writes a session, runs the
// launcher, then checks the target through a new connection.
class TestOracleProgramCopy : public QObject
{
    Q_OBJECT

    std::unique_ptr<TDacConnection> m_source;
    // Used only to make and seed target tables before a run. The checks after a run read the
    // target through a new connection from ConnectDouble.
    std::unique_ptr<TDacConnection> m_target;
    // Made in initTestCase only after the double is found configured. WriteSession and RunLauncher
    // both go through it, so neither may be called before initTestCase.
    std::unique_ptr<TOracleProgramSession> m_session;

    QString WriteSession(const QString &name, const QStringList &loadLines,
                         const QString &sourceDatabase = SourceDatabase, const QString &targetDatabase = TargetDatabase)
    {
        // Returns the launcher path, which RunLauncher then takes. Only the schema test passes
        // databases other than the PROGRAM pair.
        return m_session->Write(name, loadLines, sourceDatabase, targetDatabase);
    }

    // Runs the launcher, under the machine zone timeZone when one is given.
    TOracleProgramSession::TRun RunLauncher(const QString &launcher, const QString &timeZone = QString())
    {
        // An empty zone means the launcher runs without an added TZ entry. Otherwise TZ is the one
        // extra environment entry. Only the schema test passes a zone (Europe/Berlin).
        if (timeZone.isEmpty())
            return m_session->Run(launcher);
        return m_session->Run(launcher, {{QStringLiteral("TZ"), timeZone}});
    }

    void MakeTable(TDacConnection &connection, const QString &table)
    {
        // Produces, for example, "CREATE TABLE EVERY_TYPE_COPY (ID NUMBER(9) PRIMARY KEY, ...)",
        // with the same columns as the source.
        connection.ExecSQL(QStringLiteral("CREATE TABLE ") + table + QLatin1Char(' ') + QLatin1String(Columns));
    }

    static QStringList TableLines(const QString &sourceTable, const QString &destTable, const QString &loadType)
    {
        // These are the session lines for one table-to-table item: both sides are in schema SCOTT,
        // all rows are loaded and no error is allowed. loadType passes through as given (Append,
        // Upsert, Update, Replace). Callers add UpdateKey when the load matches rows by key. An
        // empty sourceTable yields the line "SourceTable=", which the "no source table" data row
        // relies on.
        return {QStringLiteral("ConvertType=TableToTable"),
                QStringLiteral("SourceType=Table"),
                QStringLiteral("DestType=Table"),
                QStringLiteral("SourceSchema=SCOTT"),
                QStringLiteral("SourceTable=") + sourceTable,
                QStringLiteral("DestSchema=SCOTT"),
                QStringLiteral("DestTable=") + destTable,
                QStringLiteral("LoadType=") + loadType,
                QStringLiteral("LoadRowsType=All"),
                QStringLiteral("ErrorsToAllow=0")};
    }

private slots:
    // One folder of databases for the whole run, as one server would be: each test writes
    // into tables of its own.
    void initTestCase()
    {
        // Skipping here skips every test function, so none runs without a session.
        if (!TOracleProgramSession::DoubleConfigured())
            QSKIP("the client-library double is not configured");
        m_session = std::make_unique<TOracleProgramSession>();
        m_source = ConnectDouble(SourceDatabase);
        m_target = ConnectDouble(TargetDatabase);
        // EVERY_TYPE is made once. Tests only read it, except that they add other tables beside it
        // in the same database.
        MakeTable(*m_source, QStringLiteral("EVERY_TYPE"));
        TDacQuery insert(m_source.get());
        insert.SetSQL(QStringLiteral("INSERT INTO EVERY_TYPE (%1) VALUES (:ID, :AMOUNT, :NAME, :NNAME, :CODE, "
                                     ":DAY, :STAMP, :ZONED, :BODY, :PICTURE)")
                          .arg(QLatin1String(ColumnNames)));
        // Returns a reference, so a setting made on a parameter stays on that one query for all
        // three ExecSQL calls. This is why row 2 sets every non-key column to NULL explicitly.
        const auto param = [&insert](const char *name) -> TDacParam & {
            return insert.ParamByName(QLatin1String(name));
        };
        // National is set before any value and stays set for all three rows, so NNAME is always
        // bound as national text.
        param("NNAME").National = true;
        // Every value at once, a gap year, a long CLOB, every byte value.
        QByteArray bytes;
        // The bytes run 0 to 255 in order, so the BLOB holds the zero byte and 0xFF among all the
        // others.
        for (int i = 0; i < 256; ++i)
            bytes.append(static_cast<char>(i));
        param("ID").AsInteger(1);
        // The decimal is given as text so its digits are exact. -1234567.89 has 7 integer digits,
        // within the 10 that NUMBER(12,2) allows.
        param("AMOUNT").AsDecimal(QStringLiteral("-1234567.89"));
        // The apostrophe and the non-ASCII letters both go into a VARCHAR2 column.
        param("NAME").AsString(QStringLiteral("Grüße O'Brien"));
        // Greek with diacritics and CJK characters go into the national column.
        param("NNAME").AsWideString(QStringLiteral("Ἀθηνᾶ 日本"));
        // Two characters into CHAR(3), so the stored value carries the blank padding Oracle gives
        // CHAR columns, and the copy must keep it.
        param("CODE").AsString(QStringLiteral("AB"));
        // The 29th of February of a leap year, one second before midnight. A DATE holds no
        // fraction, so whole seconds are used.
        param("DAY").AsDateTime(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)));
        // Six fractional digits, the full precision of TIMESTAMP(6).
        param("STAMP").AsTimeStamp(TimeStampOf("2024-02-29 23:59:59.123456"));
        // A half-hour offset west of Greenwich. The fraction .654321 differs from STAMP's, so
        // swapped columns would show in the comparison.
        param("ZONED").AsTimeStampOffset(TimeStampOffsetOf("2024-02-29 23:59:59.654321 -03:30"));
        // 5000 'x' characters plus two non-ASCII ones, longer than the 4000 bytes of a default
        // VARCHAR2, so the value must travel as a CLOB.
        param("BODY").AsMemo(QString(5000, QLatin1Char('x')) + QStringLiteral("é€"), ftOraClob);
        // The BLOB type is set before the bytes are bound, and again for row 3.
        param("PICTURE").DataType = ftOraBlob;
        param("PICTURE").AsBytes(bytes);
        insert.ExecSQL();
        // Only the key: NULL in every other column.
        param("ID").AsInteger(2);
        // The four text-like and numeric columns are nulled as ftString. The other columns get
        // their own null types.
        for (const char *name : {"AMOUNT", "NAME", "NNAME", "CODE"})
            param(name).SetNull(ftString);
        param("DAY").SetNull(ftDateTime);
        param("STAMP").SetNull(ftTimeStamp);
        param("ZONED").SetNull(ftTimeStampOffset);
        param("BODY").SetNull(ftOraClob);
        param("PICTURE").SetNull(ftOraBlob);
        insert.ExecSQL();
        // A year a two-digit year would move by a century, a zone east of Greenwich.
        param("ID").AsInteger(3);
        // A value with no integer digit.
        param("AMOUNT").AsDecimal(QStringLiteral("0.5"));
        param("NAME").AsString(QStringLiteral("plain"));
        param("NNAME").AsWideString(QStringLiteral("n"));
        param("CODE").AsString(QStringLiteral("XYZ"));
        // Year 1949: read back through the two-digit "49" under Oracle's RR rule, it would become
        // 2049.
        param("DAY").AsDateTime(QDateTime(QDate(1949, 12, 31), QTime(0, 0)));
        // The smallest fraction a TIMESTAMP(6) holds.
        param("STAMP").AsTimeStamp(TimeStampOf("1949-12-31 00:00:00.000001"));
        // A 45-minute offset east of Greenwich.
        param("ZONED").AsTimeStampOffset(TimeStampOffsetOf("1949-12-31 12:00:00 +05:45"));
        param("BODY").AsMemo(QStringLiteral("short"), ftOraClob);
        param("PICTURE").DataType = ftOraBlob;
        // The length 2 is given explicitly, because the literal begins with a zero byte and would
        // otherwise be read as empty.
        param("PICTURE").AsBytes(QByteArray("\x00\xFF", 2));
        insert.ExecSQL();
        // Committed before any program run, so the program's own client sees the three rows. The
        // count then confirms each insert landed.
        m_source->Commit();
        QCOMPARE(ProgramCells(*m_source, SelectAll(QStringLiteral("EVERY_TYPE"))).size(), 3);
    }

    void cleanupTestCase()
    {
        // Connections are released first and the session last, in the reverse order of their
        // creation.
        m_source.reset();
        m_target.reset();
        m_session.reset();
    }

    void tableIsAppendedValueByValue()
    {
        // The copy target is empty, so after Append it must equal the source row for row,
        // including row 2 of nulls.
        MakeTable(*m_target, QStringLiteral("EVERY_TYPE_COPY"));
        const TOracleProgramSession::TRun run = RunLauncher(WriteSession(
            QStringLiteral("append.uld"),
            TableLines(QStringLiteral("EVERY_TYPE"), QStringLiteral("EVERY_TYPE_COPY"), QStringLiteral("Append"))));
        // On failure the program's whole log is printed.
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Log));
        // The CRLF after the count keeps a "3" from matching a line such as "Total Convert
        // Records: 30".
        QVERIFY2(run.Log.contains(QStringLiteral("Total Convert Records: 3\r\n")), qPrintable(run.Log));
        // The target is read through a new connection, not m_target, after the program has written
        // it.
        QCOMPARE(ProgramCells(*ConnectDouble(TargetDatabase), SelectAll(QStringLiteral("EVERY_TYPE_COPY"))),
                 ProgramCells(*m_source, SelectAll(QStringLiteral("EVERY_TYPE"))));
    }

    void tableIsUpsertedByItsKey()
    {
        // Row 1 is there with other values and is updated; row 9 is the target's own and stays.
        MakeTable(*m_target, QStringLiteral("EVERY_TYPE_MERGED"));
        // Row 1 exists with other values; its BODY CLOB is given as a text literal. Upsert must
        // overwrite every column of it.
        m_target->ExecSQL(QStringLiteral("INSERT INTO EVERY_TYPE_MERGED (ID, NAME, BODY) VALUES (1, 'old', 'old')"));
        // Row 9 has no source row, so it must survive the upsert unchanged.
        m_target->ExecSQL(QStringLiteral("INSERT INTO EVERY_TYPE_MERGED (ID, NAME) VALUES (9, 'own')"));
        m_target->Commit();
        const TOracleProgramSession::TRun run = RunLauncher(WriteSession(
            QStringLiteral("upsert.uld"),
            TableLines(QStringLiteral("EVERY_TYPE"), QStringLiteral("EVERY_TYPE_MERGED"), QStringLiteral("Upsert"))
                << QStringLiteral("UpdateKey=ID")));
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Log));
        // The count is of rows read from the source (3). The target ends with 4 rows.
        QVERIFY2(run.Log.contains(QStringLiteral("Total Convert Records: 3\r\n")), qPrintable(run.Log));
        // ORDER BY ID puts row 9 after source rows 1 to 3, so it is appended last.
        QStringList expected = ProgramCells(*m_source, SelectAll(QStringLiteral("EVERY_TYPE")));
        // Row 9 as ProgramCells gives it: ten cells in Columns order joined by '|', with <null>
        // for each column the insert left out.
        expected << QStringLiteral("9|<null>|own|<null>|<null>|<null>|<null>|<null>|<null>|<null>");
        QCOMPARE(ProgramCells(*ConnectDouble(TargetDatabase), SelectAll(QStringLiteral("EVERY_TYPE_MERGED"))), expected);
    }

    void queryIsCopiedIntoATable()
    {
        MakeTable(*m_target, QStringLiteral("EVERY_TYPE_QUERIED"));
        // The source is a query, not a table. Its select list uses ColumnNames, so the result
        // columns line up with the target's columns by position.
        const TOracleProgramSession::TRun run = RunLauncher(WriteSession(
            QStringLiteral("query.ulq"),
            {QStringLiteral("ConvertType=QueryToTable"), QStringLiteral("SourceType=Query"),
             QStringLiteral("DestType=Table"),
             QStringLiteral("Sql=select %1 from EVERY_TYPE where ID <> 2 order by ID").arg(QLatin1String(ColumnNames)),
             QStringLiteral("DestSchema=SCOTT"), QStringLiteral("DestTable=EVERY_TYPE_QUERIED"),
             QStringLiteral("LoadType=Append"), QStringLiteral("LoadRowsType=All"),
             QStringLiteral("ErrorsToAllow=0")}));
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Log));
        // The query leaves out ID 2, so 2 rows are converted.
        QVERIFY2(run.Log.contains(QStringLiteral("Total Convert Records: 2\r\n")), qPrintable(run.Log));
        // The pattern keeps source rows whose first cell is 1 or 3. The '|' anchor stops a key
        // such as 13 from matching.
        QCOMPARE(ProgramCells(*ConnectDouble(TargetDatabase), SelectAll(QStringLiteral("EVERY_TYPE_QUERIED"))),
                 ProgramCells(*m_source, SelectAll(QStringLiteral("EVERY_TYPE"))).filter(QRegularExpression("^[13]\\|")));
    }

    void allTablesCopyMakesTheMissingTableAndGoesOnPastAnUnreadableOne()
    {
        // EVERY_TYPE goes into a table that exists; UNREADABLE has a column the provider
        // cannot read, and only its item fails; INDEXED goes into a table the copy makes, whose
        // expression and descending indexes cannot be made on plain columns and are left out.
        MakeTable(*m_target, QStringLiteral("EVERY_TYPE_SET"));
        // The source row sets only ID. The target UNREADABLE exists with the same XMLTYPE column
        // and must stay empty when its item fails.
        m_source->ExecSQL(QStringLiteral("CREATE TABLE UNREADABLE (ID NUMBER(9), DOC XMLTYPE)"));
        m_source->ExecSQL(QStringLiteral("INSERT INTO UNREADABLE (ID) VALUES (1)"));
        m_target->ExecSQL(QStringLiteral("CREATE TABLE UNREADABLE (ID NUMBER(9), DOC XMLTYPE)"));
        m_source->ExecSQL(QStringLiteral("CREATE TABLE INDEXED (ID NUMBER(9), NAME VARCHAR2(20), SEEN DATE)"));
        // A function-based index and a descending one: the copy is expected to log both as not
        // created. The plain INDEXED_NAME is not named in that check.
        m_source->ExecSQL(QStringLiteral("CREATE INDEX INDEXED_UPPER ON INDEXED (UPPER(NAME))"));
        m_source->ExecSQL(QStringLiteral("CREATE INDEX INDEXED_RECENT ON INDEXED (SEEN DESC)"));
        m_source->ExecSQL(QStringLiteral("CREATE INDEX INDEXED_NAME ON INDEXED (NAME)"));
        m_source->ExecSQL(QStringLiteral("INSERT INTO INDEXED (ID, NAME) VALUES (1, 'one')"));
        m_source->ExecSQL(QStringLiteral("INSERT INTO INDEXED (ID, NAME) VALUES (2, 'two')"));
        // Both sides are committed so the program's clients see the new tables and rows.
        m_source->Commit();
        m_target->Commit();
        const TOracleProgramSession::TRun run = RunLauncher(WriteSession(
            QStringLiteral("all.ula"),
            {QStringLiteral("ConvertType=TableSetToTableSet"), QStringLiteral("SourceType=TableSet"),
             QStringLiteral("DestType=TableSet"), QStringLiteral("SourceSchema=SCOTT"),
             QStringLiteral("SelectedItems=EVERY_TYPE,UNREADABLE,INDEXED"), QStringLiteral("DestSchema=SCOTT"),
             QStringLiteral("LoadType=Append"),
             QStringLiteral(
                 "TableMaps=-1;EVERY_TYPE;EVERY_TYPE_SET|-1;UNREADABLE;UNREADABLE|-1;INDEXED;To Be Created")}));
        // One item failed: the run says so in its exit code.
        QVERIFY2(run.ExitCode == 1, qPrintable(run.Log));
        QVERIFY2(run.Log.contains(QStringLiteral("Column DOC has the type XMLTYPE")), qPrintable(run.Log));
        // The item that failed while it was set up is named by its table, in its message and
        // in the summary.
        QVERIFY2(run.Log.contains(QStringLiteral("Open target table SCOTT.UNREADABLE: Column DOC")), qPrintable(run.Log));
        // The failed item must not be reported by its position instead of its table.
        QVERIFY2(!run.Log.contains(QStringLiteral("Item on index")), qPrintable(run.Log));
        // The log is split on CRLF so that the index name and "is not created" must appear on the
        // same line, once for each of the two indexes.
        for (const char *index : {"INDEXED_UPPER", "INDEXED_RECENT"})
            QVERIFY2(!run.Log.split(QStringLiteral("\r\n"))
                          .filter(QLatin1String(index))
                          .filter(QStringLiteral("is not created"))
                          .isEmpty(),
                     qPrintable(run.Log));
        // One new connection serves all three checks of the target.
        std::unique_ptr<TDacConnection> check = ConnectDouble(TargetDatabase);
        QCOMPARE(ProgramCells(*check, SelectAll(QStringLiteral("EVERY_TYPE_SET"))),
                 ProgramCells(*m_source, SelectAll(QStringLiteral("EVERY_TYPE"))));
        // INDEXED was created by the copy and filled. SEEN was never set, so it reads <null>.
        QCOMPARE(ProgramCells(*check, QStringLiteral("SELECT ID, NAME, SEEN FROM INDEXED ORDER BY ID")),
                 (QStringList{"1|one|<null>", "2|two|<null>"}));
        // The failed item wrote nothing into UNREADABLE.
        QCOMPARE(ProgramCells(*check, QStringLiteral("SELECT count(*) FROM UNREADABLE")), QStringList{"0"});
    }

    // Identity, virtual and invisible columns, made "To Be Created": the identity BY DEFAULT so
    // the copied numbers stay and its sequence moved past them, the virtual column with its
    // expression and never written, the invisible one read and written by name.
    void allTablesCopyMakesIdentityVirtualAndInvisibleColumns()
    {
        // The source identity is GENERATED ALWAYS, so the source numbers its rows itself. The
        // created target must instead be BY DEFAULT to accept the copied numbers.
        m_source->ExecSQL(QStringLiteral(
            "CREATE TABLE KINDS (ID NUMBER(9) GENERATED ALWAYS AS IDENTITY PRIMARY KEY, QTY NUMBER(5), "
            "PRICE NUMBER(7,2), AMOUNT NUMBER GENERATED ALWAYS AS (QTY * PRICE) VIRTUAL, NOTE VARCHAR2(20) "
            "INVISIBLE, NAME VARCHAR2(20))"));
        // The identity numbers the rows 1, 2, 3. QTY and PRICE give AMOUNT 7.5, 5 and 3.5. NOTE is
        // invisible, so the INSERT names it.
        for (const char *row : {"(3, 2.5, 'hidden one', 'a')", "(1, 10, NULL, 'b')", "(7, 0.5, 'hidden three', 'c')"})
            m_source->ExecSQL(QStringLiteral("INSERT INTO KINDS (QTY, PRICE, NOTE, NAME) VALUES ") + QLatin1String(row));
        // Deleting 'b' removes ID 2, leaving 1 and 3. Two rows are copied but the highest number
        // is 3.
        m_source->ExecSQL(QStringLiteral("DELETE FROM KINDS WHERE NAME = 'b'")); // numbers with a gap
        m_source->Commit();
        const TOracleProgramSession::TRun run = RunLauncher(WriteSession(
            QStringLiteral("kinds.ula"),
            {QStringLiteral("ConvertType=TableSetToTableSet"), QStringLiteral("SourceType=TableSet"),
             QStringLiteral("DestType=TableSet"), QStringLiteral("SourceSchema=SCOTT"),
             QStringLiteral("SelectedItems=KINDS"), QStringLiteral("DestSchema=SCOTT"),
             QStringLiteral("LoadType=Append"), QStringLiteral("TableMaps=-1;KINDS;To Be Created")}));
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Log));
        // The log notes the virtual column, which is created with its expression and never
        // written.
        QVERIFY2(run.Log.contains(QStringLiteral("Column AMOUNT of SCOTT.KINDS is a virtual column")),
                 qPrintable(run.Log));
        std::unique_ptr<TDacConnection> check = ConnectDouble(TargetDatabase);
        // NOTE is named explicitly because an invisible column does not appear in a SELECT *.
        // AMOUNT here is computed by the target's own expression.
        const QString rows = QStringLiteral("SELECT ID, QTY, PRICE, AMOUNT, NOTE, NAME FROM KINDS ORDER BY ID");
        QCOMPARE(ProgramCells(*check, rows), ProgramCells(*m_source, rows));
        const QString catalog = QStringLiteral(
            "SELECT COLUMN_NAME, DATA_TYPE, HIDDEN_COLUMN, VIRTUAL_COLUMN, IDENTITY_COLUMN FROM USER_TAB_COLS "
            "WHERE TABLE_NAME = 'KINDS' ORDER BY COLUMN_ID, COLUMN_NAME");
        QCOMPARE(ProgramCells(*check, catalog), ProgramCells(*m_source, catalog));
        const QString expression = QStringLiteral(
            "SELECT COLUMN_NAME, DATA_DEFAULT FROM USER_TAB_COLS WHERE TABLE_NAME = 'KINDS' AND VIRTUAL_COLUMN = 'YES'");
        // The expression as the catalog gives it, with quoted column names.
        QCOMPARE(ProgramCells(*check, expression), QStringList{"AMOUNT|\"QTY\"*\"PRICE\""});
        QCOMPARE(ProgramCells(*check, expression), ProgramCells(*m_source, expression));
        QCOMPARE(ProgramCells(*check, QStringLiteral("SELECT GENERATION_TYPE FROM USER_TAB_IDENTITY_COLS WHERE TABLE_NAME = "
                                              "'KINDS'")),
                 QStringList{"BY DEFAULT"});
        // The next row the target numbers itself comes after the highest number copied.
        check->ExecSQL(QStringLiteral("INSERT INTO KINDS (QTY, NAME) VALUES (1, 'new')"));
        QCOMPARE(ProgramCells(*check, QStringLiteral("SELECT ID FROM KINDS WHERE NAME = 'new'")), QStringList{"4"});
        // Rolled back, so KINDS stays as the copy made it.
        check->Rollback();
    }

    // A target whose identity is GENERATED ALWAYS refuses every copied value: the item fails
    // before any row is sent, saying which column and what to do.
    void generatedAlwaysTargetColumnFailsTheItemBeforeAnyRow()
    {
        // The source ID is a plain column, so its value 1 is sent for the target's ID.
        m_source->ExecSQL(QStringLiteral("CREATE TABLE NUMBERED (ID NUMBER(9), NAME VARCHAR2(20))"));
        m_source->ExecSQL(QStringLiteral("INSERT INTO NUMBERED VALUES (1, 'a')"));
        m_source->Commit();
        m_target->ExecSQL(QStringLiteral(
            "CREATE TABLE NUMBERED (ID NUMBER(9) GENERATED ALWAYS AS IDENTITY, NAME VARCHAR2(20))"));
        // The target numbers this row itself. It must survive the failed Replace.
        m_target->ExecSQL(QStringLiteral("INSERT INTO NUMBERED (NAME) VALUES ('kept')"));
        m_target->Commit();
        const TOracleProgramSession::TRun run = RunLauncher(WriteSession(
            QStringLiteral("always.uld"),
            TableLines(QStringLiteral("NUMBERED"), QStringLiteral("NUMBERED"), QStringLiteral("Replace"))));
        QVERIFY2(run.ExitCode != 0, qPrintable(run.Log));
        QVERIFY2(run.Log.contains(QStringLiteral("Column ID of SCOTT.NUMBERED is an identity column GENERATED "
                                                 "ALWAYS")),
                 qPrintable(run.Log));
        QVERIFY2(run.Log.contains(QStringLiteral("Leave the column out of the column mapping")), qPrintable(run.Log));
        // The server's own refusal must not appear, which shows that no row insert was tried.
        QVERIFY2(!run.Log.contains(QStringLiteral("ORA-32795: cannot insert")), qPrintable(run.Log));
        // Not even the Replace's emptying ran.
        QCOMPARE(ProgramCells(*ConnectDouble(TargetDatabase), QStringLiteral("SELECT NAME FROM NUMBERED")),
                 QStringList{"kept"});
    }

    // Replace on a table other tables reference: Oracle refuses its TRUNCATE, so the rows go by
    // DELETE; while a child row names one of them, the DELETE is refused and the item fails
    // with the server's message, the parent's rows kept.
    void replaceOfAReferencedParentDeletesOrFailsWithTheChildError()
    {
        m_source->ExecSQL(QStringLiteral("CREATE TABLE PARENTS (ID NUMBER(9) PRIMARY KEY, NAME VARCHAR2(20))"));
        m_source->ExecSQL(QStringLiteral("INSERT INTO PARENTS VALUES (1, 'one')"));
        m_source->ExecSQL(QStringLiteral("INSERT INTO PARENTS VALUES (2, 'two')"));
        m_source->Commit();
        m_target->ExecSQL(QStringLiteral("CREATE TABLE PARENTS (ID NUMBER(9) PRIMARY KEY, NAME VARCHAR2(20))"));
        // CHILDREN exists only in the target and references PARENTS. It starts empty.
        m_target->ExecSQL(QStringLiteral("CREATE TABLE CHILDREN (ID NUMBER(9), PARENT_ID NUMBER(9) CONSTRAINT "
                                         "FK_CHILDREN REFERENCES PARENTS (ID))"));
        // Row 9 must be gone after a successful Replace.
        m_target->ExecSQL(QStringLiteral("INSERT INTO PARENTS VALUES (9, 'old')"));
        m_target->Commit();
        // The same launcher is run twice: first with no child rows, then with one.
        const QString launcher = WriteSession(
            QStringLiteral("replace.uld"),
            TableLines(QStringLiteral("PARENTS"), QStringLiteral("PARENTS"), QStringLiteral("Replace")));
        const QString rows = QStringLiteral("SELECT ID, NAME FROM PARENTS ORDER BY ID");
        TOracleProgramSession::TRun run = RunLauncher(launcher);
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Log));
        // With no child rows, the delete succeeds: only the source's rows 1 and 2 remain, and 9 is
        // gone.
        QCOMPARE(ProgramCells(*ConnectDouble(TargetDatabase), rows), (QStringList{"1|one", "2|two"}));

        // This child references parent 2 and is committed so the program's client sees it. The
        // delete of the parent's rows must then be refused.
        m_target->ExecSQL(QStringLiteral("INSERT INTO CHILDREN VALUES (1, 2)"));
        m_target->Commit();
        run = RunLauncher(launcher);
        QVERIFY2(run.ExitCode != 0, qPrintable(run.Log));
        QVERIFY2(run.Log.contains(QStringLiteral(
                     "ORA-02292: integrity constraint (SCOTT.FK_CHILDREN) violated - child record found")),
                 qPrintable(run.Log));
        // After the refused delete, the parent rows are the same as after the first run.
        QCOMPARE(ProgramCells(*ConnectDouble(TargetDatabase), rows), (QStringList{"1|one", "2|two"}));
    }

    // The server's ORA-00942 names no object: the failure says which table and which side.
    void missingTablesAreNamedWithTheirSide_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("dest");
        QTest::addColumn<QString>("message");
        // Each row gives the source table, the target table and a text the log must contain.
        QTest::newRow("source") << "NOSUCH_SOURCE" << "EVERY_TYPE_COPY"
                                << "Open source table SCOTT.NOSUCH_SOURCE: ORA-00942: table or view does not exist";
        QTest::newRow("target") << "EVERY_TYPE" << "NOSUCH_TARGET"
                                << "Open target table SCOTT.NOSUCH_TARGET: ORA-00942: table or view does not exist";
        // An empty source table name makes the line "SourceTable=". The program reports the empty
        // setting rather than a server error.
        QTest::newRow("no source table") << "" << "EVERY_TYPE_COPY"
                                         << "The source table is not set (SourceTable is empty)";
    }
    void missingTablesAreNamedWithTheirSide()
    {
        QFETCH(QString, source);
        QFETCH(QString, dest);
        QFETCH(QString, message);
        // The data tag names the session file, with spaces replaced by underscores. For example,
        // "no source table" gives "missing_no_source_table.uld", so each row writes its own file.
        const TOracleProgramSession::TRun run = RunLauncher(WriteSession(QStringLiteral("missing_%1.uld").arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'))),
                                                  TableLines(source, dest, QStringLiteral("Append"))));
        QVERIFY2(run.ExitCode != 0, qPrintable(run.Log));
        QVERIFY2(run.Log.contains(message), qPrintable(run.Log));
    }

    // A schema as real ones are, copied through the program under a zone with daylight saving:
    // table by table into tables that exist, with every load type, and as all tables "To Be
    // Created" into an empty schema; a connection of its own then compares every value, the
    // catalog of each table and the counts with the source.
    void schemaIsCopiedTableByTableAndAsAllTables()
    {
        // Three databases of their own, apart from the PROGRAM pair: the source, one target whose
        // tables exist, and one that starts empty.
        const QString source = QStringLiteral("SCHEMASOURCE");
        const QString existing = QStringLiteral("SCHEMATARGET");
        const QString empty = QStringLiteral("SCHEMAEMPTY");
        // Names of the longest every server takes, which the table creator keeps whole.
        const QString longKey = QStringLiteral("LONG_KEY_COLUMN_OF_THIRTY_CHAR");
        const QString longText = QStringLiteral("TEXT_COLUMN_WITH_THIRTY_CHARSX");
        // These checks guard the literal lengths; the trailing X pads the second name to 30
        // characters.
        QCOMPARE(longKey.size(), 30);
        QCOMPARE(longText.size(), 30);
        // CUSTOMERS comes before ORDERS and ADDRESSES, which reference it. Creation runs in the
        // order of definitions, so the parent must be made first.
        const QStringList tables = {"CUSTOMERS", "ORDERS", "ADDRESSES", "LONG_NAMES", "DOCUMENTS", "MEASURES"};
        // Only the first definition has a %1, filled with the identity generation: ALWAYS in the
        // source and BY DEFAULT in the existing target.
        const QStringList definitions = {
            "CREATE TABLE CUSTOMERS (CUSTOMER_ID NUMBER(9) GENERATED %1 AS IDENTITY PRIMARY KEY, CUSTOMER_CODE "
            "CHAR(6) NOT NULL, NAME NVARCHAR2(40), CREATED_AT TIMESTAMP(6) WITH TIME ZONE, NOTE VARCHAR2(30) "
            "INVISIBLE)",
            "CREATE TABLE ORDERS (ORDER_ID NUMBER(9) PRIMARY KEY, CUSTOMER_ID NUMBER(9) CONSTRAINT FK_ORDERS "
            "REFERENCES CUSTOMERS (CUSTOMER_ID), QTY NUMBER(5), PRICE NUMBER(9,2), AMOUNT NUMBER GENERATED ALWAYS "
            "AS (QTY * PRICE) VIRTUAL, ORDER_DATE DATE)",
            "CREATE TABLE ADDRESSES (CUSTOMER_ID NUMBER(9) CONSTRAINT FK_ADDRESSES REFERENCES CUSTOMERS "
            "(CUSTOMER_ID) ON DELETE CASCADE, ADDRESS_KIND CHAR(1), LINE VARCHAR2(60), CONSTRAINT PK_ADDRESSES "
            "PRIMARY KEY (CUSTOMER_ID, ADDRESS_KIND))",
            "CREATE TABLE LONG_NAMES (" + longKey + " NUMBER(9) PRIMARY KEY, " + longText + " VARCHAR2(20))",
            "CREATE TABLE DOCUMENTS (DOC_ID NUMBER(9) PRIMARY KEY, TITLE VARCHAR2(20), BODY CLOB)",
            "CREATE TABLE MEASURES (MEASURE_ID NUMBER(9) PRIMARY KEY, READING BINARY_DOUBLE, TAKEN DATE, WAITED "
            "INTERVAL DAY(3) TO SECOND(2), TERM INTERVAL YEAR TO MONTH)"};
        // One unique index and two plain ones, one of them on a 30-character column name.
        const QStringList indexes = {"CREATE UNIQUE INDEX CUSTOMERS_CODE ON CUSTOMERS (CUSTOMER_CODE)",
                                     "CREATE INDEX ORDERS_DATE ON ORDERS (ORDER_DATE)",
                                     "CREATE INDEX LONG_NAMES_TEXT ON LONG_NAMES (" + longText + ")"};
        std::unique_ptr<TDacConnection> src = ConnectDouble(source);
        for (int i = 0; i < definitions.size(); ++i)
            src->ExecSQL(i == 0 ? definitions[i].arg(QStringLiteral("ALWAYS")) : definitions[i]);
        for (const QString &index : indexes)
            src->ExecSQL(index);
        // 40000 'b' characters and a non-ASCII tail, so the value can only travel as a CLOB.
        const QString body = QString(40000, QLatin1Char('b')) + QStringLiteral("€ end");
        // CUSTOMERS rows get identity numbers 1 to 5. ORDERS and ADDRESSES reference 1 and 2. The
        // codes grow from 2 to 6 characters, so CHAR(6) pads them by 4 blanks down to none.
        for (const QString &sql : QStringList{
                 // Regions: the first reading after the clocks go forward, the repeated
                 // reading after they go back; and a zone given by its offset alone.
                 "INSERT INTO CUSTOMERS (CUSTOMER_CODE, NAME, CREATED_AT, NOTE) VALUES ('C1', 'Ann', TIMESTAMP "
                 "'2024-03-31 03:30:00 Europe/Berlin', 'not shown')",
                 "INSERT INTO CUSTOMERS (CUSTOMER_CODE, NAME, CREATED_AT) VALUES ('C22', 'Ἀθηνᾶ', TIMESTAMP "
                 "'2024-10-27 02:30:00.123456 Europe/Berlin')",
                 "INSERT INTO CUSTOMERS (CUSTOMER_CODE, NAME) VALUES ('C333', NULL)",
                 "INSERT INTO CUSTOMERS (CUSTOMER_CODE, NAME, CREATED_AT) VALUES ('C4444', 'Bo', TIMESTAMP "
                 "'2024-07-01 12:00:00 America/Sao_Paulo')",
                 "INSERT INTO CUSTOMERS (CUSTOMER_CODE, NAME, CREATED_AT) VALUES ('C55555', 'Cy', TIMESTAMP "
                 "'2024-03-31 02:30:00 +02:00')",
                 "INSERT INTO ORDERS (ORDER_ID, CUSTOMER_ID, QTY, PRICE, ORDER_DATE) VALUES (10, 1, 3, 2.5, DATE "
                 "'2024-02-29')",
                 "INSERT INTO ORDERS (ORDER_ID, CUSTOMER_ID, QTY, PRICE, ORDER_DATE) VALUES (11, 2, 1, 1234567.89, "
                 "DATE '1999-12-31')",
                 "INSERT INTO ORDERS (ORDER_ID, CUSTOMER_ID, QTY) VALUES (12, NULL, 7)",
                 "INSERT INTO ADDRESSES VALUES (1, 'H', 'Home 1')", "INSERT INTO ADDRESSES VALUES (1, 'W', 'Work 1')",
                 "INSERT INTO ADDRESSES VALUES (2, 'H', 'Home 2')",
                 "INSERT INTO LONG_NAMES VALUES (1, 'one')", "INSERT INTO LONG_NAMES VALUES (2, 'two')",
                 "INSERT INTO MEASURES (MEASURE_ID, READING, TAKEN) VALUES (1, 0.5, DATE '2024-03-31')",
                 "INSERT INTO MEASURES (MEASURE_ID, READING, TAKEN) VALUES (2, -1e100, NULL)",
                 // The hour the machine's clock skips, the first day before Christ a DATE holds
                 // and the last day of year 9999.
                 "INSERT INTO MEASURES (MEASURE_ID, READING, TAKEN) VALUES (3, 1.25, TO_DATE('2024-03-31 02:30:00', 'YYYY-MM-DD HH24:MI:SS'))",
                 "INSERT INTO MEASURES (MEASURE_ID, READING, TAKEN) VALUES (4, 2, TO_DATE('-4712-01-01 00:00:00', 'SYYYY-MM-DD HH24:MI:SS'))",
                 "INSERT INTO MEASURES (MEASURE_ID, READING, TAKEN) VALUES (5, 3, TO_DATE('-0001-12-31 23:59:59', 'SYYYY-MM-DD HH24:MI:SS'))",
                 "INSERT INTO MEASURES (MEASURE_ID, READING, TAKEN) VALUES (6, 4, TO_DATE('9999-12-31 23:59:59', 'YYYY-MM-DD HH24:MI:SS'))",
                 // Not a number and both infinities, and intervals of both kinds and signs.
                 "INSERT INTO MEASURES (MEASURE_ID, READING, WAITED, TERM) VALUES (7, TO_BINARY_DOUBLE('NaN'), "
                 "INTERVAL '4 05:06:07.89' DAY TO SECOND, INTERVAL '2-11' YEAR TO MONTH)",
                 "INSERT INTO MEASURES (MEASURE_ID, READING, WAITED, TERM) VALUES (8, BINARY_DOUBLE_INFINITY, "
                 "INTERVAL '-123 23:59:59.99' DAY(3) TO SECOND, INTERVAL '-1-6' YEAR TO MONTH)",
                 "INSERT INTO MEASURES (MEASURE_ID, READING) VALUES (9, TO_BINARY_DOUBLE('-INF'))"})
            src->ExecSQL(sql);
        // The long body is bound as a parameter. A SQL text literal is limited to 4000 bytes.
        TDacQuery insert(src.get());
        insert.SetSQL(QStringLiteral("INSERT INTO DOCUMENTS (DOC_ID, TITLE, BODY) VALUES (:ID, :TITLE, :BODY)"));
        insert.ParamByName(QStringLiteral("ID")).AsInteger(1);
        insert.ParamByName(QStringLiteral("TITLE")).AsString(QStringLiteral("long"));
        insert.ParamByName(QStringLiteral("BODY")).AsMemo(body, ftOraClob);
        insert.ExecSQL();
        src->Commit();

        // Table by table into tables made beforehand, their identity BY DEFAULT so that it takes
        // the copied numbers; the children exist, empty, so Replace on the parent deletes.
        std::unique_ptr<TDacConnection> dst = ConnectDouble(existing);
        for (int i = 0; i < definitions.size(); ++i)
            dst->ExecSQL(i == 0 ? definitions[i].arg(QStringLiteral("BY DEFAULT")) : definitions[i]);
        // A row with no source counterpart, for Replace to remove.
        dst->ExecSQL(QStringLiteral("INSERT INTO CUSTOMERS (CUSTOMER_ID, CUSTOMER_CODE) VALUES (99, 'OLD')"));
        // Update only changes rows already present, so each source key is seeded here with a stale
        // value to be overwritten.
        dst->ExecSQL(QStringLiteral("INSERT INTO LONG_NAMES VALUES (1, 'stale')"));
        dst->ExecSQL(QStringLiteral("INSERT INTO LONG_NAMES VALUES (2, 'stale')"));
        // MEASURES row 2 exists with READING 7. Upsert overwrites it with -1e100 and inserts the
        // other source rows.
        dst->ExecSQL(QStringLiteral("INSERT INTO MEASURES (MEASURE_ID, READING, TAKEN) VALUES (2, 7, NULL)"));
        dst->Commit();
        const QString berlin = QStringLiteral("Europe/Berlin");
        // Each entry is a table, a load type and the key for that load, empty when there is none.
        // CUSTOMERS comes first: its Replace deletes while ORDERS and ADDRESSES are still empty,
        // and their appends then find the parent keys.
        const QList<QStringList> loads = {{"CUSTOMERS", "Replace", ""},
                                          {"ORDERS", "Append", ""},
                                          {"ADDRESSES", "Append", ""},
                                          {"LONG_NAMES", "Update", longKey},
                                          {"DOCUMENTS", "Append", ""},
                                          {"MEASURES", "Upsert", "MEASURE_ID"}};
        for (const QStringList &load : loads) {
            QStringList lines = TableLines(load[0], load[0], load[1]);
            if (!load[2].isEmpty())
                lines << QStringLiteral("UpdateKey=") + load[2];
            // Each table gets its own session file, copies from the schema source into the
            // existing target, and runs under Berlin time.
            const TOracleProgramSession::TRun run = RunLauncher(WriteSession(QStringLiteral("schema_%1.uld").arg(load[0]), lines, source, existing), berlin);
            // On failure the message names the load before the log.
            QVERIFY2(run.ExitCode == 0, qPrintable(load.join(QLatin1Char(' ')) + QLatin1Char('\n') + run.Log));
        }

        // All tables, each "To Be Created", into a schema that has none of them.
        QStringList maps;
        for (const QString &table : tables)
            maps << QStringLiteral("-1;%1;To Be Created").arg(table);
        const TOracleProgramSession::TRun run = RunLauncher(
            WriteSession(QStringLiteral("schema_all.ula"),
                         {QStringLiteral("ConvertType=TableSetToTableSet"), QStringLiteral("SourceType=TableSet"),
                          QStringLiteral("DestType=TableSet"), QStringLiteral("SourceSchema=SCOTT"),
                          QStringLiteral("SelectedItems=") + tables.join(QLatin1Char(',')),
                          QStringLiteral("DestSchema=SCOTT"), QStringLiteral("LoadType=Append"),
                          QStringLiteral("TableMaps=") + maps.join(QLatin1Char('|'))},
                         source, empty),
            berlin);
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Log));

        std::unique_ptr<TDacConnection> sourceCheck = ConnectDouble(source);
        // Both targets are checked for the same rows and counts. Only the empty one, whose tables
        // the copy made, is also checked against the source catalog.
        for (const QString &database : {existing, empty}) {
            std::unique_ptr<TDacConnection> check = ConnectDouble(database);
            for (const QString &table : tables) {
                // Every column by name, the invisible one too.
                QStringList columns;
                // Column names come from the source catalog in INTERNAL_COLUMN_ID order, so the
                // invisible NOTE and the virtual AMOUNT are both selected.
                for (const QString &row : ProgramCells(*sourceCheck, QStringLiteral("SELECT COLUMN_NAME FROM USER_TAB_COLS WHERE "
                                                                             "TABLE_NAME = '%1' ORDER BY INTERNAL_COLUMN_ID")
                                                                  .arg(table)))
                    columns << row;
                // Two sort keys are needed: ADDRESSES has two rows for customer 1, told apart only
                // by ADDRESS_KIND.
                const QString rows = QStringLiteral("SELECT %1 FROM %2 ORDER BY 1, 2").arg(columns.join(QLatin1Char(',')), table);
                QCOMPARE(ProgramCells(*check, rows), ProgramCells(*sourceCheck, rows));
                QCOMPARE(ProgramCells(*check, QStringLiteral("SELECT COUNT(*) FROM ") + table),
                         ProgramCells(*sourceCheck, QStringLiteral("SELECT COUNT(*) FROM ") + table));
                // The tables in the existing target were made by this test, so their catalog is
                // not compared.
                if (database != empty)
                    continue;
                // What the copy made: the types, the identity and its generation, the virtual
                // expression, the key in its order and the indexes.
                const QString catalog = QStringLiteral(
                    "SELECT COLUMN_NAME, DATA_TYPE, DATA_PRECISION, DATA_SCALE, CHAR_LENGTH, NULLABLE, "
                    "HIDDEN_COLUMN, VIRTUAL_COLUMN, IDENTITY_COLUMN FROM USER_TAB_COLS WHERE TABLE_NAME = '%1' "
                    "ORDER BY COLUMN_ID, COLUMN_NAME")
                                            .arg(table);
                // Precision, scale, character length and nullability make sizes part of the
                // comparison, for example CHAR(6) NOT NULL or NUMBER(9,2).
                QCOMPARE(ProgramCells(*check, catalog), ProgramCells(*sourceCheck, catalog));
                const QString expression = QStringLiteral("SELECT COLUMN_NAME, DATA_DEFAULT FROM USER_TAB_COLS WHERE "
                                                          "TABLE_NAME = '%1' AND VIRTUAL_COLUMN = 'YES'")
                                               .arg(table);
                QCOMPARE(ProgramCells(*check, expression), ProgramCells(*sourceCheck, expression));
                const QString key = QStringLiteral(
                    "SELECT cc.COLUMN_NAME, cc.POSITION FROM USER_CONSTRAINTS c, USER_CONS_COLUMNS cc WHERE "
                    "c.CONSTRAINT_NAME = cc.CONSTRAINT_NAME AND c.TABLE_NAME = '%1' AND c.CONSTRAINT_TYPE = 'P' "
                    "ORDER BY cc.POSITION")
                                        .arg(table);
                QCOMPARE(ProgramCells(*check, key), ProgramCells(*sourceCheck, key));
                // Only indexes the user made and that back no constraint are compared, by
                // uniqueness and column, not by index name.
                const QString indexed = QStringLiteral(
                    "SELECT i.UNIQUENESS, c.COLUMN_NAME FROM USER_INDEXES i, USER_IND_COLUMNS c WHERE "
                    "i.INDEX_NAME = c.INDEX_NAME AND i.TABLE_NAME = '%1' AND i.GENERATED = 'N' AND NOT EXISTS "
                    "(SELECT 1 FROM USER_CONSTRAINTS k WHERE k.INDEX_NAME = i.INDEX_NAME) ORDER BY 2")
                                            .arg(table);
                QCOMPARE(ProgramCells(*check, indexed), ProgramCells(*sourceCheck, indexed));
            }
            // CUSTOMERS holds each database's only identity column. In the existing target it was
            // made BY DEFAULT. In the empty one the copy must have turned the source's ALWAYS into
            // BY DEFAULT.
            QCOMPARE(ProgramCells(*check, QStringLiteral("SELECT GENERATION_TYPE FROM USER_TAB_IDENTITY_COLS")),
                     QStringList{"BY DEFAULT"});
        }
    }
};

// The tests run without a GUI application object.
QTEST_GUILESS_MAIN(TestOracleProgramCopy)
#include "tst_OracleProgramCopy.moc"
