// The main window on the Oracle kind, offscreen, with the classes registered as the program
// registers them and the client-library double behind the provider: both sides logged on
// through the Oracle logon forms as a person fills them, the caption naming both, the object
// browsers showing the double's catalog, and source SQL windows showing a query's rows and a
// browsed table's.

#include "OciDoubleSupport.h"
#include "TFormDriver.h"
#include "TMainFormViews.h"
#include "TModalDriver.h"
#include "TScriptedUserDialogs.h"
#include "UAppSettings.h"
#include "UConvertSessionObjectFactory.h"
#include "UDBConvertFormManager.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UDBToDBLogonForm.h"
#include "UDatabaseFormsClassInit.h"
#include "ULogonBatchFileCreateDlg.h"
#include "UMDIPager.h"
#include "UMainForm.h"
#include "UOracleConvertClassInit.h"
#include "UOracleDBClassInit.h"
#include "UOracleLogonForm.h"
#include "UQuillmere.h"
#include "URegistryUtil.h"
#include "UScreenshot.h"
#include "USqlEditor.h"
#include "USqlForm.h"
#include "USqlResultModel.h"
#include "UWizardFormsClassInit.h"
#include "UWizardPagesClassInit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {
const QString SourceAlias = QStringLiteral("QMSOURCE");
const QString TargetAlias = QStringLiteral("QMTARGET");

using TMainFormViews::Names;

QStringList Items(const QComboBox *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

void TypeInto(QLineEdit *edit, const QString &text)
{
    edit->clear();
    QTest::keyClicks(edit, text);
}
} // namespace

