// The main window on the SQLite test kind, offscreen, with the application object made as the
// program makes it: every action's caption, hint and state before logon, after the logon
// through the two-tab window and after logoff; the start dialog once at start; the commands
// that open the batch-file dialog, the exception file and the help pages; the object browser
// of each side filled at logon and emptied at logoff, its menu, its data view and the
// database information.

#include "app/forms/UDBObjectView.h"
#include "app/forms/UDialogFactory.h"
#include "app/forms/USqlResultModel.h"
#include "foundation/USystemUtil.h"
#include "tests/app/forms/TMainFormFixture.h"
#include "tests/app/forms/TMainFormViews.h"
#include "tests/app/forms/TOpenedUrls.h"
#include "tests/support/TAccessibleNames.h"
#include "tests/support/TScriptedFileDialogs.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/UScreenshot.h"
#include "wizard/forms/framework/UWizardDlg.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>

namespace {
// The actions VerifyStates expects enabled exactly while logged on; actLogon follows the opposite
// state.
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

using TMainFormViews::Names;

// A person's click on the node of that name under "Tables" or "Views".
void ClickNode(QTreeWidget *tree, const QString &folder, const QString &name)
{
    // MatchRecursive searches every level; a match counts only when its parent node's text is the
    // folder, so a name found under both Tables and Views still picks the node asked for.
    // Scrolling first keeps visualItemRect inside the viewport, so the click lands on the node and
    // makes it current.
    for (QTreeWidgetItem *item : tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive))
        if (item->parent() != nullptr && item->parent()->text(0) == folder) {
            tree->scrollToItem(item);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
            QCOMPARE(tree->currentItem(), item);
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no node ") + folder + QLatin1Char('/') + name));
}
} // namespace

class TestMainForm : public QObject
{
    Q_OBJECT

private:
    // Holds the settings for the whole test case, because initTestCase hands its path to the
    // application once; the directory is removed when the object is destroyed.
    QTemporaryDir m_settings;
    // Rebuilt for every test function by init and destroyed by cleanup.
    std::unique_ptr<TMainFormFixture> m_fixture;

    // Each session action enabled exactly when logged on; logon the other way round.
    static void VerifyStates(TMainForm &form, bool loggedOn)
    {
        for (const QString &name : SessionActions())
            QVERIFY2(Action(&form, name)->isEnabled() == loggedOn, qPrintable(name));
        QCOMPARE(form.actLogon->isEnabled(), !loggedOn);
        for (const char *name : {"btnWizard", "btnQuery", "btnSession", "btnTaskList"})
            QVERIFY2(Control<QToolButton>(&form, name)->isEnabled() == loggedOn, name);
        // The whole open-session submenu follows the logon state, beside its actions.
        QCOMPARE(form.findChild<QMenu *>(QStringLiteral("mnuOpenSession"))->isEnabled(), loggedOn);
        // These work whatever the state.
        for (QAction *action : {form.actExit, form.actDatabaseInformation, form.actScheduledTasks,
                                form.actHelpContent, form.actShowLog, form.actOpenExceptionFile,
                                form.actHomepage, form.actSupportEmail, form.actCheckUpdate, form.actAbout})
            QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
    }

    // The title after logon names each side's database path, the source first and the two parts
    // separated by two blanks.
    QString LoggedOnCaption() const
    {
        return QStringLiteral("Quillmere -- Source SQLite: ") + m_fixture->Source->Path +
               QStringLiteral("  Target SQLite: ") + m_fixture->Target->Path;
    }

