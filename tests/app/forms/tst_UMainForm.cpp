// The main window on the SQLite test kind, offscreen, with the application object made as the
// program makes it: every action's caption, hint and state before logon, after the logon
// through the two-tab window and after logoff; the start dialog once at start; the commands
// that open the batch-file dialog, the exception file and the help pages.

#include "SQLiteUniProvider.h"
#include "TFormDriver.h"
#include "TModalDriver.h"
#include "TOpenedUrls.h"
#include "TProgramFixture.h"
#include "TScriptedFileDialogs.h"
#include "TScriptedUserDialogs.h"
#include "UAppSettings.h"
#include "UConvertSessionObjectFactory.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UDBToDBLogonForm.h"
#include "UDialogFactory.h"
#include "ULogonBatchFileCreateDlg.h"
#include "UMainForm.h"
#include "URegistryUtil.h"
#include "UScreenshot.h"
#include "USqliteLogonForm.h"
#include "USystemUtil.h"
#include "UTestKindEngine.h"
#include "UTestKindQuillmere.h"
#include "UWizardDlg.h"
#include "UWizardFormsClassInit.h"
#include "UWizardPagesClassInit.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {
QStringList SessionActions()
{
    return {"actLogoff",
            "actOpenTableSession",
            "actOpenQuerySession",
            "actOpenAllTableSession",
            "actOpenSimilarTableSession",
            "actQuerySource",
            "actQueryTarget",
            "actOpenSourceSql",
            "actOpenTargetSql",
            "actWizardTable",
            "actWizardQuery",
            "actWizardAllTables",
            "actWizardSimilarTables",
            "actCreateBatchFile"};
}

QAction *Action(QWidget *form, const QString &name)
{
    auto *action = form->findChild<QAction *>(name);
    if (action == nullptr)
        qFatal("no action %s", qPrintable(name));
    return action;
}
} // namespace