class TestOracleMainForm : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_settings;

    // Each side's Oracle form filled as a person fills it (user, password, the connect
    // string typed as an alias), its own Connect, then Ok.
    static void LogOnWhenAsked(bool &formsWereOracle)
    {
        TModalDriver::WhenShown(QStringLiteral("DBToDBLogonForm"), [&formsWereOracle](QWidget *window) {
            auto *logon = qobject_cast<TDBToDBLogonForm *>(window);
            QTabWidget *tabs = Control<QTabWidget>(window, "pgcDB");
            const QList<std::pair<TDBLogonForm *, QString>> sides = {{logon->SourceForm(), SourceAlias},
                                                                     {logon->TargetForm(), TargetAlias}};
            formsWereOracle = true;
            for (int side = 0; side < 2; ++side) {
                TDBLogonForm *form = sides[side].first;
                formsWereOracle = formsWereOracle && qobject_cast<TOracleLogonForm *>(form) != nullptr;
                tabs->setCurrentIndex(side);
                TypeInto(Control<QLineEdit>(form, "edtUsername"), QStringLiteral("scott"));
                TypeInto(Control<QLineEdit>(form, "edtPassword"), QStringLiteral("secret"));
                TypeInto(Control<QComboBox>(form, "cbbAliases")->lineEdit(), sides[side].second);
                Click(form, "btnConnect");
            }
            UScreenshot::Save(window, QStringLiteral("OracleLogon"));
            Click(window, "btConnect");
            // A side that did not connect keeps the window open: closed, the test reports
            // the messages instead of waiting.
            if (window->isVisible())
                window->close();
        });
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        // As the program starts: its own classes, the application object, then the window
        // path's classes.
        UOracleDBClassInit::RegisterClasses();
        UOracleConvertClassInit::RegisterClasses();
        UDatabaseFormsClassInit::RegisterClasses();
        TQuillmere::Instance();
        TLogonBatchFileCreateDlg::Register();
        TMainForm::Register();
        UWizardFormsClassInit::RegisterClasses(*SessionObjectFactory);
        UWizardPagesClassInit::RegisterPages(*SessionObjectFactory);
        TRegistryFacade::DeleteKey(QStringLiteral("Software"));
        TAppSettings::Load();

        std::unique_ptr<IDacDriverConnection> source = OciTest::Open(SourceAlias);
        OciTest::Exec(*source, QStringLiteral("CREATE TABLE CUSTOMERS (ID NUMBER(9) PRIMARY KEY, "
                                              "NAME VARCHAR2(40))"));
        for (const auto &[id, name] : {std::pair{1, "Ada"}, {2, "Grace"}, {3, "Linus"}})
            OciTest::Exec(*source, QStringLiteral("INSERT INTO CUSTOMERS (ID, NAME) VALUES (%1, '%2')")
                                       .arg(id)
                                       .arg(QLatin1String(name)));
        OciTest::Exec(*source, QStringLiteral("COMMIT"));
        OciTest::Exec(*source, QStringLiteral("CREATE VIEW V_CUSTOMERS AS SELECT ID, NAME FROM CUSTOMERS"));
        std::unique_ptr<IDacDriverConnection> target = OciTest::Open(TargetAlias);
        OciTest::Exec(*target,
                      QStringLiteral("CREATE TABLE CUSTOMERS_COPY (ID NUMBER(9), NAME VARCHAR2(40))"));
    }

    void cleanupTestCase()
    {
        TModalDriver::StopAll();
        TApp::FreeSingleton();
    }

    void logsOnBrowsesAndQueriesTheOracleDatabases()
    {
        TScriptedUserDialogs messages;
        TMainForm form;
        bool formsWereOracle = false;
        LogOnWhenAsked(formsWereOracle);
        bool startShown = false;
        TMainFormViews::CloseStartDialogWhenShown(startShown);
        form.show();
        QTRY_VERIFY(startShown);
        QVERIFY(formsWereOracle);
        QCOMPARE(messages.MessageTexts(), QStringList());
        QVERIFY(form.actLogoff->isEnabled());
        QVERIFY(SourceDBObject->GetDBLogon()->IsConnected());
        QVERIFY(TargetDBObject->GetDBLogon()->IsConnected());
        QCOMPARE(form.windowTitle(),
                 QStringLiteral("Quillmere -- Source Oracle: scott@QMSOURCE  Target Oracle: scott@QMTARGET"));

        // Each browser on its user's schema, with what the catalog holds there.
        auto *sourceSchema = Control<QComboBox>(&form, "cbbSourceSchema");
        QCOMPARE(Items(sourceSchema), (QStringList{"PUBLIC", "SCOTT"}));
        QCOMPARE(sourceSchema->currentText(), QStringLiteral("SCOTT"));
        QCOMPARE(Control<QComboBox>(&form, "cbbTargetSchema")->currentText(), QStringLiteral("SCOTT"));
        auto *sourceTree = Control<QTreeWidget>(&form, "tvSourceDB");
        auto *targetTree = Control<QTreeWidget>(&form, "tvTargetDB");
        QCOMPARE(Names(sourceTree, QStringLiteral("Tables")), QStringList{"CUSTOMERS"});
        QCOMPARE(Names(sourceTree, QStringLiteral("Views")), QStringList{"V_CUSTOMERS"});
        QCOMPARE(Names(targetTree, QStringLiteral("Tables")), QStringList{"CUSTOMERS_COPY"});
        QCOMPARE(Names(targetTree, QStringLiteral("Views")), QStringList());

        // A source SQL window, a query typed and run.
        form.actQuerySource->trigger();
        QCOMPARE(form.ChildTabs()->count(), 1);
        QCOMPARE(form.ChildTabs()->tabText(0), QStringLiteral("Source Oracle: Query"));
        QMdiSubWindow *child = form.FormManager().Pager()->ChildOfTab(0);
        auto *window = child != nullptr ? qobject_cast<TSqlForm *>(child->widget()) : nullptr;
        QVERIFY(window != nullptr);
        QCOMPARE(window->DB(), SourceDBObject);
        QTest::keyClicks(window->Editor(), QStringLiteral("select ID, NAME from CUSTOMERS order by ID"));
        Click(window, "tbRun");
        QVERIFY(window->GridShown());
        const TSqlResultModel *rows = window->ResultModel();
        QCOMPARE(rows->rowCount(), 3);
        QCOMPARE(rows->columnCount(), 2);
        QCOMPARE(rows->headerData(1, Qt::Horizontal).toString(), QStringLiteral("NAME"));
        QCOMPARE(rows->index(0, 0).data().toString(), QStringLiteral("1"));
        QCOMPARE(rows->index(1, 1).data().toString(), QStringLiteral("Grace"));
        QCOMPARE(rows->index(2, 1).data().toString(), QStringLiteral("Linus"));
        QCOMPARE(messages.MessageTexts(), QStringList());
        UScreenshot::Save(&form, QStringLiteral("OracleMainForm"));

        // A double click on a table of the browser: its rows, named by the user's schema.
        QTreeWidgetItem *table =
            sourceTree->findItems(QStringLiteral("CUSTOMERS"), Qt::MatchExactly | Qt::MatchRecursive)
                .value(0);
        QVERIFY(table != nullptr);
        const QPoint tableCentre = sourceTree->visualItemRect(table).center();
        QTest::mouseClick(sourceTree->viewport(), Qt::LeftButton, {}, tableCentre);
        QTest::mouseDClick(sourceTree->viewport(), Qt::LeftButton, {}, tableCentre);
        QCOMPARE(form.ChildTabs()->count(), 2);
        QCOMPARE(form.ChildTabs()->tabText(1),
                 QStringLiteral("Source Oracle: select * from \"SCOTT\".\"CUSTOMERS\""));
        auto *data = qobject_cast<TSqlForm *>(form.FormManager().Pager()->ChildOfTab(1)->widget());
        QVERIFY(data != nullptr && data->GridShown());
        QCOMPARE(data->ResultModel()->rowCount(), 3);
        QCOMPARE(messages.MessageTexts(), QStringList());

        form.actLogoff->trigger();
        QTRY_COMPARE(form.ChildTabs()->count(), 0);
        QCOMPARE(form.windowTitle(), QStringLiteral("Quillmere -- Not Logged On"));
        QVERIFY(!SourceDBObject->GetDBLogon()->IsConnected());
        QCOMPARE(sourceTree->topLevelItemCount(), 0);
    }
};

QTEST_MAIN(TestOracleMainForm)
#include "tst_OracleMainForm.moc"
