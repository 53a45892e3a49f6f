// A copy from one Oracle table into another through the engine's reader and the Oracle
// writer, on the client-library double: NULL and empty large objects stay apart, a DATE
// keeps its time of day, and dates and timestamps arrive exactly whatever the target
// session's NLS formats.

#include "engine/io/UDBWriteExecutor.h"
#include "engine/io/USqlCreator.h"
#include "foundation/UTimeUtil.h"
#include "tests/engine/oracle/TOracleDoubleFixture.h"

#include <QTest>

namespace {
// The same definition makes both the source and the target table, so the writer's columns, taken
// from the target, match the reader's SELECT column for column. CLOB, BLOB and DATE are the three
// types whose NULL-or-empty and time-of-day handling the first test checks.
const char *const Columns = "(ID NUMBER(9) PRIMARY KEY, NOTE CLOB, PICTURE BLOB, TAKEN DATE)";
// Three date types of differing precision: DATE has no fraction, TIMESTAMP(9) has nine digits and
// the zoned column six, so a value kept whole in one column can be cut in another. ID has no key
// here, so row order comes only from the ORDER BY in DateRows.
const char *const DateColumns =
    "(ID NUMBER(9), DAY DATE, STAMP TIMESTAMP(9), ZONED TIMESTAMP(6) WITH TIME ZONE)";

// Each row's values as the fixed texts of a typed read, which no NLS setting touches.
QStringList DateRows(TDacConnection &connection, const QString &table)
{
    TDacQuery query(&connection);
    // The ORDER BY ID makes a source list and a target list line up row for row, whatever order
    // the rows were stored in.
    query.SetSQL(QStringLiteral("SELECT ID, DAY, STAMP, ZONED FROM ") + table + QStringLiteral(" ORDER BY ID"));
    query.Open();
    QStringList rows;
    // Each row becomes one text joined by '|', for example "1|2024-02-29 23:59:59|2024-02-29
    // 23:59:59.123456789|...". An empty table gives an empty list.
    for (; !query.Eof(); query.Next())
        rows << query.Fields(0).AsString() + QLatin1Char('|') +
                    UTimeUtil::DateTimeToText(query.Fields(1).AsDateTime()) + QLatin1Char('|') +
                    UTimeUtil::SQLTimeStampToText(query.Fields(2).AsSQLTimeStamp()) + QLatin1Char('|') +
                    UTimeUtil::SQLTimeStampOffsetToText(query.Fields(3).AsSQLTimeStampOffset());
    return rows;
}

// An append writer of the target table's own columns, ready for its first row.
void StartAppendWriter(TOracleWriter &writer, TTableStruct &table, TDacConnection &target, const QString &name)
{
    // The struct is filled from the target table itself, so the writer binds the target's columns
    // in the target's order.
    FillStructFromTable(table, target, name);
    table.SetDBKind(QStringLiteral("Oracle"));
    table.LoadType = QStringLiteral("Append");
    writer.SetConnection(&target);
    writer.SetTableStruct(&table);
    // BeforeWork comes last, after the connection and the struct are set. Callers then call
    // SetValue on the writer and end with AfterWork.
    writer.BeforeWork();
}
} // namespace

