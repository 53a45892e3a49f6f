// The item map of an all-tables session: which checked item the run takes, its session keys
// "TableMaps" and "FieldsMaps" with their older forms, the choice of source items, and that
// every list value comes back as it was written.

#include "foundation/UException.h"
#include "foundation/UStringList.h"
#include "tests/wizard/TSetsFixture.h"
#include "wizard/framework/UItemMapDestColumnOptions.h"
#include "wizard/framework/UNItemSourceSetOptions.h"
#include "wizard/framework/UNToNItemMapOptions.h"
#include "wizard/parts/USchemaChoiceOptions.h"
#include "wizard/parts/USourceItemsOptions.h"

#include <QFile>
#include <QTest>

namespace {
// A trailing '+' marks an item checked; any other last character reads as unchecked and is cut off
// too. Empty entries are skipped, so "" gives an empty list, and destination names stay empty.
TItemMapItemList ItemsOf(const QString &spec)
{
    // "A+,B-,C+": name and checked flag.
    TItemMapItemList items;
    for (const QString &entry : spec.split(QLatin1Char(','), Qt::SkipEmptyParts))
        items.push_back({entry.endsWith(QLatin1Char('+')), entry.chopped(1), QString()});
    return items;
}

// Produces text like "+EMP>EMP -DEPT>DEPT", so one comparison checks the order, the flags and both
// names.
QString Described(const TItemMapItemList &items)
{
    QStringList texts;
    for (const TItemMapItem &item : items)
        texts << (item.Checked ? QStringLiteral("+") : QStringLiteral("-")) + item.SourceItemName +
                     QLatin1Char('>') + item.DestItemName;
    return texts.join(QLatin1Char(' '));
}
} // namespace

class TestNToNItemMapOptions : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSetsFixture> m_sets;

    // The casts assume a TableSetToTableSet session, which every test here creates, with item-map
    // and destination-column options of these types.
    TNToNItemMapOptions &MapOf(TConvertSession &session)
    {
        return *dynamic_cast<TNToNItemMapOptions *>(session.ItemMapOptions());
    }
    TTableItemMapDestColumnOptions &DestColumnOf(TConvertSession &session)
    {
        return *dynamic_cast<TTableItemMapDestColumnOptions *>(MapOf(session).DestColumnOptions());
    }
    // Every load writes the same all.ula in the "Load" section, with the three type keys first and
    // then the given keys.
    std::unique_ptr<TConvertSession> LoadAll(const QStringList &keys)
    {
        QStringList lines = {QStringLiteral("ConvertType=TableSetToTableSet"),
                             QStringLiteral("SourceType=TableSet"), QStringLiteral("DestType=TableSet")};
        lines << keys;
        return m_sets->Load(m_sets->WriteIni(QStringLiteral("all.ula"), QStringLiteral("Load"), lines));
    }

