#include "engine/io/UDBReadSettings.h"
#include "engine/io/UUniDBReader.h"
#include "engine/model/ULobConvertOptions.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UMemoryLogAppender.h"
#include "platform/dac/UDacQuery.h"
#include "tests/engine/TEngineFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestUniDBReader : public QObject
{
    Q_OBJECT

private:
    TSqliteFixture m_database;
    QTemporaryDir m_dir;

    std::unique_ptr<TUniDBReader> Reader(const QString &sql, const QString &kind = QStringLiteral("Query"))
    {
        auto reader = std::make_unique<TUniDBReader>();
        reader->SetConnection(&m_database.Connection);
        reader->Kind = kind;
        reader->SqlText = sql;
        reader->TableName = QStringLiteral("t");
        return reader;
    }

    void WriteFile(const QString &fileName, const QByteArray &bytes)
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private slots:
    void initTestCase()
    {
        RegisterEngineKinds();
        m_database.Open();
        TDacConnection &db = m_database.Connection;
        Exec(db, QStringLiteral("create table t (id integer primary key, name varchar(20))"));
        db.StartTransaction();
        for (int i = 1; i <= 120; ++i)
            Exec(db, QStringLiteral("insert into t values (%1, 'n%1')").arg(i));
        db.Commit();
        Exec(db,
             QStringLiteral("create table v (born date, stamp timestamp, raw varbinary(4), \"../evil\" blob, "
                            "memo clob)"));
        Exec(db,
             QStringLiteral("insert into v values ('2020-01-05', '2020-01-05 10:11:12.123456789', x'00FF10', "
                            "x'0001FEFF', 'text')"));
    }

    void readsTableInBlocksAndCounts()
    {
        auto reader = Reader(QStringLiteral("select * from t"), QStringLiteral("Table"));
        reader->SetFetchRows(50);
        reader->Open();
        QCOMPARE(reader->RecordCount(), 120);
        QCOMPARE(reader->FieldCount(), 2);
        QCOMPARE(reader->FieldNames->CommaText(), QStringLiteral("id,name"));
        QCOMPARE(reader->Query()->FetchRows, 50);
        QVERIFY(reader->Query()->UniDirectional);
        reader->GotoIndex(1);
        int rows = 0;
        QString last;
        while (reader->HasNext()) {
            ++rows;
            last = reader->FilteredValue(1);
            reader->Next();
        }
        QCOMPARE(rows, 120);
        QCOMPARE(last, QStringLiteral("n120"));
        QCOMPARE(reader->SourceDescription(), QStringLiteral("From Table: t"));
        reader->Close();
        QCOMPARE(reader->RecordCount(), 0);
        QVERIFY(reader->FieldNames->IsEmpty());
    }

    void readsTheLastStatementOfAScript()
    {
        auto reader = Reader(QStringLiteral("create temp table s (a integer);\ninsert into s values (7);\n"
                                            "select a, a * 2 as b from s"));
        reader->Open();
        QCOMPARE(reader->FieldNames->CommaText(), QStringLiteral("a,b"));
        QCOMPARE(reader->RecordCount(), 1);
        QCOMPARE(reader->Value(1), QStringLiteral("14"));
        reader->Close();
    }

    void countFallsBackAndFails()
    {
        // " pivot" switches the query's own count off: the count statement is used, and over
        // a script it fails, leaving the count unknown.
        auto reader = Reader(QStringLiteral("select name, ' pivot' as p from t where id <= 3"));
        reader->Open();
        QVERIFY(!reader->Query()->QueryRecCount);
        QCOMPARE(reader->RecordCount(), 3);
        reader->Close();

        TMemoryLogAppender log;
        TLog::Global()->AddAppender(&log);
        auto script = Reader(QStringLiteral("select 1 as a;\nselect ' pivot' as p from t"));
        script->Open();
        TLog::Global()->RemoveAppender(&log);
        QCOMPARE(script->RecordCount(), -1);
        QVERIFY(log.GetText().contains(
            QStringLiteral("count query error: select count(1) from (select 1 as a;")));
        QVERIFY(script->HasNext());
    }

    void declareOpensScrollable_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("forwardOnly");
        QTest::newRow("declare") << "select 'DECLARE x' as a" << false;
        QTest::newRow("plain") << "select 'declared' as a" << true;
    }
    void declareOpensScrollable()
    {
        QFETCH(QString, sql);
        QFETCH(bool, forwardOnly);
        auto reader = Reader(sql);
        reader->Open();
        QCOMPARE(reader->Query()->UniDirectional, forwardOnly);
    }

    void gotoIndexMovesForwardOnly()
    {
        auto reader = Reader(QStringLiteral("select id from t where id <= 6"));
        reader->Open();
        reader->GotoIndex(5);
        QCOMPARE(reader->RowNo(), 5);
        QCOMPARE(reader->Value(0), QStringLiteral("5"));
        reader->GotoIndex(3);
        QCOMPARE(reader->RowNo(), 5);
        QCOMPARE(reader->RowText(), QStringLiteral(" Row 5"));
        reader->GotoIndex(7);
        QVERIFY(!reader->HasNext());
        try {
            reader->GotoIndex(1);
            QFAIL("moved back");
        } catch (const Exception &e) {
            QCOMPARE(e.Message(), QStringLiteral("Query is end"));
        }
        reader->Close();
        try {
            reader->GotoIndex(1);
            QFAIL("closed reader moved");
        } catch (const Exception &e) {
            QCOMPARE(e.Message(), QStringLiteral("Query is not active"));
        }
    }

    void openFirstLimitsATableSource()
    {
        auto table = Reader(QStringLiteral("select * from t"), QStringLiteral("Table"));
        table->OpenFirst(10);
        QCOMPARE(table->SqlText, QStringLiteral("select * from t limit 10"));
        QCOMPARE(table->RecordCount(), 10);
        QCOMPARE(table->Value(1), QStringLiteral("n1"));

        auto query = Reader(QStringLiteral("select * from t"));
        query->OpenFirst(10);
        QCOMPARE(query->SqlText, QStringLiteral("select * from t"));
        QCOMPARE(query->RecordCount(), 120);

        auto broken = Reader(QStringLiteral("select * from missing"), QStringLiteral("Table"));
        broken->OpenFirst(10);
        QVERIFY(!broken->HasNext());
    }

    void valueTexts_data()
    {
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("fixed texts") << true
                                     << QStringList{"2020-01-05", "2020-01-05 10:11:12.123456789", "00FF10",
                                                    "text"};
    }
    void valueTexts()
    {
        QFETCH(bool, fixed);
        QFETCH(QStringList, values);
        FixedDateTimeText = fixed;
        auto reader = Reader(QStringLiteral("select born, stamp, raw, memo from v"));
        reader->Open();
        QStringList actual;
        for (int i = 0; i < reader->FieldCount(); ++i)
            actual << reader->FilteredValue(i);
        QCOMPARE(actual, values);
        FixedDateTimeText = false;
    }

    // A typed cell the writer may bind in place of the text is exactly the cell's text, with
    // the fixed date texts and without; timestamps in their own column type are offered, and
    // date-times in theirs when their fixed text has no milliseconds.
    void typedCellsAreTheirTexts_data()
    {
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<int>("dateTimes");
        QTest::newRow("fixed texts") << true << 1;
        QTest::newRow("own texts") << false << 2;
    }
    void typedCellsAreTheirTexts()
    {
        QFETCH(bool, fixed);
        QFETCH(int, dateTimes);
        FixedDateTimeText = fixed;
        TDacConnection &db = m_database.Connection;
        Exec(db, QStringLiteral("create table d (n int, born date, at datetime, stamp timestamp, "
                                "zoned timestamp with time zone, clock time, word varchar(9))"));
        Exec(db, QStringLiteral("insert into d values (1, '2020-01-05', '2020-01-05 10:11:12.5', "
                                "'2020-01-05 10:11:12.123456789', '2020-01-05 10:11:12 +02:00', '10:11:12', 'a')"));
        Exec(db, QStringLiteral("insert into d values (null, '2020-01-05 00:00:00', '2020-01-05', "
                                "'not a date', null, '10:11:12.5', null)"));
        auto reader = Reader(QStringLiteral("select * from d"));
        reader->Open();
        int typedStamps = 0;
        int typedDateTimes = 0;
        for (int row = 0; row < 2; ++row, reader->Next()) {
            for (int i = 0; i < reader->FieldCount(); ++i) {
                const TDacValue *value = reader->CellValue(i);
                if (value == nullptr)
                    continue;
                QCOMPARE(value->AsString(), reader->FilteredValue(i));
                QCOMPARE(reader->CellKind(i), value->IsNull() ? TCellKind::Null : TCellKind::Text);
                if (value->GetKind() == TDacValue::vkTimeStamp || value->GetKind() == TDacValue::vkTimeStampOffset)
                    ++typedStamps;
                if (value->GetKind() == TDacValue::vkDateTime && i == 2)
                    ++typedDateTimes;
            }
        }
        QCOMPARE(typedStamps, 2);
        QCOMPARE(typedDateTimes, dateTimes);
        reader->Close();
        Exec(db, QStringLiteral("drop table d"));
        FixedDateTimeText = false;
    }

    void binaryLargeObjectsCrossAsBytes()
    {
        auto reader = Reader(QStringLiteral("select \"../evil\" from v"));
        reader->Open();
        QCOMPARE(reader->Value(0).toLatin1(), QByteArray::fromHex("0001FEFF"));
    }

    void cellKindsTellNullsAndBytes()
    {
        auto reader =
            Reader(QStringLiteral("select null as a, '' as b, raw, \"../evil\", x'' as e, memo from v"));
        reader->Open();
        QList<TCellKind> kinds;
        for (int i = 0; i < reader->FieldCount(); ++i)
            kinds << reader->CellKind(i);
        // A bytes column crosses as hexadecimal text, a BLOB as its bytes.
        QCOMPARE(kinds, (QList<TCellKind>{TCellKind::Null, TCellKind::Text, TCellKind::Text, TCellKind::Bytes,
                                          TCellKind::Bytes, TCellKind::Text}));
    }

    void largeObjectsExportedToSafeFiles()
    {
        TBlobUnloadOptions options;
        options.ToSeparateFile = true;
        options.FolderRoot = m_dir.filePath(QStringLiteral("lobs"));
        auto reader = Reader(QStringLiteral("select \"../evil\", memo from v"));
        reader->LobOptions = &options;
        reader->Open();
        const QString path = reader->FilteredValue(0);
        QCOMPARE(path, options.FolderRoot + QStringLiteral("/00000000/00000001.__evil.blob"));
        QCOMPARE(reader->CellKind(0), TCellKind::Text); // the file's path
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray::fromHex("0001FEFF"));
        QCOMPARE(reader->FilteredValue(1),
                 options.FolderRoot + QStringLiteral("/00000000/00000001.memo.blob"));
        QCOMPARE(reader->Value(1), QStringLiteral("text"));

        options.ToSeparateFile = false;
        QCOMPARE(reader->FilteredValue(1), QStringLiteral("text"));
    }

    void scriptErrorsAreLoggedThenRaised()
    {
        TMemoryLogAppender global;
        TMemoryLogAppender cmdline;
        TLog::Global()->AddAppender(&global);
        TLog::GetLogger(QStringLiteral("cmdline"))->AddAppender(&cmdline);
        auto reader = Reader(QStringLiteral("select * from missing"));
        QVERIFY_THROWS_EXCEPTION(Exception, reader->Open());
        TLog::Global()->RemoveAppender(&global);
        TLog::GetLogger(QStringLiteral("cmdline"))->RemoveAppender(&cmdline);
        QVERIFY(global.GetText().contains(QStringLiteral("Script Error: select * from missing\r\n")));
        QVERIFY(
            cmdline.GetText().contains(QStringLiteral("[error]\tRun sql error: select * from missing\r\n")));
    }

    void readBufferSetting_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<int>("rows");
        QTest::newRow("new section") << QByteArray("[DBRead]\r\nReadBuffer=500\r\n") << 500;
        QTest::newRow("old section when the new says 50")
            << QByteArray("[DBRead]\r\nReadBuffer=50\r\n[Unload]\r\nReadBuffer=200\r\n") << 200;
        QTest::newRow("only the old section") << QByteArray("[Unload]\r\nReadBuffer=70\r\n") << 70;
        QTest::newRow("neither") << QByteArray("[Other]\r\n") << 50;
    }
    void readBufferSetting()
    {
        QFETCH(QByteArray, config);
        QFETCH(int, rows);
        const QString fileName = m_dir.filePath(QStringLiteral("config.ini"));
        WriteFile(fileName, config);
        TDBReadSettings::LoadFromFile(fileName);
        QCOMPARE(TDBReadSettings::ReadBuffer(), rows);
        TDBReadSettings::LoadFromFile(m_dir.filePath(QStringLiteral("missing.ini")));
        QCOMPARE(TDBReadSettings::ReadBuffer(), 50);
    }
};

QTEST_GUILESS_MAIN(TestUniDBReader)
#include "tst_UUniDBReader.moc"
