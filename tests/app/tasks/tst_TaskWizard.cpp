// The new-task wizard on a scheduler in memory, driven as a person would: every kind of
// schedule walked to Finish, the Next and Back rules, the question before a task is
// replaced, and a task that runs this program itself.

#include "app/tasks/forms/TaskWizard.h"
#include "tests/app/tasks/TFakeTaskScheduler.h"
#include "tests/app/tasks/TFormDriver.h"
#include "tests/support/TAccessibleNames.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/UScreenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>

namespace {

// Drives the new-task wizard page by page through its Next and Back buttons on a scheduler in
// memory, then checks the saved task definition, the questions and messages shown and which
// controls are enabled. TWizard builds and shows the wizard in its constructor, so scheduler state
// the wizard shows when built needs a wizard made again after it is set, as the lingering test
// does. ToDetails fills the program, task name and schedule; the data rows show indexes 0 to 5 as
// one time, daily, weekly, monthly, start-up and log-on. Expected builds the trigger to compare
// against, dated today. Batch, the program used throughout, has a space in its path.
const QString Batch = QStringLiteral("/home/ann/nightly copy.sh");

// Fixture owning one shown wizard plus the fake scheduler and scripted dialogs it reports to.
struct TWizard
{
    TFakeTaskScheduler scheduler;
    TScriptedUserDialogs dialogs;
    std::unique_ptr<TNewTaskWizard> wizard;

    TWizard()
    {
        wizard = std::make_unique<TNewTaskWizard>(scheduler);
        wizard->show();
    }
    template <class T> T *Get(const char *name) { return Control<T>(wizard.get(), name); }
    void Next() { Click(wizard.get(), "btnNext"); }
    void Back() { Click(wizard.get(), "btnBack"); }
    // From the first page to "Trigger Details" (or "Account Info" for the start-up kinds).
    void ToDetails(int schedule, const QString &name = QStringLiteral("Nightly copy"))
    {
        // An absolute path, so the program page lets Next through to the task name page.
        Get<QLineEdit>("edtApplicationName")->setText(Batch);
        Next();
        QTest::keyClicks(Get<QLineEdit>("edtTaskName"), name);
        Get<QComboBox>("ComboBox1")->setCurrentIndex(schedule);
        Next();
    }
    void Check(const char *name) { Get<QCheckBox>(name)->setChecked(true); }
};

// Builds the trigger the wizard should save; BeginDate is today because that is what the wizard
// saves unless a date is picked, and the once row overrides it.
TTaskTrigger Expected(TTriggerType kind, QTime time, int days = 0, quint32 monthDays = 0, int months = 0,
                      int week = 1)
{
    TTaskTrigger trigger;
    trigger.Kind = kind;
    trigger.BeginDate = QDate::currentDate();
    trigger.StartTime = time;
    trigger.Days = days;
    trigger.MonthDays = monthDays;
    trigger.Months = months;
    trigger.Week = week;
    return trigger;
}

} // namespace

class tst_TaskWizard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void walksEveryScheduleToFinish_data();
    void walksEveryScheduleToFinish();
    void nextNeedsNameAndDays();
    void replacingAskedFirst();
    void backToTaskNameDropsTheTask_data();
    void backToTaskNameDropsTheTask();
    void ownProgramMustSayWhatToRun();
    void runWhileLoggedOffTurnsLingeringOn();
    void failedSaveKeepsTheWizardOpen();
};

