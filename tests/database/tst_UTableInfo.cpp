/*
 * Unit tests for the table description: TTableInfo keeps its schema and table name exactly as
 * given and starts with every list empty. Its named lists match names without regard to case,
 * replace on a repeated name and drop an entry set to an empty value. The tests also cover how
 * catalog flag texts read as booleans and how index columns collect under their index.
 */
#include "database/UTableInfo.h"

#include <QTest>

class TestTableInfo : public QObject
{
    Q_OBJECT

private slots:
    void keepsNamesAsGivenAndStartsEmpty()
    {
        TTableInfo info(QStringLiteral("scott"), QStringLiteral("\"Emp\""));
        QCOMPARE(info.Schema, QStringLiteral("scott"));
        QCOMPARE(info.TableName, QStringLiteral("\"Emp\""));
        for (const TStringList *list :
             {&info.FieldNames, &info.FieldTypes, &info.NotNullFields, &info.PrimaryKeyFields,
              &info.AutoIncFields, &info.DefaultValues, &info.IndexFields, &info.IndexTypes})
            QVERIFY(list->IsEmpty());
        TFieldInfo field;
        QVERIFY(field.Name.isEmpty() && field.DataType.isEmpty() && field.DefaultValue.isEmpty());
        QVERIFY(!field.NotNull && !field.PrimaryKey && !field.AutoIncrement);
    }

    void namedListsLookUpWithoutCaseAndDropEmptyValues()
    {
        TTableInfo info;
        info.FieldTypes.SetValues(QStringLiteral("Ename"), QStringLiteral("varchar2(10)"));
        QCOMPARE(info.FieldTypes.Values(QStringLiteral("ENAME")), QStringLiteral("varchar2(10)"));
        // A second set under another case of the same name replaces the first entry, so the count
        // stays at one.
        info.FieldTypes.SetValues(QStringLiteral("ENAME"), QStringLiteral("varchar2(20)"));
        QCOMPARE(info.FieldTypes.Count(), 1);
        QCOMPARE(info.FieldTypes.Values(QStringLiteral("ename")), QStringLiteral("varchar2(20)"));

        info.DefaultValues.SetValues(QStringLiteral("A"), QStringLiteral(" sysdate "));
        QCOMPARE(info.DefaultValues.Values(QStringLiteral("a")), QStringLiteral(" sysdate "));
        // Setting an empty value removes the entry, so the list ends up empty rather than holding
        // A with no value.
        info.DefaultValues.SetValues(QStringLiteral("A"), QString());
        QVERIFY(info.DefaultValues.IsEmpty());

        // Add keeps duplicates and does not fold case: A and a are two entries.
        info.FieldNames.Add(QStringLiteral("A"));
        info.FieldNames.Add(QStringLiteral("a"));
        QCOMPARE(info.FieldNames.Count(), 2);
    }

    void readsBooleanTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("value");
        QTest::newRow("-1") << "-1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("True") << "True" << true;
        QTest::newRow("FALSE") << "FALSE" << false;
        // -1 and any case of True read as true; 1, yes and an empty text read as false, like 0 and
        // FALSE.
        QTest::newRow("1 is not a boolean text") << "1" << false;
        QTest::newRow("yes") << "yes" << false;
        QTest::newRow("missing") << "" << false;
    }
    void readsBooleanTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, value);
        TTableInfo info;
        info.NotNullFields.SetValues(QStringLiteral("C"), text);
        // The same text must give the same answer through a table's not-null list and through the
        // catalog flag reader.
        QCOMPARE(info.IsNotNull(QStringLiteral("c")), value);
        QCOMPARE(UBoolText::ReadCatalogFlag(text), value);
    }

    void buildsIndexColumnsAndKinds()
    {
        TTableInfo info;
        info.IndexTypes.SetValues(QStringLiteral("ID"), QStringLiteral("No"));
        info.AddIndexColumn(QStringLiteral("IX_AB"), QStringLiteral("A"));
        info.AddIndexColumn(QStringLiteral("IX_AB"), QStringLiteral("B"));
        info.AddIndexColumn(QStringLiteral("ID"), QStringLiteral("ID"));
        // A column and an index of one name share the kind entry; the index's kind wins.
        info.IndexTypes.SetValues(QStringLiteral("ID"), QStringLiteral("UNIQUE"));
        // Columns of one index join in call order with commas, and indexes keep the order in which
        // they were first added.
        QCOMPARE(info.IndexFields.ToQStringList(), QStringList({"IX_AB=A,B", "ID=ID"}));
        QCOMPARE(info.IndexTypes.ToQStringList(), QStringList{"ID=UNIQUE"});
        QVERIFY(info.IsUniqueIndex(QStringLiteral("id")));
        // An index with no kind entry is not unique.
        QVERIFY(!info.IsUniqueIndex(QStringLiteral("IX_AB")));
    }
};

QTEST_GUILESS_MAIN(TestTableInfo)
#include "tst_UTableInfo.moc"
