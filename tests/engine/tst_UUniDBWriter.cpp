#include "engine/io/UDBWriteExecutor.h"
#include "engine/io/USqlCreator.h"
#include "engine/io/UUniDBReader.h"
#include "engine/oracle/UOracleWriter.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UMemoryLogAppender.h"
#include "tests/engine/TEngineFixture.h"
#include "tests/testkind/engine/USqliteWriter.h"

#include <QTest>

#include <cmath>

namespace {
// Every event of a connection, in order.
struct TRecorder
{
    std::vector<TDacTraceEvent> Events;
    void Attach(TDacConnection &connection)
    {
        connection.SetTraceHook([this](const TDacTraceEvent &event) { Events.push_back(event); });
    }
    int Count(TDacTraceEvent::Kind kind) const
    {
        return static_cast<int>(
            std::count_if(Events.begin(), Events.end(),
                          [kind](const TDacTraceEvent &event) { return event.EventKind == kind; }));
    }
    bool Executed(const QString &start) const
    {
        return std::any_of(Events.begin(), Events.end(), [&start](const TDacTraceEvent &event) {
            return event.EventKind == TDacTraceEvent::teExecute && event.Sql.startsWith(start);
        });
    }
};
} // namespace

class TestUniDBWriter : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TUniDBReader> SourceReader(TSqliteFixture &source, const QString &sql)
    {
        auto reader = std::make_unique<TUniDBReader>();
        reader->SetConnection(&source.Connection);
        reader->Kind = QStringLiteral("Query");
        reader->SqlText = sql;
        return reader;
    }

    // A writer of the test kind on the target table, its structure read from the table.
    std::unique_ptr<TSqliteWriter> Writer(TSqliteFixture &target, TTableStruct &table,
                                          const QString &tableName)
    {
        FillStructFromTable(table, target.Connection, tableName);
        auto writer = std::make_unique<TSqliteWriter>();
        writer->SetConnection(&target.Connection);
        writer->SetTableStruct(&table);
        return writer;
    }