void tst_TaskWizard::walksEveryScheduleToFinish_data()
{
    QTest::addColumn<int>("schedule");
    QTest::addColumn<std::function<void(TWizard &)>>("details");
    QTest::addColumn<TTaskTrigger>("trigger");
    // The once schedule keeps the picked date, not today.
    TTaskTrigger once = Expected(ttOnce, QTime(22, 15));
    once.BeginDate = QDate(2027, 3, 1);
    QTest::newRow("one time only") << 0 << std::function<void(TWizard &)>([](TWizard &w) {
        w.Get<QTimeEdit>("dtpOnceTime")->setTime(QTime(22, 15));
        w.Get<QDateEdit>("dtpOnceDate")->setDate(QDate(2027, 3, 1));
    }) << once;
    QTest::newRow("daily") << 1 << std::function<void(TWizard &)>([](TWizard &w) {
        w.Get<QTimeEdit>("dtpDailyTime")->setTime(QTime(2, 30));
        // Today is picked so the saved begin date equals Expected's default.
        w.Get<QDateEdit>("dtpDailyDate")->setDate(QDate::currentDate());
    }) << Expected(ttDaily, QTime(2, 30));
    QTest::newRow("weekly, Monday and Friday") << 2 << std::function<void(TWizard &)>([](TWizard &w) {
        w.Get<QTimeEdit>("dtpWeeklyTime")->setTime(QTime(7, 0));
        w.Check("ckbMonday");
        w.Check("ckbFriday");
    }) << Expected(ttWeekly, QTime(7, 0), 34);
    QTest::newRow("monthly, day 31 of Jan and Dec") << 3 << std::function<void(TWizard &)>([](TWizard &w) {
        w.Get<QTimeEdit>("dtpMonthlyTime")->setTime(QTime(1, 0));
        w.Get<QSpinBox>("seMonthDay")->setValue(31);
        w.Check("ckbJan");
        w.Check("ckbDec");
    }) << Expected(ttMonthlyDate, QTime(1, 0), 0, quint32(1) << 30, 2049);
    QTest::newRow("monthly, last Saturday of Feb") << 3 << std::function<void(TWizard &)>([](TWizard &w) {
        w.Get<QTimeEdit>("dtpMonthlyTime")->setTime(QTime(1, 0));
        Click(w.wizard.get(), "rbMonthlyDow");
        w.Get<QComboBox>("cbWhichWeek")->setCurrentIndex(4);
        w.Get<QComboBox>("cbDaysOfTheWeek")->setCurrentIndex(6);
        w.Check("ckbFeb");
    }) << Expected(ttMonthlyDow, QTime(1, 0), 64, 0, 2, 5);
    // Start-up and log-on rows have no details step, so their callback is empty and the wizard
    // skips straight to account info.
    QTest::newRow("at start-up") << 4 << std::function<void(TWizard &)>() << Expected(ttAtStartup, QTime());
    QTest::newRow("at log-on") << 5 << std::function<void(TWizard &)>() << Expected(ttAtLogon, QTime());
}

