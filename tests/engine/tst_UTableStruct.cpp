#include "engine/io/UDataTypeUtil.h"
#include "engine/io/UTableStruct.h"
#include "engine/oracle/UOracleDateFormatParser.h"
#include "foundation/UDateFormatParser.h"
#include "foundation/UException.h"
#include "tests/engine/TEngineFixture.h"
#include "tests/testkind/engine/USqliteDateFormatParser.h"

#include <QTest>

namespace {
TSampleRows Sample(const std::vector<QStringList> &rows)
{
    TSampleRows result;
    for (const QStringList &row : rows)
        result.emplace_back(row);
    return result;
}

// One column of sample values.
TSampleRows Column(const QStringList &values)
{
    TSampleRows result;
    for (const QString &value : values)
        result.emplace_back(QStringList{value});
    return result;
}
} // namespace

class TestTableStruct : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterEngineKinds(); }

    void columnTests_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<bool>("number");
        QTest::addColumn<bool>("integer");
        QTest::addColumn<bool>("floating");
        QTest::addColumn<bool>("longText");
        QTest::newRow("integers with gaps")
            << QStringList{"1", "N/A", "", "2"} << true << true << true << false;
        QTest::newRow("all n/a") << QStringList{"N/A", "n/a", ""} << false << false << false << false;
        QTest::newRow("decimals") << QStringList{"1.5", "-2"} << true << false << true << false;
        QTest::newRow("beyond 32 bits")
            << QStringList{"9223372036854775807"} << true << false << true << false;
        QTest::newRow("text stops the test")
            << QStringList{"1", "x", "2"} << false << false << false << false;
        QTest::newRow("long text") << QStringList{"a", QString(256, 'x')} << false << false << false << true;
        QTest::newRow("255 is not long")
            << QStringList{QString(255, 'x')} << false << false << false << false;
    }
    void columnTests()
    {
        QFETCH(QStringList, values);
        QFETCH(bool, number);
        QFETCH(bool, integer);
        QFETCH(bool, floating);
        QFETCH(bool, longText);
        const TSampleRows rows = Column(values);
        QCOMPARE(UDataTypeUtil::IsNumberColumn(rows, 0), number);
        QCOMPARE(UDataTypeUtil::IsIntegerColumn(rows, 0), integer);
        QCOMPARE(UDataTypeUtil::IsFloatColumn(rows, 0), floating);
        QCOMPARE(UDataTypeUtil::HasLongText(rows, 0), longText);
        QVERIFY(!UDataTypeUtil::IsNumberColumn(rows, 1));
        QVERIFY(!UDataTypeUtil::IsNumberColumn({}, 0));
    }

    void kindBringsItsDateParser()
    {
        TTableStruct table;
        QCOMPARE(table.DateParser()->ClassName(), QStringLiteral("TDateFormatParser"));
        table.SetDBKind(QStringLiteral("Oracle"));
        QVERIFY(dynamic_cast<TOracleDateFormatParser *>(table.DateParser()) != nullptr);
        // Handed out ready: its masks in the database's syntax.
        QCOMPARE(table.DateParser()->GetFormatList()[1], QStringLiteral("DD/MON/YYYY:HH24:MI:SS TZH:TZM"));
        QCOMPARE(table.DateParser()->GetDefaultDBFormat(), QStringLiteral("YYYY-MM-DD HH24:MI:SS"));
        table.SetDBKind(QStringLiteral("Sqlite"));
        QVERIFY(dynamic_cast<TSqliteDateFormatParser *>(table.DateParser()) != nullptr);
        try {
            table.SetDBKind(QStringLiteral("Mysql"));
            QFAIL("no parser class for Mysql");
        } catch (const Exception &e) {
            QCOMPARE(
                e.Message(),
                QStringLiteral("Can not find class type: UMysqlDateFormatParser.TMysqlDateFormatParser"));
        }
        QCOMPARE(table.DBKind(), QStringLiteral("Sqlite"));
        QVERIFY(dynamic_cast<TSqliteDateFormatParser *>(table.DateParser()) != nullptr);
        table.SetDBKind(QString());
        QCOMPARE(table.DateParser()->ClassName(), QStringLiteral("TDateFormatParser"));
    }

    void clearKeepsKindAndParser()
    {
        TTableStruct table;
        table.SetDBKind(QStringLiteral("Oracle"));
        TDateFormatParser *parser = table.DateParser();
        table.LoadType = QStringLiteral("upsert");
        table.UpdateKey = QStringLiteral("ID");
        table.FieldNames->Add(QStringLiteral("ID"));
        table.FieldTypes.insert(QStringLiteral("ID"), ftInteger);
        table.DateFormats->Add(QStringLiteral("D=auto detect"));
        table.Clear();
        QCOMPARE(table.LoadType, QStringLiteral("Replace"));
        QVERIFY(table.UpdateKey.isEmpty() && table.FieldNames->IsEmpty() && table.FieldTypes.isEmpty());
        QVERIFY(!table.HasAutoDetectFormat());
        QCOMPARE(table.DBKind(), QStringLiteral("Oracle"));
        QCOMPARE(table.DateParser(), parser);
    }

    void autoDetectMasksFromSampleRows()
    {
        TTableStruct table;
        table.SetDBKind(QStringLiteral("Oracle"));
        table.FieldNames->Assign(TStringList(QStringList{"ID", "D", "T"}));
        table.DateFormats->Add(QStringLiteral("D=Auto Detect"));
        table.DateFormats->Add(QStringLiteral("T=YYYY"));
        QVERIFY(table.HasAutoDetectFormat());
        table.ReadSourceSample({});
        QCOMPARE(table.DateFormats->Values(QStringLiteral("D")), QStringLiteral("Auto Detect"));

        table.ReadSourceSample(Sample({{"1", "2020-01-05 10:11:12", "x"}, {"2", "N/A", "y"}}));
        QCOMPARE(table.DateFormats->Values(QStringLiteral("D")), QStringLiteral("YYYY-MM-DD HH24:MI:SS"));
        QCOMPARE(table.DateFormats->Values(QStringLiteral("T")), QStringLiteral("YYYY"));
        QVERIFY(!table.HasAutoDetectFormat());
    }

    void sampleNarrowerThanTheStructureFails()
    {
        TTableStruct table;
        table.FieldNames->Assign(TStringList(QStringList{"A", "B", "C"}));
        table.DateFormats->Add(QStringLiteral("C=auto detect"));
        try {
            table.ReadSourceSample(Sample({{"1", "2"}}));
            QFAIL("no failure");
        } catch (const Exception &e) {
            QCOMPARE(e.Message(), QStringLiteral("TTableStruct.ReadSourceSample, FieldName: C FieldIndex: 2 "
                                                 ">  Source Column Count: 2 - 1"));
        }
        QVERIFY_THROWS_EXCEPTION(Exception, table.ReadSourceSampleForToFile(Sample({{"1", "2"}})));
        QVERIFY_THROWS_EXCEPTION(Exception, table.ReadSourceSampleForFieldTypes(Sample({{"1", "2"}})));
    }

    void sampleForFileTargets()
    {
        TTableStruct table;
        table.SetDBKind(QStringLiteral("Oracle"));
        table.FieldNames->Assign(TStringList(QStringList{"D", "M", "N", "S"}));
        table.NumericFields->Add(QStringLiteral("old"));
        table.ReadSourceSampleForToFile({});
        QCOMPARE(table.NumericFields->Count(), 1);

        table.ReadSourceSampleForToFile(
            Sample({{"2020-01-05", "202001", "1.5", "abc"}, {"2021-02-06", "202102", "2", "d"}}));
        QCOMPARE(table.DateFormats->Text(), QStringLiteral("D=YYYY-MM-DD\r\n"));
        QCOMPARE(table.NumericFields->Text(), QStringLiteral("M\r\nN\r\n"));
    }

    void sampleForFieldTypes()
    {
        TTableStruct table;
        table.SetDBKind(QStringLiteral("Oracle"));
        table.FieldNames->Assign(TStringList(QStringList{"L", "TS", "DT", "I", "F", "S", "NA"}));
        table.ReadSourceSampleForFieldTypes({});
        QCOMPARE(table.FieldType(QStringLiteral("I")), ftString);

        const QString longText(256, 'x');
        table.ReadSourceSampleForFieldTypes(Sample(
            {{"2020-01-05", "2020-01-05 10:11:12.123456", "2020-01-05 10:11:12", "1", "1.5", "a", "N/A"},
             {longText, "2020-01-06 10:11:12.123456", "2020-01-06 10:11:12", "N/A", "2", "b", "N/A"}}));
        QCOMPARE(table.GetFieldTypeList()->Text(),
                 QStringLiteral("L=ftMemo\r\nTS=ftTimeStamp\r\nDT=ftDateTime\r\n"
                                "I=ftInteger\r\nF=ftFloat\r\nS=ftString\r\n"
                                "NA=ftString\r\n"));
        QVERIFY(table.IsDateTimeField(QStringLiteral("TS")));
        QVERIFY(!table.IsDateTimeField(QStringLiteral("L")));
    }

    void structureFromTheDatabase()
    {
        TSqliteFixture database;
        database.Open();
        Exec(database.Connection,
             QStringLiteral("create table t (id integer primary key, name varchar(20), "
                            "born date, stamp timestamp, amount decimal(10,2), pic blob)"));
        TTableStruct table;
        FillStructFromTable(table, database.Connection, QStringLiteral("t"));
        QCOMPARE(table.GetFieldTypeList()->Text(),
                 QStringLiteral("id=ftLargeint\r\nname=ftString\r\nborn=ftDate\r\nstamp=ftTimeStamp\r\n"
                                "amount=ftFMTBcd\r\npic=ftBlob\r\n"));
        QVERIFY(table.IsDateTimeField(QStringLiteral("born")));
        QCOMPARE(table.FieldDBTypes->Values(QStringLiteral("name")), QStringLiteral("VARCHAR"));
    }
};

QTEST_GUILESS_MAIN(TestTableStruct)
#include "tst_UTableStruct.moc"
