/*
 * Drives a five-page new-task dialog in which Next checks or builds from each page before moving
 * on and Back undoes it. Only Finish passes the finished TTaskDefinition to the scheduler.
 * CheckProgram guards the program page, and leaving Task Name makes m_task from the form, or from
 * an existing task of that name that is to be replaced. The trigger editor then fills m_task's
 * trigger, and Finish saves the task and, when asked, turns lingering on. m_task, m_triggerKind
 * and the page shown are the state all steps share, and the trigger and result steps expect m_task
 * to exist.
 */
#include "app/tasks/forms/TaskWizard.h"

#include "app/tasks/USystemdUnits.h"
#include "app/tasks/forms/UTaskTriggerEditor.h"
#include "foundation/UException.h"
#include "foundation/UFileDialogs.h"
#include "foundation/UUserDialogs.h"
#include "ui_TaskWizard.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

namespace {

// ShowPage indexes this array by TPage, so the five titles must follow the enum's order.
const char *const PageTitles[] = {"Custom Data", "Task Name", "Trigger Details", "Account Info", "Finish"};

// The command-line arguments that name what a run of this program does.
bool NamesWhatToRun(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        // The part before the first '=' is trimmed and lowercased, so " Session = a.ses" gives
        // "session" and counts. "sql" alone has no '=' and does not count, and "logfile=x.log"
        // alone names nothing to run.
        const QString name = argument.section(QLatin1Char('='), 0, 0).trimmed().toLower();
        if (argument.contains(QLatin1Char('=')) &&
            QStringList{"session", "workspace", "source_sql", "dest_sql", "sql"}.contains(name))
            return true;
    }
    return false;
}

} // namespace

void TurnLingeringOn(ITaskScheduler &scheduler)
{
    try {
        scheduler.SetRunsWhileLoggedOff(true);
    } catch (const Exception &error) {
        // Shown as a warning and not thrown on, because the caller has already saved the task and
        // still reports success.
        UUserDialogs::ShowMessage(
            QStringLiteral("The task is saved, but it runs only while you are logged on: "
                           "lingering could not be turned on.\n\n%1")
                .arg(error.Message()),
            mtWarning);
    }
}

// The form starts on the program page with this program and the current user filled in. ComboBox1
// is set before its signal is connected, so ScheduleChosen does not run for this first setting.
TNewTaskWizard::TNewTaskWizard(ITaskScheduler &scheduler, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TNewTaskWizard>()), m_scheduler(scheduler)
{
    m_ui->setupUi(this);
    m_ui->TriggerEditor->SetUse(TTaskTriggerEditor::tuNewTask);
    m_ui->TriggerEditor->StartNow();
    const QString user = UTaskScheduler::CurrentUserName();
    m_ui->edtAccount->setText(user);
    m_ui->edtCreator->setText(user);
    m_ui->edtApplicationName->setText(OwnProgram);
    m_ui->ComboBox1->setCurrentIndex(0);

    // Read once. When lingering is already on, the box is checked and locked, since this dialog
    // cannot turn it off, and SaveTask skips turning it on.
    m_lingering = m_scheduler.RunsWhileLoggedOff();
    m_ui->ckbRunWhenLoggedOff->setChecked(m_lingering);
    m_ui->ckbRunWhenLoggedOff->setEnabled(!m_lingering);
    m_ui->lblLingerNote->setText(
        m_lingering
            ? QStringLiteral("Lingering is on for %1: systemd starts %1's service manager at boot, so %1's "
                             "tasks run while %1 is not logged on.")
                  .arg(user)
            : QStringLiteral(
                  "Checking this turns lingering on for %1 (loginctl enable-linger %1): systemd then "
                  "starts %1's service manager at boot, and all of %1's tasks run while %1 is not "
                  "logged on.")
                  .arg(user));

    connect(m_ui->btnNext, &QPushButton::clicked, this, &TNewTaskWizard::GoNext);
    connect(m_ui->btnBack, &QPushButton::clicked, this, &TNewTaskWizard::GoBack);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog starts in the folder of the program typed so far. A cancelled dialog returns an
    // empty name, which leaves the field as it is.
    connect(m_ui->btnBrowse, &QPushButton::clicked, this, [this] {
        const QString file = UFileDialogs::OpenFileName(
            QStringLiteral("Select Program"), QFileInfo(m_ui->edtApplicationName->text()).path(),
            QStringLiteral("All Files (*);;Shell scripts (*.sh)"));
        if (!file.isEmpty())
            m_ui->edtApplicationName->setText(QDir::toNativeSeparators(file));
    });
    connect(m_ui->ComboBox1, &QComboBox::currentIndexChanged, this, &TNewTaskWizard::ScheduleChosen);
    connect(m_ui->edtTaskName, &QLineEdit::textChanged, this, &TNewTaskWizard::UpdateNextButton);
    connect(m_ui->TriggerEditor, &TTaskTriggerEditor::DaysChanged, this, &TNewTaskWizard::UpdateNextButton);
    // Called after the connects, so the first page's title and buttons are set the same way as on
    // every later page.
    ShowPage(pgCustomData);
}

