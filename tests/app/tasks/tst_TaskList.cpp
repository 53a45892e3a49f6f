// The task list on a scheduler in memory: its rows and status texts, the actions a selection
// allows, delete from the last selected row with its question, run, properties and a new
// task for a batch file through the modal forms, and the list without a scheduler.

#include "app/tasks/forms/Props.h"
#include "app/tasks/forms/TaskList.h"
#include "app/tasks/forms/TaskWizard.h"
#include "tests/app/tasks/TFakeTaskScheduler.h"
#include "tests/app/tasks/TFormDriver.h"
#include "tests/support/TAccessibleNames.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/UScreenshot.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// Builds a scheduler in memory from named tasks, opens the task list form on it and checks what a
// user sees and may do, including the modal property and wizard forms it opens. TList holds the
// fake scheduler, the scripted dialogs and the form, and tests fill the scheduler's tasks, run
// infos or failure fields before Open creates the form. A modal form is handled by a WhenModal
// callback registered before the action that opens it, and a question is answered with
// dialogs.Answer before the action that asks it. Task derives the program path from the name, so
// "beta" runs beta.sh under a fixed home directory.
TTaskDefinition Task(const QString &name, TTriggerType kind = ttAtLogon)
{
    TTaskDefinition task;
    task.Name = name;
    task.ApplicationName = QStringLiteral("/home/ann/") + name + QStringLiteral(".sh");
    task.Creator = QStringLiteral("ann");
    task.Trigger.Kind = kind;
    task.Trigger.StartTime = QTime(3, 0);
    task.Trigger.BeginDate = QDate(2026, 12, 1);
    task.Trigger.Days = 2;
    return task;
}

// Fixture for one test: a fake scheduler, scripted answers to questions and messages, and the list
// form, which is created only by Open or by the test itself.
struct TList
{
    TFakeTaskScheduler scheduler;
    TScriptedUserDialogs dialogs;
    // Declared last, so the form is destroyed before the dialogs and the scheduler it was built
    // on, since members are destroyed in reverse order.
    std::unique_ptr<TTaskListForm> form;

    // Each name becomes a task keyed by that name; an empty list gives a scheduler with no tasks,
    // which tests then fill themselves.
    explicit TList(const QStringList &names = {"alpha", "beta", "gamma"})
    {
        for (const QString &name : names)
            scheduler.Tasks.insert(name, Task(name));
    }
    // Tasks and infos must already be in the scheduler, because the list shows what the scheduler
    // holds when the form opens; later changes need acRefresh.
    void Open()
    {
        form = std::make_unique<TTaskListForm>(scheduler);
        form->show();
    }
    QTreeWidget *List() { return Control<QTreeWidget>(form.get(), "ListView"); }
    // Clears first so that rows chosen by an earlier call do not stay selected; rows are top-level
    // indexes in the list's current order.
    void Select(std::initializer_list<int> rows)
    {
        List()->clearSelection();
        for (int row : rows)
            List()->topLevelItem(row)->setSelected(true);
    }
    // Reads column 0, the task name, of every row in display order, so tests can compare both
    // which rows exist and their order.
    QStringList Names()
    {
        QStringList names;
        for (int row = 0; row < List()->topLevelItemCount(); ++row)
            names << List()->topLevelItem(row)->text(0);
        return names;
    }
};

} // namespace

class tst_TaskList : public QObject
{
    Q_OBJECT

private slots:
    // The C locale fixes date, time and status formats, so the expected texts built with QLocale()
    // match the ones the form writes.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void showsEveryTaskWithItsState();
    void actionsFollowTheSelection();
    void deletesFromTheLastSelectedRow();
    void runsTheSelectedTasks();
    void propertiesRefreshTheRow();
    void newTaskForABatchFile();
    void newTaskWizardOpensCentred_data();
    void newTaskWizardOpensCentred();
    void longSchedulesAndDatesAreNotCut();
    void withoutSchedulerOffersOnlyRefresh();
};

