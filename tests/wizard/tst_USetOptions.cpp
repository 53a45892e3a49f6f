// The source and destination sets and their schema choice and container, as sessions load
// and configure them item by item.

#include "engine/model/UItemMapOptions.h"
#include "foundation/UStringList.h"
#include "tests/wizard/TSetsFixture.h"
#include "wizard/framework/U1ItemSourceSetOptions.h"
#include "wizard/framework/UNItemDestSetOptions.h"
#include "wizard/framework/UNItemSourceSetOptions.h"
#include "wizard/parts/UDestBatchDBOptions.h"
#include "wizard/parts/USchemaChoiceOptions.h"
#include "wizard/parts/USchemaContainOptions.h"
#include "wizard/parts/UTableDestOptions.h"
#include "wizard/parts/UTableSourceOptions.h"

#include <QTest>

// Each slot writes a session file into the fixture and loads a new session from it, so no slot
// sees another's session; only the tables made in initTestCase are shared.
class TestSetOptions : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSetsFixture> m_sets;

    // The convert type is split at "To": "TableSetToTable" gives SourceType=TableSet and
    // DestType=Table, and "TableSetToTableSet" gives TableSet on both sides. The three type lines
    // come first and the caller's keys follow them in section Load of set.ses, which each call
    // writes again before loading it.
    std::unique_ptr<TConvertSession> Load(const QString &convertType, const QStringList &keys)
    {
        const QString source = convertType.section(QStringLiteral("To"), 0, 0);
        const QString dest = convertType.section(QStringLiteral("To"), 1);
        QStringList lines = {QStringLiteral("ConvertType=") + convertType,
                             QStringLiteral("SourceType=") + source, QStringLiteral("DestType=") + dest};
        return m_sets->Load(
            m_sets->WriteIni(QStringLiteral("set.ses"), QStringLiteral("Load"), lines << keys));
    }
    // Needs a session whose destination set is an N-item set holding a schema container, as the
    // TableSetToTableSet sessions here are; for any other set dynamic_cast yields null.
    static TSchemaContainOptions &ContainerOf(TConvertSession &session)
    {
        auto *set = dynamic_cast<TNItemDestSetOptions *>(session.DestSetOptions());
        return *dynamic_cast<TSchemaContainOptions *>(set->ContainOptions());
    }

