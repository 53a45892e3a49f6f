/*
 * Edits one task through the ITaskScheduler handed in. Execute calls LoadVista before showing
 * anything, so a task that cannot be read never opens a dialog; the pages then mirror m_task. On
 * OK, SaveVista copies the widgets into m_task, asks about lingering when needed and writes the
 * whole definition with SaveTask, rolling m_task back when that fails. RefreshStates and
 * CheckedByHand keep each duration combo and its check box in step.
 */
#include "app/tasks/forms/Props.h"

#include "app/tasks/forms/AccountDetails.h"
#include "app/tasks/forms/TaskWizard.h"
#include "app/tasks/forms/UTaskTriggerEditor.h"
#include "foundation/UException.h"
#include "foundation/UFileDialogs.h"
#include "foundation/UUserDialogs.h"
#include "ui_Props.h"

#include <QDir>
#include <QFileIconProvider>
#include <QLocale>

namespace {

// The flags a systemd unit has a setting for, by their bit; the others are not offered.
enum TFlagBit
{
    // These values are stored in each list item's UserRole; SaveVista switches on them, so it does
    // not depend on item order.
    fbRunOnDemand = 0,
    fbOnAcPower = 2,
    fbEnabled = 4,
    fbAsSoonAsPossible = 10,
    fbOnlyLoggedOn = 12
};

struct TFlagItem
{
    TFlagBit bit;
    const char *text;
    const char *hint;
};

// LoadVista fills the check marks by position, so its flags array must follow this order; adding
// or moving an entry here means changing both.
const TFlagItem FlagItems[] = {
    {fbRunOnDemand, "Allow task to be run on demand",
     "Off: the service refuses a start by hand (RefuseManualStart)."},
    {fbOnAcPower, "Start if the computer is on AC power",
     "The run is skipped on battery power (ConditionACPower)."},
    {fbEnabled, "Enabled", "The timer is enabled and started (systemctl --user enable)."},
    {fbAsSoonAsPossible, "Start as soon as possible",
     "A run missed while the computer was off starts when it is on again (Persistent timer)."},
    {fbOnlyLoggedOn, "Start Only when user logged on",
     "User timers run while the user's service manager runs; off means lingering is on for the user, for all "
     "of "
     "the user's tasks (loginctl enable-linger)."},
};

// An invalid time means no run and reads "Never"; otherwise the time comes first, then the date,
// both in the locale's long form.
QString RunTimeText(const QDateTime &time)
{
    if (!time.isValid())
        return QStringLiteral("Never");
    const QLocale locale;
    return locale.toString(time.time(), QLocale::LongFormat) + QStringLiteral(", ") +
           locale.toString(time.date(), QLocale::LongFormat);
}

// GetTimeIndex works on plain strings, so it can be called without a dialog; this hands it the
// combo's texts in order.
QStringList Entries(const QComboBox *combo)
{
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    return entries;
}

} // namespace

// Until LoadVista runs, the task holds only its name and every flag is unchecked.
TPropsDlg::TPropsDlg(ITaskScheduler &scheduler, const QString &taskName, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TPropsDlg>()), m_scheduler(scheduler)
{
    m_ui->setupUi(this);
    m_task.Name = taskName;
    m_ui->PageControl1->setCurrentIndex(0);
    for (const TFlagItem &flag : FlagItems) {
        auto *item = new QListWidgetItem(QLatin1String(flag.text), m_ui->ListVistaFlags);
        item->setData(Qt::UserRole, int(flag.bit));
        item->setToolTip(QLatin1String(flag.hint));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_ui->TriggerEditor->SetUse(TTaskTriggerEditor::tuProperties);

    // OK closes only after a successful save; on failure the dialog stays with what was typed.
    connect(m_ui->btnOK, &QPushButton::clicked, this, [this] {
        if (SaveVista())
            accept();
    });
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->btnBrowse, &QPushButton::clicked, this, [this] {
        const QString file = UFileDialogs::OpenFileName(
            QStringLiteral("Select Program"), QFileInfo(m_ui->edtApplicationName->text()).path(),
            QStringLiteral("All Files (*);;Shell scripts (*.sh)"));
        if (file.isEmpty())
            return;
        m_ui->edtApplicationName->setText(QDir::toNativeSeparators(file));
        ShowIcon();
    });
    // clicked fires only on the user's click, not on the setChecked calls in RefreshStates, so
    // refreshing the boxes never re-enters CheckedByHand.
    connect(m_ui->CheckTaskFails, &QCheckBox::clicked, this,
            [this](bool checked) { CheckedByHand(checked, m_ui->EditRestartTime); });
    connect(m_ui->CheckStopRuning, &QCheckBox::clicked, this,
            [this](bool checked) { CheckedByHand(checked, m_ui->EditStopRuning); });
}

