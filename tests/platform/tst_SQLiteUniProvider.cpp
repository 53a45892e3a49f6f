/*
 * Checks the SQLite provider of the data access layer from registration through to reading and
 * writing typed values. Each test opens a fresh database through TSQLiteTestDatabase and works
 * through TDacConnection, TDacQuery, TDacParam and TDacMetaData, the classes an application would
 * use. Values go in through parameters or SQL literals and come back through fields, so each case
 * shows which field type and value kind the provider picks from a column's declared type or its
 * stored value. Other tests cover transactions and trace events, the busy wait hook, statement
 * caching across disconnects, error codes and the schema metadata views.
 */
#include "foundation/URttiUtil.h"
#include "platform/dac/UDacMetaData.h"
#include "foundation/UException.h"
#include "tests/support/TSqliteFile.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

#include <limits>

namespace {
// 38 significant digits, 28 before the point and 10 after, filling the decimal text(38,10) column
// exactly.
const QString Decimal38 = QStringLiteral("1234567890123456789012345678.0123456789");
// A leap day and a nine-digit fraction, so neither the date check nor the nanoseconds can lose
// anything silently.
const TSQLTimeStamp Stamp{2024, 2, 29, 23, 59, 58, 123456789};
const TSQLTimeStampOffset StampWithZone{1999, 12, 31, 1, 2, 3, 987654321, -3, -30};
// Umlauts, CJK characters, an emoji outside the Basic Multilingual Plane and quote and semicolon
// characters that would break a statement if pasted into SQL rather than bound.
const QString Unicode = QStringLiteral("Grüße, 日本語, \U0001F600, ' \" ;");

// A fixed seed of 42 gives the same megabyte every run; fillRange writes bytes.size() / 4 = 262144
// words of 32 bits, exactly 1024 * 1024 bytes.
QByteArray MegabyteOfNoise()
{
    QByteArray bytes(1024 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(42);
    generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return bytes;
}
} // namespace

// Lets TDacValue be a QTest data column, used by bindsDatesAsTheTextOfTheirType.
Q_DECLARE_METATYPE(TDacValue)

class TestSQLiteUniProvider : public QObject
{
    Q_OBJECT

private slots:
    void createsProviderByQualifiedName()
    {
        // Registration must run before the provider can be created by its qualified class name.
        TSQLiteUniProvider::Register();
        auto provider = TRttiUtil::CreateObject<TDacProvider>(QStringLiteral("SQLiteUniProvider.TSQLiteUniProvider"));
        QCOMPARE(provider->GetProviderName(), QStringLiteral("SQLite"));
        QVERIFY(UDacProviders::IsRegistered(QStringLiteral("SQLite")));
    }

