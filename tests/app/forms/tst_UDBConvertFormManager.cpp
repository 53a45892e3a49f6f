// The main window's SQL windows through its form manager, on the SQLite test kind offscreen:
// an SQL window on either side in a tab named for the side, run, renamed and closed through
// the tab's menu; SQL files on either side; the pages' requests in tabs named by their
// statement (also from a wizard's page) and the destination page's modal rows; logoff closing every SQL
// window; the tab strip over the client area; the log window and the task list through the manager.

#include "app/UDebugHelper.h"
#include "app/forms/USqlResultModel.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/forms/USqlEditor.h"
#include "tests/app/forms/TMainFormFixture.h"
#include "tests/support/TAccessibleNames.h"
#include "tests/support/TScriptedFileDialogs.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/UScreenshot.h"
#include "wizard/forms/framework/UGridCells.h"
#include "wizard/forms/framework/USourceSqlRunner.h"
#include "wizard/forms/framework/UTargetSqlRunner.h"
#include "wizard/forms/framework/UWizardDlg.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableWidget>

namespace {
// Right click on the tab, as a person opens its menu.
QMenu *OpenTabMenu(TMainForm &form, int tab)
{
    // The menu is looked up by object name among the tab bar's children, so this returns null if
    // the right click built no menu called "pmTab".
    QTabBar *tabs = form.ChildTabs();
    const QPoint at = tabs->tabRect(tab).center();
    // The event carries both the tab-local point and its global position, as a real mouse right
    // click would.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, tabs->mapToGlobal(at));
    QApplication::sendEvent(tabs, &event);
    return tabs->findChild<QMenu *>(QStringLiteral("pmTab"));
}
} // namespace

// The application is set up once for all tests, and each test gets a fresh fixture.
class TestDBConvertFormManager : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so the settings path given to InitApplication stays valid
    // for every test.
    QTemporaryDir m_settings;
    // Made in init and reset in cleanup, so no table, row or window from one test reaches the
    // next.
    std::unique_ptr<TMainFormFixture> m_fixture;

