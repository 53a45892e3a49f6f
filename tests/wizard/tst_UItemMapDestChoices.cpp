// Matching by name: source tables to the target schema's tables on the item-map page, and
// source columns to target columns where a map is made without the user.

#include "database/UDatabaseClassInit.h"
#include "foundation/UStringList.h"
#include "tests/testkind/UTestKind.h"
#include "tests/wizard/TPartsFixture.h"
#include "wizard/parts/UFieldNameMatch.h"
#include "wizard/parts/UItemMapDestChoices.h"

#include <QTest>

class TestItemMapDestChoices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Both registrations run before any TItemMapDestChoices is built from a kind name such as
        // "Sqlite" or "Oracle".
        UDatabaseClassInit::RegisterClasses();
        UTestKind::RegisterDatabaseClasses();
    }

    void sourceItemsMatchTargetTables_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        // The rows show the name rules. Case is ignored, a name must match whole, a file path
        // matches by its base name without the extension, and a blank matches an underscore in
        // both kinds shown.
        QTest::newRow("same name") << "Sqlite"
                                   << "EMP"
                                   << "EMP";
        QTest::newRow("other case") << "Sqlite"
                                    << "emp"
                                    << "EMP";
        // "EMP_H" is only a prefix of EMP_HIST, so it falls to the last choice.
        QTest::newRow("no prefix match") << "Sqlite"
                                         << "EMP_H"
                                         << "To Be Created";
        QTest::newRow("new table") << "Sqlite"
                                   << "NEW_T"
                                   << "To Be Created";
        QTest::newRow("file name") << "Sqlite"
                                   << "/data/emp_hist.csv"
                                   << "EMP_HIST";
        QTest::newRow("target name rules") << "Oracle"
                                           << "order date"
                                           << "ORDER_DATE";
        QTest::newRow("blank in the rules") << "Sqlite"
                                            << "ORDER DATE"
                                            << "ORDER_DATE";
    }
    void sourceItemsMatchTargetTables()
    {
        QFETCH(QString, kind);
        QFETCH(QString, source);
        QFETCH(QString, expected);
        TItemMapDestChoices choices(kind);
        // The choices keep the given order and gain "To Be Created" as the last entry, which is
        // index 3 here.
        choices.SetDestChoices(TStringList(QStringList{"EMP", "EMP_HIST", "ORDER_DATE"}));
        QCOMPARE(choices.Choices().ToQStringList(),
                 QStringList({"EMP", "EMP_HIST", "ORDER_DATE", "To Be Created"}));
        // MatchIndex gives an index into Choices, and GetDestName turns that index back into the
        // text.
        QCOMPARE(choices.GetDestName(choices.MatchIndex(source)), expected);
    }

    void storedItemsFindTheirChoice_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("dest");
        QTest::addColumn<QString>("expected");
        // LoadedIndex takes a stored item (checked flag, source name, destination name). A stored
        // destination found among the choices wins. For "To Be Created", the source name is
        // matched again, so a table made since then is found. A destination no longer present
        // falls back to "To Be Created".
        QTest::newRow("existing") << "A"
                                  << "EMP"
                                  << "EMP";
        QTest::newRow("made since") << "emp_hist"
                                    << "To Be Created"
                                    << "EMP_HIST";
        QTest::newRow("still to make") << "NEW_T"
                                       << "To Be Created"
                                       << "To Be Created";
        QTest::newRow("gone") << "A"
                              << "DROPPED"
                              << "To Be Created";
    }
    void storedItemsFindTheirChoice()
    {
        QFETCH(QString, source);
        QFETCH(QString, dest);
        QFETCH(QString, expected);
        TItemMapDestChoices choices(QStringLiteral("Sqlite"));
        choices.SetDestChoices(TStringList(QStringList{"EMP", "EMP_HIST"}));
        QCOMPARE(choices.GetDestName(choices.LoadedIndex({true, source, dest})), expected);
    }

    void aMadeTableJoinsTheChoices()
    {
        TItemMapDestChoices choices(QStringLiteral("Sqlite"));
        choices.SetDestChoices(TStringList(QStringList{"EMP"}));
        // A name already present, in any case, yields its index without adding anything. A new
        // name is appended after "To Be Created", so T gets index 2.
        QCOMPARE(choices.SetDestName(QStringLiteral("emp")), 0);
        QCOMPARE(choices.SetDestName(QStringLiteral("T")), 2);
        QCOMPARE(choices.Choices().ToQStringList(), QStringList({"EMP", "To Be Created", "T"}));
        // Indexes outside the choices, whether above or below, give the empty text.
        QCOMPARE(choices.GetDestName(3), QString());
        QCOMPARE(choices.GetDestName(-1), QString());
    }

    void columnsMatchByName_data()
    {
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QStringList>("targets");
        QTest::addColumn<QList<int>>("expected");
        // MatchByName yields, for each source column, the index of its target column or -1. Names
        // are compared trimmed and case-insensitively, with "." matching "_".
        QTest::newRow("trimmed and cleaned")
            << QStringList{"ID", " NAME ", "A.B"} << QStringList{"ID", "NAME", "A_B"} << QList<int>{0, 1, 2};
        QTest::newRow("other case") << QStringList{"name", "id"} << QStringList{"ID", "NAME", "X"}
                                    << QList<int>{1, 0};
        // When no names match and the counts are equal, each column takes its own position. When
        // the counts differ, nothing is mapped.
        QTest::newRow("positional when counts agree")
            << QStringList{"X", "Y"} << QStringList{"P", "Q"} << QList<int>{0, 1};
        QTest::newRow("unmapped otherwise")
            << QStringList{"X", "Y"} << QStringList{"P", "Q", "R"} << QList<int>{-1, -1};
        // Q takes target 1 by name. Y is unmatched and takes its position 1 as well, so both point
        // at Q.
        QTest::newRow("names first, then positions")
            << QStringList{"Q", "Y"} << QStringList{"P", "Q"} << QList<int>{1, 1};
    }
    void columnsMatchByName()
    {
        QFETCH(QStringList, sources);
        QFETCH(QStringList, targets);
        QFETCH(QList<int>, expected);
        QCOMPARE(UFieldNameMatch::MatchByName(TStringList(sources), TStringList(targets)), expected);
    }

    // Without a person to check the map, a position never takes a column a name took.
    void positionsOnlyToFreeColumns_data()
    {
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QStringList>("targets");
        QTest::addColumn<QList<int>>("expected");
        // Q is matched by name to 0 before Y gets its position, even though Y comes first. Y then
        // finds position 0 taken and stays -1.
        QTest::newRow("name after position")
            << QStringList{"Y", "Q"} << QStringList{"Q", "P"} << QList<int>{-1, 0};
        QTest::newRow("name before position")
            << QStringList{"Q", "Y"} << QStringList{"P", "Q"} << QList<int>{1, -1};
        // Q matched target 1 by name, so X's position 0 is still free and X takes it.
        QTest::newRow("free position") << QStringList{"X", "Q"} << QStringList{"P", "Q"} << QList<int>{0, 1};
    }
    void positionsOnlyToFreeColumns()
    {
        QFETCH(QStringList, sources);
        QFETCH(QStringList, targets);
        QFETCH(QList<int>, expected);
        // With true as the third argument, positions only fill target columns that no name took.
        // The same input as the row "names first, then positions" gives {1, -1} here instead of
        // {1, 1}.
        QCOMPARE(UFieldNameMatch::MatchByName(TStringList(sources), TStringList(targets), true), expected);
    }
};

QTEST_GUILESS_MAIN(TestItemMapDestChoices)
#include "tst_UItemMapDestChoices.moc"
