// The properties dialog on a scheduler in memory: what it shows of a task, what it writes
// back on OK and only then, the durations of its settings, and the account question that
// stands for lingering.

#include "app/tasks/forms/AccountDetails.h"
#include "app/tasks/forms/Props.h"
#include "tests/app/tasks/TFakeTaskScheduler.h"
#include "tests/app/tasks/TFormDriver.h"
#include "tests/support/TAccessibleNames.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/UScreenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>

namespace {

TTaskDefinition WeeklyTask()
{
    TTaskDefinition task;
    task.Name = QStringLiteral("Nightly copy");
    task.ApplicationName = QStringLiteral("/home/ann/nightly.sh");
    task.Parameters = QStringLiteral("--quiet");
    task.WorkDir = QStringLiteral("/home/ann");
    task.Creator = QStringLiteral("ann");
    task.Comment = QStringLiteral("every night");
    task.Trigger.Kind = ttWeekly;
    task.Trigger.StartTime = QTime(7, 30);
    task.Trigger.BeginDate = QDate(2026, 1, 1);
    task.Trigger.Days = 34;
    task.StopAfter = QStringLiteral("PT12H");
    task.RestartInterval = QStringLiteral("PT15M");
    task.RestartCount = 3;
    task.StartWhenAvailable = true;
    task.Environment = {QStringLiteral("ORACLE_HOME=/opt/oracle")};
    return task;
}

Qt::CheckState Flag(TPropsDlg &dialog, const QString &text)
{
    const auto items = Control<QListWidget>(&dialog, "ListVistaFlags")->findItems(text, Qt::MatchExactly);
    return items.isEmpty() ? Qt::PartiallyChecked : items.first()->checkState();
}

void SetFlag(TPropsDlg &dialog, const QString &text, Qt::CheckState state)
{
    Control<QListWidget>(&dialog, "ListVistaFlags")
        ->findItems(text, Qt::MatchExactly)
        .first()
        ->setCheckState(state);
}

} // namespace

class tst_Props : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void showsWhatTheTaskHolds();
    void writesBackOnlyOnOk();
    void monthlyByWeekdayRoundTrip();
    void durationsOfTheTimeSettings_data();
    void durationsOfTheTimeSettings();
    void checkingByHandChoosesAnEntry();
    void runningWhileLoggedOffAsksFirst();
    void failedSaveKeepsTheDialogOpen();
};

