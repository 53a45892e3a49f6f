// A copy made end to end from the main window on SQLite files, as a person makes it: logged
// on through the logon window, the wizard started from the menu and walked to the run page,
// the target's rows compared value by value, the session saved from the run page and the
// wizard closed. The start dialog then lists the session among its kind's recent files; the
// session reopened from that list, and through the open-session action, shows its summary
// and copies the same rows again (Replace). For a table into a table and for all tables of
// a schema. A session file that cannot be opened is named in the failure.

#include "app/UApp.h"
#include "app/UExceptionStat.h"
#include "app/forms/UStartTaskDlg.h"
#include "foundation/UAppServices.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UMemoryLogAppender.h"
#include "foundation/forms/USqlEditor.h"
#include "tests/app/forms/TMainFormFixture.h"
#include "tests/support/TScriptedFileDialogs.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/TWizardWalk.h"
#include "tests/support/UScreenshot.h"
#include "wizard/forms/framework/UItemMapColumnViews.h"
#include "wizard/forms/framework/USessionManager.h"
#include "wizard/forms/framework/UWizardDlg.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace UWizardWalk;

namespace {
// The tables a side's object browser lists.
QStringList BrowsedTables(QWidget *form, const char *tree)
{
    QStringList names;
    for (QTreeWidgetItem *item : Find<QTreeWidget>(form, tree)
                                     ->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive))
        if (item->parent() != nullptr && item->parent()->text(0) == QLatin1String("Tables"))
            names << item->text(0);
    return names;
}

QStringList MenuTexts(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *action : menu.actions())
        texts << action->text();
    return texts;
}
} // namespace