private slots:
    void initTestCase() { RegisterEngineKinds(); }

    void loadTypes_data()
    {
        QTest::addColumn<QString>("loadType");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("append") << "Append" << QStringList{"1 old", "2 old", "1 a", "2 b", "3 c"};
        QTest::newRow("replace through the delete fallback") << "REPLACE" << QStringList{"1 a", "2 b", "3 c"};
        QTest::newRow("update") << "update" << QStringList{"1 a", "2 b"};
        QTest::newRow("upsert") << "upsert" << QStringList{"1 a", "2 b", "3 c"};
    }
    void loadTypes()
    {
        QFETCH(QString, loadType);
        QFETCH(QStringList, rows);
        TRecorder recorder; // outlives the connection it records
        TSqliteFixture source;
        source.Open();
        Exec(source.Connection, QStringLiteral("create table s (id integer, name varchar(10))"));
        Exec(source.Connection, QStringLiteral("insert into s values (1, 'a'), (2, 'b'), (3, 'c')"));
        TSqliteFixture target;
        target.Open();
        Exec(target.Connection, QStringLiteral("create table t (id integer, name varchar(10))"));
        if (loadType != QLatin1String("Append"))
            Exec(target.Connection, QStringLiteral("create unique index t_id on t (id)"));
        Exec(target.Connection, QStringLiteral("insert into t values (1, 'old'), (2, 'old')"));

        TTableStruct table;
        auto writer = Writer(target, table, QStringLiteral("t"));
        table.LoadType = loadType;
        table.UpdateKey = QStringLiteral("ID");
        recorder.Attach(target.Connection);
        auto reader = SourceReader(source, QStringLiteral("select id, name from s"));
        QCOMPARE(CopyRows(*reader, *writer), QStringList());

        QStringList actual;
        for (const QStringList &row :
             Rows(target.Connection, QStringLiteral("select id, name from t order by rowid")))
            actual << row.join(QLatin1Char(' '));
        QCOMPARE(actual, rows);
        const bool replace = loadType == QLatin1String("REPLACE");
        QCOMPARE(recorder.Executed(QStringLiteral("delete from \"t\"")), replace);
        QCOMPARE(writer->Description(), QStringLiteral("To Table: \"t\""));
        QVERIFY(!writer->IsBatchMode());
    }

    void commitsEveryThousandRowsAndAtTheEnd()
    {
        TRecorder recorder;
        TSqliteFixture source;
        source.Open();
        Exec(source.Connection, QStringLiteral("create table s (id integer)"));
        Exec(source.Connection,
             QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n "
                            "where i < 2500) insert into s select i from n"));
        TSqliteFixture target;
        target.Open();
        Exec(target.Connection, QStringLiteral("create table t (id integer)"));
        TTableStruct table;
        auto writer = Writer(target, table, QStringLiteral("t"));
        table.LoadType = QStringLiteral("append");
        recorder.Attach(target.Connection);
        auto reader = SourceReader(source, QStringLiteral("select id from s"));
        QCOMPARE(CopyRows(*reader, *writer), QStringList());

        std::vector<int> rowsPerCommit;
        int rows = 0;
        int prepares = 0;
        for (const TDacTraceEvent &event : recorder.Events) {
            if (event.EventKind == TDacTraceEvent::teExecute && event.Sql.startsWith(QLatin1String("insert")))
                ++rows;
            if (event.EventKind == TDacTraceEvent::teCommit) {
                rowsPerCommit.push_back(rows);
                rows = 0;
            }
            if (event.EventKind == TDacTraceEvent::teStartTransaction)
                ++prepares;
        }
        QCOMPARE(rowsPerCommit, (std::vector<int>{1000, 1000, 500}));
        QCOMPARE(prepares, 3);
        QCOMPARE(Rows(target.Connection, QStringLiteral("select count(*), max(id) from t")).front(),
                 (QStringList{"2500", "2500"}));
    }

    void valuesArriveExactly()
    {
        TRecorder recorder;
        const QString create = QStringLiteral(
            "create table %1 (big integer, small int, dec decimal text(38,10), amount numeric(10,2), "
            "stamp timestamp, pic blob, name nvarchar(40), ratio real)");
        TSqliteFixture source;
        source.Open();
        Exec(source.Connection, create.arg(QStringLiteral("s")));
        TDacQuery insert(&source.Connection);
        insert.SetSQL(QStringLiteral(
            "insert into s values (:big, :small, :dec, :amount, :stamp, :pic, :name, :ratio)"));
        QByteArray bytes;
        for (int i = 0; i < 256; ++i)
            bytes.append(static_cast<char>(i));
        const QString unicode = QStringLiteral("Grüße 你好 \U0001F600");
        insert.ParamByName(QStringLiteral("big")).AsLargeInt(std::numeric_limits<qint64>::max());
        insert.ParamByName(QStringLiteral("small")).AsInteger(123456789);
        insert.ParamByName(QStringLiteral("dec"))
            .AsDecimal(QStringLiteral("1234567890123456789012345678.0123456789"));
        insert.ParamByName(QStringLiteral("amount")).AsDecimal(QStringLiteral("-12.50"));
        insert.ParamByName(QStringLiteral("stamp")).AsString(QStringLiteral("2020-01-05 10:11:12.123456789"));
        insert.ParamByName(QStringLiteral("pic")).AsBytes(bytes);
        insert.ParamByName(QStringLiteral("name")).AsString(unicode);
        insert.ParamByName(QStringLiteral("ratio")).AsFloat(0.1);
        insert.ExecSQL();

        TSqliteFixture target;
        target.Open();
        Exec(target.Connection, create.arg(QStringLiteral("t")));
        TTableStruct table;
        auto writer = Writer(target, table, QStringLiteral("t"));
        table.LoadType = QStringLiteral("append");
        recorder.Attach(target.Connection);
        FixedDateTimeText = true;
        auto reader = SourceReader(source, QStringLiteral("select * from s"));
        const QStringList failures = CopyRows(*reader, *writer);
        FixedDateTimeText = false;
        QCOMPARE(failures, QStringList());

        TDacQuery check(&target.Connection);
        check.SetSQL(QStringLiteral("select * from t"));
        check.Open();
        QCOMPARE(check.FieldByName(QStringLiteral("big")).AsLargeInt(), std::numeric_limits<qint64>::max());
        QCOMPARE(check.FieldByName(QStringLiteral("small")).AsLargeInt(), 123456789);
        QCOMPARE(check.FieldByName(QStringLiteral("dec")).AsString(),
                 QStringLiteral("1234567890123456789012345678.0123456789"));
        QCOMPARE(check.FieldByName(QStringLiteral("amount")).AsString(), QStringLiteral("-12.5"));
        QCOMPARE(check.FieldByName(QStringLiteral("stamp")).AsString(),
                 QStringLiteral("2020-01-05 10:11:12.123456789"));
        QCOMPARE(check.FieldByName(QStringLiteral("pic")).AsBytes(), bytes);
        QCOMPARE(check.FieldByName(QStringLiteral("name")).AsString(), unicode);
        QCOMPARE(check.FieldByName(QStringLiteral("ratio")).AsFloat(), 0.1);

        // Bound as typed values, not as text or double.
        const auto last =
            std::find_if(recorder.Events.rbegin(), recorder.Events.rend(), [](const TDacTraceEvent &e) {
                return e.EventKind == TDacTraceEvent::teExecute && e.Sql.startsWith(QLatin1String("insert"));
            });
        QVERIFY(last != recorder.Events.rend());
        QCOMPARE(last->Params.at(0).Value.GetKind(), TDacValue::vkInteger);
        QCOMPARE(last->Params.at(0).DataType, ftLargeint);
        QCOMPARE(last->Params.at(1).DataType, ftInteger);
        QCOMPARE(last->Params.at(2).Value.GetKind(), TDacValue::vkDecimal);
        QCOMPARE(last->Params.at(3).Value, TDacValue::FromDecimal(QStringLiteral("-12.5")));
        QCOMPARE(last->Params.at(5).Value.GetKind(), TDacValue::vkBytes);
        QCOMPARE(last->Params.at(7).Value.GetKind(), TDacValue::vkFloat);
    }

    // Each text is one row of a one-column table; a bound value shows as its kind's letter
    // (I integer, F float, D decimal) and its text, a refused one as "error".
    void numberTextsBindByTheColumnsFormat_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("bound");
        QTest::newRow("integers")
            << "integer" << QStringList{"9223372036854775807",  "+42", " 7 ", "-0", "-9223372036854775808",
                                        "99999999999999999999", "1.5"}
            << QStringList{"I 9223372036854775807",  "I 42", "I 7", "I 0", "I -9223372036854775808",
                           "D 99999999999999999999", "D 1.5"};
        QTest::newRow("floats") << "real"
                                << QStringList{"0.30000000000000004",      "1e-05",    "+.5",   "5.",
                                               "-1.7976931348623157E+308", "4.9e-324", "1e400", "12abc"}
                                << QStringList{"F 0.30000000000000004",      "F 1e-05",  "F 0.5", "F 5",
                                               "F -1.7976931348623157e+308", "F 5e-324", "error", "error"};
        QTest::newRow("decimals keep every digit") << "decimal(38,30)"
                                                   << QStringList{"123456789012345678901234567890",
                                                                  "-0.000000000000000000000000000001",
                                                                  "1e-05",
                                                                  "1.23456789012345678901234567890E+5",
                                                                  "-0012.50e-3",
                                                                  "7E2"}
                                                   << QStringList{"D 123456789012345678901234567890",
                                                                  "D -0.000000000000000000000000000001",
                                                                  "D 0.00001",
                                                                  "D 123456.789012345678901234567890",
                                                                  "D -0.01250",
                                                                  "D 700"};
        QTest::newRow("a decimal comma first fixes the column's format")
            << "real" << QStringList{"1,5", "2.5"} << QStringList{"F 1.5", "F 25"};
        QTest::newRow("a plain number first still lets grouped ones through")
            << "real" << QStringList{"2.5", "1,234.5", "(3)"} << QStringList{"F 2.5", "F 1234.5", "F -3"};
    }
    void numberTextsBindByTheColumnsFormat()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, bound);
        TRecorder recorder;
        TSqliteFixture target;
        target.Open();
        Exec(target.Connection, QStringLiteral("create table t (n %1)").arg(type));
        TTableStruct table;
        auto writer = Writer(target, table, QStringLiteral("t"));
        table.LoadType = QStringLiteral("append");
        writer->BeforeWork();
        recorder.Attach(target.Connection);
        QStringList actual;
        for (const QString &text : texts) {
            try {
                writer->SetValue(0, text);
            } catch (const Exception &) {
                actual << QStringLiteral("error");
                continue;
            }
            writer->Write();
            const TDacValue &value = recorder.Events.back().Params.at(0).Value;
            const char *kind = value.GetKind() == TDacValue::vkInteger   ? "I"
                               : value.GetKind() == TDacValue::vkFloat   ? "F"
                               : value.GetKind() == TDacValue::vkDecimal ? "D"
                                                                         : "?";
            actual << QLatin1String(kind) + QLatin1Char(' ') + value.AsString();
        }
        writer->AfterWork();
        QCOMPARE(actual, bound);
    }

    // A reader's typed value binds what its text binds: each value goes into a one-column
    // table twice, once offered typed (taken as text where the writer declines it) and once
    // as its text, and the two bound parameters (or failures) are compared.
    void typedCellsBindAsTheirTexts_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("nullIf");
        QTest::newRow("integer") << "integer" << "";
        QTest::newRow("bigint") << "bigint" << "";
        QTest::newRow("real") << "real" << "";
        QTest::newRow("decimal") << "decimal(38,10)" << "";
        QTest::newRow("text") << "varchar(40)" << "";
        QTest::newRow("integer with a NULLIF text") << "integer" << "5";
        QTest::newRow("text with a NULLIF text") << "varchar(40)" << "n/a";
        QTest::newRow("timestamp") << "timestamp" << "";
        QTest::newRow("date") << "date" << "";
        QTest::newRow("timestamp with a NULLIF text") << "timestamp" << "2020-01-02";
    }
    void typedCellsBindAsTheirTexts()
    {
        QFETCH(QString, type);
        QFETCH(QString, nullIf);
        const std::vector<TDacValue> values{TDacValue::Null(),
                                            TDacValue::FromInteger(5),
                                            TDacValue::FromInteger(-2147483649LL),
                                            TDacValue::FromInteger(std::numeric_limits<qint64>::max()),
                                            TDacValue::FromFloat(0.1),
                                            TDacValue::FromFloat(-1e-300),
                                            TDacValue::FromFloat(1.5e300),
                                            TDacValue::FromFloat(0.0),
                                            TDacValue::FromFloat(-0.0),
                                            TDacValue::FromDecimal(QStringLiteral("-12.50")),
                                            TDacValue::FromDecimal(QStringLiteral("123456789012345678901234567890.5")),
                                            TDacValue::FromString(QStringLiteral("N/A")),
                                            TDacValue::FromString(QStringLiteral("null")),
                                            TDacValue::FromString(QStringLiteral(" 7 ")),
                                            TDacValue::FromString(QStringLiteral("--")),
                                            TDacValue::FromDate(QDate(2020, 1, 2)),
                                            TDacValue::FromTime(QTime(1, 2, 3)),
                                            TDacValue::FromDateTime(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5, 6))),
                                            TDacValue::FromTimeStamp(TSQLTimeStamp{2024, 3, 5, 12, 34, 56, 500000001})};
        TRecorder recorder;
        TSqliteFixture target;
        target.Open();
        Exec(target.Connection, QStringLiteral("create table t (n %1)").arg(type));
        TTableStruct table;
        auto writer = Writer(target, table, QStringLiteral("t"));
        table.LoadType = QStringLiteral("append");
        if (!nullIf.isEmpty())
            table.NullIfValues->Add(QStringLiteral("n=") + nullIf);
        writer->BeforeWork();
        recorder.Attach(target.Connection);
        // What one cell binds: its parameter's type, kind and text (a double's sign too), or
        // the failure.
        const auto bind = [&](const TDacValue &value, bool typed) {
            const TCellKind kind = value.IsNull() ? TCellKind::Null : TCellKind::Text;
            try {
                if (!typed || !writer->SetCellValue(0, value))
                    writer->SetCell(0, value.AsString(), kind);
                writer->Write();
            } catch (const Exception &e) {
                return QStringLiteral("error ") + e.Message();
            }
            const TDacBindValue &param = recorder.Events.back().Params.at(0);
            const bool negative = param.Value.GetKind() == TDacValue::vkFloat && std::signbit(param.Value.AsFloat());
            return FieldTypeName(param.DataType) + QLatin1Char(' ') + QString::number(param.Value.GetKind()) +
                   QLatin1Char(' ') + (negative ? QStringLiteral("negative ") : QString()) + param.Value.AsString();
        };
        // The first value fixes the column's number format, as a copy's first row does.
        bind(TDacValue::FromString(QStringLiteral("1")), false);
        for (const TDacValue &value : values)
            QCOMPARE(bind(value, true), bind(value, false));
        writer->AfterWork();
    }

    void nullTextsDependOnTheSource_data()
    {
        QTest::addColumn<bool>("fromDatabase");
        QTest::addColumn<QStringList>("row");
        QTest::newRow("database source") << true << QStringList{"null", "1900-01-01", "<null>", "<null>"};
        QTest::newRow("file source") << false << QStringList{"<null>", "<null>", "<null>", "<null>"};
    }
    void nullTextsDependOnTheSource()
    {
        QFETCH(bool, fromDatabase);
        QFETCH(QStringList, row);
        TSqliteFixture target;
        target.Open();
        Exec(target.Connection,
             QStringLiteral("create table t (word varchar(10), day date, marked varchar(5), n int)"));
        TTableStruct table;
        auto writer = Writer(target, table, QStringLiteral("t"));
        table.LoadType = QStringLiteral("append");
        table.NullIfValues->Add(QStringLiteral("marked=none"));
        writer->SetSourceIsDatabase(fromDatabase);
        writer->BeforeWork();
        const QStringList values{"null", "1900-01-01", "NONE", "null"};
        for (int i = 0; i < values.size(); ++i)
            writer->SetValue(i, values[i]);
        writer->Write();
        writer->AfterWork();
        QCOMPARE(Rows(target.Connection, QStringLiteral("select * from t")).front(), row);
    }

    void badValuesFailTheirRowOnly()
    {
        TSqliteFixture target;
        target.Open();
        Exec(target.Connection, QStringLiteral("create table t (id int, amount decimal(10,2))"));
        TTableStruct table;
        auto writer = Writer(target, table, QStringLiteral("t"));
        table.LoadType = QStringLiteral("append");
        writer->BeforeWork();
        try {
            writer->SetValue(0, QStringLiteral("12.5"));
            QFAIL("a fraction went into an integer column");
        } catch (const Exception &e) {
            QCOMPARE(e.Message(),
                     QStringLiteral("TOneByOneExecutor.SetValue id\r\n'12.5' is not a valid integer value"));
        }
        writer->SetValue(0, QStringLiteral(" 2147483648 "));
        writer->SetValue(1, QStringLiteral("(12.5)"));
        writer->Write();
        writer->SetValue(0, QStringLiteral("N/A"));
        writer->SetValue(1, QStringLiteral("--"));
        writer->Write();
        writer->AfterWork();
        const std::vector<QStringList> rows = Rows(target.Connection, QStringLiteral("select * from t"));
        QCOMPARE(rows.at(0), (QStringList{"2147483648", "-12.5"}));
        QCOMPARE(rows.at(1), (QStringList{"<null>", "<null>"}));
    }

    void failedEarlyRowsLogTheirDates()
    {
        TSqliteFixture target;
        target.Open();
        Exec(target.Connection,
             QStringLiteral("create table t (id int check (id not in (21, 23)), day date)"));
        TTableStruct table;
        auto writer = Writer(target, table, QStringLiteral("t"));
        table.LoadType = QStringLiteral("append");
        TMemoryLogAppender log;
        log.SetErrorLevel();
        TLog::Global()->AddAppender(&log);
        writer->BeforeWork();
        QStringList failures;
        for (int id = 1; id <= 23; ++id) {
            writer->SetValue(0, QString::number(id));
            writer->SetValue(1, QStringLiteral("2020-01-%1").arg(id, 2, 10, QLatin1Char('0')));
            try {
                writer->Write();
            } catch (const Exception &e) {
                failures << e.Message();
            }
        }
        writer->AfterWork();
        TLog::Global()->RemoveAppender(&log);
        QCOMPARE(failures.size(), 2);
        QVERIFY(failures.at(0).startsWith(
            QStringLiteral("insert into \"t\" (\"id\",\"day\") \r\n  values (:p_id_0,:p_day_0) \r\n")));
        QCOMPARE(log.Lines->Count(), 1);
        QVERIFY(log.GetText().contains(
            QStringLiteral("In TUniDBWriter.Write, All Date: day=>\"2020-01-21\"    ")));
        QCOMPARE(writer->RowIndex(), 21);
    }

    void targetIsNotEmptiedWhenTheStatementFails_data()
    {
        QTest::addColumn<QString>("loadType");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown column") << "replace"
                                        << "insert into \"t\"";
        QTest::newRow("update without key") << "update"
                                            << "No update key is set";
    }
    void targetIsNotEmptiedWhenTheStatementFails()
    {
        QFETCH(QString, loadType);
        QFETCH(QString, message);
        TRecorder recorder;
        TSqliteFixture target;
        target.Open();
        Exec(target.Connection, QStringLiteral("create table t (id int)"));
        Exec(target.Connection, QStringLiteral("insert into t values (1)"));
        TTableStruct table;
        auto writer = Writer(target, table, QStringLiteral("t"));
        table.LoadType = QStringLiteral("Replace");
        table.FieldNames->Add(QStringLiteral("missing"));
        table.LoadType = loadType;
        recorder.Attach(target.Connection);
        try {
            writer->BeforeWork();
            QFAIL("prepared a statement on a missing column");
        } catch (const Exception &e) {
            QVERIFY2(e.Message().startsWith(message), qPrintable(e.Message()));
        }
        QVERIFY(!recorder.Executed(QStringLiteral("delete")));
        QVERIFY(!target.Connection.InTransaction());
        QCOMPARE(Rows(target.Connection, QStringLiteral("select count(*) from t")).front(), QStringList{"1"});
        QVERIFY_THROWS_EXCEPTION(Exception, writer->Write());
    }

    void noColumnsAndBfileFailBeforeAnything()
    {
        TRecorder recorder;
        TSqliteFixture target;
        target.Open();
        Exec(target.Connection, QStringLiteral("create table t (id int, f bfile)"));
        TTableStruct table;
        FillStructFromTable(table, target.Connection, QStringLiteral("t"));
        TOracleWriter writer;
        writer.SetConnection(&target.Connection);
        writer.SetTableStruct(&table);
        recorder.Attach(target.Connection);
        try {
            writer.BeforeWork();
            QFAIL("wrote a BFILE target");
        } catch (const Exception &e) {
            QCOMPARE(e.Message(), QStringLiteral("BFILE is not supported now."));
        }
        QVERIFY(recorder.Events.empty());
        QCOMPARE(writer.WriteMode(), QStringLiteral("one_by_one"));

        table.FieldNames->Clear();
        try {
            writer.BeforeWork();
            QFAIL("wrote without columns");
        } catch (const Exception &e) {
            QCOMPARE(e.Message(), QStringLiteral("FieldNames is not init."));
        }
    }

    void autoDetectMasksAskForSamples()
    {
        TTableStruct table;
        table.SetDBKind(QStringLiteral("Sqlite"));
        table.FieldNames->Add(QStringLiteral("d"));
        TSqliteWriter writer;
        writer.SetTableStruct(&table);
        QVERIFY(!writer.NeedsSourceSample());
        QVERIFY(!writer.NeedsSourceTableStruct());
        table.DateFormats->Add(QStringLiteral("d=auto detect"));
        QVERIFY(writer.NeedsSourceSample());
        TSampleRows rows;
        rows.emplace_back(QStringList{"05.01.2020"});
        writer.ReadSourceSample(rows);
        QCOMPARE(table.DateFormats->Values(QStringLiteral("d")), QStringLiteral("dd.mm.yyyy"));
    }
};

QTEST_GUILESS_MAIN(TestUniDBWriter)
#include "tst_UUniDBWriter.moc"
