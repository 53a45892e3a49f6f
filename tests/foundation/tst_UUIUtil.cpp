#include "foundation/UException.h"
#include "foundation/UUIUtil.h"

#include <QTest>

class TestUIUtil : public QObject
{
    Q_OBJECT

private slots:
    void findsNestedControlsInAnyCase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("found");
        QTest::newRow("direct child") << "pnlSource" << "pnlSource";
        QTest::newRow("nested, other case") << "EDTTABLENAME" << "edtTableName";
        QTest::newRow("deepest") << "cbxschema" << "cbxSchema";
    }
    void findsNestedControlsInAnyCase()
    {
        QFETCH(QString, name);
        QFETCH(QString, found);
        QObject form;
        form.setObjectName(QStringLiteral("frmTableSource"));
        auto *panel = new QObject(&form);
        panel->setObjectName(QStringLiteral("pnlSource"));
        auto *group = new QObject(panel);
        group->setObjectName(QStringLiteral("grpTable"));
        (new QObject(group))->setObjectName(QStringLiteral("edtTableName"));
        (new QObject(new QObject(group)))->setObjectName(QStringLiteral("cbxSchema"));

        QObject *control = UUIUtil::GetComponentByName(&form, name);
        QVERIFY(control != nullptr);
        QCOMPARE(control->objectName(), found);
        QCOMPARE(UUIUtil::FindComponentByName(&form, name), control);
    }

    void missingControl()
    {
        QObject form;
        form.setObjectName(QStringLiteral("frmQuerySource"));
        (new QObject(&form))->setObjectName(QStringLiteral("memSQL"));
        QCOMPARE(UUIUtil::FindComponentByName(&form, QStringLiteral("edtQuery")), nullptr);
        QCOMPARE(UUIUtil::FindComponentByName(&form, QString()), nullptr);
        try {
            UUIUtil::GetComponentByName(&form, QStringLiteral("edtQuery"));
            QFAIL("a missing control was found");
        } catch (const Exception &error) {
            QCOMPARE(error.Message(), QStringLiteral("Can not find 'edtQuery' in 'frmQuerySource'"));
        }
    }
};

QTEST_GUILESS_MAIN(TestUIUtil)
#include "tst_UUIUtil.moc"