TNewTaskWizard::~TNewTaskWizard() = default;

bool TNewTaskWizard::Execute(ITaskScheduler &scheduler, TTaskDefinition *task, const QString &applicationName,
                             const QString &parameters, QWidget *parent)
{
    TNewTaskWizard wizard(scheduler, parent);
    if (!applicationName.isEmpty())
        wizard.SetApplication(applicationName, parameters);
    // Centred on the screen, whatever its parent: a parent not shown yet (the list that a batch
    // file's task is made from) has no place of its own to centre a dialog on.
    const QWidget *shown = parent != nullptr && parent->window()->isVisible() ? parent->window() : nullptr;
    if (QScreen *screen = shown != nullptr ? shown->screen() : QGuiApplication::primaryScreen()) {
        // The layout is activated first so the frame has its laid-out size before it is centred.
        if (wizard.layout() != nullptr)
            wizard.layout()->activate();
        QRect place = wizard.frameGeometry();
        place.moveCenter(screen->availableGeometry().center());
        wizard.move(place.topLeft());
    }
    const bool saved = wizard.exec() == QDialog::Accepted;
    // Copied only on a save. A null task pointer just skips the copy, and the result is still
    // returned.
    if (saved && task != nullptr && wizard.Task())
        *task = *wizard.Task();
    return saved;
}

void TNewTaskWizard::SetApplication(const QString &applicationName, const QString &parameters)
{
    m_ui->edtApplicationName->setText(applicationName);
    m_ui->edtParameters->setText(parameters);
}

// Maps the combo's rows in order: 0 once, 1 daily, 2 weekly, 3 monthly, 4 at startup, 5 at logon.
// Monthly splits on the editor's weekday radio, and no row (-1) counts as once.
TTriggerType TNewTaskWizard::GetTriggerKind() const
{
    switch (m_ui->ComboBox1->currentIndex()) {
    case 1:
        return ttDaily;
    case 2:
        return ttWeekly;
    case 3:
        return m_ui->TriggerEditor->MonthlyByWeekday() ? ttMonthlyDow : ttMonthlyDate;
    case 4:
        return ttAtStartup;
    case 5:
        return ttAtLogon;
    default:
        return ttOnce;
    }
}

int TNewTaskWizard::CurrentPage() const
{
    return m_ui->PageControl->currentIndex();
}

void TNewTaskWizard::ShowPage(int page)
{
    m_ui->PageControl->setCurrentIndex(page);
    m_ui->lblPageTitle->setText(QLatin1String(PageTitles[page]));
    UpdateButtons();
}