void tst_TaskWizard::walksEveryScheduleToFinish()
{
    QFETCH(int, schedule);
    QFETCH(std::function<void(TWizard &)>, details);
    QFETCH(TTaskTrigger, trigger);
    TWizard w;
    QCOMPARE(w.wizard->windowTitle(), QStringLiteral("Scheduled task wizard"));
    QVERIFY(!w.Get<QPushButton>("btnBack")->isEnabled());
    QVERIFY(w.Get<QPlainTextEdit>("memComments")->toPlainText().isEmpty());
    // Quotes and a space in the parameters must be saved exactly as typed.
    QTest::keyClicks(w.Get<QLineEdit>("edtParameters"), QStringLiteral("--quiet \"a b\""));
    QTest::keyClicks(w.Get<QLineEdit>("edtWorkDir"), QStringLiteral("/home/ann"));
    QTest::keyClicks(w.Get<QPlainTextEdit>("memComments"), QStringLiteral("every night"));
    // Screenshots are saved only for the weekly row, plus the monthly details and start-up finish
    // pages below, so each page is captured once.
    const bool screenshots = schedule == 2;
    if (screenshots)
        UScreenshot::Save(w.wizard.get(), QStringLiteral("CustomData"));
    // Every control a person can reach on each page is named for a screen reader.
    QM_VERIFY_ALL_NAMED(w.wizard.get());
    w.ToDetails(schedule);
    // Only the time-based kinds have a callback, and only they show the Trigger Details page.
    if (details) {
        QCOMPARE(w.wizard->CurrentPage(), int(TNewTaskWizard::pgTriggerDetails));
        QCOMPARE(w.Get<QLabel>("lblPageTitle")->text(), QStringLiteral("Trigger Details"));
        details(w);
        QM_VERIFY_ALL_NAMED(w.wizard.get());
        if (screenshots || schedule == 3)
            UScreenshot::Save(w.wizard.get(),
                              QStringLiteral("TriggerDetails-%1").arg(QTest::currentDataTag()));
        w.Next();
    }
    // The start-up kinds have no details.
    QCOMPARE(w.wizard->CurrentPage(), int(TNewTaskWizard::pgAccountInfo));
    // The account defaults to the user running the test.
    QCOMPARE(w.Get<QLineEdit>("edtAccount")->text(), UTaskScheduler::CurrentUserName());
    if (screenshots)
        UScreenshot::Save(w.wizard.get(), QStringLiteral("AccountInfo"));
    QM_VERIFY_ALL_NAMED(w.wizard.get());
    w.Next();
    QM_VERIFY_ALL_NAMED(w.wizard.get());
    QCOMPARE(w.Get<QPushButton>("btnNext")->text(), QStringLiteral("&Finish"));
    QCOMPARE(w.Get<QLabel>("lblTaskResult")->text(), QStringLiteral("Nightly copy"));
    // Start-up and log-on have no start time the user chooses, so the expected trigger takes
    // whatever time the wizard's task holds before comparing.
    if (!trigger.IsTimeKind())
        trigger.StartTime = w.wizard->Task()->Trigger.StartTime;
    QCOMPARE(w.Get<QLabel>("lblTaskNextTime")->text(), UTaskScheduler::TriggerText(trigger));
    if (screenshots || schedule == 4)
        UScreenshot::Save(w.wizard.get(), QStringLiteral("Finish-%1").arg(QTest::currentDataTag()));
    // Nothing is saved until Finish is pressed.
    QVERIFY(w.scheduler.Saved.isEmpty());
    w.Next();
    QCOMPARE(w.wizard->result(), int(QDialog::Accepted));
    QCOMPARE(w.scheduler.Saved, QStringList{"Nightly copy"});
    const TTaskDefinition saved = w.scheduler.Tasks.value(QStringLiteral("Nightly copy"));
    QCOMPARE(saved.Trigger, trigger);
    QCOMPARE(saved.ApplicationName, Batch);
    QCOMPARE(saved.Parameters, QStringLiteral("--quiet \"a b\""));
    QCOMPARE(saved.WorkDir, QStringLiteral("/home/ann"));
    QCOMPARE(saved.Comment, QStringLiteral("every night"));
    QCOMPARE(saved.Creator, UTaskScheduler::CurrentUserName());
    QVERIFY(saved.Enabled);
}

void tst_TaskWizard::nextNeedsNameAndDays()
{
    TWizard w;
    w.Get<QLineEdit>("edtApplicationName")->setText(Batch);
    w.Next();
    // Six schedule kinds, with one time only as the default.
    QCOMPARE(w.Get<QComboBox>("ComboBox1")->count(), 6);
    QCOMPARE(w.Get<QComboBox>("ComboBox1")->currentText(), QStringLiteral("One time only"));
    // Next stays off until a task name is typed.
    QVERIFY(!w.Get<QPushButton>("btnNext")->isEnabled());
    QTest::keyClicks(w.Get<QLineEdit>("edtTaskName"), QStringLiteral("t"));
    QVERIFY(w.Get<QPushButton>("btnNext")->isEnabled());
    QVERIFY(!w.Get<QLabel>("lblStartNote")->isVisibleTo(w.wizard.get()));
    w.Get<QComboBox>("ComboBox1")->setCurrentIndex(5);
    // The start note shows for the log-on kind and is hidden for one time only.
    QVERIFY(w.Get<QLabel>("lblStartNote")->isVisibleTo(w.wizard.get()));
    UScreenshot::Save(w.wizard.get(), QStringLiteral("TaskName"));
    QM_VERIFY_ALL_NAMED(w.wizard.get());

    w.Get<QComboBox>("ComboBox1")->setCurrentIndex(2);
    w.Next();
    // Weekly needs at least one weekday checked before Next is enabled.
    QVERIFY(!w.Get<QPushButton>("btnNext")->isEnabled());
    // Every n weeks has no calendar form: not offered.
    QVERIFY(!w.Get<QSpinBox>("seWeekInterval")->isEnabled());
    w.Check("ckbSunday");
    QVERIFY(w.Get<QPushButton>("btnNext")->isEnabled());
    w.Back();
    w.Get<QComboBox>("ComboBox1")->setCurrentIndex(3);
    w.Next();
    // Monthly needs at least one month checked.
    QVERIFY(!w.Get<QPushButton>("btnNext")->isEnabled());
    w.Check("ckbMar");
    QVERIFY(w.Get<QPushButton>("btnNext")->isEnabled());
    w.Back();
    w.Get<QComboBox>("ComboBox1")->setCurrentIndex(1);
    w.Next();
    QVERIFY(w.Get<QPushButton>("btnNext")->isEnabled());
    // Daily is ready at once, with every day chosen and the every-n-days choice turned off.
    QVERIFY(w.Get<QRadioButton>("rbEveryDay")->isChecked());
    QVERIFY(!w.Get<QRadioButton>("rbEvery")->isEnabled());
}