    void typedValuesRoundTrip()
    {
        TSQLiteTestDatabase db;
        // Declared types chosen so that each column maps to a different field type in the types
        // list below.
        db.Exec(QStringLiteral("create table t (id integer primary key, big integer, dec decimal text(38,10), "
                               "ts timestamp, tso timestamp with time zone, data blob, txt nvarchar(100), "
                               "f double, d date, dt datetime)"));
        TDacQuery insert(db.Connection.get());
        insert.SetSQL(QStringLiteral("insert into t values (:id, :big, :dec, :ts, :tso, :data, :txt, :f, :d, :dt)"));
        // Preparing once lets the same statement run again for the second row with changed
        // parameters.
        insert.Prepare();
        const QByteArray blob = MegabyteOfNoise();
        insert.ParamByName(QStringLiteral("id")).AsInteger(1);
        insert.ParamByName(QStringLiteral("big")).AsLargeInt(std::numeric_limits<qint64>::max());
        insert.ParamByName(QStringLiteral("dec")).AsDecimal(Decimal38);
        insert.ParamByName(QStringLiteral("ts")).AsTimeStamp(Stamp);
        insert.ParamByName(QStringLiteral("tso")).AsTimeStampOffset(StampWithZone);
        // The blob goes in through a stream rather than a byte value, so LoadFromStream must read
        // it all.
        QBuffer stream;
        stream.setData(blob);
        stream.open(QIODevice::ReadOnly);
        insert.ParamByName(QStringLiteral("data")).LoadFromStream(stream, ftBlob);
        insert.ParamByName(QStringLiteral("txt")).AsWideString(Unicode);
        // 0.1 has no exact binary form; reading it back equal below shows the double is stored
        // without loss.
        insert.ParamByName(QStringLiteral("f")).AsFloat(0.1);
        insert.ParamByName(QStringLiteral("d")).SetValue(TDacValue::FromDate(QDate(2024, 1, 2)));
        insert.ParamByName(QStringLiteral("dt")).AsDateTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 678)));
        insert.ExecSQL();
        QCOMPARE(insert.RowsAffected(), 1);
        // The second row: every value a typed NULL of the first row's types.
        for (int i = 1; i < insert.ParamCount(); ++i)
            insert.Params(i).Clear();
        // The clearing loop starts at 1, so only the id parameter keeps its binding and then takes
        // 2; every other column gets a NULL that still carries the type set for the first row.
        insert.ParamByName(QStringLiteral("id")).AsInteger(2);
        insert.ExecSQL();
        // Executing twice must not drop the prepared statement.
        QVERIFY(insert.Prepared());

        TDacQuery select(db.Connection.get());
        select.SetSQL(QStringLiteral("select big, dec, ts, tso, data, txt, f, d, dt from t order by id"));
        select.Open();
        // One expected type per selected column, in select order.
        const QList<TFieldType> types{ftLargeint, ftFMTBcd,   ftTimeStamp, ftTimeStampOffset, ftBlob,
                                      ftWideString, ftFloat, ftDate,      ftDateTime};
        for (int i = 0; i < types.size(); ++i)
            QCOMPARE(FieldTypeName(select.Fields(i).DataType()), FieldTypeName(types.at(i)));
        // Precision, scale and size come from the declared types decimal text(38,10) and
        // nvarchar(100).
        QCOMPARE(select.FieldByName(QStringLiteral("dec")).Precision(), 38);
        QCOMPARE(select.FieldByName(QStringLiteral("dec")).Scale(), 10);
        QCOMPARE(select.FieldByName(QStringLiteral("txt")).Size(), 100);

        QCOMPARE(select.Fields(0).AsLargeInt(), std::numeric_limits<qint64>::max());
        QCOMPARE(select.Fields(1).Value(), TDacValue::FromDecimal(Decimal38));
        QCOMPARE(select.Fields(2).AsSQLTimeStamp(), Stamp);
        // A timestamp read as text keeps all nine fraction digits.
        QCOMPARE(select.Fields(2).AsString(), QStringLiteral("2024-02-29 23:59:58.123456789"));
        QCOMPARE(select.Fields(3).AsSQLTimeStampOffset(), StampWithZone);
        QCOMPARE(select.Fields(4).AsBytes(), blob);
        QCOMPARE(select.Fields(5).AsString(), Unicode);
        QCOMPARE(select.Fields(6).AsFloat(), 0.1);
        QCOMPARE(select.Fields(7).Value(), TDacValue::FromDate(QDate(2024, 1, 2)));
        QCOMPARE(select.Fields(8).AsDateTime(), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 678)));

        select.Next();
        // The second row exists and every field of it reads as NULL, including the typed ones.
        QVERIFY(!select.Eof());
        for (int i = 0; i < select.FieldCount(); ++i)
            QVERIFY2(select.Fields(i).IsNull(), qPrintable(select.Fields(i).FieldName()));
        select.Next();
        QVERIFY(select.Eof());
    }

    // The text a date value is stored as, by the type its parameter asks for; a column
    // without a declared type keeps that text as it is.
    void bindsDatesAsTheTextOfTheirType_data()
    {
        // The value to bind, the field type forced on the parameter, and the text expected in a
        // column without a declared type.
        QTest::addColumn<TDacValue>("value");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("stored");
        const TSQLTimeStamp stamp{2024, 1, 2, 3, 4, 5, 123456789};
        // Each row sets a value of one kind and a parameter type of another, so the stored text
        // shows the conversion the provider makes.
        QTest::newRow("timestamp") << TDacValue::FromTimeStamp(stamp) << int(ftTimeStamp)
                                   << "2024-01-02 03:04:05.123456789";
        // A date bound as a timestamp gets a midnight time with nine zero digits.
        QTest::newRow("date as a timestamp") << TDacValue::FromDate(QDate(2024, 1, 2)) << int(ftTimeStamp)
                                             << "2024-01-02 00:00:00.000000000";
        QTest::newRow("date") << TDacValue::FromDate(QDate(2024, 1, 2)) << int(ftDate) << "2024-01-02";
        // A midnight timestamp bound as a date loses its zero time part.
        QTest::newRow("midnight timestamp as a date")
            << TDacValue::FromTimeStamp({2024, 1, 2, 0, 0, 0, 0}) << int(ftDate) << "2024-01-02";
        // Year -44 is written with its sign and padded to four digits as -0044.
        QTest::newRow("date of a negative year") << TDacValue::FromDate(QDate(-44, 3, 15)) << int(ftDate)
                                                 << "-0044-03-15";
        // A five-digit year is written in full, with no padding and no truncation.
        QTest::newRow("date of a five-digit year") << TDacValue::FromDate(QDate(12345, 1, 2)) << int(ftDate)
                                                   << "12345-01-02";
        // 1000 ns is one microsecond, which milliseconds cannot hold, so the date-time keeps nine
        // fraction digits.
        QTest::newRow("microseconds as a date-time")
            << TDacValue::FromTimeStamp({2024, 1, 2, 3, 4, 5, 1000}) << int(ftDateTime)
            << "2024-01-02 03:04:05.000001000";
        // 500000000 ns is a whole 500 ms, so the date-time is written with three fraction digits,
        // the same form as the QDateTime row below.
        QTest::newRow("milliseconds as a date-time")
            << TDacValue::FromTimeStamp({2024, 1, 2, 3, 4, 5, 500000000}) << int(ftDateTime)
            << "2024-01-02 03:04:05.500";
        QTest::newRow("date-time") << TDacValue::FromDateTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 678)))
                                   << int(ftDateTime) << "2024-01-02 03:04:05.678";
        // 1899-12-30 is dropped when the value is bound as a time, leaving only the time of day.
        QTest::newRow("time of the zero date")
            << TDacValue::FromTimeStamp({1899, 12, 30, 3, 4, 5, 0}) << int(ftTime) << "03:04:05";
        QTest::newRow("time") << TDacValue::FromTime(QTime(1, 2, 3)) << int(ftTime) << "01:02:03";
    }
    void bindsDatesAsTheTextOfTheirType()
    {
        QFETCH(TDacValue, value);
        QFETCH(int, type);
        QFETCH(QString, stored);
        TSQLiteTestDatabase db;
        // A column with no declared type keeps whatever the binding sent, so typeof shows the
        // storage class the provider chose.
        db.Exec(QStringLiteral("create table t (v)"));
        TDacQuery insert(db.Connection.get());
        insert.SetSQL(QStringLiteral("insert into t values (:v)"));
        TDacParam &param = insert.ParamByName(QStringLiteral("v"));
        param.SetValue(value);
        // The type is set after the value, overriding the type the value carries.
        param.DataType = static_cast<TFieldType>(type);
        insert.ExecSQL();
        TDacQuery select(db.Connection.get());
        // Prefixes the storage class, so "text:" in the expected result checks that the value was
        // stored as text.
        select.SetSQL(QStringLiteral("select typeof(v) || ':' || v from t"));
        select.Open();
        QCOMPARE(select.Fields(0).AsString(), QStringLiteral("text:") + stored);
    }

    void readsCellsByDeclaredType_data()
    {
        // The column's declared type, a SQL literal inserted into it, the field type name
        // expected, the value kind expected, and the value's text.
        QTest::addColumn<QString>("declared");
        QTest::addColumn<QString>("literal");
        QTest::addColumn<QString>("fieldType");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        // The lowest 64-bit value must survive as an integer and its text.
        QTest::newRow("integer") << "integer" << "-9223372036854775808" << "ftLargeint" << int(TDacValue::vkInteger)
                                 << "-9223372036854775808";
        QTest::newRow("int") << "int" << "42" << "ftInteger" << int(TDacValue::vkInteger) << "42";
        QTest::newRow("smallint") << "smallint" << "7" << "ftSmallint" << int(TDacValue::vkInteger) << "7";
        // A quoted literal keeps the decimal as text in the column.
        QTest::newRow("decimal kept as text") << "decimal text(38,10)" << "'-0.0000000001'" << "ftFMTBcd"
                                              << int(TDacValue::vkDecimal) << "-0.0000000001";
        // NUMERIC affinity stores a REAL; it still reads as decimal text, never in exponent form.
        QTest::newRow("numeric affinity") << "numeric(10,2)" << "'12.50'" << "ftFMTBcd" << int(TDacValue::vkDecimal)
                                          << "12.5";
        // 1e20 is stored as a REAL, yet reads back with all 21 digits and no exponent.
        QTest::newRow("numeric affinity, large") << "number(38)" << "1e20" << "ftFMTBcd"
                                                 << int(TDacValue::vkDecimal) << "100000000000000000000";
        // Trailing spaces in varchar and char columns are kept, not trimmed.
        QTest::newRow("varchar untrimmed") << "varchar(20)" << "'abc  '" << "ftString" << int(TDacValue::vkString)
                                           << "abc  ";
        QTest::newRow("char untrimmed") << "char(5)" << "'ab   '" << "ftString" << int(TDacValue::vkString)
                                        << "ab   ";
        QTest::newRow("nchar") << "nchar(3)" << "'ä'" << "ftWideString" << int(TDacValue::vkString) << "ä";
        QTest::newRow("clob") << "clob" << "'long'" << "ftMemo" << int(TDacValue::vkString) << "long";
        QTest::newRow("nclob") << "nclob" << "'long'" << "ftWideMemo" << int(TDacValue::vkString) << "long";
        QTest::newRow("timestamp") << "timestamp(9)" << "'2024-01-02 03:04:05.000000001'" << "ftTimeStamp"
                                   << int(TDacValue::vkTimeStamp) << "2024-01-02 03:04:05.000000001";
        QTest::newRow("timestamp, ISO separator") << "timestamp" << "'2024-01-02T03:04:05.5'" << "ftTimeStamp"
                                                  << int(TDacValue::vkTimeStamp) << "2024-01-02 03:04:05.500000000";
        QTest::newRow("timestamp tz") << "timestamp with time zone" << "'2024-01-02 03:04:05.5 +05:30'"
                                      << "ftTimeStampOffset" << int(TDacValue::vkTimeStampOffset)
                                      << "2024-01-02 03:04:05.500000000 +05:30";
        QTest::newRow("date") << "date" << "'2024-02-29'" << "ftDate" << int(TDacValue::vkDate) << "2024-02-29";
        // A date column holding a time reads as a date-time value although the field stays ftDate.
        QTest::newRow("date holding a time") << "date" << "'2024-02-29 10:11:12'" << "ftDate"
                                             << int(TDacValue::vkDateTime) << "2024-02-29 10:11:12";
        QTest::newRow("datetime") << "datetime" << "'2024-02-29 13:14:15'" << "ftDateTime"
                                  << int(TDacValue::vkDateTime) << "2024-02-29 13:14:15";
        QTest::newRow("time") << "time" << "'13:14:15'" << "ftTime" << int(TDacValue::vkTime) << "13:14:15";
        // A stored 1 in a boolean column reads as the text True.
        QTest::newRow("boolean") << "boolean" << "1" << "ftBoolean" << int(TDacValue::vkBoolean) << "True";
        // x'00ff' gives two bytes, shown as a two-character Latin-1 string so the zero byte is not
        // lost.
        QTest::newRow("blob") << "blob" << "x'00ff'" << "ftBlob" << int(TDacValue::vkBytes)
                              << QString::fromLatin1("\x00\xff", 2);
        QTest::newRow("raw") << "raw(16)" << "x'41'" << "ftVarBytes" << int(TDacValue::vkBytes) << "A";
        QTest::newRow("double") << "double precision" << "1.5" << "ftFloat" << int(TDacValue::vkFloat) << "1.5";
        // What a file holds is never refused: a text that is no timestamp stays text.
        QTest::newRow("no timestamp") << "timestamp" << "'not a date'" << "ftTimeStamp" << int(TDacValue::vkString)
                                      << "not a date";
        // A text in an integer column stays text although the field is ftLargeint.
        QTest::newRow("text in integer column") << "integer" << "'abc'" << "ftLargeint" << int(TDacValue::vkString)
                                                << "abc";
        // A type name the provider does not know falls back to ftString, and the value reads as a
        // string.
        QTest::newRow("unknown type name") << "money" << "12" << "ftString" << int(TDacValue::vkString) << "12";
    }
    void readsCellsByDeclaredType()
    {
        QFETCH(QString, declared);
        QFETCH(QString, literal);
        QFETCH(QString, fieldType);
        QFETCH(int, kind);
        QFETCH(QString, text);
        TSQLiteTestDatabase db;
        // The declared type and literal are pasted into the SQL, so the literals carry their own
        // quoting.
        db.Exec(QStringLiteral("create table t (c %1)").arg(declared));
        db.Exec(QStringLiteral("insert into t values (%1)").arg(literal));
        TDacQuery query(db.Connection.get());
        query.SetSQL(QStringLiteral("select c from t"));
        query.Open();
        // Checks the field type, the kind of the value read and its text, which together show both
        // the mapping from declared type and the per-cell reading.
        QCOMPARE(FieldTypeName(query.Fields(0).DataType()), fieldType);
        QCOMPARE(int(query.Fields(0).Value().GetKind()), kind);
        QCOMPARE(query.Fields(0).AsString(), text);
    }

    void expressionColumnsTakeTheirStorageType()
    {
        TSQLiteTestDatabase db;
        TDacQuery query(db.Connection.get());
        // Expression columns have no declared type, so their field types come from the values they
        // hold; count(*) over sqlite_master of a fresh database is 0.
        query.SetSQL(QStringLiteral("select 1 + 1 as n, 0.5 as f, 'x' || 'y' as s, count(*) as c from sqlite_master"));
        query.Open();
        QCOMPARE(query.Fields(0).DataType(), ftLargeint);
        QCOMPARE(query.Fields(1).DataType(), ftFloat);
        QCOMPARE(query.Fields(2).DataType(), ftString);
        // Looking up "C" finds the column named "c", so field names are matched without regard to
        // case.
        QCOMPARE(query.FieldByName(QStringLiteral("C")).AsInteger(), 0);
        // The names keep the case of their aliases.
        QCOMPARE(query.FieldNames(), (QStringList{"n", "f", "s", "c"}));
    }

    void repeatedNamedParametersBindOnce()
    {
        TSQLiteTestDatabase db;
        db.Exec(QStringLiteral("create table t (k integer, a text, b text)"));
        TDacQuery query(db.Connection.get());
        // :v and :V name one parameter, while ':v' inside quotes is text, so there are two
        // parameters, k and v.
        query.SetSQL(QStringLiteral("insert into t values (:k, :v, :V || ':v')"));
        QCOMPARE(query.ParamCount(), 2);
        query.ParamByName(QStringLiteral("k")).AsInteger(1);
        // Setting V binds the same value into both places, giving a = x and b = x:v.
        query.ParamByName(QStringLiteral("V")).AsString(QStringLiteral("x"));
        query.ExecSQL();
        // A parameter never set binds NULL.
        query.SetSQL(QStringLiteral("insert into t values (:k, :other, 'z')"));
        // Changing the SQL keeps the value of a parameter whose name appears in the new text too.
        QCOMPARE(query.ParamByName(QStringLiteral("k")).Value(), TDacValue::FromInteger(1));
        query.ExecSQL();
        // Asking for a parameter the statement does not have throws.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, query.ParamByName(QStringLiteral("missing")));

        // :a is never set, so it binds NULL and the "is null" branch keeps both rows with k = 1,
        // ordered x:v then z.
        query.SetSQL(QStringLiteral("select a, b from t where k = :k and (a = :a or :a is null) order by b"));
        query.ParamByName(QStringLiteral("k")).AsInteger(1);
        query.Open();
        QCOMPARE(query.Fields(0).AsString(), QStringLiteral("x"));
        QCOMPARE(query.Fields(1).AsString(), QStringLiteral("x:v"));
        query.Next();
        QVERIFY(query.Fields(0).IsNull());
        QCOMPARE(query.Fields(1).AsString(), QStringLiteral("z"));
    }

    // One prepared insert run with texts of changing length: each must arrive whole, the empty
    // one as text rather than NULL, whatever the one before it left in the parameter's buffer.
    void textsArriveWholeRowAfterRow()
    {
        TSQLiteTestDatabase db;
        db.Exec(QStringLiteral("create table t (k integer, v text)"));
        // A long first text that grows the buffer, then a null string, a single letter, a text
        // with an embedded NUL and an empty string.
        const QStringList texts{QStringLiteral("Grüße 你好 \U0001F600 long enough to grow the buffer"),
                                QString(), QStringLiteral("a"), QStringLiteral("nul\0inside"),
                                QStringLiteral("")};
        TDacQuery insert(db.Connection.get());
        insert.SetSQL(QStringLiteral("insert into t values (:k, :v)"));
        insert.Prepare();
        for (int i = 0; i < texts.size(); ++i) {
            insert.ParamByName(QStringLiteral("k")).AsInteger(i);
            insert.ParamByName(QStringLiteral("v")).AsString(texts[i]);
            insert.ExecSQL();
        }
        TDacQuery select(db.Connection.get());
        // length of the text cast to blob counts its stored bytes, so a leftover tail from a
        // longer earlier text would show.
        select.SetSQL(QStringLiteral("select v, typeof(v), length(cast(v as blob)) from t order by k"));
        select.Open();
        for (const QString &text : texts) {
            QCOMPARE(select.Fields(0).AsString(), text);
            QCOMPARE(select.Fields(1).AsString(), QStringLiteral("text"));
            // The byte count must equal the UTF-8 size, so the embedded NUL and the text after it
            // are kept and the null and empty strings are both zero bytes long.
            QCOMPARE(select.Fields(2).AsLargeInt(), text.toUtf8().size());
            select.Next();
        }
        QVERIFY(select.Eof());
    }

    void readsLongResultsInBlocks_data()
    {
        QTest::addColumn<bool>("uniDirectional");
        QTest::newRow("forward only") << true;
        QTest::newRow("scrollable") << false;
    }
    void readsLongResultsInBlocks()
    {
        QFETCH(bool, uniDirectional);
        TSQLiteTestDatabase db;
        db.Exec(QStringLiteral("create table t (n integer, s varchar(20))"));
        TDacQuery insert(db.Connection.get());
        insert.SetSQL(QStringLiteral("insert into t values (:n, :s)"));
        insert.Prepare();
        // One transaction around 5000 inserts commits once instead of once per row.
        db.Connection->StartTransaction();
        const int rows = 5000;
        for (int i = 1; i <= rows; ++i) {
            insert.Params(0).AsInteger(i);
            insert.Params(1).AsString(QString::number(i));
            insert.ExecSQL();
        }
        db.Connection->Commit();

        TDacQuery query(db.Connection.get());
        query.UniDirectional = uniDirectional;
        // Rows are read 64 at a time, so after Open only the first block is held.
        query.FetchRows = 64;
        query.SetSQL(QStringLiteral("select n, s from t where n > :low order by n"));
        query.ParamByName(QStringLiteral("low")).AsInteger(0);
        query.Open();
        // Without QueryRecCount, RecordCount reports the rows fetched so far, here the first block
        // of 64.
        QCOMPARE(query.RecordCount(), 64);
        qint64 sum = 0;
        int seen = 0;
        while (!query.Eof()) {
            ++seen;
            QCOMPARE(query.RecNo(), seen);
            QCOMPARE(query.Fields(1).AsString(), QString::number(query.Fields(0).AsInteger()));
            sum += query.Fields(0).AsLargeInt();
            query.Next();
        }
        QCOMPARE(seen, rows);
        // The sum of 1 to 5000 is 5000 * 5001 / 2 = 12502500, so a skipped or repeated row changes
        // it.
        QCOMPARE(sum, qint64(rows) * (rows + 1) / 2);
        // At the end the last row stays current.
        QCOMPARE(query.Fields(0).AsInteger(), rows);
        if (uniDirectional) {
            // A forward-only query cannot go back to its first row.
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, query.First());
        } else {
            // Rows are ordered by n from 1, so record 100 holds n = 100 and the prior one n = 99.
            query.SetRecNo(100);
            QCOMPARE(query.Fields(0).AsInteger(), 100);
            query.Prior();
            QCOMPARE(query.Fields(0).AsInteger(), 99);
            query.First();
            QCOMPARE(query.Fields(0).AsInteger(), 1);
        }
        // With QueryRecCount on, RecordCount gives the full count of matching rows: n from 4991 to
        // 5000 makes 10.
        query.QueryRecCount = true;
        query.Close();
        query.ParamByName(QStringLiteral("low")).AsInteger(4990);
        query.Open();
        QCOMPARE(query.RecordCount(), 10);
    }

    void transactionsCommitAndRollBack()
    {
        TSQLiteTestDatabase db;
        db.Exec(QStringLiteral("create table t (n integer)"));
        std::vector<TDacTraceEvent> events;
        // Collects every traced event on the main connection; the other connection has no hook and
        // adds nothing.
        db.Connection->SetTraceHook([&](const TDacTraceEvent &event) { events.push_back(event); });
        // A second connection on the same file, used to see only what has been committed.
        auto other = db.Open();

        db.Connection->StartTransaction();
        QVERIFY(db.Connection->InTransaction());
        // A second StartTransaction inside a transaction throws and adds no event to the trace.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, db.Connection->StartTransaction());
        db.Exec(QStringLiteral("insert into t values (1)"));
        // The uncommitted row is invisible to the other connection.
        QCOMPARE(db.Count(QStringLiteral("t"), other.get()), 0);
        db.Connection->Rollback();
        QVERIFY(!db.Connection->InTransaction());
        QCOMPARE(db.Count(QStringLiteral("t")), 0);

        db.Connection->StartTransaction();
        TDacQuery insert(db.Connection.get());
        insert.SetSQL(QStringLiteral("insert into t values (:n)"));
        insert.ParamByName(QStringLiteral("n")).AsInteger(2);
        insert.ExecSQL();
        db.Connection->Commit();
        QCOMPARE(db.Count(QStringLiteral("t"), other.get()), 1);

        // Disconnecting inside a transaction loses its rows instead of committing them.
        db.Connection->StartTransaction();
        // Disconnecting with this insert pending must roll it back, so the other connection still
        // counts 1 row.
        db.Exec(QStringLiteral("insert into t values (3)"));
        db.Connection->Disconnect();
        QCOMPARE(db.Count(QStringLiteral("t"), other.get()), 1);

        QStringList kinds;
        for (const TDacTraceEvent &event : events)
            kinds.append(QString::number(event.EventKind));
        using E = TDacTraceEvent;
        // Traced in order: the rolled-back insert, the Count on the main connection as an execute,
        // the committed parameter insert, then the insert that the disconnect rolls back before
        // disconnecting.
        const QList<int> expected{E::teStartTransaction, E::teExecute, E::teRollback,         E::teExecute,
                                  E::teStartTransaction, E::teExecute, E::teCommit,           E::teStartTransaction,
                                  E::teExecute,          E::teRollback, E::teDisconnect};
        QStringList expectedKinds;
        for (int kind : expected)
            expectedKinds.append(QString::number(kind));
        QCOMPARE(kinds, expectedKinds);
        // Event 5 is the parameter insert, and it carries its SQL text and each bound parameter
        // with name and value.
        QCOMPARE(events[5].Sql, QStringLiteral("insert into t values (:n)"));
        QCOMPARE(events[5].Params.size(), std::size_t(1));
        QCOMPARE(events[5].Params[0].Name, QStringLiteral("n"));
        QCOMPARE(events[5].Params[0].Value, TDacValue::FromInteger(2));
    }

    void disconnectingClosesQueries()
    {
        TSQLiteTestDatabase db;
        db.Exec(QStringLiteral("create table t (n integer)"));
        db.Exec(QStringLiteral("insert into t values (1)"));
        TDacQuery query(db.Connection.get());
        query.SetSQL(QStringLiteral("select n from t"));
        query.Prepare();
        query.Open();
        // Disconnecting closes and unprepares the query the connection owns.
        db.Connection->Disconnect();
        QVERIFY(!query.Active());
        QVERIFY(!query.Prepared());
        // Until the connection comes back, opening the query throws.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, query.Open());
        // Reconnecting lets the same query prepare and open again without other changes.
        db.Connection->Connect();
        query.Open();
        QCOMPARE(query.Fields(0).AsInteger(), 1);
    }

    void waitHookRunsWhileAStatementWorks()
    {
        TSQLiteTestDatabase db;
        db.Exec(QStringLiteral("create table t (n integer)"));
        db.Exec(QStringLiteral("insert into t values (7)"));
        // A second connection on the same file, which the wait hook uses while the first is busy.
        std::unique_ptr<TDacConnection> other = db.Open();
        int calls = 0;
        QStringList refusals;
        qint64 otherCount = -1;
        // Runs use and returns the error message, a note when the error is not EConnectionBusy, or
        // an empty string when nothing was thrown, so every attempt adds one entry.
        const auto refusal = [](const std::function<void()> &use) {
            try {
                use();
            } catch (const EDatabaseError &error) {
                // A database error, of the busy kind the window tells apart by its type.
                if (dynamic_cast<const EConnectionBusy *>(&error) == nullptr)
                    return QStringLiteral("not of the busy kind: ") + error.Message();
                return error.Message();
            }
            return QString();
        };
        // The hook is asked for at most once every 20 ms while a statement runs.
        db.Connection->SetWaitHook(
            [&] {
                // Only the first call does the checks; later calls just count.
                if (++calls > 1)
                    return;
                // Inside the hook the connection is at work: every other use is refused,
                // while another connection on the same file answers.
                QVERIFY(db.Connection->Busy());
                refusals << refusal([&] { db.Count(QStringLiteral("t")); });
                refusals << refusal([&] { db.Connection->ExecSQL(QStringLiteral("delete from t")); });
                refusals << refusal([&] { db.Connection->StartTransaction(); });
                refusals << refusal([&] { db.Connection->Disconnect(); });
                otherCount = db.Count(QStringLiteral("t"), other.get());
            },
            20);
        QElapsedTimer clock;
        clock.start();
        TDacQuery query(db.Connection.get());
        // Counting to 3000000 in a recursive query keeps the statement running long enough for the
        // hook to be called more than once.
        query.SetSQL(QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 from c where x < 3000000) "
                                    "select count(*) from c"));
        query.Open();
        const qint64 elapsed = clock.elapsed();
        QCOMPARE(query.Fields(0).AsLargeInt(), 3000000);
        // For example, 500 ms of work allows at most 500 / 20 + 1 = 26 calls.
        QVERIFY2(calls >= 2, qPrintable(QStringLiteral("%1 calls in %2 ms").arg(calls).arg(elapsed)));
        // Spaced by the interval asked for, however often the engine offers a call.
        QVERIFY2(calls <= elapsed / 20 + 1, qPrintable(QStringLiteral("%1 calls in %2 ms").arg(calls).arg(elapsed)));
        // Four attempts were made inside the hook, each refused with the same busy message.
        QCOMPARE(refusals.size(), 4);
        for (const QString &message : refusals)
            QCOMPARE(message, QStringLiteral("The connection is busy: a statement is still running on it. Try again "
                                             "when it has ended."));
        // The other connection read the one row while the first was busy.
        QCOMPARE(otherCount, 1);
        // Once the statement ends the connection is no longer busy and is still connected.
        QVERIFY(!db.Connection->Busy());
        QVERIFY(db.Connection->Connected());
        QCOMPARE(db.Count(QStringLiteral("t")), 1);

        // Without a hook nothing is called, and a new connection of the driver keeps none.
        db.Connection->SetWaitHook(nullptr);
        // With the hook cleared, reopening the query must call nothing.
        calls = 0;
        query.Open();
        QCOMPARE(calls, 0);
    }

    void reportsTheDatabasesErrors()
    {
        TSQLiteTestDatabase db;
        TDacQuery query(db.Connection.get());
        query.SetSQL(QStringLiteral("select * from missing_table"));
        try {
            query.Open();
            QFAIL("no error");
        } catch (const EDatabaseError &error) {
            // The message comes from SQLite unchanged, without added text.
            QCOMPARE(error.Message(), QStringLiteral("no such table: missing_table"));
            QCOMPARE(error.ErrorCode(), 1); // SQLITE_ERROR
        }
        db.Exec(QStringLiteral("create table t (n integer primary key)"));
        db.Exec(QStringLiteral("insert into t values (1)"));
        try {
            db.Exec(QStringLiteral("insert into t values (1)"));
            QFAIL("no error");
        } catch (const EDatabaseError &error) {
            QCOMPARE(error.Message(), QStringLiteral("UNIQUE constraint failed: t.n"));
            // The extended code tells the kind of constraint, which the text only words.
            QCOMPARE(error.ErrorCode(), 1555); // SQLITE_CONSTRAINT_PRIMARYKEY
        }
        // The second statement would otherwise be dropped without a word.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, db.Exec(QStringLiteral("insert into t values (2); delete from t")));
        // The two-statement text throws and leaves the table as it was, so neither statement was
        // applied.
        QCOMPARE(db.Count(QStringLiteral("t")), 1);
        // A trailing comment after the single statement is accepted.
        db.Exec(QStringLiteral("insert into t values (2); -- trailing comment"));
        query.SetSQL(QStringLiteral("insert into t values (3)"));
        // Opening a statement that returns no rows throws, and the count of 3 below shows the
        // insert was still run.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, query.Open());
        QCOMPARE(db.Count(QStringLiteral("t")), 3);
    }

    void refusesFilesThatAreNoDatabase()
    {
        TSQLiteUniProvider::Register();
        QTemporaryDir dir;
        TDacConnection connection;
        connection.ProviderName = QStringLiteral("SQLite");
        // Connecting to a missing file must fail and name the path.
        connection.Database = dir.filePath(QStringLiteral("missing.db"));
        try {
            connection.Connect();
            QFAIL("no error");
        } catch (const EDatabaseError &error) {
            QVERIFY2(error.Message().contains(connection.Database), qPrintable(error.Message()));
        }
        // The failed connect does not create the file.
        QVERIFY(!QFile::exists(connection.Database));

        QFile text(dir.filePath(QStringLiteral("notes.txt")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        // 4096 bytes of text do not form a database header, so Connect reports "not a database".
        text.write(QByteArray(4096, 'x'));
        text.close();
        connection.Database = text.fileName();
        try {
            connection.Connect();
            QFAIL("no error");
        } catch (const EDatabaseError &error) {
            QVERIFY2(error.Message().contains(QStringLiteral("not a database")), qPrintable(error.Message()));
        }
        QVERIFY(!connection.Connected());
        // An unknown provider name fails at Connect.
        connection.ProviderName = QStringLiteral("NoSuchProvider");
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, connection.Connect());
    }

    void readsMetaData()
    {
        TSQLiteTestDatabase db;
        db.Exec(QStringLiteral("create table emp (emp_no varchar(10) primary key, name varchar(40) not null, "
                               "dept integer default 10, salary decimal(10,2), note text)"));
        db.Exec(QStringLiteral("create index emp_name on emp (name)"));
        db.Exec(QStringLiteral("create unique index emp_dept_name on emp (dept, name)"));
        db.Exec(QStringLiteral("create view emp_view as select name from emp"));
        TDacMetaData meta(db.Connection.get());

        // Opens one metadata kind with the given restrictions and returns each row as its chosen
        // fields joined by "|", with NULL shown as <null>.
        const auto read = [&](const QString &kind, const QStringList &restrictions, const QStringList &fields) {
            meta.MetaDataKind = kind;
            // The restrictions are cleared on each call so those of an earlier kind cannot narrow
            // the next.
            meta.Restrictions.Clear();
            for (const QString &restriction : restrictions)
                meta.Restrictions.Add(restriction);
            meta.Open();
            QStringList rows;
            for (; !meta.Eof(); meta.Next()) {
                QStringList cells;
                for (const QString &field : fields)
                    cells.append(meta.FieldByName(field).IsNull() ? QStringLiteral("<null>") : meta.AsString(field));
                rows.append(cells.join(QLatin1Char('|')));
            }
            return rows;
        };
        // Without restrictions both the table and the view are listed, with schema main.
        QCOMPARE(read(QStringLiteral("Tables"), {}, {"TABLE_SCHEMA", "TABLE_NAME", "TABLE_TYPE"}),
                 (QStringList{"main|emp|TABLE", "main|emp_view|VIEW"}));
        // Restricting to this file's catalog and views leaves only emp_view.
        QCOMPARE(read(QStringLiteral("Tables"), {"TABLE_CATALOG=" + db.FileName, "TABLE_TYPE=VIEW"}, {"TABLE_NAME"}),
                 QStringList{"emp_view"});
        // A catalog naming some other file gives no rows.
        QCOMPARE(read(QStringLiteral("Tables"), {"TABLE_CATALOG=other.db"}, {"TABLE_NAME"}), QStringList{});
        // TABLE_NAME=EMP matches emp, so restriction values ignore case; varchar gives a length,
        // decimal a precision and scale, and not null gives NULLABLE 0.
        QCOMPARE(read(QStringLiteral("Columns"), {"TABLE_NAME=EMP"},
                      {"COLUMN_NAME", "COLUMN_POSITION", "DATA_TYPE", "DATA_LENGTH", "DATA_PRECISION", "DATA_SCALE",
                       "NULLABLE", "DEFAULT_VALUE"}),
                 (QStringList{"emp_no|1|VARCHAR|10|<null>|<null>|1|<null>",
                              "name|2|VARCHAR|40|<null>|<null>|0|<null>",
                              "dept|3|INTEGER|<null>|<null>|<null>|1|10",
                              "salary|4|DECIMAL|<null>|10|2|1|<null>",
                              "note|5|TEXT|<null>|<null>|<null>|1|<null>"}));
        // The primary key on a varchar column makes SQLite add its own index, listed next to the
        // two created ones and marked unique.
        QCOMPARE(read(QStringLiteral("Indexes"), {"TABLE_SCHEMA=main", "TABLE_NAME=emp"}, {"INDEX_NAME", "UNIQUE"}),
                 (QStringList{"emp_dept_name|1", "emp_name|0", "sqlite_autoindex_emp_1|1"}));
        // Index columns are numbered from 1 within each index, so emp_dept_name lists dept then
        // name.
        QCOMPARE(read(QStringLiteral("IndexColumns"), {"TABLE_NAME=emp"},
                      {"TABLE_NAME", "INDEX_NAME", "COLUMN_NAME", "COLUMN_POSITION"}),
                 (QStringList{"emp|emp_dept_name|dept|1", "emp|emp_dept_name|name|2", "emp|emp_name|name|1",
                              "emp|sqlite_autoindex_emp_1|emp_no|1"}));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, meta.FieldByName(QStringLiteral("NO_SUCH_FIELD")));
        meta.MetaDataKind = QStringLiteral("Sequences");
        // The Sequences kind is not served, so Open throws.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, meta.Open());
    }
};

QTEST_GUILESS_MAIN(TestSQLiteUniProvider)
#include "tst_SQLiteUniProvider.moc"