class TestMainFormSessions : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_settings;
    std::unique_ptr<TMainFormFixture> m_fixture;
    // The window path's manager: it asks for the file when the run page saves.
    TSessionManager m_sessionManager;

    // The tables of each kind's copy, the target holding rows that a Replace must drop.
    void MakeTables(bool allTables)
    {
        TProgramDatabase &source = *m_fixture->Source;
        TProgramDatabase &target = *m_fixture->Target;
        if (!allTables) {
            m_fixture->MakeTargetTable(QStringLiteral("ORDERS_COPY"));
            return;
        }
        source.Exec(QStringLiteral("create table EMP (EMPNO integer, ENAME varchar(10))"));
        source.Exec(QStringLiteral("insert into EMP values (7369, 'SMITH'), (7499, 'ALL''EN')"));
        source.Exec(QStringLiteral("create table DEPT (DEPTNO integer, DNAME varchar(14), LOC varchar(13))"));
        source.Exec(
            QStringLiteral("insert into DEPT values (10, 'ACCOUNTING', null), (20, 'RESEARCH', 'DALLAS')"));
        // EMP exists in the target; DEPT is made by the first run.
        target.Exec(QStringLiteral("create table EMP (EMPNO integer, ENAME varchar(10))"));
    }

    void SpoilTarget(bool allTables)
    {
        TProgramDatabase &target = *m_fixture->Target;
        if (!allTables) {
            target.Exec(QStringLiteral("insert into ORDERS_COPY values (9, 'old', 0)"));
            return;
        }
        target.Exec(QStringLiteral("insert into EMP values (1, 'OLD')"));
        if (target.HasTable(QStringLiteral("DEPT")))
            target.Exec(QStringLiteral("delete from DEPT where DEPTNO = 10"));
    }

    QStringList TargetRows(bool allTables)
    {
        TProgramDatabase &target = *m_fixture->Target;
        if (!allTables)
            return Flat(target.Rows(QStringLiteral("select ID, CODE, PRICE from ORDERS_COPY order by ID")));
        if (!target.HasTable(QStringLiteral("DEPT")))
            return {QStringLiteral("no DEPT")};
        return Flat(target.Rows(QStringLiteral("select 'EMP', EMPNO, ENAME, null from EMP union all "
                                               "select 'DEPT', DEPTNO, DNAME, LOC from DEPT order by 1, 2")));
    }

    static QStringList ExpectedRows(bool allTables)
    {
        if (!allTables)
            return {QStringLiteral("1|A1|2.5"), QStringLiteral("2|B'2|4"), QStringLiteral("3|C3|<null>")};
        return {QStringLiteral("DEPT|10|ACCOUNTING|<null>"), QStringLiteral("DEPT|20|RESEARCH|DALLAS"),
                QStringLiteral("EMP|7369|SMITH|<null>"), QStringLiteral("EMP|7499|ALL'EN|<null>")};
    }

    // From the first page to the run page of a new wizard; the run starts with the last Next.
    static void WalkToTheRun(TWizardHost *host, bool allTables)
    {
        TWizardDlg *source = host->CurrentPage();
        if (!allTables) {
            Choose(Find<QComboBox>(source, "cbbSourceTable"), QStringLiteral("ORDERS"));
            Next(source);
            ReplaceOrdersCopyAndRun(host, source);
            return;
        }
        auto *tables = Find<QTableWidget>(source, "grdTableList");
        QTest::mouseClick(Find<QPushButton>(source, "btnSelectNone"), Qt::LeftButton);
        for (const char *name : {"EMP", "DEPT"})
            ClickBox(*tables, RowOf(*tables, 1, QLatin1String(name)));
        Next(source);
        TWizardDlg *dest = host->CurrentPage();
        QVERIFY(dest != source);
        QTest::mouseClick(Find<QRadioButton>(dest, "rbReplace"), Qt::LeftButton);
        Next(dest);
        TWizardDlg *itemMap = host->CurrentPage();
        QVERIFY(itemMap != dest);
        auto *map = Find<QTableWidget>(itemMap, "grdTables");
        QCOMPARE(map->rowCount(), 2);
        QCOMPARE(UItemMapGrid::DestNameAt(*map, RowOf(*map, 1, QStringLiteral("EMP"))), QStringLiteral("EMP"));
        QCOMPARE(UItemMapGrid::DestNameAt(*map, RowOf(*map, 1, QStringLiteral("DEPT"))),
                 QStringLiteral("To Be Created"));
        Next(itemMap);
        TWizardDlg *summary = host->CurrentPage();
        QVERIFY(qobject_cast<TSummaryDlg *>(summary) != nullptr);
        Next(summary);
    }

    // From the one-item source page just left: ORDERS_COPY replaced, then the summary's Next.
    static void ReplaceOrdersCopyAndRun(TWizardHost *host, const TWizardDlg *source)
    {
        TWizardDlg *dest = host->CurrentPage();
        QVERIFY(dest != source);
        Choose(Find<QComboBox>(dest, "cbbDestTable"), QStringLiteral("ORDERS_COPY"));
        Choose(Find<QComboBox>(dest, "cbbLoadType"), QStringLiteral("Replace"));
        Next(dest);
        TWizardDlg *summary = host->CurrentPage();
        QVERIFY(qobject_cast<TSummaryDlg *>(summary) != nullptr);
        Next(summary);
    }

    // A reopened session: its summary first; Next runs it. What the summary showed and the
    // rows after the run are kept for the test to compare.
    void RunLoaded(TWizardHost *host, bool allTables, const TScriptedUserDialogs &dialogs, QString &summary,
                   QStringList &rows)
    {
        TWizardDlg *page = host->CurrentPage();
        if (qobject_cast<TSummaryDlg *>(page) == nullptr) {
            summary = QStringLiteral("not on the summary but on ") + page->windowTitle();
            return;
        }
        summary = Find<QPlainTextEdit>(page, "memSummary")->toPlainText();
        UScreenshot::Save(host, QStringLiteral("Summary-") + QLatin1String(QTest::currentDataTag()));
        SpoilTarget(allTables);
        Next(page);
        QVERIFY(qobject_cast<TConvertDlg *>(host->CurrentPage()) != nullptr);
        rows = TargetRows(allTables);
        CloseFromRunPage(host, dialogs);
    }