void tst_TaskWizard::replacingAskedFirst()
{
    TWizard w;
    TTaskDefinition existing;
    existing.Name = QStringLiteral("Nightly copy");
    existing.ApplicationName = QStringLiteral("/old");
    existing.StopAfter = QStringLiteral("PT1H");
    existing.StartWhenAvailable = true;
    w.scheduler.Tasks.insert(existing.Name, existing);

    // Start-up kind, so with no question asked Next would go straight to account info.
    w.ToDetails(4);
    QCOMPARE(w.dialogs.Questions(),
             QStringList{"A task with the name Nightly copy already exists.  Do you want to replace it?"});
    // No answer is scripted, so the question is turned down: the wizard stays on the task name
    // page and holds no task.
    QCOMPARE(w.wizard->CurrentPage(), int(TNewTaskWizard::pgTaskName));
    QVERIFY(!w.wizard->Task());

    w.dialogs.Answer(true);
    // After agreeing, the same Next reaches account info.
    w.Next();
    QCOMPARE(w.wizard->CurrentPage(), int(TNewTaskWizard::pgAccountInfo));
    w.Next();
    w.Next();
    const TTaskDefinition saved = w.scheduler.Tasks.value(existing.Name);
    QCOMPARE(saved.ApplicationName, Batch);
    QCOMPARE(saved.Trigger.Kind, ttAtStartup);
    // Fields the wizard does not ask about, such as StopAfter and StartWhenAvailable, are kept
    // from the replaced task.
    QCOMPARE(saved.StopAfter, QStringLiteral("PT1H"));
    QVERIFY(saved.StartWhenAvailable);
}

void tst_TaskWizard::backToTaskNameDropsTheTask_data()
{
    QTest::addColumn<int>("schedule");
    // Daily leaves the task name page for trigger details, log-on leaves it for account info; both
    // must drop the task on Back.
    QTest::newRow("from trigger details") << 1;
    QTest::newRow("from account info, start-up kind") << 5;
}

void tst_TaskWizard::backToTaskNameDropsTheTask()
{
    QFETCH(int, schedule);
    TWizard w;
    w.ToDetails(schedule, QStringLiteral("first"));
    // Leaving the task name page creates the task the later pages fill in.
    QVERIFY(w.wizard->Task());
    w.Back();
    QCOMPARE(w.wizard->CurrentPage(), int(TNewTaskWizard::pgTaskName));
    QVERIFY(!w.wizard->Task());
    // The name typed now is the one saved.
    w.Get<QLineEdit>("edtTaskName")->setText(QStringLiteral("second"));
    w.Get<QComboBox>("ComboBox1")->setCurrentIndex(4);
    // Start-up kind: account info, Finish, then save.
    w.Next();
    w.Next();
    w.Next();
    QCOMPARE(w.scheduler.Saved, QStringList{"second"});
}

