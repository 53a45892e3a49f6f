/*
 * Checks how TDataSetFieldTypeMap turns a field-type name such as "ftString" into the column type
 * of one database kind, and how TTableCreateHelper applies that to a list of query columns.
 * SetDBType selects the table of a kind, and GetColumnType looks up a field type in it. A field
 * type without its own row falls back to the column type of the unknown entry. The default field
 * type in TDBImportSettings is global, so the fixture clears it before each test and after the
 * last one.
 */
#include "database/UDBFieldTypeMap.h"
#include "database/UDBImportSettings.h"
#include "database/UDataSetFieldTypeMap.h"
#include "database/UDatabaseClassInit.h"
#include "database/UTableCreateHelper.h"
#include "foundation/URttiUtil.h"
#include "foundation/UStringList.h"

#include <QTest>

class TestDataSetFieldTypeMap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { UDatabaseClassInit::RegisterClasses(); }
    // Clearing before each test keeps the value set in configuredDefaultTypeReplacesOnlyString
    // from reaching any other test.
    void init() { TDBImportSettings::SetDefaultFieldType(QString()); }
    void cleanupTestCase() { TDBImportSettings::SetDefaultFieldType(QString()); }

    void everyKindHasEveryKeyButGuid()
    {
        // Every kind must have a table with every key; "guid" is the one key found only in the
        // mssql table.
        for (const QString &kind : TDBFieldTypeMap::KindWords()) {
            const TStringList *table = TDataSetFieldTypeMap::KindTable(kind);
            QVERIFY(table != nullptr);
            for (const QString &key : TDataSetFieldTypeMap::Keys())
                QCOMPARE(table->IndexOfName(key) >= 0,
                         key != QStringLiteral("guid") || kind == QStringLiteral("mssql"));
        }
    }

    void fieldTypesToColumnTypes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("fieldType");
        QTest::addColumn<QString>("expected");
        QTest::newRow("string") << "Oracle"
                                << "ftString"
                                << "varchar2(255)";
        QTest::newRow("wide string") << "Oracle"
                                     << "ftWideString"
                                     << "nvarchar2(255)";
        QTest::newRow("large int") << "Oracle"
                                   << "ftLargeint"
                                   << "number";
        QTest::newRow("boolean") << "Oracle"
                                 << "ftBoolean"
                                 << "number(1)";
        QTest::newRow("memo") << "Oracle"
                              << "ftMemo"
                              << "clob";
        QTest::newRow("timestamp") << "Oracle"
                                   << "ftTimeStamp"
                                   << "timestamp";
        // ftFMTBcd has no Oracle row, so it gets the unknown entry, varchar2(255).
        QTest::newRow("no row falls back to unknown") << "Oracle"
                                                      << "ftFMTBcd"
                                                      << "varchar2(255)";
        // Without an Oracle row, ftGuid falls back to the unknown entry in the same way.
        QTest::newRow("guid has no oracle row") << "Oracle"
                                                << "ftGuid"
                                                << "varchar2(255)";
        QTest::newRow("guid on sql server") << "MsSql"
                                            << "ftGuid"
                                            << "uniqueidentifier";
        // SQLite stores bytes under the column type "string".
        QTest::newRow("sqlite bytes") << "Sqlite"
                                      << "ftBytes"
                                      << "string";
        // A provider name works as a kind here too and selects the SQL Server table.
        QTest::newRow("kind by provider name") << "SQL Server"
                                               << "ftBlob"
                                               << "varbinary(MAX)";
    }

    void fieldTypesToColumnTypes()
    {
        QFETCH(QString, kind);
        QFETCH(QString, fieldType);
        QFETCH(QString, expected);
        TDataSetFieldTypeMap map;
        map.SetDBType(kind);
        QCOMPARE(map.GetColumnType(fieldType), expected);
    }

    void configuredDefaultTypeReplacesOnlyString()
    {
        TDBImportSettings::SetDefaultFieldType(QStringLiteral("varchar2(4000)"));
        TDataSetFieldTypeMap map;
        map.SetDBType(QStringLiteral("Oracle"));
        // The configured default replaces the mapping of ftString only.
        QCOMPARE(map.GetColumnType(QStringLiteral("ftString")), QStringLiteral("varchar2(4000)"));
        // ftWideString keeps the value from the table.
        QCOMPARE(map.GetColumnType(QStringLiteral("ftWideString")), QStringLiteral("nvarchar2(255)"));
    }

    void noKindSelectedGivesEmptyType()
    {
        TDataSetFieldTypeMap map;
        // Before any SetDBType, every lookup gives an empty type.
        QCOMPARE(map.GetColumnType(QStringLiteral("ftString")), QString());
        map.SetDBType(QStringLiteral("Oracle"));
        // An unknown kind changes nothing, and the Oracle table stays selected.
        map.SetDBType(QStringLiteral("Informix"));
        QCOMPARE(map.GetColumnType(QStringLiteral("ftInteger")), QStringLiteral("number"));
    }

    void helperMapsQueryColumnsInOrder()
    {
        TTableCreateHelper helper;
        // Each "name=fieldType" pair becomes "name=columnType", in the order of the input.
        helper.MapFieldTypes(TStringList({QStringLiteral("ID=ftInteger"), QStringLiteral("NAME=ftString"),
                                          QStringLiteral("NOTE=ftMemo")}),
                             QStringLiteral("Oracle"));
        QCOMPARE(helper.FieldList().ToQStringList(),
                 QStringList({"ID=number", "NAME=varchar2(255)", "NOTE=clob"}));
        helper.MapFieldTypes(TStringList({QStringLiteral("D=ftDate")}), QStringLiteral("Oracle"));
        // A second call replaces the earlier list instead of adding to it.
        QCOMPARE(helper.FieldList().ToQStringList(), QStringList{"D=date"});
    }
};

QTEST_GUILESS_MAIN(TestDataSetFieldTypeMap)
#include "tst_UDataSetFieldTypeMap.moc"