private slots:
    void initTestCase()
    {
        TMainFormFixture::InitApplication(m_settings.path());
        SessionManager = &m_sessionManager;
    }

    void cleanupTestCase()
    {
        SessionManager = nullptr;
        TApp::FreeSingleton();
    }

    void init() { m_fixture = std::make_unique<TMainFormFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void sessionMadeFromTheMenuIsReopenedAndRunAgain_data()
    {
        QTest::addColumn<QString>("wizardAction");
        QTest::addColumn<QString>("openAction");
        QTest::addColumn<QString>("convertType");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("summaryStart");
        QTest::newRow("table") << "actWizardTable"
                               << "actOpenTableSession"
                               << "TableToTable"
                               << "orders.uld"
                               << "From : ";
        QTest::newRow("all tables") << "actWizardAllTables"
                                    << "actOpenAllTableSession"
                                    << "TableSetToTableSet"
                                    << "schema.ula"
                                    << "From : main\nTo : main";
    }
    void sessionMadeFromTheMenuIsReopenedAndRunAgain()
    {
        QFETCH(QString, wizardAction);
        QFETCH(QString, openAction);
        QFETCH(QString, convertType);
        QFETCH(QString, fileName);
        QFETCH(QString, summaryStart);
        const bool allTables = convertType == QLatin1String("TableSetToTableSet");
        MakeTables(allTables);
        SpoilTarget(allTables);
        TScriptedUserDialogs messages;
        const QString session = m_fixture->FilePath(fileName);

        // The window asks for the logon by itself; the start dialog then shows no recent file yet.
        TMainForm form;
        m_fixture->LogOnWhenAsked();
        QStringList recentAtStart{QStringLiteral("start dialog not shown")};
        TModalDriver::WhenShown(QStringLiteral("StartTaskDlg"), [&](QWidget *dialog) {
            recentAtStart = MenuTexts(*qobject_cast<TStartTaskDlg *>(dialog)->SessionsMenu(convertType));
            Click(dialog, "btnClose");
        });
        form.show();
        QTRY_VERIFY(form.actLogoff->isEnabled());
        QTRY_COMPARE(recentAtStart, QStringList());

        // A new copy from the menu: walked, run, saved from the run page, closed.
        QStringList rowsOfTheRun;
        bool closed = false;
        QStringList browsedBefore, browsedAfter;
        WhenWizardShown([&](TWizardHost *host) {
            browsedBefore = BrowsedTables(&form, "tvTargetDB");
            WalkToTheRun(host, allTables);
            // The tables the copy made are in the browser behind the wizard once the run ends.
            browsedAfter = BrowsedTables(&form, "tvTargetDB");
            QVERIFY(qobject_cast<TConvertDlg *>(host->CurrentPage()) != nullptr);
            UScreenshot::Save(host, QStringLiteral("Run-") + QLatin1String(QTest::currentDataTag()));
            rowsOfTheRun = TargetRows(allTables);
            AnswerSaveDialog(session);
            QTest::mouseClick(Find<QPushButton>(host->CurrentPage(), "btnSaveConfig"), Qt::LeftButton);
            CloseFromRunPage(host, messages);
            closed = !host->isVisible();
        });
        Action(&form, wizardAction)->trigger();
        QCOMPARE(rowsOfTheRun, ExpectedRows(allTables));
        QVERIFY(closed);
        QVERIFY(QFile::exists(session));
        if (allTables) {
            QVERIFY2(!browsedBefore.contains(QStringLiteral("DEPT")), qPrintable(browsedBefore.join(' ')));
            QVERIFY2(browsedAfter.contains(QStringLiteral("DEPT")), qPrintable(browsedAfter.join(' ')));
        } else {
            QCOMPARE(browsedAfter, browsedBefore);
        }

        // The start dialog lists it; the list's entry opens it in its summary.
        QStringList recent;
        QString summary;
        QStringList rowsOfTheRerun;
        TModalDriver::WhenShown(QStringLiteral("StartTaskDlg"), [&](QWidget *dialog) {
            UScreenshot::Save(dialog,
                              QStringLiteral("StartTaskDlg-") + QLatin1String(QTest::currentDataTag()));
            QMenu *menu = qobject_cast<TStartTaskDlg *>(dialog)->SessionsMenu(convertType);
            recent = MenuTexts(*menu);
            if (recent.isEmpty()) {
                Click(dialog, "btnClose");
                return;
            }
            const QWidget *arrow = menu->parentWidget()->findChild<QToolButton *>(
                allTables ? QStringLiteral("btnAllSessions") : QStringLiteral("btnTableSessions"));
            menu->popup(arrow->mapToGlobal(QPoint(0, arrow->height())));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            UScreenshot::Save(menu,
                              QStringLiteral("RecentSessions-") + QLatin1String(QTest::currentDataTag()));
            WhenWizardShown(
                [&](TWizardHost *host) { RunLoaded(host, allTables, messages, summary, rowsOfTheRerun); });
            QTest::mouseClick(menu, Qt::LeftButton, {},
                              menu->actionGeometry(menu->actions().first()).center());
        });
        Click(&form, "btnTaskList");
        QCOMPARE(recent, QStringList{session});
        QVERIFY2(summary.startsWith(summaryStart), qPrintable(summary));
        QCOMPARE(rowsOfTheRerun, ExpectedRows(allTables));
        QTRY_VERIFY(TModalDriver::Shown(QStringLiteral("StartTaskDlg-") +
                                        QLatin1String(QTest::currentDataTag())) == nullptr);

        // The open-session action with the file chosen: the same summary, the same copy.
        TScriptedFileDialogs files{session};
        QString summaryOpened;
        rowsOfTheRerun.clear();
        WhenWizardShown(
            [&](TWizardHost *host) { RunLoaded(host, allTables, messages, summaryOpened, rowsOfTheRerun); });
        Action(&form, openAction)->trigger();
        QCOMPARE(files.Requests().size(), 1);
        QCOMPARE(summaryOpened, summary);
        QCOMPARE(rowsOfTheRerun, ExpectedRows(allTables));

        // Nothing went wrong on the way.
        QVERIFY2(messages.Messages().isEmpty(), qPrintable(messages.MessageTexts().join(QLatin1Char('\n'))));
    }

    // During a copy, Escape and the close box of the wizard and a close of the main window
    // leave every window open and say, on the run page and in the status bar, that the copy
    // must be stopped first; after Stop the wizard closes as usual. The status bar says so
    // while the copy runs: the main window's own close box does not reach the program while
    // the wizard is modal.
    void closingDuringACopyIsRefusedWithAWord()
    {
        m_fixture->MakeTargetTable(QStringLiteral("ORDERS_COPY"));
        m_fixture->Source->Exec(QStringLiteral("delete from ORDERS"));
        m_fixture->Source->Exec(QStringLiteral("insert into ORDERS with recursive n(i) as (select 1 union "
                                               "all select i + 1 from n where i < 30000) "
                                               "select i, 'C' || i, i / 4.0 from n"));
        TScriptedUserDialogs messages;
        TMainForm form;
        m_fixture->LogOnNow(form);
        bool startClosed = false;
        TModalDriver::WhenShown(QStringLiteral("StartTaskDlg"), [&startClosed](QWidget *dialog) {
            Click(dialog, "btnClose");
            startClosed = true;
        });
        form.show();
        QTRY_VERIFY(startClosed);
        // As the window path has it: the copy lets the window's events run.
        UAppServices::InstallEventLoopPump();
        const auto noPump = qScopeGuard([] { UAppServices::SetMessagePump(nullptr); });
        struct TSeen
        {
            bool WizardOpen = false, MainOpen = false, StillRunning = false;
            QStringList Notes;
            QString Status;
        };
        QList<TSeen> seen;
        bool closedAfterStop = false;
        QString statusWhileRunning;
        int rowsCopied = -1;
        WhenWizardShown([&](TWizardHost *host) {
            TWizardDlg *source = host->CurrentPage();
            Choose(Find<QComboBox>(source, "cbbSourceTable"), QStringLiteral("ORDERS"));
            Next(source);
            const auto tries =
                std::vector<std::function<void()>>{[host] { QTest::keyClick(host, Qt::Key_Escape); },
                                                   [host] { host->close(); }, [&form] { form.close(); }};
            QTimer::singleShot(0, host, [&, host, tries] {
                statusWhileRunning = form.statusBar()->currentMessage();
                auto *memo = Find<QPlainTextEdit>(host->CurrentPage(), "memOutput");
                for (const auto &attempt : tries) {
                    form.statusBar()->clearMessage();
                    const QStringList before = memo->toPlainText().split('\n');
                    attempt();
                    TSeen now;
                    now.WizardOpen = host->isVisible();
                    now.MainOpen = form.isVisible();
                    now.StillRunning = Find<QPushButton>(host->CurrentPage(), "btnStop")->isEnabled();
                    now.Notes = memo->toPlainText().split('\n').mid(before.size());
                    now.Status = form.statusBar()->currentMessage();
                    seen << now;
                }
                UScreenshot::Save(host, QStringLiteral("run page, close refused"));
                UScreenshot::Save(&form, QStringLiteral("main window, close refused"));
                QTest::mouseClick(Find<QPushButton>(host->CurrentPage(), "btnStop"), Qt::LeftButton);
            });
            ReplaceOrdersCopyAndRun(host, source);
            rowsCopied = m_fixture->Target->Rows(QStringLiteral("select count(*) from ORDERS_COPY"))
                             .front()
                             .front()
                             .toInt();
            CloseFromRunPage(host, messages);
            closedAfterStop = !host->isVisible();
        });
        form.actWizardTable->trigger();
        const QString text =
            QStringLiteral("The copy is still running: press Stop and let it end before closing.");
        QCOMPARE(seen.size(), 3);
        for (const TSeen &attempt : seen) {
            QVERIFY(attempt.WizardOpen);
            QVERIFY(attempt.MainOpen);
            QVERIFY(attempt.StillRunning);
            QCOMPARE(attempt.Notes, QStringList{text});
            QCOMPARE(attempt.Status, text);
        }
        QVERIFY(closedAfterStop);
        QVERIFY2(rowsCopied < 30000, "the copy ran to its end before Stop");
        // The main window's status bar tells of the running copy all along, and of none after.
        QCOMPARE(statusWhileRunning,
                 QStringLiteral("A copy is running: stop it on its run page before closing."));
        QCOMPARE(form.statusBar()->currentMessage(), QString());
        QVERIFY(form.isVisible());
    }

    // A query the database refuses is shown on its page in an error box, and the person goes
    // on: the clean run that follows opens no exception report.
    void handledErrorIsNoFaultOfALaterCleanRun()
    {
        MakeTables(false);
        TScriptedUserDialogs messages;
        QStringList reports;
        TExceptionStat::SetReportDialog([&reports](const QString &message) { reports << message; });
        TApp::Instance()->StartLogs();
        const auto stopLogs = qScopeGuard([] {
            TApp::Instance()->StopLogs();
            TExceptionStat::SetReportDialog(nullptr);
        });
        TMainForm form;
        m_fixture->LogOnWhenAsked();
        TModalDriver::WhenShown(QStringLiteral("StartTaskDlg"),
                                [](QWidget *dialog) { Click(dialog, "btnClose"); });
        form.show();
        QTRY_VERIFY(form.actLogoff->isEnabled());

        QList<TScriptedUserDialogs::TMessage> refused;
        QStringList rows;
        WhenWizardShown([&](TWizardHost *host) {
            TWizardDlg *source = host->CurrentPage();
            auto *editor = Find<TSqlEditor>(source, "edtSql");
            editor->setFocus();
            QTest::keyClicks(editor, QStringLiteral("select NOPE from ORDERS"));
            Next(source);
            QCOMPARE(host->CurrentPage(), source);
            refused = messages.Messages();
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("select ID, CODE, PRICE from ORDERS"));
            Next(source);
            ReplaceOrdersCopyAndRun(host, source);
            QVERIFY(qobject_cast<TConvertDlg *>(host->CurrentPage()) != nullptr);
            rows = TargetRows(false);
            CloseFromRunPage(host, messages);
        });
        Action(&form, QStringLiteral("actWizardQuery"))->trigger();
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.first().type, mtError);
        QVERIFY2(refused.first().text.contains(QStringLiteral("NOPE")), qPrintable(refused.first().text));
        QCOMPARE(rows, ExpectedRows(false));
        QCOMPARE(reports, QStringList());
    }

    // A copy whose target refuses a row ends with the exception report; while it is up, the
    // main window's status bar no longer says that a copy is running.
    void statusBarIsClearWhileACopysReportIsUp()
    {
        m_fixture->Target->Exec(
            QStringLiteral("create table ORDERS_STRICT (ID integer, CODE varchar(10), PRICE real not null)"));
        TScriptedUserDialogs messages;
        QStringList reports;
        QStringList statusAtReport;
        TMainForm form;
        TExceptionStat::SetReportDialog([&](const QString &message) {
            reports << message;
            statusAtReport << form.statusBar()->currentMessage();
            UScreenshot::Save(&form, QStringLiteral("MainForm-ReportAfterCopy"));
        });
        TApp::Instance()->StartLogs();
        const auto stopLogs = qScopeGuard([] {
            TApp::Instance()->StopLogs();
            TExceptionStat::SetReportDialog(nullptr);
        });
        m_fixture->ShowLoggedOn(form);
        QStringList rows;
        WhenWizardShown([&](TWizardHost *host) {
            TWizardDlg *source = host->CurrentPage();
            Choose(Find<QComboBox>(source, "cbbSourceTable"), QStringLiteral("ORDERS"));
            Next(source);
            TWizardDlg *dest = host->CurrentPage();
            QVERIFY(dest != source);
            Choose(Find<QComboBox>(dest, "cbbDestTable"), QStringLiteral("ORDERS_STRICT"));
            Next(dest);
            Next(host->CurrentPage());
            QVERIFY(qobject_cast<TConvertDlg *>(host->CurrentPage()) != nullptr);
            rows = Flat(m_fixture->Target->Rows(QStringLiteral("select ID from ORDERS_STRICT order by ID")));
            CloseFromRunPage(host, messages);
        });
        Action(&form, QStringLiteral("actWizardTable"))->trigger();
        // The row without a price is refused; the others are copied.
        QCOMPARE(rows, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        QCOMPARE(reports, QStringList{QStringLiteral("Convert Has Exception.")});
        QCOMPARE(statusAtReport, QStringList{QString()});
        QCOMPARE(form.statusBar()->currentMessage(), QString());
    }

    // A file of the kind that does not load, and one that is gone (a recent file since moved):
    // no wizard, and the failure names the file.
    void sessionThatCannotBeOpenedIsNamed_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no item map")
            << QStringList{"ConvertType=TableSetToTableSet",
                           "SourceType=TableSet",
                           "DestType=TableSet",
                           "SourceSchema=main",
                           "SelectedItems=ORDERS",
                           "DestSchema=main",
                           "LoadType=Append"}
            << "Can not load session file %1: TableMaps entry 1 \"\": fewer than 3 parts";
        QTest::newRow("gone") << QStringList() << "Session file: %1 does not exist.";
    }
    void sessionThatCannotBeOpenedIsNamed()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, reason);
        const QString file = lines.isEmpty() ? m_fixture->FilePath(QStringLiteral("gone.ula"))
                                             : m_fixture->WriteSessionLines(QStringLiteral("bad.ula"), lines);
        TMainForm form;
        m_fixture->LogOnNow(form);
        TMemoryLogAppender errors;
        errors.SetErrorLevel();
        TLog::Global()->AddAppender(&errors);
        TScriptedFileDialogs files{file};
        bool wizardShown = false;
        TModalDriver::WhenShown(QStringLiteral("WizardHost"), [&wizardShown](QWidget *host) {
            wizardShown = true;
            host->close();
        });
        form.actOpenAllTableSession->trigger();
        TLog::Global()->RemoveAppender(&errors);
        QVERIFY(!wizardShown);
        QVERIFY2(errors.GetText().contains(reason.arg(file)), qPrintable(errors.GetText()));
    }
};

QTEST_MAIN(TestMainFormSessions)
#include "tst_UMainFormSessions.moc"