TPropsDlg::~TPropsDlg() = default;

bool TPropsDlg::Execute(ITaskScheduler &scheduler, const QString &taskName, QWidget *parent)
{
    TPropsDlg dialog(scheduler, taskName, parent);
    // LoadVista has already shown the error, and false reads to the caller as not saved.
    if (!dialog.LoadVista())
        return false;
    return dialog.exec() == QDialog::Accepted;
}

// "5 minutes" has its blank at 1, count "5" and unit 'm', giving "PT5M"; "1 hour" gives "PT1H" and
// "30 days" gives "P30D". Only the first letter after the blank is read, and any letter but d or
// h, or none at all, counts as minutes. An empty text, as from a combo with nothing selected,
// stays empty and so means no duration.
QString TPropsDlg::DisplayToDuration(const QString &text)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (text.isEmpty() || blank < 0)
        return text;
    const QString count = text.left(blank);
    const QChar unit = blank + 1 < text.size() ? text[blank + 1] : QChar();
    if (unit == QLatin1Char('d'))
        return QStringLiteral("P") + count + QStringLiteral("D");
    if (unit == QLatin1Char('h'))
        return QStringLiteral("PT") + count + QStringLiteral("H");
    return QStringLiteral("PT") + count + QStringLiteral("M");
}

// Entries are converted before comparing, so "1 hour" matches "PT1H". A duration not among the
// entries also gives -1: the combo shows nothing and its box comes out unchecked.
int TPropsDlg::GetTimeIndex(const QStringList &entries, const QString &duration)
{
    if (duration.isEmpty())
        return -1;
    for (int i = 0; i < entries.size(); ++i) {
        if (DisplayToDuration(entries[i]) == duration)
            return i;
    }
    return -1;
}