    // A few objects on each side beyond the fixture's ORDERS table.
    void MakeBrowsedObjects()
    {
        // The target table's name contains a blank, so the browser and the statements built from
        // node names have to handle quoting.
        m_fixture->Source->Exec(QStringLiteral("create table CUSTOMERS (ID integer, NAME text)"));
        m_fixture->Source->Exec(QStringLiteral("create view V_ORDERS as select ID, CODE from ORDERS"));
        m_fixture->MakeTargetTable(QStringLiteral("ORDERS_COPY"));
        m_fixture->Target->Exec(QStringLiteral("create table \"archive 2024\" (ID integer)"));
    }

private slots:
    // The application object is made once for all tests, with its settings kept in m_settings;
    // cleanupTestCase frees it again.
    void initTestCase() { TMainFormFixture::InitApplication(m_settings.path()); }
    void cleanupTestCase() { TApp::FreeSingleton(); }
    void init() { m_fixture = std::make_unique<TMainFormFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void actionsHaveTheirCaptionsAndHints_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        // Each row holds the action's object name, its caption without '&' and its status tip; an
        // empty hint means the action has no tip. The action name also names the row.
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
        // As shown: the letter that Alt or an open menu takes is only underlined.
        QCOMPARE(Action(&form, action)->text().remove(QLatin1Char('&')), caption);
        QCOMPARE(Action(&form, action)->statusTip(), hint);
    }

    void logonEnablesTheSessionActionsAndLogoffTakesThemBack()
    {
        TMainForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Quillmere"));
        QCOMPARE(form.objectName(), QStringLiteral("MainForm"));
        VerifyStates(form, false);
        // The strip of child tabs is hidden while no child window exists.
        QVERIFY(!form.ChildTabs()->isVisible());

        // Showing the window asks for the logon by itself, then shows the start dialog once.
        m_fixture->LogOnWhenAsked();
        bool startShown = false;
        // Registered before show() because the start dialog appears while the window is being
        // shown; the handler closes it through its close button.
        TModalDriver::WhenShown(QStringLiteral("StartTaskDlg"), [&startShown](QWidget *dialog) {
            startShown = true;
            UScreenshot::Save(dialog, QStringLiteral("StartTaskDlg"));
            Click(dialog, "btnClose");
        });
        form.show();
        // Retried, since the logon and the start dialog follow show() through the event loop.
        QTRY_VERIFY(startShown);
        QVERIFY(form.DialogFactory().StartShown());
        VerifyStates(form, true);
        QCOMPARE(form.windowTitle(), LoggedOnCaption());
        UScreenshot::Save(&form, QStringLiteral("MainForm"));

        // Logoff disconnects both global database objects, and the title then reports that no one
        // is logged on.
        form.actLogoff->trigger();
        VerifyStates(form, false);
        QCOMPARE(form.windowTitle(), QStringLiteral("Quillmere -- Not Logged On"));
        QVERIFY(!SourceDBObject->GetDBLogon()->IsConnected());
        QVERIFY(!TargetDBObject->GetDBLogon()->IsConnected());

        // A second logon from the menu; the start dialog stays for the task button.
        m_fixture->LogOnWhenAsked();
        form.actLogon->trigger();
        VerifyStates(form, true);
        QCOMPARE(form.windowTitle(), LoggedOnCaption());
    }

    // Each logon through the window is kept under its display text; the window offers both
    // when it opens again in the same run, each tab on its own side's last one, and those
    // entries alone log on again.
    void logonsThroughTheWindowAreOfferedNextTime()
    {
        TMainForm form;
        m_fixture->ShowLoggedOn(form);
        form.actLogoff->trigger();
        QVERIFY(!form.actLogoff->isEnabled());

        // Arrays indexed by side, 0 for the source and 1 for the target, filled by the logon
        // handler.
        QStringList offered[2];
        QString chosen[2];
        QString files[2];
        TModalDriver::WhenShown(QStringLiteral("DBToDBLogonForm"), [&](QWidget *window) {
            auto *logon = qobject_cast<TDBToDBLogonForm *>(window);
            QTabWidget *tabs = Control<QTabWidget>(window, "pgcDB");
            // Each side's form sits on its own tab, which is made current before its combo box is
            // read, so the values read are those of the visible page.
            TDBLogonForm *sides[2] = {logon->SourceForm(), logon->TargetForm()};
            for (int side = 0; side < 2; ++side) {
                tabs->setCurrentIndex(side);
                auto *recent = Control<QComboBox>(sides[side], "cbbRecentDatabases");
                for (int i = 0; i < recent->count(); ++i)
                    offered[side] << recent->itemText(i);
                chosen[side] = recent->currentText();
                files[side] = Control<QLineEdit>(sides[side], "edtDatabase")->text();
                if (side == 0)
                    UScreenshot::Save(window, QStringLiteral("DBToDBLogonForm-Recent"));
                // Each side connects through its own button; btConnect on the window then confirms
                // both logons.
                QTest::mouseClick(Control<QPushButton>(sides[side], "btnConnect"), Qt::LeftButton);
            }
            Click(window, "btConnect");
        });
        form.actLogon->trigger();

        for (int side = 0; side < 2; ++side) {
            // Each side offers exactly two recent entries, including the one already chosen; the
            // chosen one carries that side's path and has filled the database field with it.
            QCOMPARE(offered[side].size(), 2);
            QVERIFY2(offered[side].contains(chosen[side]), qPrintable(offered[side].join(QLatin1Char('|'))));
        }
        QVERIFY2(chosen[0].contains(m_fixture->Source->Path), qPrintable(chosen[0]));
        QVERIFY2(chosen[1].contains(m_fixture->Target->Path), qPrintable(chosen[1]));
        QCOMPARE(files[0], m_fixture->Source->Path);
        QCOMPARE(files[1], m_fixture->Target->Path);
        QVERIFY(form.actLogoff->isEnabled());
        QCOMPARE(form.windowTitle(), LoggedOnCaption());
    }