// Qt Test runs initTestCase first and then each private slot. A slot ending in _data supplies the
// rows for the slot of the same name without that suffix.
class TestOracleCopiedValues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A QSKIP in initTestCase skips every test in the class, not just this one.
        if (qEnvironmentVariableIsEmpty("QUILLMERE_OCI_LIBRARY"))
            QSKIP("the client-library double is not configured");
        RegisterEngineKinds();
        // Set once here, so it holds for every slot that runs after it.
        FixedDateTimeText = true;
    }

    // Three rows, one case each: NULL LOBs with a dated time, empty LOBs at midnight, and filled
    // LOBs with a NULL date.
    void nullAndEmptyLobsStayApartAndDatesKeepTheirTime()
    {
        std::unique_ptr<TDacConnection> source = ConnectDouble(QStringLiteral("COPYSOURCE"));
        // Two connections to differently named databases of the double, so the copy crosses
        // connections rather than staying inside one.
        std::unique_ptr<TDacConnection> target = ConnectDouble(QStringLiteral("COPYTARGET"));
        source->ExecSQL(QStringLiteral("CREATE TABLE PHOTOS ") + QLatin1String(Columns));
        target->ExecSQL(QStringLiteral("CREATE TABLE PHOTOS_COPY ") + QLatin1String(Columns));
        TDacQuery insert(source.get());
        insert.SetSQL(QStringLiteral("INSERT INTO PHOTOS VALUES (:ID, :NOTE, :PICTURE, :TAKEN)"));
        insert.ParamByName(QStringLiteral("ID")).AsInteger(1);
        // The NULL carries the CLOB type, so the parameter is bound as a large object even without
        // a value.
        insert.ParamByName(QStringLiteral("NOTE")).SetNull(ftOraClob);
        insert.ParamByName(QStringLiteral("PICTURE")).SetNull(ftOraBlob);
        // A leap day with a time of day: a DATE copied without its time would fail the check
        // below.
        insert.ParamByName(QStringLiteral("TAKEN"))
            .AsDateTime(QDateTime(QDate(2024, 2, 29), QTime(10, 11, 12)));
        insert.ExecSQL();
        // The same parameters are reused for each ExecSQL, so every column is set again for each
        // row.
        insert.ParamByName(QStringLiteral("ID")).AsInteger(2);
        // An empty text bound as a CLOB: the empty large object that must stay apart from row 1's
        // NULL.
        insert.ParamByName(QStringLiteral("NOTE")).AsMemo(QString(), ftOraClob);
        // AsBytes is called without a type here, so the BLOB type is put on the parameter first.
        // The earlier SetNull call gave it ftOraBlob too, but that was tied to the NULL value.
        insert.ParamByName(QStringLiteral("PICTURE")).DataType = ftOraBlob;
        insert.ParamByName(QStringLiteral("PICTURE")).AsBytes(QByteArray());
        // Midnight exactly, so a DATE whose time is zero must come back as midnight of the same
        // day.
        insert.ParamByName(QStringLiteral("TAKEN")).AsDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        insert.ExecSQL();
        insert.ParamByName(QStringLiteral("ID")).AsInteger(3);
        // Non-ASCII text: in UTF-8 'é' takes two bytes and '€' takes three.
        insert.ParamByName(QStringLiteral("NOTE")).AsMemo(QStringLiteral("é€"), ftOraClob);
        // The explicit length of 3 keeps the leading zero byte. A QByteArray built from the char
        // pointer alone would stop at that NUL and be empty.
        insert.ParamByName(QStringLiteral("PICTURE")).AsBytes(QByteArray("\x00\xFF\x80", 3));
        insert.ParamByName(QStringLiteral("TAKEN")).SetNull(ftDateTime);
        insert.ExecSQL();

        CopyInto(source.get(), QStringLiteral("SELECT ID, NOTE, PICTURE, TAKEN FROM PHOTOS ORDER BY ID"),
                 target.get(), QStringLiteral("PHOTOS_COPY"));
        // A QCOMPARE failing inside a helper returns only from that helper, so this check stops
        // the test before it reads a target that may be incomplete.
        if (QTest::currentTestFailed())
            return;

        TDacQuery copied(target.get());
        copied.SetSQL(QStringLiteral("SELECT ID, NOTE, PICTURE, TAKEN FROM PHOTOS_COPY ORDER BY ID"));
        copied.Open();
        // Row 1: both LOBs must come back NULL, not empty.
        QVERIFY(copied.Fields(1).IsNull());
        QVERIFY(copied.Fields(2).IsNull());
        QCOMPARE(copied.Fields(3).AsDateTime(), QDateTime(QDate(2024, 2, 29), QTime(10, 11, 12)));
        copied.Next();
        // Row 2 is the case that tells empty from NULL: the LOBs are not NULL, yet they hold
        // nothing.
        QVERIFY(!copied.Fields(1).IsNull());
        QCOMPARE(copied.Fields(1).AsString(), QString());
        QVERIFY(!copied.Fields(2).IsNull());
        QCOMPARE(copied.Fields(2).AsBytes(), QByteArray());
        QCOMPARE(copied.Fields(3).AsDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        copied.Next();
        // Row 3: the text and all three bytes arrive unchanged, zero byte included.
        QCOMPARE(copied.Fields(1).AsString(), QStringLiteral("é€"));
        QCOMPARE(copied.Fields(2).AsBytes(), QByteArray("\x00\xFF\x80", 3));
        QVERIFY(copied.Fields(3).IsNull());
    }

    void datesArriveExactlyWhateverTheTargetSessionsNls_data()
    {
        // Each data row gives a database name and the ALTER SESSION settings for the target
        // session.
        QTest::addColumn<QString>("database");
        QTest::addColumn<QStringList>("settings");
        // With an empty list the target session keeps the double's defaults and serves as the
        // baseline row.
        QTest::newRow("a client with no NLS settings") << "DATESDEFAULT" << QStringList();
        // A German client: day first, other separators, a two-digit year and a decimal comma,
        // under which none of the fixed date texts reads as the same value.
        QTest::newRow("a German client")
            << "DATESGERMAN"
            << QStringList{"NLS_DATE_FORMAT = 'DD.MM.RR'", "NLS_TIMESTAMP_FORMAT = 'DD.MM.RR HH24:MI:SSXFF'",
                           "NLS_TIMESTAMP_TZ_FORMAT = 'DD.MM.RR HH24:MI:SSXFF TZR'",
                           "NLS_NUMERIC_CHARACTERS = ',.'", "NLS_DATE_LANGUAGE = GERMAN"};
    }
    void datesArriveExactlyWhateverTheTargetSessionsNls()
    {
        QFETCH(QString, database);
        QFETCH(QStringList, settings);
        // The _SOURCE and _TARGET suffixes give each data row its own pair of databases, apart
        // from the other row and from other tests.
        std::unique_ptr<TDacConnection> source = ConnectDouble(database + QStringLiteral("_SOURCE"));
        std::unique_ptr<TDacConnection> target = ConnectDouble(database + QStringLiteral("_TARGET"));
        // Only the target session is altered, so the source is read under its defaults while the
        // writer's session runs under the changed formats.
        for (const QString &setting : settings)
            target->ExecSQL(QStringLiteral("ALTER SESSION SET ") + setting);
        source->ExecSQL(QStringLiteral("CREATE TABLE EVENTS ") + QLatin1String(DateColumns));
        target->ExecSQL(QStringLiteral("CREATE TABLE EVENTS_COPY ") + QLatin1String(DateColumns));
        TDacQuery insert(source.get());
        insert.SetSQL(QStringLiteral("INSERT INTO EVENTS VALUES (:ID, :DAY, :STAMP, :ZONED)"));
        // A leap day a second before midnight, a year a two-digit year would move by a
        // century, all nine fraction digits and zones on both sides of Greenwich.
        const std::vector<std::pair<const char *, const char *>> values = {
            {"2024-02-29 23:59:59.123456789", "2024-02-29 23:59:59.123456 -03:30"},
            {"1949-12-31 00:00:00.000000001", "1949-12-31 00:00:00.000000 +05:45"},
            {"2000-01-01 12:00:00", "2000-01-01 12:00:00 +00:00"},
            // The first and last values the columns hold, at the ends of the offsets.
            {"-4712-01-01 00:00:00", "-4712-01-01 00:00:00 -12:00"},
            {"9999-12-31 23:59:59.999999999", "9999-12-31 23:59:59.999999 +14:00"}};
        // The rows get IDs 1 to 5, which are i + 1.
        for (std::size_t i = 0; i < values.size(); ++i) {
            // The STAMP value is parsed once. Its date and whole-second fields also build DAY, so
            // DAY holds the same moment cut to the second: 23:59:59.123456789 becomes 23:59:59.
            const TSQLTimeStamp stamp = TimeStampOf(values[i].first);
            insert.ParamByName(QStringLiteral("ID")).AsInteger(static_cast<int>(i) + 1);
            insert.ParamByName(QStringLiteral("DAY")).AsDateTime(UTimeUtil::CalendarDateTime(
                QDate(stamp.Year, stamp.Month, stamp.Day), QTime(stamp.Hour, stamp.Minute, stamp.Second)));
            insert.ParamByName(QStringLiteral("STAMP")).AsTimeStamp(stamp);
            // The zoned texts carry six fraction digits, matching TIMESTAMP(6).
            insert.ParamByName(QStringLiteral("ZONED")).AsTimeStampOffset(TimeStampOffsetOf(values[i].second));
            insert.ExecSQL();
        }
        // The inserted rows are committed before the copy reads them.
        source->Commit();

        CopyInto(source.get(), QStringLiteral("SELECT ID, DAY, STAMP, ZONED FROM EVENTS ORDER BY ID"),
                 target.get(), QStringLiteral("EVENTS_COPY"));
        if (QTest::currentTestFailed())
            return;

        // Equal lists alone would still pass if both tables lost the same detail, so the next
        // check pins the first row to an exact text.
        QCOMPARE(DateRows(*target, QStringLiteral("EVENTS_COPY")), DateRows(*source, QStringLiteral("EVENTS")));
        // DAY shows no fraction, and ZONED shows its six stored digits padded to nine: 123456
        // becomes 123456000.
        QCOMPARE(DateRows(*target, QStringLiteral("EVENTS_COPY")).value(0),
                 QStringLiteral("1|2024-02-29 23:59:59|2024-02-29 23:59:59.123456789|"
                                "2024-02-29 23:59:59.123456000 -03:30"));
    }

    // Both data sets share the same two rows, the default client and the German one.
    void datesOfAScriptArriveExactlyWhateverTheSessionsNls_data() { datesArriveExactlyWhateverTheTargetSessionsNls_data(); }
    void datesOfAScriptArriveExactlyWhateverTheSessionsNls()
    {
        // The statements a copy saves to an SQL file, run later by another client.
        QFETCH(QString, database);
        QFETCH(QStringList, settings);
        // A single connection is used: the NLS settings go to the same session that later runs the
        // rendered statements.
        std::unique_ptr<TDacConnection> target = ConnectDouble(database + QStringLiteral("_SCRIPT"));
        for (const QString &setting : settings)
            target->ExecSQL(QStringLiteral("ALTER SESSION SET ") + setting);
        target->ExecSQL(QStringLiteral("CREATE TABLE EVENTS_SCRIPT ") + QLatin1String(DateColumns));
        TTableStruct table;
        FillStructFromTable(table, *target, QStringLiteral("EVENTS_SCRIPT"));
        table.SetDBKind(QStringLiteral("Oracle"));
        TSqlCreator creator;
        creator.SetTableStruct(&table);
        // Every setting on the creator is made before Prepare, and the write template is only read
        // after it.
        creator.SourceIsDatabase = true;
        creator.Prepare();
        const TSqlTemplate insert = creator.GetWriteTemplate();
        // Texts are given in the table's column order (ID, DAY, STAMP, ZONED), because
        // SetParamValue addresses each one by its position i.
        const std::vector<QStringList> rows = {
            {"1", "2024-02-29 23:59:59", "2024-02-29 23:59:59.123456789", "2024-02-29 23:59:59.123456 -03:30"},
            {"2", "1949-12-31 00:00:00", "1949-12-31 00:00:00.000000001", "1949-12-31 00:00:00 +05:45"},
            {"3", "-4712-01-01 00:00:00", "-0001-12-31 23:59:59.5", "-4712-01-01 00:00:00 -12:00"},
            {"4", "9999-12-31 23:59:59", "9999-12-31 23:59:59.999999999", "9999-12-31 23:59:59.999999 +14:00"}};
        for (const QStringList &row : rows) {
            std::vector<QString> values;
            for (int i = 0; i < row.size(); ++i)
                values.push_back(creator.SetParamValue(i, row[i]));
            // Each row's values are rendered into the insert template and run on the altered
            // session.
            target->ExecSQL(insert.Render(values));
        }
        // Expected texts: every fraction is padded to nine digits, so .5 reads back as .500000000,
        // and the years -4712 and 9999 come back unchanged.
        QCOMPARE(DateRows(*target, QStringLiteral("EVENTS_SCRIPT")),
                 QStringList({QStringLiteral("1|2024-02-29 23:59:59|2024-02-29 23:59:59.123456789|"
                                             "2024-02-29 23:59:59.123456000 -03:30"),
                              QStringLiteral("2|1949-12-31 00:00:00|1949-12-31 00:00:00.000000001|"
                                             "1949-12-31 00:00:00.000000000 +05:45"),
                              QStringLiteral("3|-4712-01-01 00:00:00|-0001-12-31 23:59:59.500000000|"
                                             "-4712-01-01 00:00:00.000000000 -12:00"),
                              QStringLiteral("4|9999-12-31 23:59:59|9999-12-31 23:59:59.999999999|"
                                             "9999-12-31 23:59:59.999999000 +14:00")}));
    }

    void datesOfAColumnWithoutMaskAreBoundAsValues_data()
    {
        // Each row gives a column of DateColumns, a fixed-format text for it and the value kind
        // its parameter must hold.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        // DATE expects vkTimeStamp just as TIMESTAMP(9) does. Only the zoned column expects
        // vkTimeStampOffset.
        QTest::newRow("DATE") << "DAY" << "2024-02-29 23:59:59" << int(TDacValue::vkTimeStamp);
        QTest::newRow("TIMESTAMP(9)") << "STAMP" << "2024-02-29 23:59:59.123456789"
                                      << int(TDacValue::vkTimeStamp);
        QTest::newRow("TIMESTAMP WITH TIME ZONE")
            << "ZONED" << "2024-02-29 23:59:59.123456000 -03:30" << int(TDacValue::vkTimeStampOffset);
    }
    void datesOfAColumnWithoutMaskAreBoundAsValues()
    {
        // A text would be read by the session's NLS formats: the value travels typed.
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(int, kind);
        std::unique_ptr<TDacConnection> target = ConnectDouble(QStringLiteral("DATEBINDS"));
        // All rows share the DATEBINDS database, so each creates its own table, EVENTS_<column>,
        // to keep the rows from colliding.
        target->ExecSQL(QStringLiteral("CREATE TABLE EVENTS_") + column + QLatin1Char(' ') +
                        QLatin1String(DateColumns));
        TTableStruct table;
        TOracleWriter writer;
        StartAppendWriter(writer, table, *target, QStringLiteral("EVENTS_") + column);
        // The column's position in FieldNames addresses both the writer's value and the executor's
        // parameter.
        const int index = table.FieldNames->IndexOf(column);
        writer.SetValue(index, text);
        // The parameters can be seen only through a TOneByOneExecutor. Any other executor gives
        // nullptr, which fails the QVERIFY instead of being dereferenced.
        const auto *executor = dynamic_cast<const TOneByOneExecutor *>(writer.Executor());
        QVERIFY(executor != nullptr);
        const TDacParam &param = *executor->Params[static_cast<std::size_t>(index)];
        // The kind shows the text was turned into a typed date value rather than bound as text.
        QCOMPARE(int(param.Value().GetKind()), kind);
        // AfterWork closes the writer that StartAppendWriter began.
        writer.AfterWork();
    }

    // Intervals are read and bound in the client's interval descriptors: every field of the
    // widest values, negative ones and fractions beyond what a column shows by default,
    // arrives as it was, in one array of rows with a NULL among them.
    void intervalsArriveExactly()
    {
        std::unique_ptr<TDacConnection> source = ConnectDouble(QStringLiteral("INTERVALSOURCE"));
        std::unique_ptr<TDacConnection> target = ConnectDouble(QStringLiteral("INTERVALTARGET"));
        // YM and DS use the widest precision, 9. SHORT is limited to DAY(3) and SECOND(2), and
        // PLAIN keeps the default precisions.
        const QString columns = QStringLiteral(
            "(ID NUMBER(9), YM INTERVAL YEAR(9) TO MONTH, DS INTERVAL DAY(9) TO SECOND(9), "
            "SHORT INTERVAL DAY(3) TO SECOND(2), PLAIN INTERVAL YEAR TO MONTH)");
        source->ExecSQL(QStringLiteral("CREATE TABLE SPANS ") + columns);
        target->ExecSQL(QStringLiteral("CREATE TABLE SPANS_COPY ") + columns);
        // Row 1 holds the widest positive values and row 2 the widest negative ones. Row 3 has
        // NULLs and a negative fraction of one nanosecond, and row 4 has small values with a NULL
        // in PLAIN.
        for (const char *values :
             {"1, INTERVAL '999999999-11' YEAR(9) TO MONTH, INTERVAL '999999999 23:59:59.999999999' DAY(9) TO "
              "SECOND(9), INTERVAL '-123 23:59:59.99' DAY(3) TO SECOND, INTERVAL '-1-6' YEAR TO MONTH",
              "2, INTERVAL '-999999999-11' YEAR(9) TO MONTH, INTERVAL '-999999999 23:59:59.999999999' DAY(9) TO "
              "SECOND(9), INTERVAL '0 00:00:00.01' DAY TO SECOND, INTERVAL '0-0' YEAR TO MONTH",
              "3, NULL, INTERVAL '-0 00:00:00.000000001' DAY TO SECOND(9), NULL, INTERVAL '99-11' YEAR TO MONTH",
              "4, INTERVAL '0-1' YEAR TO MONTH, INTERVAL '1 00:00:00.000000005' DAY TO SECOND(9), "
              "INTERVAL '4 05:06:07.89' DAY TO SECOND, NULL"})
            source->ExecSQL(QStringLiteral("INSERT INTO SPANS VALUES (") + QLatin1String(values) + QLatin1Char(')'));
        const QString select = QStringLiteral("SELECT ID, YM, DS, SHORT, PLAIN FROM %1 ORDER BY ID");
        {
            // The block ends the describe query's life before the copy starts.
            TDacQuery described(source.get());
            described.SetSQL(select.arg(QStringLiteral("SPANS")));
            described.Open();
            // Columns 1 to 4 must all be described as ftOraInterval. Column 0, the ID, is left
            // out.
            for (int column = 1; column < 5; ++column)
                QCOMPARE(described.Fields(column).DataType(), ftOraInterval);
        }
        CopyInto(source.get(), select.arg(QStringLiteral("SPANS")), target.get(), QStringLiteral("SPANS_COPY"));
        if (QTest::currentTestFailed())
            return;
        // The server's own texts of the copied values, through a query of its own.
        const auto texts = [](TDacConnection &connection, const QString &table) {
            TDacQuery query(&connection);
            query.SetSQL(QStringLiteral("SELECT ID, TO_CHAR(YM), TO_CHAR(DS), TO_CHAR(SHORT), TO_CHAR(PLAIN) FROM ") +
                         table + QStringLiteral(" ORDER BY ID"));
            query.Open();
            QStringList rows;
            for (; !query.Eof(); query.Next()) {
                QStringList row;
                for (int column = 0; column < 5; ++column)
                    row << (query.Fields(column).IsNull() ? QStringLiteral("<NULL>") : query.Fields(column).AsString());
                rows << row.join(QLatin1Char('|'));
            }
            return rows;
        };
        // In row 3 the DS value keeps its minus sign with zero days, and SHORT shows two fraction
        // digits as SECOND(2) allows.
        const QStringList expected{
            "1|+999999999-11|+999999999 23:59:59.999999999|-123 23:59:59.99|-01-06",
            "2|-999999999-11|-999999999 23:59:59.999999999|+000 00:00:00.01|+00-00",
            "3|<NULL>|-000000000 00:00:00.000000001|<NULL>|+99-11",
            "4|+000000000-01|+000000001 00:00:00.000000005|+004 05:06:07.89|<NULL>"};
        // The source is checked against the same texts, so the inserts are verified as well as the
        // copy.
        QCOMPARE(texts(*source, QStringLiteral("SPANS")), expected);
        QCOMPARE(texts(*target, QStringLiteral("SPANS_COPY")), expected);
    }

    void intervalColumnsAreBoundAsIntervals()
    {
        // The writer keeps the column's type on the text it binds, so the provider can bind
        // the interval by its fields.
        std::unique_ptr<TDacConnection> target = ConnectDouble(QStringLiteral("INTERVALBINDS"));
        // DS at DAY(9) TO SECOND(9), wide enough for the nine-digit day and fraction below.
        target->ExecSQL(QStringLiteral("CREATE TABLE SPANS (ID NUMBER(9), DS INTERVAL DAY(9) TO SECOND(9))"));
        TTableStruct table;
        TOracleWriter writer;
        StartAppendWriter(writer, table, *target, QStringLiteral("SPANS"));
        const int index = table.FieldNames->IndexOf(QStringLiteral("DS"));
        writer.SetValue(index, QStringLiteral("-000000003 04:05:06.123456789"));
        const auto *executor = dynamic_cast<const TOneByOneExecutor *>(writer.Executor());
        QVERIFY(executor != nullptr);
        // After a text value, the parameter keeps the interval type rather than a plain string
        // type.
        QCOMPARE(executor->Params[static_cast<std::size_t>(index)]->DataType, ftOraInterval);
        // SetCellValue is a second way to set the cell. The bound type must still be ftOraInterval
        // after it.
        QVERIFY(writer.SetCellValue(index, TDacValue::FromString(QStringLiteral("+1 00:00:00"))));
        QCOMPARE(executor->Params[static_cast<std::size_t>(index)]->DataType, ftOraInterval);
        writer.AfterWork();
    }

    void nationalTextSurvivesADatabaseThatIsNotUnicode()
    {
        // Both databases WE8MSWIN1252: NVARCHAR2, NCHAR and NCLOB hold what that set lacks
        // only when the writer binds and the reader reads them in the national form.
        std::unique_ptr<TDacConnection> source = ConnectDouble(QStringLiteral("NATIONALSOURCE_WE8"));
        std::unique_ptr<TDacConnection> target = ConnectDouble(QStringLiteral("NATIONALTARGET_WE8"));
        const QString columns =
            QStringLiteral("(ID NUMBER(9), NAME NVARCHAR2(20), CODE NCHAR(3), BIO NCLOB)");
        source->ExecSQL(QStringLiteral("CREATE TABLE PEOPLE ") + columns);
        target->ExecSQL(QStringLiteral("CREATE TABLE PEOPLE_COPY ") + columns);
        // Greek letters with diacritics and Japanese characters.
        const QString name = QStringLiteral("Ἀθηνᾶ 日本");
        TDacQuery insert(source.get());
        insert.SetSQL(QStringLiteral("INSERT INTO PEOPLE VALUES (1, :NAME, :CODE, :BIO)"));
        // Each parameter is marked National before its value is set, BIO included, even though
        // AsMemo gives it ftOraClob.
        for (const char *parameter : {"NAME", "CODE", "BIO"})
            insert.ParamByName(QLatin1String(parameter)).National = true;
        insert.ParamByName(QStringLiteral("NAME")).AsWideString(name);
        // Exactly three characters fill NCHAR(3), so no blank padding is added and the comparison
        // below can be exact.
        insert.ParamByName(QStringLiteral("CODE")).AsWideString(QStringLiteral("日本語"));
        insert.ParamByName(QStringLiteral("BIO")).AsMemo(name + name, ftOraClob);
        insert.ExecSQL();

        // There is no ORDER BY, since the table holds one row.
        CopyInto(source.get(), QStringLiteral("SELECT ID, NAME, CODE, BIO FROM PEOPLE"), target.get(),
                 QStringLiteral("PEOPLE_COPY"));
        if (QTest::currentTestFailed())
            return;

        TDacQuery copied(target.get());
        copied.SetSQL(QStringLiteral("SELECT NAME, CODE, BIO FROM PEOPLE_COPY"));
        copied.Open();
        QCOMPARE(copied.Fields(0).AsString(), name);
        QCOMPARE(copied.Fields(1).AsString(), QStringLiteral("日本語"));
        QCOMPARE(copied.Fields(2).AsString(), name + name);
    }

    // The reader takes each column's name from the server's describe and the writer names
    // it in its insert: a name of any length Oracle allows comes through whole.
    void columnsOfEveryNameLengthAreCopied_data()
    {
        QTest::addColumn<QString>("name");
        // The name is "C" followed by bytes - 1 underscores. It is all ASCII, so its byte count
        // equals bytes: for 16 it is "C" and fifteen underscores.
        for (const int bytes : {1, 15, 16, 30, 128})
            QTest::addRow("%d bytes", bytes) << QStringLiteral("C") + QString(bytes - 1, QLatin1Char('_'));
    }
    void columnsOfEveryNameLengthAreCopied()
    {
        QFETCH(QString, name);
        // The table name carries the name's length, for example NAMED128, so each data row gets
        // its own table in the shared databases.
        const QString table = QStringLiteral("NAMED%1").arg(name.size());
        std::unique_ptr<TDacConnection> source = ConnectDouble(QStringLiteral("NAMESOURCE"));
        std::unique_ptr<TDacConnection> target = ConnectDouble(QStringLiteral("NAMETARGET"));
        const QString columns = QStringLiteral(" (ID NUMBER(9), %1 VARCHAR2(10))").arg(name);
        source->ExecSQL(QStringLiteral("CREATE TABLE ") + table + columns);
        target->ExecSQL(QStringLiteral("CREATE TABLE ") + table + columns);
        source->ExecSQL(QStringLiteral("INSERT INTO %1 VALUES (7, 'seven')").arg(table));
        // SELECT * leaves the column names to the source's describe rather than to this text.
        CopyInto(source.get(), QStringLiteral("SELECT * FROM ") + table, target.get(), table);
        if (QTest::currentTestFailed())
            return;
        TDacQuery copied(target.get());
        copied.SetSQL(QStringLiteral("SELECT * FROM ") + table);
        copied.Open();
        QCOMPARE(copied.FieldCount(), 2);
        // The name must come back whole, at every length.
        QCOMPARE(copied.Fields(1).FieldName(), name);
        QCOMPARE(copied.Fields(1).AsString(), QStringLiteral("seven"));
    }
};

// Qt Test's main, with no GUI application object.
QTEST_GUILESS_MAIN(TestOracleCopiedValues)
#include "tst_OracleCopiedValues.moc"