private slots:
    void initTestCase()
    {
        m_sets = std::make_unique<TSetsFixture>();
        // T1 and T2 share the columns A, B and C, so either can be configured as an item and give
        // the same origin column names.
        m_sets->Source->Exec(QStringLiteral("create table T1 (A integer, B text, C text)"));
        m_sets->Source->Exec(QStringLiteral("create table T2 (A integer, B text, C text)"));
        m_sets->Target->Exec(QStringLiteral("create table EMP (ID integer)"));
        // A_B_C gives the cleaned item name a_b_c a target table to read columns from; SQLite
        // matches table names regardless of case.
        m_sets->Target->Exec(QStringLiteral("create table \"A_B_C\" (ID integer)"));
    }
    void cleanupTestCase() { m_sets.reset(); }

    // Files written before a set kept its source options have no "MapColumns=" anywhere.
    void sourceOptionsOfASetLoad_data()
    {
        QTest::addColumn<QString>("convertType");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("columns");
        // The stored Columns=2|3 is expected back as 1,2. An N-to-N set keeps it only when
        // MapColumns=1 is present, while an N-to-1 set keeps it with no MapColumns key at all.
        QTest::newRow("N-to-N without MapColumns")
            << "TableSetToTableSet" << QStringList{"SelectedItems=T1,T2", "TableMaps=-1;T1;T1", "Columns=2|3"}
            << "";
        QTest::newRow("N-to-N with MapColumns")
            << "TableSetToTableSet"
            << QStringList{"SelectedItems=T1,T2", "TableMaps=-1;T1;T1", "Columns=2|3", "MapColumns=1"}
            << "1,2";
        QTest::newRow("N-to-1 always")
            << "TableSetToTable" << QStringList{"SelectedItems=T1,T2", "DestTable=EMP", "Columns=2|3"}
            << "1,2";
    }
    void sourceOptionsOfASetLoad()
    {
        QFETCH(QString, convertType);
        QFETCH(QStringList, keys);
        QFETCH(QString, columns);
        // The set's source options are those of its first item, T1, and the set type follows the
        // destination side of the convert type.
        auto session = Load(convertType, keys);
        TSourceOptions *source = session->SourceSetOptions()->SourceOptions();
        QCOMPARE(source->Columns->ToQStringList().join(QLatin1Char(',')), columns);
        QCOMPARE(source->GetItemName(), QStringLiteral("T1"));
        QCOMPARE(source->SetType(), convertType == QLatin1String("TableSetToTable")
                                        ? QStringLiteral("SetTypeNTo1")
                                        : QStringLiteral("SetTypeNToN"));
    }

    // An N-to-N item without column mapping copies all its columns; N-to-1 keeps the choice.
    void configuredItemTakesSchemaAndTable_data()
    {
        QTest::addColumn<QString>("convertType");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("N-to-1") << "TableSetToTable" << QStringList{"DestTable=EMP"} << QStringList{"0"};
        QTest::newRow("N-to-N mapped")
            << "TableSetToTableSet" << QStringList{"TableMaps=-1;T2;EMP", "MapColumns=1"} << QStringList{"0"};
        QTest::newRow("N-to-N not mapped")
            << "TableSetToTableSet" << QStringList{"TableMaps=-1;T2;EMP", "MapColumns=0"} << QStringList();
    }
    void configuredItemTakesSchemaAndTable()
    {
        QFETCH(QString, convertType);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, columns);
        // The second item is written in double quotes and is still expected back as the bare name
        // T2.
        auto session = Load(convertType, QStringList{QStringLiteral("SourceSchema=main"),
                                                     QStringLiteral("SelectedItems=T1,\"T2\""),
                                                     QStringLiteral("Columns=1")}
                                             << keys);
        TSourceSetOptions &set = *session->SourceSetOptions();
        QCOMPARE(set.ItemCount(), 2);
        // Index 1 is the second selected item, so the source options are switched to T2 in schema
        // main.
        set.ConfigItem(1);
        auto *source = dynamic_cast<TTableSourceOptions *>(set.SourceOptions());
        QCOMPARE(source->GetSourceSchema(), QStringLiteral("main"));
        QCOMPARE(source->GetSourceTable(), QStringLiteral("T2"));
        QCOMPARE(source->SourceTitle(), QStringLiteral("T2"));
        // Columns=1 is held as "0" where the set keeps columns, and as an empty list for the
        // N-to-N item that has MapColumns=0.
        QCOMPARE(source->Columns->ToQStringList(), columns);
        QCOMPARE(source->OriginColumnNames().ToQStringList(), QStringList({"A", "B", "C"}));
        // For a set, the source text is the schema name.
        QCOMPARE(set.GetSourceText(), QStringLiteral("main"));
    }

    void sharedTargetFlagsPerItem_data()
    {
        // Three items, with T1 listed twice, all write to EMP. Items are told apart by position,
        // so index 0 is the first, index 2 the last and index 1 neither.
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("first");
        QTest::addColumn<bool>("last");
        QTest::newRow("first") << 0 << true << false;
        QTest::newRow("middle") << 1 << false << false;
        QTest::newRow("last") << 2 << false << true;
    }
    void sharedTargetFlagsPerItem()
    {
        QFETCH(int, index);
        QFETCH(bool, first);
        QFETCH(bool, last);
        auto session = Load(QStringLiteral("TableSetToTable"),
                            {QStringLiteral("SelectedItems=T1,T2,T1"), QStringLiteral("DestTable=EMP")});
        // The flags are read from the destination options after the item map has configured the
        // given index.
        session->ItemMapOptions()->ConfigItem(index);
        const TDestOptions *dest = session->DestSetOptions()->DestOptions();
        QVERIFY(dest->IsSharedTarget);
        QCOMPARE(dest->IsFirstItem, first);
        QCOMPARE(dest->IsLastItem, last);
        // An N-to-1 set has no table map, so no item counts as mapped.
        QVERIFY(!dest->IsMappedItem);
    }

    void oneItemSetHasOneItem()
    {
        auto session = m_sets->NewSession(QStringLiteral("TableToTable"));
        // A one-to-one convert type gets the one-item source set, and both the set and the session
        // count one item.
        QVERIFY(dynamic_cast<T1ItemSourceSetOptions *>(session->SourceSetOptions()) != nullptr);
        QCOMPARE(session->SourceSetOptions()->ItemCount(), 1);
        QCOMPARE(session->ItemCount(), 1);
    }

    void batchLoadTypeReadsOlderNumbers_data()
    {
        // The batch container reads 0 as Replace and 1 as Append, the reverse of the table
        // destination's numbering; text and any other number stay as written.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << "0"
                           << "Replace";
        QTest::newRow("1") << "1"
                           << "Append";
        QTest::newRow("text") << "Struct Only"
                              << "Struct Only";
        QTest::newRow("other number") << "2"
                                      << "2";
    }
    void batchLoadTypeReadsOlderNumbers()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        auto session = Load(QStringLiteral("TableSetToTableSet"),
                            {QStringLiteral("SelectedItems=T1"), QStringLiteral("TableMaps=-1;T1;EMP"),
                             QStringLiteral("LoadType=") + stored});
        QCOMPARE(ContainerOf(*session).GetLoadType(), expected);
    }

    void cleanItemNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // Both slash kinds become underscores; names without them are unchanged.
        QTest::newRow("slashes") << "a/b\\c"
                                 << "a_b_c";
        QTest::newRow("plain") << "EMP"
                               << "EMP";
    }
    void cleanItemNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        auto session = m_sets->NewSession(QStringLiteral("TableSetToTableSet"));
        QCOMPARE(ContainerOf(*session).CleanItemName(name), expected);
    }

    // The item's table is the cleaned name in the chosen schema, with the batch load type
    // and the target's columns; the fields are the item map's to give.
    void configuredDestinationItem()
    {
        // The container reads DestSchema and LoadType, and each configured item takes them from
        // it.
        auto session = Load(QStringLiteral("TableSetToTableSet"),
                            {QStringLiteral("SelectedItems=T1"), QStringLiteral("TableMaps=-1;T1;EMP"),
                             QStringLiteral("DestSchema=main"), QStringLiteral("LoadType=Append")});
        auto *dest = dynamic_cast<TTableDestOptions *>(session->DestSetOptions()->DestOptions());
        TDestItemInfo info;
        info.FieldName = QStringLiteral("ID");
        // A field added before ConfigItem is dropped by it, as the zero field count below shows.
        dest->AddField(info);
        // The first name is the target item: "a/b\c" is cleaned to a_b_c, which names the A_B_C
        // table in schema main.
        session->DestSetOptions()->ConfigItem({QStringLiteral("a/b\\c"), QStringLiteral("T1")});
        QCOMPARE(dest->GetSchema(), QStringLiteral("main"));
        QCOMPARE(dest->GetTable(), QStringLiteral("a_b_c"));
        QCOMPARE(dest->GetLoadType(), QStringLiteral("Append"));
        QCOMPARE(dest->FieldCount(), 0);
        // The table's column names are read from the target database, not from the fields.
        QCOMPARE(dest->GetTableFieldNames().ToQStringList(), QStringList({"ID"}));
        // The destination text of a set is the schema name.
        QCOMPARE(session->DestSetOptions()->GetDestText(), QStringLiteral("main"));
    }

    void newItemsAreNotInTheSchema_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isNew");
        QTest::newRow("existing") << "EMP" << false;
        // The lookup ignores case, so "emp" finds EMP, while DEPT is not in the target and counts
        // as new.
        QTest::newRow("other case") << "emp" << false;
        QTest::newRow("missing") << "DEPT" << true;
    }
    void newItemsAreNotInTheSchema()
    {
        QFETCH(QString, name);
        QFETCH(bool, isNew);
        auto session = m_sets->NewSession(QStringLiteral("TableSetToTableSet"));
        QCOMPARE(ContainerOf(*session).IsNewItem(name), isNew);
    }

    // Without a schema a container stands for its database.
    void emptySchemaNamesTheDatabase()
    {
        // The older key Schema holding only a blank is read as no schema at all.
        auto session = Load(QStringLiteral("TableSetToTableSet"),
                            {QStringLiteral("SelectedItems=T1"), QStringLiteral("TableMaps=-1;T1;EMP"),
                             QStringLiteral("Schema= ")});
        QCOMPARE(ContainerOf(*session).GetDestSchema(), QString());
        // With no schema the destination text falls back to the target database's path, and EMP is
        // still found there.
        QCOMPARE(session->DestSetOptions()->GetDestText(), m_sets->Target->Path);
        QVERIFY(!ContainerOf(*session).IsNewItem(QStringLiteral("EMP")));
    }

    void setsCompareTheirParts()
    {
        const QStringList keys = {QStringLiteral("SelectedItems=T1,T2"),
                                  QStringLiteral("TableMaps=-1;T1;EMP"), QStringLiteral("LoadType=Append")};
        auto first = Load(QStringLiteral("TableSetToTableSet"), keys);
        auto second = Load(QStringLiteral("TableSetToTableSet"), keys);
        // Two sessions loaded from the same keys compare equal.
        QVERIFY(first->SameAs(*second));
        // One differing part, the container's load type, is enough to make the whole sessions
        // differ.
        ContainerOf(*second).BatchOptions()->LoadType = QStringLiteral("Replace");
        QVERIFY(!first->SameAs(*second));
        auto third = Load(QStringLiteral("TableSetToTableSet"),
                          {QStringLiteral("SelectedItems=T2,T1"), QStringLiteral("TableMaps=-1;T1;EMP"),
                           QStringLiteral("LoadType=Append")});
        // The same items in another order make the source sets differ, so item order counts.
        QVERIFY(!first->SourceSetOptions()->SameAs(*third->SourceSetOptions()));
    }
};

QTEST_GUILESS_MAIN(TestSetOptions)
#include "tst_USetOptions.moc"