    // The frame opens in the middle of the desktop; one larger than the desktop keeps its top
    // left corner on it.
    void windowIsCentredOnTheDesktop_data()
    {
        // One size fits on the desktop; the other is the design size, which may be larger than the
        // offscreen desktop.
        QTest::addColumn<QSize>("size");
        QTest::newRow("smaller than the desktop") << QSize(500, 300);
        QTest::newRow("the design's size") << QSize(952, 670);
    }
    void windowIsCentredOnTheDesktop()
    {
        QFETCH(QSize, size);
        TMainForm form;
        // Sized before show() so the placement uses this size; the logon is cancelled so only the
        // placement is checked.
        form.resize(size);
        TModalDriver::WhenShown(QStringLiteral("DBToDBLogonForm"),
                                [](QWidget *window) { Click(window, "btCancel"); });
        form.show();
        // availableGeometry leaves out areas the window system reserves, so centring is measured
        // against the usable desktop.
        const QRect desktop = form.screen()->availableGeometry();
        const QRect frame = form.frameGeometry();
        // The same check on both axes, each as offset from the desktop edge, frame length and
        // room. A centred frame has 2*start + length == room; for room 1920 and length 500 the
        // start is 710, giving 1420 + 500 - 1920 = 0. The tolerance of 2 allows one pixel of
        // rounding; a frame longer than the room must start at the edge.
        for (const auto &[start, length, room] :
             {std::tuple{frame.left() - desktop.left(), frame.width(), desktop.width()},
              std::tuple{frame.top() - desktop.top(), frame.height(), desktop.height()}}) {
            if (length <= room)
                QVERIFY2(std::abs(2 * start + length - room) <= 2,
                         qPrintable(QStringLiteral("%1+%2 in %3").arg(start).arg(length).arg(room)));
            else
                QCOMPARE(start, 0);
        }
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
        // After the logon is cancelled, the 100 ms wait gives a start dialog time to appear, so
        // its absence is meaningful.
        QTRY_VERIFY(asked);
        QTest::qWait(100);
        VerifyStates(form, false);
        QVERIFY(!startShown);
        // The title stays the plain one shown before any logon, not the one shown after a logoff.
        QCOMPARE(form.windowTitle(), QStringLiteral("Quillmere"));
    }