private slots:
    void initTestCase() { TMainFormFixture::InitApplication(m_settings.path()); }
    void cleanupTestCase() { TApp::FreeSingleton(); }
    void init() { m_fixture = std::make_unique<TMainFormFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // Each row gives the action to trigger, the tab caption expected for that side, the statement
    // typed, and the CODE of the first row it must return.
    void sqlWindowOnEachSideRunsIsRenamedAndCloses_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("firstCode");
        QTest::newRow("source") << "actQuerySource"
                                << "Source SQLite: Query"
                                << "select CODE from ORDERS order by ID"
                                << "A1";
        QTest::newRow("target") << "actQueryTarget"
                                << "Target SQLite: Query"
                                << "select CODE from ORDERS_COPY order by ID"
                                << "T9";
    }
    void sqlWindowOnEachSideRunsIsRenamedAndCloses()
    {
        QFETCH(QString, action);
        QFETCH(QString, tab);
        QFETCH(QString, sql);
        QFETCH(QString, firstCode);
        // Both rows create the target copy. The source row ignores it, and the target row reads
        // the row inserted next.
        m_fixture->MakeTargetTable(QStringLiteral("ORDERS_COPY"));
        // This single row with CODE 'T9' is what the target statement's first cell must show.
        m_fixture->Target->Exec(QStringLiteral("insert into ORDERS_COPY values (9, 'T9', 1)"));
        TMainForm form;
        m_fixture->ShowLoggedOn(form);
        Action(&form, action)->trigger();
        QCOMPARE(TMainFormFixture::TabTexts(form), QStringList{tab});
        QVERIFY(form.ChildTabs()->isVisible());
        TSqlForm *window = TMainFormFixture::SqlWindowOfTab(form, 0);
        QVERIFY(window != nullptr);
        // The statement is typed key by key into the editor, so the run reads what a person would
        // have entered.
        QTest::keyClicks(window->Editor(), sql);
        Click(window, "tbRun");
        QVERIFY(window->GridShown());
        QCOMPARE(window->ResultModel()->Text(0, 0), firstCode);

        QString shownName;
        // The handler is registered before the menu opens the dialog and runs while that dialog is
        // modal. It records the current-name label, overwrites the selected new name with "Codes"
        // and confirms.
        TModalDriver::WhenShown(QStringLiteral("TabRenameDlg"), [&shownName](QWidget *dialog) {
            shownName = Control<QLabel>(dialog, "lblCurrentName")->text();
            auto *edit = Control<QLineEdit>(dialog, "edtNewName");
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("Codes"));
            Click(dialog, "OKBtn");
        });
        QMenu *menu = OpenTabMenu(form, 0);
        QVERIFY(menu != nullptr && menu->isVisible());
        menu->findChild<QAction *>(QStringLiteral("RenameItem"))->trigger();
        // The dialog showed the tab's old caption, and the new name reaches both the tab and the
        // child window's title.
        QCOMPARE(shownName, tab);
        QCOMPARE(TMainFormFixture::TabTexts(form), QStringList{"Codes"});
        QCOMPARE(window->windowTitle(), QStringLiteral("Codes"));

        // A guarded pointer turns null when the window is deleted; the deletion may come later, so
        // QTRY_VERIFY keeps polling.
        QPointer<TSqlForm> closing = window;
        OpenTabMenu(form, 0)->findChild<QAction *>(QStringLiteral("CloseItem"))->trigger();
        QTRY_VERIFY(closing.isNull());
        QCOMPARE(form.ChildTabs()->count(), 0);
        // With its last tab gone, the tab strip is hidden as well as empty.
        QVERIFY(!form.ChildTabs()->isVisible());
    }

    // The third row types the name without ".sql" and still expects the caption "orders.sql", so
    // the extension must be added to the chosen name.
    void sqlFileOpensOnEachSide_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("tab");
        QTest::newRow("source") << "actOpenSourceSql"
                                << "orders.sql"
                                << "Source SQLite: orders.sql";
        QTest::newRow("target") << "actOpenTargetSql"
                                << "orders.sql"
                                << "Target SQLite: orders.sql";
        QTest::newRow("typed without the extension") << "actOpenTargetSql"
                                                     << "orders"
                                                     << "Target SQLite: orders.sql";
    }
    void sqlFileOpensOnEachSide()
    {
        QFETCH(QString, action);
        QFETCH(QString, chosen);
        QFETCH(QString, tab);
        QFile file(m_fixture->FilePath(QStringLiteral("orders.sql")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file ends in a newline, but the editor is expected to hold the text without that
        // last newline.
        file.write("select *\nfrom ORDERS\n");
        file.close();
        TMainForm form;
        m_fixture->ShowLoggedOn(form);
        // The scripted dialog answers the file request with this path, and Requests() shows
        // exactly one dialog was asked for.
        TScriptedFileDialogs files{m_fixture->FilePath(chosen)};
        Action(&form, action)->trigger();
        QCOMPARE(files.Requests().size(), 1);
        QCOMPARE(TMainFormFixture::TabTexts(form), QStringList{tab});
        QCOMPARE(TMainFormFixture::SqlWindowOfTab(form, 0)->Editor()->toPlainText(),
                 QStringLiteral("select *\nfrom ORDERS"));
    }

    // Opening a file that does not exist reports its full path in one message. Any window begun
    // for it is gone, so the checks poll until then.
    void unreadableSqlFileSaysWhichAndLeavesNoWindow()
    {
        TMainForm form;
        m_fixture->ShowLoggedOn(form);
        TScriptedUserDialogs messages;
        const QString missing = m_fixture->FilePath(QStringLiteral("missing.sql"));
        TScriptedFileDialogs files{missing};
        form.actOpenSourceSql->trigger();
        QCOMPARE(messages.MessageTexts(),
                 QStringList{QStringLiteral("Cannot read file \"%1\": it does not exist").arg(missing)});
        QTRY_COMPARE(form.ChildTabs()->count(), 0);
        QTRY_VERIFY(form.MDIClient()->subWindowList().isEmpty());
    }

    // Two SQL windows are opened, one of them runs a query, and logoff must then remove every tab,
    // child window and page.
    void logoffClosesEverySqlWindow()
    {
        m_fixture->MakeTargetTable(QStringLiteral("ORDERS_COPY"));
        TMainForm form;
        m_fixture->ShowLoggedOn(form);
        form.actQuerySource->trigger();
        form.actQueryTarget->trigger();
        QCOMPARE(TMainFormFixture::TabTexts(form),
                 (QStringList{"Source SQLite: Query", "Target SQLite: Query"}));
        QTest::keyClicks(TMainFormFixture::SqlWindowOfTab(form, 1)->Editor(),
                         QStringLiteral("select name from sqlite_master"));
        Click(TMainFormFixture::SqlWindowOfTab(form, 1), "tbRun");
        // The panels switched by the run are laid out before the picture is taken.
        QCoreApplication::sendPostedEvents();
        UScreenshot::Save(&form, QStringLiteral("MainForm-SqlTabs"));
        // This check on the whole form runs while both tabs and a result grid are present.
        QM_VERIFY_ALL_NAMED(&form);
        // The window list brings a child to the front; its tab follows.
        form.MDIClient()->setActiveSubWindow(form.FormManager().Pager()->ChildOfTab(0));
        // Activating the first child through the MDI area selects the first tab, not the one
        // opened last.
        QCOMPARE(form.ChildTabs()->currentIndex(), 0);

        form.actLogoff->trigger();
        QTRY_COMPARE(form.ChildTabs()->count(), 0);
        QVERIFY(form.MDIClient()->subWindowList().isEmpty());
        QVERIFY(!form.ChildTabs()->isVisible());
        // Besides the tabs and child windows, the manager's own page count drops to zero.
        QCOMPARE(form.FormManager().PageCount(), 0);
    }

    // These static runner calls reach the logged-on main window. Each call opens a tab captioned
    // with the side and the statement, and the last one opened becomes current.
    void pagesRequestsReachTheMainWindow()
    {
        m_fixture->MakeTargetTable(QStringLiteral("ORDERS_COPY"));
        // Rows (7,'T7') and (8,'T8') give the target query two rows, with T8 second when ordered
        // by ID.
        m_fixture->Target->Exec(QStringLiteral("insert into ORDERS_COPY values (7, 'T7', 1), (8, 'T8', 2)"));
        TMainForm form;
        m_fixture->ShowLoggedOn(form);
        // As the table and query pages and the destination page ask.
        USourceSqlRunner::RunSourceSql(QStringLiteral("select * from ORDERS"));
        UTargetSqlRunner::RunTargetSql(QStringLiteral("select CODE from ORDERS_COPY order by ID"));
        QCOMPARE(TMainFormFixture::TabTexts(form),
                 (QStringList{"Source SQLite: select * from ORDERS",
                              "Target SQLite: select CODE from ORDERS_COPY order by ID"}));
        QCOMPARE(form.ChildTabs()->currentIndex(), 1);
        QCOMPARE(TMainFormFixture::SqlWindowOfTab(form, 0)->ResultModel()->rowCount(), 3);
        TSqlForm *target = TMainFormFixture::SqlWindowOfTab(form, 1);
        QVERIFY(target->GridShown());
        QCOMPARE(target->ResultModel()->rowCount(), 2);
        QCOMPARE(target->ResultModel()->Text(1, 0), QStringLiteral("T8"));
        // The target window runs on the target database object, not the source one.
        QVERIFY(target->DB() == TargetDBObject);

        // The destination page's data view stays modal and opens no tab.
        int rows = -1;
        // The handler counts the modal window's result rows and closes it. ShowTargetSqlModal
        // returns only after that, so rows is set by the next check.
        TModalDriver::WhenShown(QStringLiteral("SqlFormDialog"), [&rows](QWidget *dialog) {
            rows = dialog->findChild<TSqlForm *>()->ResultModel()->rowCount();
            dialog->close();
        });
        UTargetSqlRunner::ShowTargetSqlModal(QStringLiteral("select * from ORDERS_COPY"));
        QCOMPARE(rows, 2);
        QCOMPARE(form.ChildTabs()->count(), 2);
    }

    // The wizard's table list holds one row for the source's ORDERS. Clicking the button drawn in
    // that row's second cell opens a tab whose statement uses the schema-qualified, quoted table
    // name.
    void wizardPagesRequestReachesTheMainWindow()
    {
        TMainForm form;
        m_fixture->ShowLoggedOn(form);
        // The all-tables wizard's first page: a row's button asks for that table's rows.
        bool clicked = false;
        TModalDriver::WhenShown(QStringLiteral("WizardHost"), [&clicked](QWidget *host) {
            auto *grid = qobject_cast<TWizardHost *>(host)->CurrentPage()->findChild<QTableWidget *>(
                QStringLiteral("grdTableList"));
            QVERIFY(grid != nullptr && grid->rowCount() == 1);
            const QRect cell = grid->visualItemRect(grid->item(0, 1));
            // The click goes to the centre of the button rectangle the delegate computes from the
            // cell, not to the centre of the cell.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              TGridButtonDelegate::ButtonRect(cell).center());
            // A failed QVERIFY only leaves the lambda, so this flag shows the click was actually
            // sent.
            clicked = true;
            qobject_cast<QDialog *>(host)->reject();
        });
        form.actWizardAllTables->trigger();
        QVERIFY(clicked);
        QCOMPARE(TMainFormFixture::TabTexts(form),
                 QStringList{QStringLiteral("Source SQLite: select * from \"main\".\"ORDERS\"")});
        QCOMPARE(TMainFormFixture::SqlWindowOfTab(form, 0)->ResultModel()->rowCount(), 3);
    }

    // No logon is needed here. The line is logged between Start and Stop and must appear in the
    // log window, and every control of that window must have a name.
    void showLogShowsTheLog()
    {
        TDebugHelper::Start();
        TLog::Global()->Debug(QStringLiteral("a line for the log window"));
        TMainForm form;
        QString shown;
        QStringList unnamed;
        TModalDriver::WhenShown(QStringLiteral("LogViewerForm"), [&shown, &unnamed](QWidget *dialog) {
            shown = Control<QPlainTextEdit>(dialog, "memLog")->toPlainText();
            unnamed = TAccessibleNames::Unnamed(dialog);
            UScreenshot::Save(dialog, QStringLiteral("LogViewerForm"));
            qobject_cast<QDialog *>(dialog)->reject();
        });
        form.actShowLog->trigger();
        TDebugHelper::Stop();
        QVERIFY2(shown.contains(QStringLiteral("a line for the log window")), qPrintable(shown));
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));

        bool tasksShown = false;
        // The task list is a modal dialog too; the handler only records that it opened and rejects
        // it.
        TModalDriver::WhenShown(QStringLiteral("TaskListForm"), [&tasksShown](QWidget *dialog) {
            tasksShown = true;
            qobject_cast<QDialog *>(dialog)->reject();
        });
        form.actScheduledTasks->trigger();
        QVERIFY(tasksShown);
    }

    // At both widths the tab strip fills the width left after the left panel and the splitter
    // handle. For example, at 952 it is 952 minus those two widths.
    void tabStripSpansTheClientArea()
    {
        TMainForm form;
        m_fixture->ShowLoggedOn(form);
        form.actQuerySource->trigger();
        for (const int width : {952, 1300}) {
            form.resize(width, 670);
            // Resizing may be applied asynchronously, so the form's width is polled before the
            // layout is measured.
            QTRY_COMPARE(form.width(), width);
            auto *left = form.findChild<QWidget *>(QStringLiteral("pnlBg"));
            auto *splitter = form.findChild<QSplitter *>(QStringLiteral("Splitter1"));
            QTRY_COMPARE(form.ChildTabs()->width(), form.width() - left->width() - splitter->handleWidth());
        }
    }
};

// QTEST_MAIN builds the application object and runs every private slot of the class as a test.
QTEST_MAIN(TestDBConvertFormManager)
#include "tst_UDBConvertFormManager.moc"
