// The program itself copies from one database of the client-library double into another,
// each database a file that the program and this test open as clients of their own: the
// session files' logon sections are written as the batch-file dialog writes them, the
// program runs from the launcher the dialog makes, and afterwards a connection of the test
// compares every value of the target with the source.

#include "app/cmdline/UBatchOptions.h"
#include "database/UDBUtil.h"
#include "database/oracle/UOracleDBLogonOption.h"
#include "foundation/UStringUtil.h"
#include "platform/dac/UDacConnection.h"
#include "platform/dac/UDacQuery.h"
#include "tests/app/TProgramFixture.h"
#include "tests/engine/oracle/TOracleDoubleFixture.h"

#include <QTest>

namespace {
const QString SourceDatabase = QStringLiteral("PROGRAMSOURCE");
const QString TargetDatabase = QStringLiteral("PROGRAMTARGET");

const char *const Columns =
    "(ID NUMBER(9) PRIMARY KEY, AMOUNT NUMBER(12,2), NAME VARCHAR2(20), NNAME NVARCHAR2(20), "
    "CODE CHAR(3), DAY DATE, STAMP TIMESTAMP(6), ZONED TIMESTAMP(6) WITH TIME ZONE, BODY CLOB, "
    "PICTURE BLOB)";
const char *const ColumnNames = "ID, AMOUNT, NAME, NNAME, CODE, DAY, STAMP, ZONED, BODY, PICTURE";

// Every row of the statement, each cell as the text of its typed value: bytes in hex,
// dates and timestamps in their fixed texts (fractions and zone included), NULL as <null>.
QStringList Cells(TDacConnection &connection, const QString &sql)
{
    TDacQuery query(&connection);
    query.SetSQL(sql);
    query.Open();
    QStringList rows;
    for (; !query.Eof(); query.Next()) {
        QStringList cells;
        for (int i = 0; i < query.FieldCount(); ++i) {
            const TDacField &field = query.Fields(i);
            if (field.IsNull())
                cells << QStringLiteral("<null>");
            else if (UDBUtil::IsBlobFieldType(field.DataType()))
                cells << UStringUtil::BytesToHex(field.AsBytes());
            else
                cells << UDBUtil::FieldToText(field);
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

QString SelectAll(const QString &table)
{
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY ID").arg(QLatin1String(ColumnNames), table);
}
} // namespace

class TestOracleProgramCopy : public QObject
{
    Q_OBJECT

    std::unique_ptr<TProgramFixture> m_fixture;
    std::unique_ptr<TDacConnection> m_source;
    std::unique_ptr<TDacConnection> m_target;

    static std::unique_ptr<TOracleDBLogonOption> Logon(const QString &database)
    {
        auto option = std::make_unique<TOracleDBLogonOption>();
        option->Protocol = TOracleDBLogonOption::OCIConnect();
        option->Database = database;
        option->Username = QStringLiteral("scott");
        option->Password = QStringLiteral("tiger");
        option->SavePassword = true;
        option->UseUnicode = QStringLiteral("True");
        return option;
    }

    // The session file: the section "Load" with these lines, then both logons written by the
    // batch-file dialog's own options, which also make the launcher. Returns the launcher.
    QString WriteSession(const QString &name, const QStringList &loadLines)
    {
        const QString session = m_fixture->WriteText(
            name, (QStringList{QStringLiteral("[Load]")} + loadLines).join(QStringLiteral("\r\n")) +
                      QStringLiteral("\r\n"));
        const std::unique_ptr<TOracleDBLogonOption> source = Logon(SourceDatabase);
        const std::unique_ptr<TOracleDBLogonOption> target = Logon(TargetDatabase);
        TLogonBatchOptions batch;
        batch.SourceLogonOption = source.get();
        batch.TargetLogonOption = target.get();
        batch.ProgramFile = TProgramFixture::Program();
        batch.SessionFile = session;
        batch.LogFile = m_fixture->FilePath(name + QStringLiteral(".log"));
        batch.BatchFile = m_fixture->FilePath(name + TBatchOptions::BatchFileExtension());
        if (!batch.Validate())
            qFatal("the batch options are refused: %s", qPrintable(batch.Message));
        batch.CreateBatchFile();
        return batch.BatchFile;
    }

    struct TRun
    {
        int ExitCode = -1;
        QString Log;
    };

    // Runs the launcher: its exit code and the program's log (standard error after it).
    TRun RunLauncher(const QString &launcher)
    {
        QProcessEnvironment environment = m_fixture->Environment();
        environment.insert(QStringLiteral("QUILLMERE_OCI_LIBRARY"), qEnvironmentVariable("QUILLMERE_OCI_LIBRARY"));
        environment.insert(QStringLiteral("QUILLMERE_OCI_DOUBLE_DIR"), DatabaseFolder());
        const TProgramResult result = m_fixture->Run(QStringLiteral("/bin/sh"), {launcher}, environment);
        TRun run;
        run.ExitCode = result.Finished ? result.ExitCode : -1;
        run.Log = m_fixture->ReadText(QFileInfo(launcher).completeBaseName() + QStringLiteral(".log")) +
                  result.StdErr;
        return run;
    }

    QString DatabaseFolder() const { return m_fixture->FilePath(QStringLiteral("databases")); }

    void MakeTable(TDacConnection &connection, const QString &table)
    {
        connection.ExecSQL(QStringLiteral("CREATE TABLE ") + table + QLatin1Char(' ') + QLatin1String(Columns));
    }

    static QStringList TableLines(const QString &sourceTable, const QString &destTable, const QString &loadType)
    {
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
        if (qEnvironmentVariableIsEmpty("QUILLMERE_OCI_LIBRARY"))
            QSKIP("the client-library double is not configured");
        OracleUniProvider::RegisterProvider();
        m_fixture = std::make_unique<TProgramFixture>();
        QVERIFY(QDir().mkpath(DatabaseFolder()));
        // The test's own connections keep their databases in the same folder as the program's.
        qputenv("QUILLMERE_OCI_DOUBLE_DIR", DatabaseFolder().toLocal8Bit());
        m_source = ConnectDouble(SourceDatabase);
        m_target = ConnectDouble(TargetDatabase);
        MakeTable(*m_source, QStringLiteral("EVERY_TYPE"));
        TDacQuery insert(m_source.get());
        insert.SetSQL(QStringLiteral("INSERT INTO EVERY_TYPE (%1) VALUES (:ID, :AMOUNT, :NAME, :NNAME, :CODE, "
                                     ":DAY, :STAMP, :ZONED, :BODY, :PICTURE)")
                          .arg(QLatin1String(ColumnNames)));
        const auto param = [&insert](const char *name) -> TDacParam & {
            return insert.ParamByName(QLatin1String(name));
        };
        param("NNAME").National = true;
        // Every value at once, a gap year, a long CLOB, every byte value.
        QByteArray bytes;
        for (int i = 0; i < 256; ++i)
            bytes.append(static_cast<char>(i));
        param("ID").AsInteger(1);
        param("AMOUNT").AsDecimal(QStringLiteral("-1234567.89"));
        param("NAME").AsString(QStringLiteral("Grüße O'Brien"));
        param("NNAME").AsWideString(QStringLiteral("Ἀθηνᾶ 日本"));
        param("CODE").AsString(QStringLiteral("AB"));
        param("DAY").AsDateTime(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)));
        param("STAMP").AsTimeStamp(TimeStampOf("2024-02-29 23:59:59.123456"));
        param("ZONED").AsTimeStampOffset(TimeStampOffsetOf("2024-02-29 23:59:59.654321 -03:30"));
        param("BODY").AsMemo(QString(5000, QLatin1Char('x')) + QStringLiteral("é€"), ftOraClob);
        param("PICTURE").DataType = ftOraBlob;
        param("PICTURE").AsBytes(bytes);
        insert.ExecSQL();
        // Only the key: NULL in every other column.
        param("ID").AsInteger(2);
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
        param("AMOUNT").AsDecimal(QStringLiteral("0.5"));
        param("NAME").AsString(QStringLiteral("plain"));
        param("NNAME").AsWideString(QStringLiteral("n"));
        param("CODE").AsString(QStringLiteral("XYZ"));
        param("DAY").AsDateTime(QDateTime(QDate(1949, 12, 31), QTime(0, 0)));
        param("STAMP").AsTimeStamp(TimeStampOf("1949-12-31 00:00:00.000001"));
        param("ZONED").AsTimeStampOffset(TimeStampOffsetOf("1949-12-31 12:00:00 +05:45"));
        param("BODY").AsMemo(QStringLiteral("short"), ftOraClob);
        param("PICTURE").DataType = ftOraBlob;
        param("PICTURE").AsBytes(QByteArray("\x00\xFF", 2));
        insert.ExecSQL();
        m_source->Commit();
        QCOMPARE(Cells(*m_source, SelectAll(QStringLiteral("EVERY_TYPE"))).size(), 3);
    }

    void cleanupTestCase()
    {
        m_source.reset();
        m_target.reset();
        m_fixture.reset();
        qunsetenv("QUILLMERE_OCI_DOUBLE_DIR");
    }

    void tableIsAppendedValueByValue()
    {
        MakeTable(*m_target, QStringLiteral("EVERY_TYPE_COPY"));
        const TRun run = RunLauncher(WriteSession(
            QStringLiteral("append.uld"),
            TableLines(QStringLiteral("EVERY_TYPE"), QStringLiteral("EVERY_TYPE_COPY"), QStringLiteral("Append"))));
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Log));
        QVERIFY2(run.Log.contains(QStringLiteral("Total Convert Records: 3\r\n")), qPrintable(run.Log));
        QCOMPARE(Cells(*ConnectDouble(TargetDatabase), SelectAll(QStringLiteral("EVERY_TYPE_COPY"))),
                 Cells(*m_source, SelectAll(QStringLiteral("EVERY_TYPE"))));
    }

    void tableIsUpsertedByItsKey()
    {
        // Row 1 is there with other values and is updated; row 9 is the target's own and stays.
        MakeTable(*m_target, QStringLiteral("EVERY_TYPE_MERGED"));
        m_target->ExecSQL(QStringLiteral("INSERT INTO EVERY_TYPE_MERGED (ID, NAME, BODY) VALUES (1, 'old', 'old')"));
        m_target->ExecSQL(QStringLiteral("INSERT INTO EVERY_TYPE_MERGED (ID, NAME) VALUES (9, 'own')"));
        m_target->Commit();
        const TRun run = RunLauncher(WriteSession(
            QStringLiteral("upsert.uld"),
            TableLines(QStringLiteral("EVERY_TYPE"), QStringLiteral("EVERY_TYPE_MERGED"), QStringLiteral("Upsert"))
                << QStringLiteral("UpdateKey=ID")));
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Log));
        QVERIFY2(run.Log.contains(QStringLiteral("Total Convert Records: 3\r\n")), qPrintable(run.Log));
        QStringList expected = Cells(*m_source, SelectAll(QStringLiteral("EVERY_TYPE")));
        expected << QStringLiteral("9|<null>|own|<null>|<null>|<null>|<null>|<null>|<null>|<null>");
        QCOMPARE(Cells(*ConnectDouble(TargetDatabase), SelectAll(QStringLiteral("EVERY_TYPE_MERGED"))), expected);
    }

    void queryIsCopiedIntoATable()
    {
        MakeTable(*m_target, QStringLiteral("EVERY_TYPE_QUERIED"));
        const TRun run = RunLauncher(WriteSession(
            QStringLiteral("query.ulq"),
            {QStringLiteral("ConvertType=QueryToTable"), QStringLiteral("SourceType=Query"),
             QStringLiteral("DestType=Table"),
             QStringLiteral("Sql=select %1 from EVERY_TYPE where ID <> 2 order by ID").arg(QLatin1String(ColumnNames)),
             QStringLiteral("DestSchema=SCOTT"), QStringLiteral("DestTable=EVERY_TYPE_QUERIED"),
             QStringLiteral("LoadType=Append"), QStringLiteral("LoadRowsType=All"),
             QStringLiteral("ErrorsToAllow=0")}));
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Log));
        QVERIFY2(run.Log.contains(QStringLiteral("Total Convert Records: 2\r\n")), qPrintable(run.Log));
        QCOMPARE(Cells(*ConnectDouble(TargetDatabase), SelectAll(QStringLiteral("EVERY_TYPE_QUERIED"))),
                 Cells(*m_source, SelectAll(QStringLiteral("EVERY_TYPE"))).filter(QRegularExpression("^[13]\\|")));
    }

    void allTablesCopyMakesTheMissingTableAndGoesOnPastAnUnreadableOne()
    {
        // EVERY_TYPE goes into a table that exists; UNREADABLE has a column the provider
        // cannot read, and only its item fails; INDEXED goes into a table the copy makes, whose
        // expression and descending indexes cannot be made on plain columns and are left out.
        MakeTable(*m_target, QStringLiteral("EVERY_TYPE_SET"));
        m_source->ExecSQL(QStringLiteral("CREATE TABLE UNREADABLE (ID NUMBER(9), DOC XMLTYPE)"));
        m_source->ExecSQL(QStringLiteral("INSERT INTO UNREADABLE (ID) VALUES (1)"));
        m_target->ExecSQL(QStringLiteral("CREATE TABLE UNREADABLE (ID NUMBER(9), DOC XMLTYPE)"));
        m_source->ExecSQL(QStringLiteral("CREATE TABLE INDEXED (ID NUMBER(9), NAME VARCHAR2(20), SEEN DATE)"));
        m_source->ExecSQL(QStringLiteral("CREATE INDEX INDEXED_UPPER ON INDEXED (UPPER(NAME))"));
        m_source->ExecSQL(QStringLiteral("CREATE INDEX INDEXED_RECENT ON INDEXED (SEEN DESC)"));
        m_source->ExecSQL(QStringLiteral("CREATE INDEX INDEXED_NAME ON INDEXED (NAME)"));
        m_source->ExecSQL(QStringLiteral("INSERT INTO INDEXED (ID, NAME) VALUES (1, 'one')"));
        m_source->ExecSQL(QStringLiteral("INSERT INTO INDEXED (ID, NAME) VALUES (2, 'two')"));
        m_source->Commit();
        m_target->Commit();
        const TRun run = RunLauncher(WriteSession(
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
        for (const char *index : {"INDEXED_UPPER", "INDEXED_RECENT"})
            QVERIFY2(!run.Log.split(QStringLiteral("\r\n"))
                          .filter(QLatin1String(index))
                          .filter(QStringLiteral("is not created"))
                          .isEmpty(),
                     qPrintable(run.Log));
        std::unique_ptr<TDacConnection> check = ConnectDouble(TargetDatabase);
        QCOMPARE(Cells(*check, SelectAll(QStringLiteral("EVERY_TYPE_SET"))),
                 Cells(*m_source, SelectAll(QStringLiteral("EVERY_TYPE"))));
        QCOMPARE(Cells(*check, QStringLiteral("SELECT ID, NAME, SEEN FROM INDEXED ORDER BY ID")),
                 (QStringList{"1|one|<null>", "2|two|<null>"}));
        QCOMPARE(Cells(*check, QStringLiteral("SELECT count(*) FROM UNREADABLE")), QStringList{"0"});
    }
};

QTEST_GUILESS_MAIN(TestOracleProgramCopy)
#include "tst_OracleProgramCopy.moc"