void TNewTaskWizard::UpdateButtons()
{
    const int page = CurrentPage();
    // Back is off only on the first page. On Finish, the Next button becomes the save button.
    m_ui->btnBack->setEnabled(page != pgCustomData);
    m_ui->btnNext->setText(page == pgFinish ? QStringLiteral("&Finish") : QStringLiteral("&Next >"));
    UpdateNextButton();
}

void TNewTaskWizard::UpdateNextButton()
{
    // Next is held back until the page has what the next step needs. Task Name needs a schedule
    // row and a non-empty name. Trigger Details needs at least one weekday for weekly (row 2) or
    // one month for monthly (row 3). Other pages always allow Next. This re-runs on name edits and
    // day-box toggles.
    bool enabled = true;
    switch (CurrentPage()) {
    case pgTaskName:
        enabled = m_ui->ComboBox1->currentIndex() >= 0 && !m_ui->edtTaskName->text().isEmpty();
        break;
    case pgTriggerDetails:
        if (m_ui->ComboBox1->currentIndex() == 2)
            enabled = m_ui->TriggerEditor->WeekDays() != 0;
        else if (m_ui->ComboBox1->currentIndex() == 3)
            enabled = m_ui->TriggerEditor->Months() != 0;
        break;
    default:
        break;
    }
    m_ui->btnNext->setEnabled(enabled);
}

void TNewTaskWizard::ScheduleChosen()
{
    const int index = m_ui->ComboBox1->currentIndex();
    // Rows 4 and 5 are the startup and logon schedules, which have no start time to set.
    m_ui->lblStartNote->setVisible(index == 4 || index == 5);
    UpdateNextButton();
}

bool TNewTaskWizard::CheckProgram()
{
    // Trimmed, as CreateTask stores it, so a relative name such as "backup.sh" is refused.
    const QString program = m_ui->edtApplicationName->text().trimmed();
    if (!QDir::isAbsolutePath(program)) {
        UUserDialogs::ShowMessage(
            QStringLiteral("The program must be given with its full path: %1").arg(program), mtWarning);
        return false;
    }
    // This program without a name=value argument of what to run would only fail each time
    // the task starts.
    if (program == OwnProgram &&
        !NamesWhatToRun(USystemdUnits::SplitParameters(m_ui->edtParameters->text()))) {
        UUserDialogs::ShowMessage(
            QStringLiteral("A task that runs %1 must say what to run: add "
                           "session=\"SESSION FILE\" (and logfile=\"LOG FILE\") to the parameters.")
                .arg(QFileInfo(program).fileName()),
            mtWarning);
        return false;
    }
    return true;
}

bool TNewTaskWizard::CreateTask()
{
    // A task already made is reused. GoBack drops it before Task Name is shown again, so a new
    // name or kind builds a fresh one.
    if (m_task)
        return true;
    const QString name = m_ui->edtTaskName->text();
    TTaskDefinition task;
    try {
        // Called only for its check of the name. Any Exception from it, TaskExists or ReadTask is
        // shown as an error, and Next stays on Task Name.
        USystemdUnits::UnitBaseName(name);
        if (m_scheduler.TaskExists(name)) {
            if (!UUserDialogs::Confirm(
                    QStringLiteral("A task with the name %1 already exists.  Do you want to replace it?")
                        .arg(name)))
                return false;
            // A replaced task keeps its settings; what it runs and when come from here.
            task = m_scheduler.ReadTask(name);
        }
    } catch (const Exception &error) {
        UUserDialogs::ShowMessage(error.Message(), mtError);
        return false;
    }
    task.Name = name;
    task.ApplicationName = m_ui->edtApplicationName->text().trimmed();
    task.Parameters = m_ui->edtParameters->text();
    task.WorkDir = m_ui->edtWorkDir->text();
    task.Comment = m_ui->memComments->toPlainText();
    task.Creator = m_ui->edtCreator->text();
    // The trigger is cleared here, also on a replaced task; GoNext and ReadTriggerDetails fill it
    // from the pages.
    task.Trigger = TTaskTrigger();
    m_task = task;
    return true;
}