void tst_Props::showsWhatTheTaskHolds()
{
    TFakeTaskScheduler scheduler;
    scheduler.Tasks.insert(QStringLiteral("Nightly copy"), WeeklyTask());
    TTaskRunInfo info;
    info.NextRunTime = QDateTime(QDate(2026, 12, 18), QTime(7, 30));
    info.LastResult = QStringLiteral("Completed (exit code 0)");
    scheduler.Infos.insert(QStringLiteral("Nightly copy"), info);
    TPropsDlg dialog(scheduler, QStringLiteral("Nightly copy"));
    QVERIFY(dialog.LoadVista());
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Nightly copy Properties"));
    QCOMPARE(Control<QLineEdit>(&dialog, "edtApplicationName")->text(),
             QStringLiteral("/home/ann/nightly.sh"));
    QVERIFY(Control<QLineEdit>(&dialog, "edtApplicationName")->isReadOnly());
    QCOMPARE(Control<QLineEdit>(&dialog, "edtParameters")->text(), QStringLiteral("--quiet"));
    QCOMPARE(Control<QLineEdit>(&dialog, "edtWorkDir")->text(), QStringLiteral("/home/ann"));
    UScreenshot::Save(&dialog, QStringLiteral("Task"));
    QM_VERIFY_ALL_NAMED(&dialog);

    Control<QTabWidget>(&dialog, "PageControl1")->setCurrentIndex(1);
    QCOMPARE(Control<QLabel>(&dialog, "lblLastRunTime")->text(), QStringLiteral("Never"));
    QCOMPARE(Control<QLabel>(&dialog, "lblNextRunTime")->text(),
             QLocale().toString(QTime(7, 30), QLocale::LongFormat) + QStringLiteral(", ") +
                 QLocale().toString(QDate(2026, 12, 18), QLocale::LongFormat));
    QCOMPARE(Control<QComboBox>(&dialog, "cbSchedule")->currentText(),
             UTaskScheduler::TriggerText(WeeklyTask().Trigger));
    QVERIFY(Control<QWidget>(&dialog, "pnlWeekly")->isVisible());
    QVERIFY(!Control<QWidget>(&dialog, "pnlDaily")->isVisible());
    QVERIFY(Control<QCheckBox>(&dialog, "ckbMonday")->isChecked());
    QVERIFY(Control<QCheckBox>(&dialog, "ckbFriday")->isChecked());
    QVERIFY(!Control<QCheckBox>(&dialog, "ckbSunday")->isChecked());
    QCOMPARE(Control<QTimeEdit>(&dialog, "dtpWeeklyTime")->time(), QTime(7, 30));
    UScreenshot::Save(&dialog, QStringLiteral("Schedule"));
    QM_VERIFY_ALL_NAMED(&dialog);

    Control<QTabWidget>(&dialog, "PageControl1")->setCurrentIndex(2);
    QCOMPARE(Control<QListWidget>(&dialog, "ListVistaFlags")->count(), 5);
    QCOMPARE(Flag(dialog, QStringLiteral("Allow task to be run on demand")), Qt::Checked);
    QCOMPARE(Flag(dialog, QStringLiteral("Start if the computer is on AC power")), Qt::Unchecked);
    QCOMPARE(Flag(dialog, QStringLiteral("Enabled")), Qt::Checked);
    QCOMPARE(Flag(dialog, QStringLiteral("Start as soon as possible")), Qt::Checked);
    QCOMPARE(Flag(dialog, QStringLiteral("Start Only when user logged on")), Qt::Checked);
    QVERIFY(Control<QCheckBox>(&dialog, "CheckStopRuning")->isChecked());
    QCOMPARE(Control<QComboBox>(&dialog, "EditStopRuning")->currentText(), QStringLiteral("12 hours"));
    QVERIFY(Control<QCheckBox>(&dialog, "CheckTaskFails")->isChecked());
    QCOMPARE(Control<QComboBox>(&dialog, "EditRestartTime")->currentText(), QStringLiteral("15 minutes"));
    QCOMPARE(Control<QSpinBox>(&dialog, "EditRestartCount")->value(), 3);
    UScreenshot::Save(&dialog, QStringLiteral("Settings"));
    QM_VERIFY_ALL_NAMED(&dialog);

    Control<QTabWidget>(&dialog, "PageControl1")->setCurrentIndex(3);
    QCOMPARE(Control<QPlainTextEdit>(&dialog, "memComments")->toPlainText(), QStringLiteral("every night"));
    QM_VERIFY_ALL_NAMED(&dialog);
}

void tst_Props::writesBackOnlyOnOk()
{
    TFakeTaskScheduler scheduler;
    scheduler.Tasks.insert(QStringLiteral("Nightly copy"), WeeklyTask());
    {
        TPropsDlg dialog(scheduler, QStringLiteral("Nightly copy"));
        QVERIFY(dialog.LoadVista());
        dialog.show();
        Control<QLineEdit>(&dialog, "edtParameters")->setText(QStringLiteral("changed"));
        Click(&dialog, "btnCancel");
        QCOMPARE(scheduler.Saved, QStringList{});
    }
    TPropsDlg dialog(scheduler, QStringLiteral("Nightly copy"));
    QVERIFY(dialog.LoadVista());
    dialog.show();
    Control<QLineEdit>(&dialog, "edtParameters")->clear();
    QTest::keyClicks(Control<QLineEdit>(&dialog, "edtParameters"), QStringLiteral("session=\"/d/a b.uld\""));
    Control<QCheckBox>(&dialog, "ckbSunday")->setChecked(true);
    Control<QCheckBox>(&dialog, "ckbFriday")->setChecked(false);
    Control<QTimeEdit>(&dialog, "dtpWeeklyTime")->setTime(QTime(6, 0));
    SetFlag(dialog, QStringLiteral("Enabled"), Qt::Unchecked);
    SetFlag(dialog, QStringLiteral("Start if the computer is on AC power"), Qt::Checked);
    Click(&dialog, "CheckStopRuning");
    Control<QPlainTextEdit>(&dialog, "memComments")->setPlainText(QStringLiteral("line one\nline two"));
    Click(&dialog, "btnOK");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    TTaskDefinition expected = WeeklyTask();
    expected.Parameters = QStringLiteral("session=\"/d/a b.uld\"");
    expected.Trigger.Days = 1 | 2;
    expected.Trigger.StartTime = QTime(6, 0);
    expected.Trigger.BeginDate = QDate::currentDate();
    expected.Enabled = false;
    expected.StartOnAcPowerOnly = true;
    expected.StopAfter.clear();
    expected.Comment = QStringLiteral("line one\nline two");
    QCOMPARE(scheduler.Tasks.value(QStringLiteral("Nightly copy")), expected);
    // Only when lingering would change is the account asked for.
    QCOMPARE(scheduler.LingerChanges, 0);
}