class TestMainForm : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_settings;
    std::unique_ptr<TProgramFixture> m_fixture;

    // Both sides through the two-tab window as a person logs on: each file typed, Connect,
    // then Ok.
    void LogOnWhenAsked()
    {
        TModalDriver::WhenShown(QStringLiteral("DBToDBLogonForm"), [this](QWidget *window) {
            auto *logon = qobject_cast<TDBToDBLogonForm *>(window);
            QTabWidget *tabs = Control<QTabWidget>(window, "pgcDB");
            const QList<std::pair<TDBLogonForm *, QString>> sides = {
                {logon->SourceForm(), m_fixture->Source->Path},
                {logon->TargetForm(), m_fixture->Target->Path}};
            for (int side = 0; side < 2; ++side) {
                tabs->setCurrentIndex(side);
                QLineEdit *edit = Control<QLineEdit>(sides[side].first, "edtDatabase");
                edit->clear();
                QTest::keyClicks(edit, sides[side].second);
                // Each side's own button: both forms name theirs alike.
                QTest::mouseClick(Control<QPushButton>(sides[side].first, "btnConnect"), Qt::LeftButton);
            }
            Click(window, "btConnect");
        });
    }

    void LogOnNow(TMainForm &form)
    {
        LogOnWhenAsked();
        form.actLogon->trigger();
        QVERIFY(form.actLogoff->isEnabled());
    }

    // Each session action enabled exactly when logged on; logon the other way round.
    static void VerifyStates(TMainForm &form, bool loggedOn)
    {
        for (const QString &name : SessionActions())
            QVERIFY2(Action(&form, name)->isEnabled() == loggedOn, qPrintable(name));
        QCOMPARE(form.actLogon->isEnabled(), !loggedOn);
        for (const char *name : {"btnWizard", "btnQuery", "btnSession", "btnTaskList"})
            QVERIFY2(Control<QToolButton>(&form, name)->isEnabled() == loggedOn, name);
        QCOMPARE(form.findChild<QMenu *>(QStringLiteral("mnuOpenSession"))->isEnabled(), loggedOn);
        // These work whatever the state.
        for (QAction *action : {form.actExit, form.actDatabaseInformation, form.actScheduledTasks,
                                form.actHelpContent, form.actShowLog, form.actOpenExceptionFile,
                                form.actHomepage, form.actSupportEmail, form.actCheckUpdate, form.actAbout})
            QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
    }

    QString LoggedOnCaption() const
    {
        return QStringLiteral("Quillmere -- Source SQLite: ") + m_fixture->Source->Path +
               QStringLiteral("  Target SQLite: ") + m_fixture->Target->Path;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        TSQLiteUniProvider::Register();
        UTestKind::RegisterEngineClasses();
        TSqliteLogonForm::Register();
        TLogonBatchFileCreateDlg::Register();
        TTestKindQuillmere::Instance();
        UWizardFormsClassInit::RegisterClasses(*SessionObjectFactory);
        UWizardPagesClassInit::RegisterPages(*SessionObjectFactory);
    }

    void cleanupTestCase() { TApp::FreeSingleton(); }

    void init()
    {
        TRegistryFacade::DeleteKey(QStringLiteral("Software"));
        TAppSettings::Load();
        m_fixture = std::make_unique<TProgramFixture>();
    }

    void cleanup()
    {
        TModalDriver::StopAll();
        for (TDBObjectFactory *database : {SourceDBObject, TargetDBObject})
            database->GetDBLogon()->Logoff();
        m_fixture.reset();
    }

    void actionsHaveTheirCaptionsAndHints_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        const char *rows[][3] = {
            {"actLogon", "Logon", "Logon"},
            {"actLogoff", "Logoff", "Logoff"},
            {"actQuerySource", "Source DB Sql Query", "Source DB Sql Query"},
            {"actQueryTarget", "Target DB Sql Query", "Target DB Sql Query"},
            {"actOpenSourceSql", "Open Source DB Sql File", ""},
            {"actOpenTargetSql", "Open Target DB Sql File", ""},
            {"actOpenTableSession", "Table To Table Session", "Table To Table Session"},
            {"actOpenQuerySession", "Query To Table Session", "Query To Table Session"},
            {"actOpenAllTableSession", "Tables To Tables Session", "Tables To Tables Session"},
            {"actOpenSimilarTableSession", "Similar Tables To 1 Table Session", ""},
            {"actWizardTable", "Table To Table Copy", "Table To Table Copy"},
            {"actWizardQuery", "Query To Table Copy", "Query To Table Copy"},
            {"actWizardAllTables", "Tables To Tables Copy", "Tables To Tables Copy"},
            {"actWizardSimilarTables", "Similar Tables To 1 Table Copy", ""},
            {"actCreateBatchFile", "Create Batch File", ""},
            {"actExit", "Exit", ""},
            {"actSourceViewTableData", "View Table Data", "View Table Data"},
            {"actTargetViewTableData", "View Table Data", "View Table Data"},
            {"actAbout", "About Quillmere", ""},
        };
        for (const auto &row : rows)
            QTest::newRow(row[0]) << row[0] << row[1] << row[2];
    }
    void actionsHaveTheirCaptionsAndHints()
    {
        QFETCH(QString, action);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        TMainForm form;
        QCOMPARE(Action(&form, action)->text(), caption);
        QCOMPARE(Action(&form, action)->statusTip(), hint);
    }

    void logonEnablesTheSessionActionsAndLogoffTakesThemBack()
    {
        TMainForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Quillmere"));
        QCOMPARE(form.objectName(), QStringLiteral("MainForm"));
        VerifyStates(form, false);
        QVERIFY(!form.ChildTabs()->isVisible());

        // Showing the window asks for the logon by itself, then shows the start dialog once.
        LogOnWhenAsked();
        bool startShown = false;
        TModalDriver::WhenShown(QStringLiteral("StartTaskDlg"), [&startShown](QWidget *dialog) {
            startShown = true;
            UScreenshot::Save(dialog, QStringLiteral("StartTaskDlg"));
            Click(dialog, "btnClose");
        });
        form.show();
        QTRY_VERIFY(startShown);
        QVERIFY(form.DialogFactory().StartShown());
        VerifyStates(form, true);
        QCOMPARE(form.windowTitle(), LoggedOnCaption());
        UScreenshot::Save(&form, QStringLiteral("MainForm"));

        form.actLogoff->trigger();
        VerifyStates(form, false);
        QCOMPARE(form.windowTitle(), QStringLiteral("Quillmere -- Not Logged On"));
        QVERIFY(!SourceDBObject->GetDBLogon()->IsConnected());
        QVERIFY(!TargetDBObject->GetDBLogon()->IsConnected());

        // A second logon from the menu; the start dialog stays for the task button.
        LogOnWhenAsked();
        form.actLogon->trigger();
        VerifyStates(form, true);
        QCOMPARE(form.windowTitle(), LoggedOnCaption());
    }

    void cancelledLogonChangesNothing()
    {
        TMainForm form;
        bool asked = false;
        TModalDriver::WhenShown(QStringLiteral("DBToDBLogonForm"), [&asked](QWidget *window) {
            asked = true;
            Click(window, "btCancel");
        });
        bool startShown = false;
        TModalDriver::WhenShown(QStringLiteral("StartTaskDlg"), [&startShown](QWidget *dialog) {
            startShown = true;
            Click(dialog, "btnClose");
        });
        form.show();
        QTRY_VERIFY(asked);
        QTest::qWait(100);
        VerifyStates(form, false);
        QVERIFY(!startShown);
        QCOMPARE(form.windowTitle(), QStringLiteral("Quillmere"));
    }

    void commandsReachTheirDialogsAndFiles()
    {
        TMainForm form;
        LogOnNow(form);
        TOpenedUrls opened;
        TScriptedUserDialogs messages;

        // The batch-file dialog shows both logons of the application's databases.
        QString sourceLogon;
        TModalDriver::WhenShown(QStringLiteral("LogonBatchFileCreateDlg"), [&sourceLogon](QWidget *dialog) {
            sourceLogon = Control<QLabel>(dialog, "lblSourceDBOptionString")->text();
            Click(dialog, "btnCancel");
        });
        form.actCreateBatchFile->trigger();
        QVERIFY2(sourceLogon.contains(m_fixture->Source->Path), qPrintable(sourceLogon));

        // The exception file is the one window mode writes.
        QFile log(USystemUtil::GetExceptionLogFile(QStringLiteral("Quillmere")));
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.close();
        form.actOpenExceptionFile->trigger();
        QCOMPARE(opened.Urls, QStringList{QUrl::fromLocalFile(log.fileName()).toString()});

        // Homepage and support mail are settings; unset, the command says which.
        opened.Clear();
        form.actHomepage->trigger();
        QCOMPARE(messages.MessageTexts(), QStringList{"No homepage is set (HomepageUrl)."});
        TRegistryFacade::WriteString(QStringLiteral("Software\\Larkspan\\Quillmere"),
                                     QStringLiteral("SupportEmail"), QStringLiteral("help@larkspan.example"));
        form.actSupportEmail->trigger();
        QCOMPARE(opened.Urls, QStringList{"mailto:help@larkspan.example"});

        // The task button shows the start dialog whatever the setting.
        bool startShown = false;
        TModalDriver::WhenShown(QStringLiteral("StartTaskDlg"), [&startShown](QWidget *dialog) {
            startShown = true;
            Click(dialog, "btnClose");
        });
        TAppSettings::SetShowLaunch(false);
        Click(Control<QToolButton>(&form, "btnTaskList"));
        QVERIFY(startShown);
    }

    void wizardActionsOpenTheirWizard_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("firstStep");
        QTest::newRow("table") << "actWizardTable"
                               << "Source";
        QTest::newRow("query") << "actWizardQuery"
                               << "Source";
        QTest::newRow("all tables") << "actWizardAllTables"
                                    << "Open Source";
        QTest::newRow("similar tables") << "actWizardSimilarTables"
                                        << "Open Source";
    }
    void wizardActionsOpenTheirWizard()
    {
        QFETCH(QString, action);
        QFETCH(QString, firstStep);
        TMainForm form;
        LogOnNow(form);
        QString shownStep;
        TModalDriver::WhenShown(QStringLiteral("WizardHost"), [&shownStep](QWidget *host) {
            shownStep = qobject_cast<TWizardHost *>(host)->CurrentPage()->windowTitle();
            qobject_cast<QDialog *>(host)->reject();
        });
        Action(&form, action)->trigger();
        QCOMPARE(shownStep, firstStep);
    }

    void openSessionActionsLoadTheFileIntoTheSummary_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("table") << "actOpenTableSession"
                               << "t.uld" << TProgramFixture::TableSessionLines("ORDERS_COPY");
        QTest::newRow("query") << "actOpenQuerySession"
                               << "q.ulq"
                               << QStringList{"ConvertType=QueryToTable",
                                              "SourceType=Query",
                                              "DestType=Table",
                                              "Sql=select ID, CODE, PRICE from ORDERS",
                                              "DestSchema=main",
                                              "DestTable=ORDERS_COPY",
                                              "LoadType=1"};
        QTest::newRow("similar tables") << "actOpenSimilarTableSession"
                                        << "s.uls" << QStringList{"ConvertType=TableSetToTable",
                                                                  "SourceType=TableSet",
                                                                  "DestType=Table",
                                                                  "SourceSchema=main",
                                                                  "SelectedItems=ORDERS",
                                                                  "DestSchema=main",
                                                                  "DestTable=ORDERS_COPY",
                                                                  "LoadType=1"};
    }
    void openSessionActionsLoadTheFileIntoTheSummary()
    {
        QFETCH(QString, action);
        QFETCH(QString, fileName);
        QFETCH(QStringList, lines);
        m_fixture->MakeTargetTable(QStringLiteral("ORDERS_COPY"));
        const QString file = m_fixture->WriteSessionLines(fileName, lines, false);
        TMainForm form;
        LogOnNow(form);
        TScriptedFileDialogs files{file};
        bool onSummary = false;
        QString summary;
        TModalDriver::WhenShown(QStringLiteral("WizardHost"), [&](QWidget *host) {
            auto *wizardHost = qobject_cast<TWizardHost *>(host);
            onSummary = qobject_cast<TSummaryDlg *>(wizardHost->CurrentPage()) != nullptr;
            if (auto *memo =
                    wizardHost->CurrentPage()->findChild<QPlainTextEdit *>(QStringLiteral("memSummary")))
                summary = memo->toPlainText();
            UScreenshot::Save(host, QStringLiteral("Summary"));
            qobject_cast<QDialog *>(host)->reject();
        });
        Action(&form, action)->trigger();
        QVERIFY(onSummary);
        QVERIFY2(summary.contains(QStringLiteral("ORDERS")), qPrintable(summary));
        QCOMPARE(files.Requests().size(), 1);
        QCOMPARE(files.Requests().at(0).kind, TScriptedFileDialogs::fdOpen);
        // One dialog serves every kind: the next one starts in the folder this one used.
        form.actOpenTableSession->trigger();
        QCOMPARE(files.Requests().size(), 2);
        QCOMPARE(files.Requests().at(1).dir, QFileInfo(file).absolutePath());
    }

    void editActionsWorkOnTheFocusedEditor()
    {
        TMainForm form;
        bool cancelled = false;
        TModalDriver::WhenShown(QStringLiteral("DBToDBLogonForm"), [&cancelled](QWidget *window) {
            Click(window, "btCancel");
            cancelled = true;
        });
        form.show();
        QTRY_VERIFY(cancelled);
        auto *editor = new QLineEdit(QStringLiteral("abc def"));
        form.MDIClient()->addSubWindow(editor)->show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus());
        Action(&form, QStringLiteral("actEditSelectAll"))->trigger();
        QCOMPARE(editor->selectedText(), QStringLiteral("abc def"));
        Action(&form, QStringLiteral("actEditCut"))->trigger();
        QCOMPARE(editor->text(), QString());
        Action(&form, QStringLiteral("actEditPaste"))->trigger();
        QCOMPARE(editor->text(), QStringLiteral("abc def"));
        Action(&form, QStringLiteral("actEditUndo"))->trigger();
        QCOMPARE(editor->text(), QString());
    }
};

QTEST_MAIN(TestMainForm)
#include "tst_UMainForm.moc"