void TNewTaskWizard::DropTask()
{
    m_task.reset();
}

void TNewTaskWizard::ReadTriggerDetails()
{
    // Needs m_task, which is made on leaving Task Name. The trigger is rebuilt from scratch each
    // time, so Next after Back never keeps the days of an earlier choice. ReadTrigger then
    // overwrites date and time for the kinds its panel shows.
    TTaskTrigger &trigger = m_task->Trigger;
    trigger = TTaskTrigger();
    trigger.Kind = m_triggerKind;
    trigger.BeginDate = QDate::currentDate();
    m_ui->TriggerEditor->ReadTrigger(trigger);
    // Kinds that are not time kinds get no time from a panel, so their start time is now to the
    // minute: 14:07:53 gives 14:07.
    if (!trigger.IsTimeKind())
        trigger.StartTime = TTaskTriggerEditor::NowToTheMinute();
}

void TNewTaskWizard::ShowResult()
{
    m_ui->lblTaskResult->setText(m_task->Name);
    m_ui->lblTaskNextTime->setText(UTaskScheduler::TriggerText(m_task->Trigger));
}

bool TNewTaskWizard::SaveTask()
{
    // Every saved task is enabled and runs with this process's environment as RunEnvironment
    // derives it.
    m_task->Enabled = true;
    m_task->Environment = UTaskScheduler::RunEnvironment(Environment);
    try {
        m_scheduler.SaveTask(*m_task);
    } catch (const Exception &error) {
        UUserDialogs::ShowMessage(error.Message(), mtError);
        return false;
    }
    // Lingering is turned on only when the user asked and it was off when the wizard opened. A
    // failed attempt is reported by TurnLingeringOn, and the save still counts.
    if (m_ui->ckbRunWhenLoggedOff->isChecked() && !m_lingering)
        TurnLingeringOn(m_scheduler);
    return true;
}

void TNewTaskWizard::GoNext()
{
    switch (CurrentPage()) {
    case pgCustomData:
        if (CheckProgram())
            ShowPage(pgTaskName);
        return;
    case pgTaskName:
        // Kind and begin date are set after CreateTask because it clears the trigger.
        m_triggerKind = GetTriggerKind();
        if (!CreateTask())
            return;
        m_task->Trigger.Kind = m_triggerKind;
        m_task->Trigger.BeginDate = QDate::currentDate();
        // Startup and logon skip Trigger Details: their trigger is read at once and Account Info
        // follows.
        if (m_triggerKind == ttAtStartup || m_triggerKind == ttAtLogon) {
            ReadTriggerDetails();
            ShowPage(pgAccountInfo);
            return;
        }
        m_ui->TriggerEditor->ShowKind(m_triggerKind);
        ShowPage(pgTriggerDetails);
        return;
    case pgTriggerDetails:
        // The kind is read again because the monthly split depends on the editor's weekday radio
        // on this page.
        m_triggerKind = GetTriggerKind();
        ReadTriggerDetails();
        ShowPage(pgAccountInfo);
        return;
    case pgAccountInfo:
        // An empty account keeps the wizard on this page, with no message.
        if (m_ui->edtAccount->text().trimmed().isEmpty())
            return;
        ShowPage(pgFinish);
        ShowResult();
        return;
    case pgFinish:
        // On a failed save the wizard stays on Finish, so the user can retry or cancel.
        if (SaveTask())
            accept();
        return;
    }
}

void TNewTaskWizard::GoBack()
{
    int page = CurrentPage();
    if (page == pgCustomData)
        return;
    // When the trigger is not a time kind, Back from Account Info is taken as Back from Trigger
    // Details: it lands on Task Name and the task is dropped.
    if (page == pgAccountInfo && !m_task->Trigger.IsTimeKind())
        page = pgTriggerDetails;
    // Back on "Task Name" the name and kind may change: the task is made again from them.
    if (page == pgTriggerDetails)
        DropTask();
    ShowPage(page - 1);
}