void tst_TaskList::showsEveryTaskWithItsState()
{
    // Starts empty so that only the two tasks below are listed.
    TList list(QStringList{});
    list.scheduler.Tasks.insert(QStringLiteral("Nightly copy"),
                                Task(QStringLiteral("Nightly copy"), ttWeekly));
    list.scheduler.Tasks.insert(QStringLiteral("At log-on"), Task(QStringLiteral("At log-on")));
    TTaskRunInfo info;
    info.Status = tsReady;
    info.NextRunTime = QDateTime(QDate(2026, 12, 21), QTime(3, 0));
    info.LastRunTime = QDateTime(QDate(2026, 12, 14), QTime(3, 0));
    list.scheduler.Infos.insert(QStringLiteral("Nightly copy"), info);
    // A run info with no times: both time columns must then read "Never".
    list.scheduler.Infos.insert(QStringLiteral("At log-on"), TTaskRunInfo{tsHasNotRun, {}, {}, {}});
    list.Open();
    QCOMPARE(list.form->windowTitle(), QStringLiteral("Task Scheduler"));
    QCOMPARE(Control<QLabel>(list.form.get(), "pnlTarget")->text(),
             QStringLiteral(" Scheduled tasks on testhost"));
    QTreeWidget *view = list.List();
    QCOMPARE(view->headerItem()->text(2), QStringLiteral("Next Run Time"));
    // The design's width is the narrowest the column is.
    QVERIFY(view->columnWidth(1) >= 200);
    // "Nightly copy" was inserted first, yet "At log-on" is row 0, so the order checked here is by
    // name, not by insertion.
    QCOMPARE(list.Names(), (QStringList{"At log-on", "Nightly copy"}));
    QTreeWidgetItem *weekly = view->topLevelItem(1);
    // The schedule column holds the same text TriggerText makes for an equal weekly trigger; the
    // task name plays no part in that text.
    QCOMPARE(weekly->text(1), UTaskScheduler::TriggerText(Task(QStringLiteral("x"), ttWeekly).Trigger));
    QCOMPARE(weekly->text(2), QLocale().toString(info.NextRunTime, QLocale::ShortFormat));
    QCOMPARE(weekly->text(3), QLocale().toString(info.LastRunTime, QLocale::ShortFormat));
    QCOMPARE(weekly->text(4), QStringLiteral("Ready"));
    QCOMPARE(weekly->text(5), QStringLiteral("ann"));
    // Null next and last run times in row 0 are shown as "Never", not as an empty or invalid date.
    QCOMPARE(view->topLevelItem(0)->text(2), QStringLiteral("Never"));
    QCOMPARE(view->topLevelItem(0)->text(3), QStringLiteral("Never"));
    QCOMPARE(view->topLevelItem(0)->text(4), QStringLiteral("Has not run"));
    list.Select({1});
    UScreenshot::Save(list.form.get(), QStringLiteral("TaskScheduler"));
    QM_VERIFY_ALL_NAMED(list.form.get());

    // A hint's long part goes to the status bar.
    list.form->acNew->showStatusText(list.form->ToolBar);
    QCOMPARE(Control<QStatusBar>(list.form.get(), "StatusBar1")->currentMessage(),
             QStringLiteral("Creates a new task"));
    // The tooltip keeps only the short part of the hint, while the long part went to the status
    // bar above.
    QCOMPARE(list.form->acDelete->toolTip(), QStringLiteral("Delete"));
}

void tst_TaskList::actionsFollowTheSelection()
{
    TList list;
    list.Open();
    QVERIFY(list.form->acNew->isEnabled());
    QVERIFY(!list.form->acRun->isEnabled());
    QVERIFY(!list.form->acDelete->isEnabled());
    QVERIFY(!list.form->acProperties->isEnabled());
    // A real click through the viewport selects row 1 the way a user does, so the form's reaction
    // to a selection change is tested, not just the item state.
    QTest::mouseClick(list.List()->viewport(), Qt::LeftButton, {},
                      list.List()->visualItemRect(list.List()->topLevelItem(1)).center());
    QVERIFY(list.form->acRun->isEnabled());
    QVERIFY(list.form->acProperties->isEnabled());
    // With two rows selected, Delete is on but Properties is off: Properties needs exactly one
    // task, while one row was enough for Run.
    list.Select({0, 2});
    QVERIFY(list.form->acDelete->isEnabled());
    QVERIFY(!list.form->acProperties->isEnabled());
    QCOMPARE(list.form->popSelected->actions().size(), 4);
    QCOMPARE(list.form->popView->actions().size(), 3);
}

void tst_TaskList::deletesFromTheLastSelectedRow()
{
    // Four tasks so that an unselected row (b) and a task the scheduler refuses to delete (c) are
    // both among the rows.
    TList list({"a", "b", "c", "d"});
    list.scheduler.Undeletable.insert(QStringLiteral("c"));
    list.Open();
    list.Select({0, 2, 3});
    // No answer has been scripted yet, so the question is turned down and nothing may be deleted.
    list.form->acDelete->trigger();
    QCOMPARE(list.dialogs.Questions(), QStringList{"Are you sure you want to delete the selected task(s)?"});
    QVERIFY(list.scheduler.Deleted.isEmpty());
    QCOMPARE(list.Names(), (QStringList{"a", "b", "c", "d"}));

    list.dialogs.Answer(true);
    list.form->acDelete->trigger();
    // Rows 0, 2 and 3 are deleted from the last selected row upward, d then c then a; c is still
    // asked of the scheduler even though it refuses.
    QCOMPARE(list.scheduler.Deleted, (QStringList{"d", "c", "a"}));
    // The one that could not be deleted keeps its row, silently.
    QCOMPARE(list.Names(), (QStringList{"b", "c"}));
    QVERIFY(list.dialogs.Messages().isEmpty());
}