void tst_TaskWizard::ownProgramMustSayWhatToRun()
{
    TWizard w;
    // The wizard starts with this program itself as the program to run.
    QCOMPARE(w.Get<QLineEdit>("edtApplicationName")->text(), w.wizard->OwnProgram);
    w.Next();
    // With no parameters the wizard stays on the first page and one message shows the session
    // argument expected.
    QCOMPARE(w.wizard->CurrentPage(), int(TNewTaskWizard::pgCustomData));
    QCOMPARE(w.dialogs.Messages().size(), 1);
    QVERIFY2(w.dialogs.Messages().first().text.contains(QStringLiteral("session=\"SESSION FILE\"")),
             qPrintable(w.dialogs.Messages().first().text));

    w.Get<QLineEdit>("edtApplicationName")->setText(QStringLiteral("relative/run.sh"));
    w.Next();
    // A relative path is refused with a message naming it.
    QCOMPARE(w.dialogs.MessageTexts().last(),
             QStringLiteral("The program must be given with its full path: relative/run.sh"));

    w.Get<QLineEdit>("edtApplicationName")->setText(w.wizard->OwnProgram);
    // A session argument is enough for the wizard to go on to the task name page.
    w.Get<QLineEdit>("edtParameters")
        ->setText(QStringLiteral("Session=\"/data/a b.uld\" logfile=/data/a.log"));
    w.Next();
    QCOMPARE(w.wizard->CurrentPage(), int(TNewTaskWizard::pgTaskName));
    QTest::keyClicks(w.Get<QLineEdit>("edtTaskName"), QStringLiteral("copy"));
    w.Get<QComboBox>("ComboBox1")->setCurrentIndex(5);
    w.Next();
    w.Next();
    w.Next();
    // No bare task name after the arguments: the program would refuse it.
    QCOMPARE(w.scheduler.Tasks.value(QStringLiteral("copy")).Parameters,
             QStringLiteral("Session=\"/data/a b.uld\" logfile=/data/a.log"));
}

void tst_TaskWizard::runWhileLoggedOffTurnsLingeringOn()
{
    TWizard w;
    // Replaces whatever environment the wizard picked up so the saved list is known.
    w.wizard->Environment.clear();
    w.wizard->Environment.insert(QStringLiteral("ORACLE_HOME"), QStringLiteral("/opt/oracle"));
    w.wizard->Environment.insert(QStringLiteral("HOME"), QStringLiteral("/home/ann"));
    w.ToDetails(5);
    QVERIFY(!w.Get<QCheckBox>("ckbRunWhenLoggedOff")->isChecked());
    Click(w.wizard.get(), "ckbRunWhenLoggedOff");
    w.Next();
    w.Next();
    QVERIFY(w.scheduler.Lingering);
    QCOMPARE(w.scheduler.Tasks.value(QStringLiteral("Nightly copy")).Environment,
             QStringList{"ORACLE_HOME=/opt/oracle"});

    // Refused: the task stays saved and the user is told.
    TWizard refused;
    refused.scheduler.LingerFailure = QStringLiteral("loginctl enable-linger ann failed: Access denied");
    refused.ToDetails(5);
    Click(refused.wizard.get(), "ckbRunWhenLoggedOff");
    refused.Next();
    refused.Next();
    // A failed linger request still closes the wizard as accepted with the task saved, and one
    // message carries the failure text.
    QCOMPARE(refused.wizard->result(), int(QDialog::Accepted));
    QCOMPARE(refused.scheduler.Saved, QStringList{"Nightly copy"});
    QCOMPARE(refused.dialogs.Messages().size(), 1);
    QVERIFY(refused.dialogs.Messages().first().text.contains(refused.scheduler.LingerFailure));

    // Already on: shown, and not asked for again.
    TWizard again;
    again.scheduler.Lingering = true;
    // A new wizard is made after Lingering is set, since the one from TWizard's constructor was
    // built before.
    again.wizard = std::make_unique<TNewTaskWizard>(again.scheduler);
    QVERIFY(again.Get<QCheckBox>("ckbRunWhenLoggedOff")->isChecked());
    QVERIFY(!again.Get<QCheckBox>("ckbRunWhenLoggedOff")->isEnabled());
}

void tst_TaskWizard::failedSaveKeepsTheWizardOpen()
{
    TWizard w;
    // The scheduler fails the save with this text.
    w.scheduler.SaveFailure = QStringLiteral("systemctl --user daemon-reload failed: Access denied");
    w.ToDetails(4);
    w.Next();
    w.Next();
    // The failure text is shown exactly, once, and the wizard stays open on the Finish page so the
    // user can try again or cancel.
    QCOMPARE(w.dialogs.MessageTexts(), QStringList{w.scheduler.SaveFailure});
    QCOMPARE(w.wizard->CurrentPage(), int(TNewTaskWizard::pgFinish));
    QVERIFY(w.wizard->isVisible());
}

QTEST_MAIN(tst_TaskWizard)
#include "tst_TaskWizard.moc"