void tst_Props::monthlyByWeekdayRoundTrip()
{
    TFakeTaskScheduler scheduler;
    TTaskDefinition task = WeeklyTask();
    task.Trigger.Kind = ttMonthlyDow;
    task.Trigger.Week = 5;
    task.Trigger.Days = 64;
    task.Trigger.Months = 2;
    scheduler.Tasks.insert(task.Name, task);
    TPropsDlg dialog(scheduler, task.Name);
    QVERIFY(dialog.LoadVista());
    dialog.show();
    Control<QTabWidget>(&dialog, "PageControl1")->setCurrentIndex(1);
    QVERIFY(Control<QWidget>(&dialog, "pnlMonthly")->isVisible());
    QVERIFY(Control<QRadioButton>(&dialog, "rbMonthlyDow")->isChecked());
    QVERIFY(!Control<QRadioButton>(&dialog, "rbMonthlyDate")->isEnabled());
    QCOMPARE(Control<QComboBox>(&dialog, "cbWhichWeek")->currentText(), QStringLiteral("Last"));
    QListWidget *days = Control<QListWidget>(&dialog, "cbDaysOfTheWeeks");
    QCOMPARE(days->item(6)->checkState(), Qt::Checked);
    QCOMPARE(days->item(0)->checkState(), Qt::Unchecked);
    QVERIFY(Control<QCheckBox>(&dialog, "ckbFeb")->isChecked());
    UScreenshot::Save(&dialog, QStringLiteral("MonthlyByWeekday"));

    Control<QComboBox>(&dialog, "cbWhichWeek")->setCurrentIndex(0);
    days->item(1)->setCheckState(Qt::Checked);
    Control<QCheckBox>(&dialog, "ckbDec")->setChecked(true);
    Click(&dialog, "btnOK");
    const TTaskTrigger saved = scheduler.Tasks.value(task.Name).Trigger;
    QCOMPARE(saved.Kind, ttMonthlyDow);
    QCOMPARE(saved.Week, 1);
    QCOMPARE(saved.Days, 64 | 2);
    QCOMPARE(saved.Months, 2 | 2048);
}

void tst_Props::durationsOfTheTimeSettings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("duration");
    QTest::newRow("minutes") << "5 minutes"
                             << "PT5M";
    QTest::newRow("one minute") << "1 minute"
                                << "PT1M";
    QTest::newRow("hour") << "1 hour"
                          << "PT1H";
    QTest::newRow("days") << "30 days"
                          << "P30D";
    QTest::newRow("no blank") << "Immediately"
                              << "Immediately";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_Props::durationsOfTheTimeSettings()
{
    QFETCH(QString, text);
    QFETCH(QString, duration);
    QCOMPARE(TPropsDlg::DisplayToDuration(text), duration);
    const QStringList idle{"1 minute", "5 minutes", "10 minutes", "15 minutes", "30 minutes", "1 hour"};
    const QStringList stop{"1 hour", "2 hours", "4 hours", "8 hours", "12 hours", "1 day", "3 days"};
    QCOMPARE(TPropsDlg::GetTimeIndex(idle, QStringLiteral("PT10M")), 2);
    QCOMPARE(TPropsDlg::GetTimeIndex(idle, QStringLiteral("PT1H")), 5);
    QCOMPARE(TPropsDlg::GetTimeIndex(stop, QStringLiteral("PT1H")), 0);
    QCOMPARE(TPropsDlg::GetTimeIndex(stop, QStringLiteral("PT7H")), -1);
    QCOMPARE(TPropsDlg::GetTimeIndex(stop, QString()), -1);
}