void tst_TaskList::runsTheSelectedTasks()
{
    TList list;
    // Replaces the fixture's gamma with a copy that refuses to run on demand, keyed by the same
    // name.
    TTaskDefinition refusing = Task(QStringLiteral("gamma"));
    refusing.AllowRunOnDemand = false;
    list.scheduler.Tasks.insert(refusing.Name, refusing);
    list.Open();
    list.Select({0, 1});
    list.form->acRun->trigger();
    // Only the two runnable tasks are run, in row order, and no message is shown.
    QCOMPARE(list.scheduler.Runs, (QStringList{"alpha", "beta"}));
    QVERIFY(list.dialogs.Messages().isEmpty());
    list.Select({2});
    list.form->acRun->trigger();
    // Running the refusing task gives exactly one message, and it names the task.
    QCOMPARE(list.dialogs.Messages().size(), 1);
    QVERIFY(list.dialogs.Messages().first().text.contains(QStringLiteral("gamma")));
}

void tst_TaskList::propertiesRefreshTheRow()
{
    TList list;
    list.Open();
    QTreeWidgetItem *row = list.List()->topLevelItem(1);
    bool shown = false;
    // Registered before the double-click, because the property dialog is modal and the
    // double-click does not return until the callback has closed it.
    WhenModal<TPropsDlg>([&](TPropsDlg *dialog) {
        shown = true;
        QCOMPARE(dialog->windowTitle(), QStringLiteral("beta Properties"));
        Control<QLineEdit>(dialog, "edtCreator")->setText(QStringLiteral("bob"));
        Click(dialog, "btnOK");
    });
    const QPoint where = list.List()->visualItemRect(row).center();
    // The single click selects the row first, then the double-click on the same point opens its
    // properties.
    QTest::mouseClick(list.List()->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseDClick(list.List()->viewport(), Qt::LeftButton, {}, where);
    QVERIFY(shown);
    QCOMPARE(list.scheduler.Tasks.value(QStringLiteral("beta")).Creator, QStringLiteral("bob"));
    // After OK, both the scheduler's task and the row's creator column hold the new value, so the
    // row is reloaded without a refresh.
    QCOMPARE(list.List()->topLevelItem(1)->text(5), QStringLiteral("bob"));
}

void tst_TaskList::newTaskForABatchFile()
{
    TList list(QStringList{});
    list.Open();
    bool walked = false;
    // The wizard opens already filled with the program and parameters given to
    // NewTaskForApplication below.
    WhenModal<TNewTaskWizard>([&](TNewTaskWizard *wizard) {
        walked = true;
        QCOMPARE(Control<QLineEdit>(wizard, "edtApplicationName")->text(),
                 QStringLiteral("/data/nightly.sh"));
        QCOMPARE(Control<QLineEdit>(wizard, "edtParameters")->text(), QStringLiteral("--quiet"));
        // Leaves the program page; the three Next clicks after picking a schedule go to account
        // info, then Finish, then save.
        Click(wizard, "btnNext");
        QTest::keyClicks(Control<QLineEdit>(wizard, "edtTaskName"), QStringLiteral("Nightly copy"));
        // Index 4 is the start-up schedule, which has no trigger details page.
        Control<QComboBox>(wizard, "ComboBox1")->setCurrentIndex(4);
        Click(wizard, "btnNext");
        Click(wizard, "btnNext");
        Click(wizard, "btnNext");
    });
    // Returns true once the wizard saved a task, and the new task then appears in the list without
    // a refresh.
    QVERIFY(list.form->NewTaskForApplication(QStringLiteral("/data/nightly.sh"), QStringLiteral("--quiet")));
    QVERIFY(walked);
    QCOMPARE(list.scheduler.Tasks.value(QStringLiteral("Nightly copy")).ApplicationName,
             QStringLiteral("/data/nightly.sh"));
    QCOMPARE(list.Names(), QStringList{"Nightly copy"});
}

void tst_TaskList::withoutSchedulerOffersOnlyRefresh()
{
    TList list;
    // A non-empty Unavailable text makes the fake scheduler report that it cannot be used; the
    // form must show that text as it is.
    list.scheduler.Unavailable =
        QStringLiteral("Scheduled tasks run as systemd user timers, but no systemd user manager "
                       "answers (systemctl --user: Failed to connect to bus: No medium found).");
    list.Open();
    QLabel *message = Control<QLabel>(list.form.get(), "lblUnavailable");
    QVERIFY(message->isVisible());
    QCOMPARE(message->text(), list.scheduler.Unavailable);
    QCOMPARE(list.List()->topLevelItemCount(), 0);
    QVERIFY(!list.List()->isEnabled());
    for (QAction *action : {list.form->acNew, list.form->acRun, list.form->acDelete, list.form->acProperties})
        QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
    QVERIFY(list.form->acRefresh->isEnabled());
    // Without a scheduler no wizard is opened and the call returns false.
    QVERIFY(!list.form->NewTaskForApplication(QStringLiteral("/data/nightly.sh")));
    UScreenshot::Save(list.form.get(), QStringLiteral("NoUserManager"));

    // Clearing the text makes the scheduler usable again; acRefresh must hide the message, fill
    // the list and enable New.
    list.scheduler.Unavailable.clear();
    list.form->acRefresh->trigger();
    QVERIFY(!message->isVisible());
    QCOMPARE(list.Names(), (QStringList{"alpha", "beta", "gamma"}));
    QVERIFY(list.form->acNew->isEnabled());
}


void tst_TaskList::newTaskWizardOpensCentred_data()
{
    QTest::addColumn<bool>("listShown");
    // The batch-file dialog asks for the task before its list shows.
    QTest::newRow("for a batch file, the list not shown yet") << false;
    QTest::newRow("from the shown list") << true;
}

void tst_TaskList::newTaskWizardOpensCentred()
{
    QFETCH(bool, listShown);
    TList list(QStringList{});
    // The form is made here rather than by Open, so that in the first row it is never shown.
    list.form = std::make_unique<TTaskListForm>(list.scheduler);
    if (listShown) {
        // Putting the list in the corner means a wizard centred on the list would fail the check,
        // which wants the screen's centre.
        list.form->move(0, 0);
        list.form->show();
    }
    QRect place;
    QRect screen;
    WhenModal<TNewTaskWizard>([&](TNewTaskWizard *wizard) {
        place = wizard->frameGeometry();
        screen = wizard->screen()->availableGeometry();
        UScreenshot::Save(wizard, QStringLiteral("NewTaskWizard-centred"));
        Click(wizard, "btnCancel");
    });
    // Cancel makes NewTaskForApplication return false; the geometry was taken while the wizard was
    // open.
    QVERIFY(!list.form->NewTaskForApplication(QStringLiteral("/data/nightly.sh")));
    QVERIFY(place.isValid());
    // Up to 4 pixels in x plus y are allowed between the wizard's frame centre and the centre of
    // the available screen area.
    QVERIFY2((place.center() - screen.center()).manhattanLength() <= 4,
             qPrintable(QStringLiteral("the wizard is at %1,%2 %3x%4 on a screen of %5x%6")
                            .arg(place.x())
                            .arg(place.y())
                            .arg(place.width())
                            .arg(place.height())
                            .arg(screen.width())
                            .arg(screen.height())));
}

void tst_TaskList::longSchedulesAndDatesAreNotCut()
{
    TList list(QStringList{});
    TTaskDefinition task = Task(QStringLiteral("Nightly copy"), ttDaily);
    task.Trigger.StartTime = QTime(14, 35);
    list.scheduler.Tasks.insert(task.Name, task);
    TTaskRunInfo info;
    info.Status = tsReady;
    info.NextRunTime = QDateTime(QDate(2026, 12, 21), QTime(14, 35));
    info.LastRunTime = QDateTime(QDate(2026, 12, 20), QTime(14, 35));
    list.scheduler.Infos.insert(task.Name, info);
    list.Open();
    QTreeWidget *view = list.List();
    QTreeWidgetItem *row = view->topLevelItem(0);
    // The daily schedule text starts with its time, 14:35, which with the dates below gives the
    // longest texts the columns must hold.
    QVERIFY(row->text(1).startsWith(QStringLiteral("At 14:35")));
    for (int column : {1, 2, 3}) {
        // Measured in the list's own font; the check is strict, so text exactly as wide as its
        // column counts as cut.
        const int needed = view->fontMetrics().horizontalAdvance(row->text(column));
        QVERIFY2(needed < view->columnWidth(column),
                 qPrintable(QStringLiteral("column %1 is %2 wide for \"%3\" of %4")
                                .arg(column)
                                .arg(view->columnWidth(column))
                                .arg(row->text(column))
                                .arg(needed)));
    }
    UScreenshot::Save(list.form.get(), QStringLiteral("TaskScheduler-long"));
}

QTEST_MAIN(tst_TaskList)
#include "tst_TaskList.moc"