    void commandsReachTheirDialogsAndFiles()
    {
        TMainForm form;
        m_fixture->LogOnNow(form);
        // Both recorders are created before any command is triggered, so every open and every
        // message is captured.
        TOpenedUrls opened;
        TScriptedUserDialogs messages;

        // The batch-file dialog shows both logons of the application's databases.
        QString sourceLogon;
        // Reads the label that shows the source logon, then cancels the dialog.
        TModalDriver::WhenShown(QStringLiteral("LogonBatchFileCreateDlg"), [&sourceLogon](QWidget *dialog) {
            sourceLogon = Control<QLabel>(dialog, "lblSourceDBOptionString")->text();
            Click(dialog, "btnCancel");
        });
        form.actCreateBatchFile->trigger();
        QVERIFY2(sourceLogon.contains(m_fixture->Source->Path), qPrintable(sourceLogon));

        // The exception file is the one window mode writes.
        QFile log(USystemUtil::GetExceptionLogFile(QStringLiteral("Quillmere")));
        // An empty file is created so that it exists when the command opens it; the URL opened is
        // that path as a file URL.
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.close();
        form.actOpenExceptionFile->trigger();
        QCOMPARE(opened.Urls, QStringList{QUrl::fromLocalFile(log.fileName()).toString()});

        // Homepage and support mail are settings; unset, the command says which.
        opened.Clear();
        form.actHomepage->trigger();
        // With the setting unset, the message names the missing setting.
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
        // The launch setting is turned off, yet the button still shows the dialog; the check is
        // not retried, because the modal dialog has been handled by the time the click returns.
        TAppSettings::SetShowLaunch(false);
        Click(Control<QToolButton>(&form, "btnTaskList"));
        QVERIFY(startShown);
    }

    // A desktop that opens nothing: each command says what it could not open and where, and
    // still tries to open it, once.
    void failedOpensAreNamed_data()
    {
        // Rows: the action, what the message calls its target, and the path or URL tried; the help
        // page lies in a help folder under the application's directory.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("where");
        const QString help =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help/index.html"));
        QTest::newRow("content") << "actHelpContent"
                                 << "The help page" << help;
        QTest::newRow("exception file")
            << "actOpenExceptionFile"
            << "The exception file" << USystemUtil::GetExceptionLogFile(QStringLiteral("Quillmere"));
        QTest::newRow("homepage") << "actHomepage"
                                  << "The homepage"
                                  << "https://larkspan.example/quillmere";
        QTest::newRow("support email") << "actSupportEmail"
                                       << "A new mail to the support address"
                                       << "mailto:help@larkspan.example";
    }
    void failedOpensAreNamed()
    {
        QFETCH(QString, action);
        QFETCH(QString, what);
        QFETCH(QString, where);
        // Both settings are written and the log file is created, so every command has a target to
        // try.
        const QString key = QStringLiteral("Software\\Larkspan\\Quillmere");
        TRegistryFacade::WriteString(key, QStringLiteral("HomepageUrl"),
                                     QStringLiteral("https://larkspan.example/quillmere"));
        TRegistryFacade::WriteString(key, QStringLiteral("SupportEmail"),
                                     QStringLiteral("help@larkspan.example"));
        QFile log(USystemUtil::GetExceptionLogFile(QStringLiteral("Quillmere")));
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.close();
        TMainForm form;
        TOpenedUrls opened;
        // With Succeeds false, every recorded open reports a failure.
        opened.Succeeds = false;
        TScriptedUserDialogs messages;
        Action(&form, action)->trigger();
        // Exactly one attempt and one message, a warning that begins with what failed and where.
        QCOMPARE(opened.Urls.size(), 1);
        QCOMPARE(messages.MessageTexts().size(), 1);
        const QString text = messages.MessageTexts().front();
        QVERIFY2(text.startsWith(what + QStringLiteral(" could not be opened: ") + where), qPrintable(text));
        QCOMPARE(messages.Messages().front().type, mtWarning);
    }