void tst_Props::checkingByHandChoosesAnEntry()
{
    TFakeTaskScheduler scheduler;
    TTaskDefinition task = WeeklyTask();
    task.StopAfter.clear();
    task.RestartInterval = QStringLiteral("PT1M");
    scheduler.Tasks.insert(task.Name, task);
    TPropsDlg dialog(scheduler, task.Name);
    QVERIFY(dialog.LoadVista());
    dialog.show();
    Control<QTabWidget>(&dialog, "PageControl1")->setCurrentIndex(2);
    // A stored one-minute restart is a setting like any other.
    QVERIFY(Control<QCheckBox>(&dialog, "CheckTaskFails")->isChecked());
    QCOMPARE(Control<QComboBox>(&dialog, "EditRestartTime")->currentText(), QStringLiteral("1 minute"));
    QVERIFY(!Control<QCheckBox>(&dialog, "CheckStopRuning")->isChecked());
    QVERIFY(!Control<QComboBox>(&dialog, "EditStopRuning")->isEnabled());
    Click(&dialog, "CheckStopRuning");
    QCOMPARE(Control<QComboBox>(&dialog, "EditStopRuning")->currentText(), QStringLiteral("8 hours"));
    QVERIFY(Control<QComboBox>(&dialog, "EditStopRuning")->isEnabled());
    Click(&dialog, "CheckTaskFails");
    QCOMPARE(Control<QComboBox>(&dialog, "EditRestartTime")->currentIndex(), -1);
    QVERIFY(!Control<QSpinBox>(&dialog, "EditRestartCount")->isEnabled());
    Click(&dialog, "btnOK");
    QCOMPARE(scheduler.Tasks.value(task.Name).StopAfter, QStringLiteral("PT8H"));
    QCOMPARE(scheduler.Tasks.value(task.Name).RestartInterval, QString());
    QCOMPARE(scheduler.Tasks.value(task.Name).RestartCount, 0);
}

void tst_Props::runningWhileLoggedOffAsksFirst()
{
    for (const bool ok : {false, true}) {
        TFakeTaskScheduler scheduler;
        scheduler.Tasks.insert(QStringLiteral("Nightly copy"), WeeklyTask());
        TPropsDlg dialog(scheduler, QStringLiteral("Nightly copy"));
        QVERIFY(dialog.LoadVista());
        dialog.show();
        SetFlag(dialog, QStringLiteral("Start Only when user logged on"), Qt::Unchecked);
        bool asked = false;
        QStringList unnamed;
        WhenModal<TfrmTaskAccount>([&](TfrmTaskAccount *account) {
            asked = true;
            unnamed = TAccessibleNames::Unnamed(account);
            QCOMPARE(account->windowTitle(), QStringLiteral("Task Account Details"));
            QCOMPARE(Control<QLineEdit>(account, "edUserName")->text(), UTaskScheduler::CurrentUserName());
            QVERIFY(Control<QLineEdit>(account, "edUserName")->isReadOnly());
            if (ok)
                UScreenshot::Save(account, QStringLiteral("TaskAccountDetails"));
            Click(account, ok ? "btOK" : "btCancel");
        });
        Click(&dialog, "btnOK");
        QVERIFY(asked);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
        // The task is saved either way; lingering only on OK.
        QCOMPARE(scheduler.Saved, QStringList{"Nightly copy"});
        QCOMPARE(scheduler.Lingering, ok);
    }

    // With lingering on, it holds for every task and is not turned off from one of them.
    TFakeTaskScheduler scheduler;
    scheduler.Lingering = true;
    scheduler.Tasks.insert(QStringLiteral("Nightly copy"), WeeklyTask());
    TPropsDlg dialog(scheduler, QStringLiteral("Nightly copy"));
    QVERIFY(dialog.LoadVista());
    QListWidgetItem *item =
        Control<QListWidget>(&dialog, "ListVistaFlags")
            ->findItems(QStringLiteral("Start Only when user logged on"), Qt::MatchExactly)
            .first();
    QCOMPARE(item->checkState(), Qt::Unchecked);
    QVERIFY(!(item->flags() & Qt::ItemIsEnabled));
}

void tst_Props::failedSaveKeepsTheDialogOpen()
{
    TScriptedUserDialogs dialogs;
    TFakeTaskScheduler scheduler;
    scheduler.Tasks.insert(QStringLiteral("Nightly copy"), WeeklyTask());
    scheduler.SaveFailure = QStringLiteral("A weekly task needs at least one day of the week.");
    TPropsDlg dialog(scheduler, QStringLiteral("Nightly copy"));
    QVERIFY(dialog.LoadVista());
    dialog.show();
    Control<QCheckBox>(&dialog, "ckbMonday")->setChecked(false);
    Click(&dialog, "btnOK");
    QCOMPARE(dialogs.MessageTexts(), QStringList{scheduler.SaveFailure});
    QVERIFY(dialog.isVisible());
    QCOMPARE(scheduler.Tasks.value(QStringLiteral("Nightly copy")), WeeklyTask());

    QVERIFY(!TPropsDlg::Execute(scheduler, QStringLiteral("gone")));
    QCOMPARE(dialogs.MessageTexts().last(), QStringLiteral("No task gone"));
}

QTEST_MAIN(tst_Props)
#include "tst_Props.moc"