private slots:
    void initTestCase()
    {
        m_sets = std::make_unique<TSetsFixture>();
        // The source gets EMP, DEPT and BONUS, each with ID and NAME. The target gets only EMP, so
        // DEPT and BONUS exist only on the source side.
        for (const char *table : {"EMP", "DEPT", "BONUS"})
            m_sets->Source->Exec(
                QStringLiteral("create table %1 (ID integer, NAME text)").arg(QLatin1String(table)));
        m_sets->Target->Exec(QStringLiteral("create table EMP (ID integer, NAME text)"));
    }
    void cleanupTestCase() { m_sets.reset(); }

    void originIndexCountsCheckedItems_data()
    {
        QTest::addColumn<QString>("items");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("expected");
        // n counts checked items from 0, and the result is a position in Items. In "A+,B-,C+", the
        // second checked item (n=1) is C, at position 2.
        QTest::newRow("first checked") << "A+,B-,C+" << 0 << 0;
        QTest::newRow("skips unchecked") << "A+,B-,C+" << 1 << 2;
        QTest::newRow("leading unchecked") << "A-,B-,C+" << 0 << 2;
        // Two items are checked, so n=2 asks for a third checked item that does not exist; this
        // raises an exception rather than returning -1.
        QTest::newRow("too few") << "A+,B-,C+" << 2 << -1;
        QTest::newRow("none checked") << "A-,B-" << 0 << -1;
        QTest::newRow("empty map") << "" << 0 << -1;
    }
    void originIndexCountsCheckedItems()
    {
        QFETCH(QString, items);
        QFETCH(int, n);
        QFETCH(int, expected);
        auto session = m_sets->NewSession(QStringLiteral("TableSetToTableSet"));
        TNToNItemMapOptions &map = MapOf(*session);
        map.Items() = ItemsOf(items);
        // A negative expected value stands for the exception, whose message names the method and
        // the n that was asked for.
        if (expected >= 0) {
            QCOMPARE(map.GetOriginIndex(n), expected);
            return;
        }
        try {
            map.GetOriginIndex(n);
            QFAIL("no exception");
        } catch (const Exception &e) {
            QCOMPARE(e.Message(), QStringLiteral("TNToNItemMapOptions.GetOriginIndex(%1)").arg(n));
        }
    }

    void itemCountIsTheCheckedItems()
    {
        auto session = m_sets->NewSession(QStringLiteral("TableSetToTableSet"));
        MapOf(*session).Items() = ItemsOf(QStringLiteral("A+,B-,C+"));
        // Only checked items count, so B is not part of the run.
        QCOMPARE(session->ItemCount(), 2);
    }

    void configItemFailsForTooFewItems()
    {
        auto session = m_sets->NewSession(QStringLiteral("TableSetToTableSet"));
        MapOf(*session).Items() = ItemsOf(QStringLiteral("A+,B-,C+"));
        // ConfigItem takes the same checked-item number as GetOriginIndex, so 2 is out of range
        // when two items are checked.
        QVERIFY_THROWS_EXCEPTION(Exception, MapOf(*session).ConfigItem(2));
    }

    void sameAsWantsTheSameOrder()
    {
        auto first = m_sets->NewSession(QStringLiteral("TableSetToTableSet"));
        auto second = m_sets->NewSession(QStringLiteral("TableSetToTableSet"));
        MapOf(*first).Items() = ItemsOf(QStringLiteral("A+,B+"));
        MapOf(*second).Items() = ItemsOf(QStringLiteral("B+,A+"));
        // SameAs compares items in order, so the same two items swapped are not the same.
        QVERIFY(!MapOf(*first).SameAs(MapOf(*second)));
        MapOf(*second).Items() = ItemsOf(QStringLiteral("A+,B+"));
        QVERIFY(MapOf(*first).SameAs(MapOf(*second)));
        // The destination column's field maps, keyed as "item=line", also take part in SameAs.
        DestColumnOf(*second).FieldsMaps().Add(QStringLiteral("A=-1;ID;ID;;0"));
        QVERIFY(!MapOf(*first).SameAs(MapOf(*second)));
    }

    void tableMapsKeepsTheCheckedItems_data()
    {
        QTest::addColumn<QString>("tableMaps");
        // The rows cover both part separators, ";" and "#", and booleans written as -1/0 or as
        // true/false words in any case.
        QTest::newRow("semicolons") << "-1;EMP;EMP|0;DEPT;DEPT|-1;BONUS;To Be Created";
        QTest::newRow("hashes") << "-1#EMP#EMP|0#DEPT#DEPT|-1#BONUS#To Be Created";
        QTest::newRow("words") << "True;EMP;EMP|false;DEPT;DEPT|TRUE;BONUS;To Be Created";
    }
    void tableMapsKeepsTheCheckedItems()
    {
        QFETCH(QString, tableMaps);
        auto session = LoadAll(
            {QStringLiteral("SelectedItems=EMP,DEPT,BONUS"), QStringLiteral("TableMaps=") + tableMaps});
        // DEPT, which is unchecked, is not among the loaded items. BONUS keeps "To Be Created" as
        // written.
        QCOMPARE(Described(MapOf(*session).Items()), QStringLiteral("+EMP>EMP +BONUS>To Be Created"));
        QCOMPARE(session->ItemCount(), 2);
    }

    void badTableMapsFailTheLoad_data()
    {
        QTest::addColumn<QString>("tableMaps");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "TableMaps entry 1 \"\": fewer than 3 parts";
        // The message follows the field-map translator's form: entries count from 1 and the entry
        // is quoted. "yes" is not accepted as a boolean.
        QTest::newRow("no flag") << "-1;EMP;EMP|yes;DEPT;DEPT"
                                 << "TableMaps entry 2 \"yes;DEPT;DEPT\": 'yes' is not a valid boolean value";
        QTest::newRow("two parts") << "-1;EMP"
                                   << "TableMaps entry 1 \"-1;EMP\": fewer than 3 parts";
    }
    void badTableMapsFailTheLoad()
    {
        QFETCH(QString, tableMaps);
        QFETCH(QString, message);
        try {
            LoadAll({QStringLiteral("SelectedItems=EMP,DEPT"), QStringLiteral("TableMaps=") + tableMaps});
            QFAIL("no exception");
        } catch (const Exception &e) {
            QCOMPARE(e.Message(), message);
        }
    }

    // The source choice of files older than "SelectedItems".
    void sourceItemsFromOlderKeys_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("expected");
        // "Tables" and "Collections" give the item list as written. Without either key, the
        // checked source names in TableMaps give the list, which leaves out the unchecked DEPT.
        QTest::newRow("Tables") << QStringList{"Tables=EMP,DEPT", "TableMaps=-1;EMP;EMP"} << "EMP,DEPT";
        QTest::newRow("Collections") << QStringList{"Collections=BONUS", "TableMaps=-1;BONUS;BONUS"}
                                     << "BONUS";
        QTest::newRow("TableMaps") << QStringList{"TableMaps=-1;EMP;EMP|0;DEPT;DEPT|-1;BONUS;BONUS"}
                                   << "EMP,BONUS";
        QTest::newRow("TableMaps with hashes")
            << QStringList{"TableMaps=-1#EMP#EMP|0#DEPT#DEPT|-1#BONUS#BONUS"} << "EMP,BONUS";
    }
    void sourceItemsFromOlderKeys()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, expected);
        auto session = LoadAll(keys);
        auto *set = dynamic_cast<TNItemSourceSetOptions *>(session->SourceSetOptions());
        QCOMPARE(set->GetItems().ToQStringList().join(QLatin1Char(',')), expected);
        // The source options name the first item and hold its sample.
        QCOMPARE(set->SourceOptions()->GetItemName(), expected.section(QLatin1Char(','), 0, 0));
        // ID and NAME are the columns every source table was created with in initTestCase, so each
        // expected first item must be one of those tables.
        QCOMPARE(set->SourceOptions()->OriginColumnNames().ToQStringList(), QStringList({"ID", "NAME"}));
    }

    void noSelectedItemFailsTheLoad()
    {
        try {
            // An empty selection is refused while the file loads, before any item is configured.
            LoadAll({QStringLiteral("SelectedItems=")});
            QFAIL("no exception");
        } catch (const Exception &e) {
            QVERIFY2(e.Message().contains(QStringLiteral("no source item is selected")),
                     qPrintable(e.Message()));
        }
    }

    // Names with blanks, commas and quotes, quoted first and last entries included, and field
    // maps whose formats hold commas and blanks, come back from the file as they were.
    void listValuesRoundTrip_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("fieldsMaps");
        QTest::newRow("plain") << QStringList{"EMP", "DEPT"} << QStringList{"EMP=-1;ID;ID;;0"};
        // The names have blanks in the first and last places, and the formats contain a comma and
        // a blank. Written as plain comma lists, these values would split or lose their quotes.
        QTest::newRow("quoted first and last")
            << QStringList{"MY EMP", "DEPT", "OLD BONUS"}
            << QStringList{"MY EMP=-1;PAY;PAY;999,990.00;0", "DEPT=-1;ID;ID;;0",
                           "OLD BONUS=-1;AT;AT;yyyy-mm-dd hh24:mi:ss;0"};
        QTest::newRow("quotes inside") << QStringList{"A\"B", "C,D"} << QStringList{"A\"B=-1;X\"Y;X;;0"};
        // Single quotes at either end of a name must also come back unchanged; the unchecked "B'"
        // map entry keeps its empty destination.
        QTest::newRow("single quotes around")
            << QStringList{"'A", "B'"} << QStringList{"'A=-1;ID;ID;;0", "B'=0;ID;;;0"};
        QTest::newRow("one item with a blank")
            << QStringList{"MY EMP"} << QStringList{"MY EMP=-1;A B;A_B;;-1"};
    }
    void listValuesRoundTrip()
    {
        QFETCH(QStringList, items);
        QFETCH(QStringList, fieldsMaps);
        auto session = m_sets->NewSession(QStringLiteral("TableSetToTableSet"));
        auto *set = dynamic_cast<TNItemSourceSetOptions *>(session->SourceSetOptions());
        auto *choice = dynamic_cast<TSchemaChoiceOptions *>(set->ChoiceOptions());
        // The selection and the map are set directly, with every item checked and mapped to a
        // destination of the same name.
        choice->ItemsOptions()->SelectedItems().Assign(TStringList(items));
        TNToNItemMapOptions &map = MapOf(*session);
        for (const QString &item : items)
            map.Items().push_back({true, item, item});
        DestColumnOf(*session).FieldsMaps().Assign(TStringList(fieldsMaps));
        const QString path = m_sets->FilePath(QStringLiteral("roundtrip.ula"));
        // Every data row uses the same path, so removing the file first keeps keys from an earlier
        // row out of this one.
        QFile::remove(path);
        // Only the item map and the choice: the sample read of a missing table would fail.
        choice->SaveToFile(path, QStringLiteral("Load"));
        map.SaveToFile(path, QStringLiteral("Load"));

        auto reread = m_sets->NewSession(QStringLiteral("TableSetToTableSet"));
        auto *rereadChoice = dynamic_cast<TSchemaChoiceOptions *>(
            dynamic_cast<TNItemSourceSetOptions *>(reread->SourceSetOptions())->ChoiceOptions());
        rereadChoice->LoadFromFile(path, QStringLiteral("Load"));
        MapOf(*reread).LoadFromFile(path, QStringLiteral("Load"));
        QCOMPARE(rereadChoice->GetItems().ToQStringList(), items);
        QCOMPARE(DestColumnOf(*reread).FieldsMaps().ToQStringList(), fieldsMaps);
        QCOMPARE(Described(MapOf(*reread).Items()), Described(map.Items()));
        // SameAs must agree as well, which ties the reread items and field maps to the ones
        // written.
        QVERIFY(MapOf(*reread).SameAs(map));
    }

    // Files written before the extra pair of quotes: the reader took the quotes of the first
    // and the last entry off, or of the only one.
    void olderQuotedListsReadWhole_data()
    {
        QTest::addColumn<QString>("selectedItems");
        QTest::addColumn<QString>("fieldsMaps");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("maps");
        // Only the first and last entries are quoted and the middle DEPT is bare. The commas
        // inside the quoted field map must not split it.
        QTest::newRow("first and last") << "\"MY EMP\",DEPT,\"OLD BONUS\""
                                        << "\"MY EMP=-1;PAY;PAY;999,990.00;0\",DEPT=-1;ID;ID;;0,\"OLD "
                                           "BONUS=-1;AT;AT;yyyy-mm-dd hh24:mi:ss;0\""
                                        << QStringList{"MY EMP", "DEPT", "OLD BONUS"}
                                        << QStringList{"MY EMP=-1;PAY;PAY;999,990.00;0", "DEPT=-1;ID;ID;;0",
                                                       "OLD BONUS=-1;AT;AT;yyyy-mm-dd hh24:mi:ss;0"};
        QTest::newRow("only one") << "\"MY EMP\""
                                  << "\"MY EMP=-1;A B;A_B;;0\"" << QStringList{"MY EMP"}
                                  << QStringList{"MY EMP=-1;A B;A_B;;0"};
    }
    void olderQuotedListsReadWhole()
    {
        QFETCH(QString, selectedItems);
        QFETCH(QString, fieldsMaps);
        QFETCH(QStringList, items);
        QFETCH(QStringList, maps);
        auto session =
            LoadAll({QStringLiteral("SelectedItems=") + selectedItems,
                     QStringLiteral("TableMaps=-1;DEPT;DEPT"), QStringLiteral("FieldsMaps=") + fieldsMaps});
        auto *set = dynamic_cast<TNItemSourceSetOptions *>(session->SourceSetOptions());
        QCOMPARE(set->GetItems().ToQStringList(), items);
        QCOMPARE(DestColumnOf(*session).FieldsMaps().ToQStringList(), maps);
    }

    // Entries written without quotes by hand or by older versions split at commas only.
    void unquotedFieldsMapsSplitAtCommas()
    {
        auto session =
            LoadAll({QStringLiteral("SelectedItems=EMP"), QStringLiteral("TableMaps=-1;EMP;EMP"),
                     QStringLiteral("FieldsMaps=EMP=-1;AT;AT;yyyy-mm-dd hh24:mi;0,DEPT=-1;ID;ID;;0")});
        QCOMPARE(DestColumnOf(*session).FieldsMaps().ToQStringList(),
                 QStringList({"EMP=-1;AT;AT;yyyy-mm-dd hh24:mi;0", "DEPT=-1;ID;ID;;0"}));
    }

    // A destination that differs from "To Be Created" in case only is the source's proposal.
    void toBeCreatedInAnyCaseTakesTheSourceName()
    {
        auto session =
            LoadAll({QStringLiteral("SelectedItems=EMP"), QStringLiteral("TableMaps=-1;EMP;to be CREATED")});
        // ConfigItem(0) configures the first checked item; the checks after it read that item and
        // the option objects it set up.
        MapOf(*session).ConfigItem(0);
        QCOMPARE(MapOf(*session).Items().front().DestItemName, QStringLiteral("EMP"));
        // The result is treated as an existing, mapped table named EMP, not as a table to be
        // created.
        QVERIFY(!DestColumnOf(*session).NewItem());
        QVERIFY(session->DestSetOptions()->DestOptions()->IsMappedItem);
        QCOMPARE(session->DestSetOptions()->DestOptions()->GetItemName(), QStringLiteral("EMP"));
    }

    // "View Data" of either column reads the table of the chosen schema.
    void itemDataIsReadFromTheChosenSchemas()
    {
        auto session = LoadAll({QStringLiteral("SourceSchema=main"), QStringLiteral("DestSchema=main"),
                                QStringLiteral("SelectedItems=EMP"), QStringLiteral("TableMaps=-1;EMP;EMP")});
        // The two sides get different rows, which shows which database each SELECT actually reads.
        m_sets->Source->Exec(QStringLiteral("insert into EMP values (1, 'source')"));
        m_sets->Target->Exec(QStringLiteral("insert into EMP values (2, 'target')"));
        auto *sourceColumn =
            dynamic_cast<TTableItemMapSourceColumnOptions *>(MapOf(*session).SourceColumnOptions());
        const QString sourceSql = sourceColumn->GetSelectSql(QStringLiteral("EMP"));
        const QString destSql = DestColumnOf(*session).GetSelectSql(QStringLiteral("EMP"));
        // Both statements must name schema main, as given by the SourceSchema and DestSchema keys.
        QVERIFY2(sourceSql.contains(QStringLiteral("main")), qPrintable(sourceSql));
        QVERIFY2(destSql.contains(QStringLiteral("main")), qPrintable(destSql));
        QCOMPARE(m_sets->Source->Rows(sourceSql), std::vector<QStringList>({{"1", "source"}}));
        QCOMPARE(m_sets->Target->Rows(destSql), std::vector<QStringList>({{"2", "target"}}));
        // The rows are deleted so later tests see the tables as they were created.
        m_sets->Source->Exec(QStringLiteral("delete from EMP"));
        m_sets->Target->Exec(QStringLiteral("delete from EMP"));
    }

    void itemOutsideTheChoiceIsNamed()
    {
        auto session =
            LoadAll({QStringLiteral("SelectedItems=EMP"), QStringLiteral("TableMaps=-1;DEPT;DEPT")});
        try {
            MapOf(*session).ConfigItem(0);
            QFAIL("no exception");
        } catch (const Exception &e) {
            QVERIFY2(e.Message().contains(QStringLiteral("\"DEPT\" is not among the chosen source items")),
                     qPrintable(e.Message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestNToNItemMapOptions)
#include "tst_UNToNItemMapOptions.moc"