    // The single-table wizards start on a step titled "Source", the wizards over several tables on
    // "Open Source".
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
        m_fixture->LogOnNow(form);
        QString shownStep;
        // Reads the title of the step shown first, then rejects the wizard so the trigger returns.
        TModalDriver::WhenShown(QStringLiteral("WizardHost"), [&shownStep](QWidget *host) {
            shownStep = qobject_cast<TWizardHost *>(host)->CurrentPage()->windowTitle();
            qobject_cast<QDialog *>(host)->reject();
        });
        Action(&form, action)->trigger();
        QCOMPARE(shownStep, firstStep);
    }

    // Rows: the action, a session file name whose extension depends on the kind, and the lines
    // written into it; the table row's lines come from TProgramFixture.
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
        // The destination table is made first, because each session names ORDERS_COPY as its
        // destination.
        m_fixture->MakeTargetTable(QStringLiteral("ORDERS_COPY"));
        const QString file = m_fixture->WriteSessionLines(fileName, lines, false);
        TMainForm form;
        m_fixture->LogOnNow(form);
        // The scripted file dialogs answer the open request with this file and record every
        // request.
        TScriptedFileDialogs files{file};
        bool onSummary = false;
        QString summary;
        TModalDriver::WhenShown(QStringLiteral("WizardHost"), [&](QWidget *host) {
            auto *wizardHost = qobject_cast<TWizardHost *>(host);
            // True only when the wizard opens directly on its summary page after the file is
            // loaded.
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
        // The second request starts in the folder of the file chosen the first time.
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
        // The logon is cancelled, so the edit actions are tried without any database.
        QTRY_VERIFY(cancelled);
        auto *editor = new QLineEdit(QStringLiteral("abc def"));
        // The line edit lives in an MDI subwindow. The window is activated and focus is awaited,
        // so the edit actions reach the focused widget.
        form.MDIClient()->addSubWindow(editor)->show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus());
        Action(&form, QStringLiteral("actEditSelectAll"))->trigger();
        QCOMPARE(editor->selectedText(), QStringLiteral("abc def"));
        // Cut empties the edit after select-all took the whole text; the paste that follows brings
        // "abc def" back.
        Action(&form, QStringLiteral("actEditCut"))->trigger();
        QCOMPARE(editor->text(), QString());
        Action(&form, QStringLiteral("actEditPaste"))->trigger();
        QCOMPARE(editor->text(), QStringLiteral("abc def"));
        // Undo reverts only the paste, so the edit is empty again.
        Action(&form, QStringLiteral("actEditUndo"))->trigger();
        QCOMPARE(editor->text(), QString());
    }

    void objectBrowsersShowEachSideAfterLogonAndEmptyAtLogoff()
    {
        MakeBrowsedObjects();
        TMainForm form;
        QTabWidget *pages = Control<QTabWidget>(&form, "pgDBs");
        QCOMPARE(pages->count(), 2);
        QCOMPARE(pages->tabText(0), QStringLiteral("Source DB"));
        QCOMPARE(pages->tabText(1), QStringLiteral("Target DB"));
        // One set of controls per side, on its own page.
        for (const char *side : {"Source", "Target"}) {
            // Builds names such as "tvSourceDB"; the source side's controls are on page 0 and the
            // target side's on page 1.
            const QString tree = QStringLiteral("tv%1DB").arg(QLatin1String(side));
            QCOMPARE(form.findChildren<QTreeWidget *>(tree).size(), 1);
            const QWidget *page = pages->widget(QLatin1String(side) == QLatin1String("Source") ? 0 : 1);
            QVERIFY2(page->isAncestorOf(form.findChild<QTreeWidget *>(tree)), side);
            for (const QString &control : {QStringLiteral("lbl%1Schema"), QStringLiteral("cbb%1Schema")})
                QVERIFY(page->isAncestorOf(form.findChild<QWidget *>(control.arg(QLatin1String(side)))));
            QCOMPARE(form.findChild<QLabel *>(QStringLiteral("lbl%1Schema").arg(QLatin1String(side)))->text(),
                     QStringLiteral("Schema"));
        }
        QTreeWidget *source = Control<QTreeWidget>(&form, "tvSourceDB");
        QTreeWidget *target = Control<QTreeWidget>(&form, "tvTargetDB");
        QCOMPARE(source->topLevelItemCount(), 0);

        m_fixture->ShowLoggedOn(form);
        QCOMPARE(Names(source, QStringLiteral("Tables")), (QStringList{"CUSTOMERS", "ORDERS"}));
        QCOMPARE(Names(source, QStringLiteral("Views")), QStringList{"V_ORDERS"});
        QCOMPARE(Names(target, QStringLiteral("Tables")), (QStringList{"ORDERS_COPY", "archive 2024"}));
        QCOMPARE(Names(target, QStringLiteral("Views")), QStringList());
        UScreenshot::Save(&form, QStringLiteral("MainFormSourceDB"));
        // Each page is checked while it is current, so the controls of both sides are checked for
        // accessible names.
        QVERIFY2(TAccessibleNames::Unnamed(&form).isEmpty(),
                 qPrintable(TAccessibleNames::Unnamed(&form).join(", ")));
        pages->setCurrentIndex(1);
        UScreenshot::Save(&form, QStringLiteral("MainFormTargetDB"));
        QVERIFY2(TAccessibleNames::Unnamed(&form).isEmpty(),
                 qPrintable(TAccessibleNames::Unnamed(&form).join(", ")));

        form.actLogoff->trigger();
        QCOMPARE(source->topLevelItemCount(), 0);
        QCOMPARE(target->topLevelItemCount(), 0);
        // The browsers' menu entries are the actions whose object names start with "pmi". With
        // five entries per side, two sides give 10.
        const auto browserEntries = [&form] {
            QList<QAction *> entries;
            for (QAction *action : form.findChildren<QAction *>())
                if (action->objectName().startsWith(QStringLiteral("pmi")))
                    entries << action;
            return entries;
        };
        // After logoff, all 10 entries are disabled.
        QCOMPARE(browserEntries().size(), 10);
        for (QAction *entry : browserEntries())
            QVERIFY2(!entry->isEnabled(), qPrintable(entry->objectName()));

        // A new logon fills them again, once each.
        m_fixture->LogOnNow(form);
        QCOMPARE(Names(source, QStringLiteral("Tables")), (QStringList{"CUSTOMERS", "ORDERS"}));
        // Still 10 after a new logon, so logging on again adds no second set.
        QCOMPARE(browserEntries().size(), 10);
    }

    void treeMenuHoldsTheBrowsersEntriesThenTheWizards_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QString>("menu");
        QTest::newRow("source") << 0 << "tvSourceDB"
                                << "pmSourceDBTree";
        QTest::newRow("target") << 1 << "tvTargetDB"
                                << "pmTargetDBTree";
    }
    void treeMenuHoldsTheBrowsersEntriesThenTheWizards()
    {
        QFETCH(int, page);
        QFETCH(QString, tree);
        QFETCH(QString, menu);
        TMainForm form;
        m_fixture->ShowLoggedOn(form);
        Control<QTabWidget>(&form, "pgDBs")->setCurrentIndex(page);
        QMenu *popup = form.findChild<QMenu *>(menu);
        QVERIFY(popup != nullptr);

        // A right click on a node selects it and pops this menu.
        auto *view = form.findChild<QTreeWidget *>(tree);
        // The first child of the first top-level node is the "Tables" folder node.
        QTreeWidgetItem *tables = view->topLevelItem(0)->child(0);
        const QPoint at = view->visualItemRect(tables).center();
        // The context-menu event goes to the viewport at the node's centre, with the matching
        // global position, as a right click would.
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &click);
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(view->currentItem(), tables);
        UScreenshot::Save(popup, QStringLiteral("TreeMenu"));
        popup->close();

        // Separators are recorded as "-", and captions without '&', so the expected list shows
        // five browser entries, one separator and four wizards.
        QStringList captions;
        QList<QAction *> wizards;
        for (QAction *action : popup->actions()) {
            if (action->isSeparator())
                captions << QStringLiteral("-");
            else
                captions << action->text().remove(QLatin1Char('&'));
            if (action->objectName().startsWith(QStringLiteral("actWizard")))
                wizards << action;
        }
        QCOMPARE(captions, (QStringList{"Refresh", "Create Table", "Drop Table", "View Table Struct",
                                        "View Table Data", "-", "Table To Table Copy", "Query To Table Copy",
                                        "Tables To Tables Copy", "Similar Tables To 1 Table Copy"}));
        // The window's own actions, so they follow its logon state.
        QCOMPARE(wizards, (QList<QAction *>{form.actWizardTable, form.actWizardQuery, form.actWizardAllTables,
                                            form.actWizardSimilarTables}));
        // Enabled, since the window is logged on.
        for (QAction *wizard : wizards)
            QVERIFY(wizard->isEnabled());
    }

    void viewTableDataRunsTheSelectedObjectsRows_data()
    {
        QTest::addColumn<QString>("side");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("rows");
        // ORDERS and V_ORDERS give the fixture's 3 rows; the target table holds the single row
        // inserted below.
        QTest::newRow("source table") << "Source"
                                      << "Tables"
                                      << "ORDERS"
                                      << "Please select a source table or view." << 3;
        QTest::newRow("source view") << "Source"
                                     << "Views"
                                     << "V_ORDERS"
                                     << "Please select a source table or view." << 3;
        QTest::newRow("target table with a blank") << "Target"
                                                   << "Tables"
                                                   << "archive 2024"
                                                   << "Please select a target table or view." << 1;
    }
    void viewTableDataRunsTheSelectedObjectsRows()
    {
        QFETCH(QString, side);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(int, rows);
        MakeBrowsedObjects();
        m_fixture->Target->Exec(QStringLiteral("insert into \"archive 2024\" values (2024)"));
        TMainForm form;
        m_fixture->ShowLoggedOn(form);
        Control<QTabWidget>(&form, "pgDBs")->setCurrentIndex(side == QLatin1String("Source") ? 0 : 1);
        // The handler as the browser runs it; the action itself stays off the menus.
        const QByteArray handler = QStringLiteral("act%1ViewTableDataExecute").arg(side).toLatin1();
        // Calls the side's slot by name, for example "actSourceViewTableDataExecute", through the
        // meta-object system.
        const auto viewData = [&form, &handler] {
            QVERIFY(QMetaObject::invokeMethod(&form, handler.constData()));
        };
        auto *tree = form.findChild<QTreeWidget *>(QStringLiteral("tv%1DB").arg(side));
        TScriptedUserDialogs messages;

        // Nothing selected, then a folder node: neither is a table or a view.
        viewData();
        // The "Tables" folder node, which is neither a table nor a view.
        QTreeWidgetItem *tables = tree->topLevelItem(0)->child(0);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tables).center());
        QCOMPARE(tree->currentItem(), tables);
        viewData();
        // Both attempts gave the same side-specific message, and no window was opened.
        QCOMPARE(messages.MessageTexts(), (QStringList{message, message}));
        QCOMPARE(form.ChildTabs()->count(), 0);

        // The selected object's rows: by the handler, the browser's menu entry and a double click.
        ClickNode(tree, folder, name);
        viewData();
        form.findChild<QMenu *>(QStringLiteral("pm%1DBTree").arg(side))
            ->findChild<QAction *>(QStringLiteral("pmiViewTableData"))
            ->trigger();
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {},
                           tree->visualRect(tree->currentIndex()).center());
        // The three opens of the selected object add no message to the two already recorded.
        QCOMPARE(messages.MessageTexts().size(), 2);
        // Each in an SQL window of its side, named by the statement and showing the rows; the
        // second and third of one name are numbered, so each tab names one window.
        const QString tab = side + QStringLiteral(" SQLite: select * from \"") + name + QLatin1Char('"');
        // Each tab is named by its side and statement, for example Source SQLite: select * from
        // "ORDERS"; the name is quoted, so a blank stays part of the identifier, and repeats get "
        // (2)" and " (3)".
        QCOMPARE(TMainFormFixture::TabTexts(form),
                 (QStringList{tab, tab + QStringLiteral(" (2)"), tab + QStringLiteral(" (3)")}));
        for (int index = 0; index < 3; ++index) {
            TSqlForm *window = TMainFormFixture::SqlWindowOfTab(form, index);
            // Each window runs on its side's global database object and shows the grid with the
            // object's rows.
            QCOMPARE(window->DB(), side == QLatin1String("Source") ? SourceDBObject : TargetDBObject);
            QVERIFY(window->GridShown());
            QCOMPARE(window->ResultModel()->rowCount(), rows);
        }
        UScreenshot::Save(&form, QStringLiteral("MainForm-ViewData"));

        // Logging off closes the windows and empties both trees.
        form.actLogoff->trigger();
        // Retried, since the SQL windows close through events after the logoff.
        QTRY_COMPARE(form.ChildTabs()->count(), 0);
        for (const char *treeName : {"tvSourceDB", "tvTargetDB"})
            QCOMPARE(Control<QTreeWidget>(&form, treeName)->topLevelItemCount(), 0);
    }

    // A data tab whose rows are still being read keeps a statement open on its side's
    // connection, which SQLite lets no drop pass ("database table is locked"). The browser's
    // drop goes through all the same, and the tab keeps every row of its result.
    void dropWhileADataTabReadsTheSameSide_data()
    {
        // One row drops a table the tab does not read, the other the very table it reads.
        QTest::addColumn<QString>("dropped");
        QTest::newRow("another table") << "CUSTOMERS";
        QTest::newRow("the table the tab reads") << "BIG";
    }
    void dropWhileADataTabReadsTheSameSide()
    {
        QFETCH(QString, dropped);
        MakeBrowsedObjects();
        m_fixture->Source->Exec(QStringLiteral("create table BIG (ID integer)"));
        m_fixture->Source->Exec(QStringLiteral("with recursive N(I) as (select 1 union all select I + 1 from N "
                                               "where I < 1000) insert into BIG select I from N"));
        TMainForm form;
        m_fixture->ShowLoggedOn(form);
        auto *tree = Control<QTreeWidget>(&form, "tvSourceDB");
        ClickNode(tree, QStringLiteral("Tables"), QStringLiteral("BIG"));
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {},
                           tree->visualRect(tree->currentIndex()).center());
        QCOMPARE(form.ChildTabs()->count(), 1);
        const TSqlResultModel *rows = TMainFormFixture::SqlWindowOfTab(form, 0)->ResultModel();
        // Some rows have been read and more remain to fetch, so the tab's statement is still open
        // on the source connection.
        QVERIFY2(rows->rowCount() > 0 && rows->canFetchMore(), "the tab's read is not pending");

        // Constructed with true, the scripted dialogs answer the confirmation question so that the
        // drop proceeds.
        TScriptedUserDialogs dialogs{true};
        ClickNode(tree, QStringLiteral("Tables"), dropped);
        form.findChild<QMenu *>(QStringLiteral("pmSourceDBTree"))
            ->findChild<QAction *>(QStringLiteral("pmiDropTable"))
            ->trigger();
        // One confirmation question is asked, naming the dropped table.
        QCOMPARE(dialogs.Questions(), QStringList{QStringLiteral("Drop table ") + dropped + QLatin1Char('?')});
        QVERIFY(!m_fixture->Source->HasTable(dropped));
        QVERIFY(tree->findItems(dropped, Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
        // The tab holds all 1000 rows after the drop, even when it was BIG that was dropped.
        QCOMPARE(rows->rowCount(), 1000);
        QVERIFY(dialogs.Messages().isEmpty());
        UScreenshot::Save(&form, QStringLiteral("MainForm-DropBesideDataTab"));
    }

    void databaseInformationShowsBothDatabases()
    {
        TMainForm form;
        m_fixture->LogOnNow(form);
        QString info;
        // Starts as the form, so a null parent afterwards proves both that the handler ran and
        // that the dialog had no parent widget.
        QWidget *parent = &form;
        TModalDriver::WhenShown(QStringLiteral("DBInfoDlg"), [&](QWidget *dialog) {
            info = Control<QPlainTextEdit>(dialog, "memInfo")->toPlainText();
            parent = dialog->parentWidget();
            UScreenshot::Save(dialog, QStringLiteral("DBInfoDlg"));
            Click(dialog, "btnClose");
        });
        form.actDatabaseInformation->trigger();
        // The source section comes first and the target section follows somewhere after it, both
        // reporting SQLite.
        QVERIFY2(info.startsWith(QStringLiteral("[Source DB]\nDB Type: Sqlite")), qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("[Target DB]\nDB Type: Sqlite")), qPrintable(info));
        QCOMPARE(parent, nullptr);
        // No dialog of that name is reported as shown once it has been closed.
        QVERIFY(TModalDriver::Shown(QStringLiteral("DBInfoDlg")) == nullptr);
    }
};

QTEST_MAIN(TestMainForm)
#include "tst_UMainForm.moc"