bool TPropsDlg::LoadVista()
{
    try {
        // Both reads share one try, so either failure stops the load before any widget is filled.
        m_task = m_scheduler.ReadTask(m_task.Name);
        m_lingering = m_scheduler.RunsWhileLoggedOff();
    } catch (const Exception &error) {
        UUserDialogs::ShowMessage(error.Message(), mtError);
        return false;
    }
    setWindowTitle(QStringLiteral("%1 Properties").arg(m_task.Name));
    m_ui->edtTaskName->setText(m_task.Name);
    m_ui->edtApplicationName->setText(m_task.ApplicationName);
    m_ui->edtParameters->setText(m_task.Parameters);
    m_ui->edtWorkDir->setText(m_task.WorkDir);
    m_ui->edtCreator->setText(m_task.Creator);
    ShowIcon();

    // In FlagItems' order; "only when logged on" is shown as the inverse of lingering.
    const bool flags[] = {m_task.AllowRunOnDemand, m_task.StartOnAcPowerOnly, m_task.Enabled,
                          m_task.StartWhenAvailable, !m_lingering};
    for (int i = 0; i < m_ui->ListVistaFlags->count(); ++i) {
        QListWidgetItem *item = m_ui->ListVistaFlags->item(i);
        item->setCheckState(flags[i] ? Qt::Checked : Qt::Unchecked);
        // Lingering holds for every task of the user; it is turned off outside, not for one task.
        if (item->data(Qt::UserRole).toInt() == fbOnlyLoggedOn && m_lingering)
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
    // An index of -1 leaves the combo without a selection, which RefreshStates reads as the
    // setting being off.
    m_ui->EditStopRuning->setCurrentIndex(GetTimeIndex(Entries(m_ui->EditStopRuning), m_task.StopAfter));
    m_ui->EditRestartTime->setCurrentIndex(
        GetTimeIndex(Entries(m_ui->EditRestartTime), m_task.RestartInterval));
    m_ui->EditRestartCount->setValue(m_task.RestartCount);
    // Needs m_task already read, since it shows that task's run times and trigger.
    ShowSchedule();
    m_ui->memComments->setPlainText(m_task.Comment);
    // Last, because it reads the combo indexes set above.
    RefreshStates();
    return true;
}

void TPropsDlg::ShowIcon()
{
    const QIcon icon = QFileIconProvider().icon(QFileInfo(m_ui->edtApplicationName->text()));
    m_ui->Image1->setPixmap(icon.pixmap(32, 32));
}

void TPropsDlg::ShowSchedule()
{
    // A failure here does not stop the dialog: both times read "Never" and the error takes the
    // last result's place.
    try {
        const TTaskRunInfo info = m_scheduler.RunInfo(m_task.Name);
        m_ui->lblLastRunTime->setText(RunTimeText(info.LastRunTime));
        m_ui->lblNextRunTime->setText(RunTimeText(info.NextRunTime));
        m_ui->lblLastResult->setText(info.LastResult);
    } catch (const Exception &error) {
        m_ui->lblLastRunTime->setText(QStringLiteral("Never"));
        m_ui->lblNextRunTime->setText(QStringLiteral("Never"));
        m_ui->lblLastResult->setText(error.Message());
    }
    m_ui->cbSchedule->clear();
    m_ui->cbSchedule->addItem(UTaskScheduler::TriggerText(m_task.Trigger));
    m_ui->cbSchedule->setCurrentIndex(0);
    // The editor gets the same trigger the summary line describes.
    m_ui->TriggerEditor->ShowTrigger(m_task.Trigger);
}

void TPropsDlg::SaveTrigger()
{
    TTaskTrigger &trigger = m_task.Trigger;
    // Written straight into m_task, so a failed save must restore the trigger along with the rest.
    m_ui->TriggerEditor->ReadTrigger(trigger);
    // Weekly and by-date schedules count from the day they are saved.
    if (trigger.Kind == ttWeekly || trigger.Kind == ttMonthlyDate)
        trigger.BeginDate = QDate::currentDate();
}

void TPropsDlg::RefreshStates()
{
    // A box's check follows its combo, not the other way round: checked exactly when the combo has
    // a selection.
    const struct
    {
        QCheckBox *box;
        QComboBox *combo;
    } pairs[] = {{m_ui->CheckTaskFails, m_ui->EditRestartTime},
                 {m_ui->CheckStopRuning, m_ui->EditStopRuning}};
    for (const auto &pair : pairs) {
        // Every entry is a setting of its own, the first one too.
        const bool set = pair.combo->currentIndex() >= 0;
        pair.box->setChecked(set);
        pair.combo->setEnabled(set);
    }
    // The restart count means something only with a restart interval, so it follows that box.
    m_ui->EditRestartCount->setEnabled(m_ui->CheckTaskFails->isChecked());
    m_ui->lblRestartCount->setEnabled(m_ui->CheckTaskFails->isChecked());
}

void TPropsDlg::CheckedByHand(bool checked, QComboBox *combo)
{
    // Checking picks the entry at index 3 as the default; unchecking clears the selection, which
    // later saves as an empty duration.
    combo->setCurrentIndex(checked ? 3 : -1);
    RefreshStates();
}

bool TPropsDlg::SaveVista()
{
    // Kept so a failed save can put m_task back as it was loaded.
    TTaskDefinition saved = m_task;
    m_task.Comment = m_ui->memComments->toPlainText();
    m_task.StopAfter = DisplayToDuration(m_ui->EditStopRuning->currentText());
    m_task.RestartInterval = DisplayToDuration(m_ui->EditRestartTime->currentText());
    // Without a restart interval the count is saved as 0, whatever the spin box shows.
    m_task.RestartCount = m_task.RestartInterval.isEmpty() ? 0 : m_ui->EditRestartCount->value();
    m_task.ApplicationName = m_ui->edtApplicationName->text();
    m_task.Parameters = m_ui->edtParameters->text();
    m_task.WorkDir = m_ui->edtWorkDir->text();
    m_task.Creator = m_ui->edtCreator->text();
    // Starts true, so a list without that item never asks for lingering.
    bool onlyLoggedOn = true;
    for (int i = 0; i < m_ui->ListVistaFlags->count(); ++i) {
        const bool checked = m_ui->ListVistaFlags->item(i)->checkState() == Qt::Checked;
        switch (m_ui->ListVistaFlags->item(i)->data(Qt::UserRole).toInt()) {
        case fbRunOnDemand:
            m_task.AllowRunOnDemand = checked;
            break;
        case fbOnAcPower:
            m_task.StartOnAcPowerOnly = checked;
            break;
        case fbEnabled:
            m_task.Enabled = checked;
            break;
        case fbAsSoonAsPossible:
            m_task.StartWhenAvailable = checked;
            break;
        case fbOnlyLoggedOn:
            onlyLoggedOn = checked;
            break;
        }
    }
    // Short-circuit: the account dialog appears only when the user unchecked "only when logged on"
    // and lingering is not yet on. Its answer is taken now, but lingering is turned on only after
    // the task saved; a Cancel there still saves the task, with lingering left off.
    const bool startLingering =
        !onlyLoggedOn && !m_lingering && TfrmTaskAccount::Execute(UTaskScheduler::CurrentUserName(), this);
    // After the flags and before SaveTask, so the saved definition carries the editor's trigger
    // and BeginDate.
    SaveTrigger();
    try {
        m_scheduler.SaveTask(m_task);
    } catch (const Exception &error) {
        // The dialog stays open with what the user typed; the task keeps what it had.
        m_task = saved;
        UUserDialogs::ShowMessage(error.Message(), mtError);
        return false;
    }
    if (startLingering)
        TurnLingeringOn(m_scheduler);
    return true;
}
