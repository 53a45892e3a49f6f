// The name look-up of the pages' lists: a catalog where case counts may list both spellings
// of a name, and the stored one must be found, not the first that is equal without case.

#include "wizard/forms/framework/UNameLookup.h"

#include <QComboBox>
#include <QTest>

class TestNameLookup : public QObject
{
    Q_OBJECT

private slots:
    void findsTheStoredSpellingFirst_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        const QStringList both{QStringLiteral("BETA"), QStringLiteral("beta"), QStringLiteral("Gamma")};
        QTest::newRow("exact after a case twin") << both << "beta" << 1;
        QTest::newRow("exact before a case twin") << both << "BETA" << 0;
        QTest::newRow("only without case") << both << "gamma" << 2;
        QTest::newRow("first of the twins without case") << both << "Beta" << 0;
        QTest::newRow("none") << both << "delta" << -1;
        QTest::newRow("empty name") << QStringList{QString(), QStringLiteral("x")} << "" << -1;
        QTest::newRow("empty list") << QStringList() << "beta" << -1;
    }
    void findsTheStoredSpellingFirst()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, name);
        QFETCH(int, index);
        QCOMPARE(UNameLookup::IndexOf(names, name), index);
        QComboBox combo;
        combo.addItems(names);
        QCOMPARE(UNameLookup::IndexOf(combo, name), index);
    }
};

QTEST_MAIN(TestNameLookup)
#include "tst_UNameLookup.moc"
