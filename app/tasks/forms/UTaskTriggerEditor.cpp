/*
 * Shows and reads a task trigger through one stacked panel per kind. Weekday and month check boxes
 * carry a "tag" property holding their bit, and they are found by the object name of their parent
 * panel. The properties use's day lists map item i to bit i. SetUse picks between a single day
 * spin box and weekday combo for a new task and those checkable lists for properties, and
 * ReadTrigger reads whichever that use shows. ShowTrigger fills the panels from a trigger, and
 * ReadTrigger writes them back into a trigger whose Kind is already set.
 */
#include "app/tasks/forms/UTaskTriggerEditor.h"

#include "ui_UTaskTriggerEditor.h"

#include <QCheckBox>

namespace {

// These are the page indexes of pnlTriggers, which ShowKind passes to setCurrentIndex, so their
// order must follow the stacked pages.
enum TPanel
{
    pnOnce,
    pnDaily,
    pnWeekly,
    pnMonthly,
    pnNoDetails
};

TPanel PanelOf(TTriggerType kind)
{
    switch (kind) {
    case ttOnce:
        return pnOnce;
    case ttDaily:
        return pnDaily;
    case ttWeekly:
        return pnWeekly;
    case ttMonthlyDate:
    case ttMonthlyDow:
        return pnMonthly;
    case ttAtStartup:
    case ttAtLogon:
        break;
    }
    // Startup and logon, and any kind the switch does not name, get the panel without details.
    return pnNoDetails;
}

void MakeCheckable(QListWidget *list)
{
    for (int i = 0; i < list->count(); ++i) {
        // Every item becomes a user check box, and all start unchecked.
        list->item(i)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        list->item(i)->setCheckState(Qt::Unchecked);
    }
}

int ListBits(const QListWidget *list)
{
    // Item i sets bit i, so items 0 and 2 checked give 1 | 4 = 5.
    int bits = 0;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            bits |= 1 << i;
    }
    return bits;
}

void CheckList(QListWidget *list, quint32 bits)
{
    // The inverse of ListBits: bits 5 checks items 0 and 2 and unchecks the rest.
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(bits & (quint32(1) << i) ? Qt::Checked : Qt::Unchecked);
}

} // namespace

QTime TTaskTriggerEditor::NowToTheMinute()
{
    const QTime now = QTime::currentTime();
    return QTime(now.hour(), now.minute());
}

TTaskTriggerEditor::TTaskTriggerEditor(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TTaskTriggerEditor>())
{
    m_ui->setupUi(this);
    // Only tagged boxes, the day and month boxes, signal DaysChanged, which the wizard uses to
    // re-check its Next button.
    for (QCheckBox *box : findChildren<QCheckBox *>()) {
        if (box->property("tag").isValid())
            connect(box, &QCheckBox::toggled, this, &TTaskTriggerEditor::DaysChanged);
    }
}

TTaskTriggerEditor::~TTaskTriggerEditor() = default;

void TTaskTriggerEditor::SetUse(TUse use)
{
    m_use = use;
    const bool newTask = use == tuNewTask;
    m_ui->seMonthDay->setVisible(newTask);
    m_ui->cbDaysOfTheWeek->setVisible(newTask);
    m_ui->seMonthDays->setVisible(!newTask);
    m_ui->cbDaysOfTheWeeks->setVisible(!newTask);
    if (newTask) {
        // Choosing the monthly date radio enables the day spin box and disables the week and
        // weekday controls. Choosing the weekday radio does the reverse.
        connect(m_ui->rbMonthlyDate, &QRadioButton::toggled, this, [this](bool dateChosen) {
            m_ui->seMonthDay->setEnabled(dateChosen);
            m_ui->cbWhichWeek->setEnabled(!dateChosen);
            m_ui->cbDaysOfTheWeek->setEnabled(!dateChosen);
        });
        // These stay off until the date radio's toggled signal sets them.
        m_ui->cbWhichWeek->setEnabled(false);
        m_ui->cbDaysOfTheWeek->setEnabled(false);
    } else {
        // The properties dialog's name for the week interval.
        m_ui->seWeekInterval->setObjectName(QStringLiteral("udWeekInterval"));
        // Properties show whole day sets, so both lists become checkable and start empty.
        MakeCheckable(m_ui->seMonthDays);
        MakeCheckable(m_ui->cbDaysOfTheWeeks);
    }
}

void TTaskTriggerEditor::StartNow()
{
    // Only the once and daily panels have date pickers, while all four time pickers are set.
    for (QDateEdit *date : {m_ui->dtpOnceDate, m_ui->dtpDailyDate})
        date->setDate(QDate::currentDate());
    for (QTimeEdit *time : {m_ui->dtpOnceTime, m_ui->dtpDailyTime, m_ui->dtpWeeklyTime, m_ui->dtpMonthlyTime})
        time->setTime(NowToTheMinute());
}

void TTaskTriggerEditor::ShowKind(TTriggerType kind)
{
    m_ui->pnlTriggers->setCurrentIndex(PanelOf(kind));
}

bool TTaskTriggerEditor::MonthlyByWeekday() const
{
    return m_ui->rbMonthlyDow->isChecked();
}

int TTaskTriggerEditor::WeekDays() const
{
    return CheckedBits(QStringLiteral("pnlWeekly"));
}

int TTaskTriggerEditor::Months() const
{
    return CheckedBits(QStringLiteral("pnlMonthly"));
}

int TTaskTriggerEditor::CheckedBits(const QString &panel) const
{
    // ORs the tags of the checked, tagged boxes whose direct parent is the named panel: tags 1 and
    // 4 checked give 5.
    int bits = 0;
    for (const QCheckBox *box : findChildren<QCheckBox *>()) {
        if (box->property("tag").isValid() && box->parentWidget()->objectName() == panel && box->isChecked())
            bits |= box->property("tag").toInt();
    }
    return bits;
}

void TTaskTriggerEditor::CheckBits(const QString &panel, int bits)
{
    for (QCheckBox *box : findChildren<QCheckBox *>()) {
        if (box->property("tag").isValid() && box->parentWidget()->objectName() == panel)
            box->setChecked(bits & box->property("tag").toInt());
    }
}

void TTaskTriggerEditor::ShowTrigger(const TTaskTrigger &trigger)
{
    ShowKind(trigger.Kind);
    switch (trigger.Kind) {
    case ttOnce:
        m_ui->dtpOnceDate->setDate(trigger.BeginDate);
        m_ui->dtpOnceTime->setTime(trigger.StartTime);
        break;
    case ttDaily:
        m_ui->dtpDailyDate->setDate(trigger.BeginDate);
        m_ui->dtpDailyTime->setTime(trigger.StartTime);
        m_ui->rbEveryDay->setChecked(true);
        break;
    case ttWeekly:
        m_ui->dtpWeeklyTime->setTime(trigger.StartTime);
        CheckBits(QStringLiteral("pnlWeekly"), trigger.Days);
        break;
    case ttMonthlyDate:
    case ttMonthlyDow: {
        // The shown trigger's monthly mode is fixed: the other radio and its controls are
        // disabled, so properties keep a by-date task by date and a by-weekday task by weekday.
        const bool byDate = trigger.Kind == ttMonthlyDate;
        m_ui->dtpMonthlyTime->setTime(trigger.StartTime);
        m_ui->rbMonthlyDate->setChecked(byDate);
        m_ui->rbMonthlyDow->setChecked(!byDate);
        m_ui->rbMonthlyDate->setEnabled(byDate);
        m_ui->seMonthDays->setEnabled(byDate);
        m_ui->rbMonthlyDow->setEnabled(!byDate);
        m_ui->cbWhichWeek->setEnabled(!byDate);
        m_ui->cbDaysOfTheWeeks->setEnabled(!byDate);
        CheckBits(QStringLiteral("pnlMonthly"), trigger.Months);
        if (byDate) {
            CheckList(m_ui->seMonthDays, trigger.MonthDays);
        } else {
            // Week counts from 1 and the combo from 0, so week 2 is row 1; ReadTrigger adds the 1
            // back.
            m_ui->cbWhichWeek->setCurrentIndex(trigger.Week - 1);
            CheckList(m_ui->cbDaysOfTheWeeks, quint32(trigger.Days));
        }
        break;
    }
    case ttAtStartup:
    case ttAtLogon:
        break;
    }
}

void TTaskTriggerEditor::ReadTrigger(TTaskTrigger &trigger) const
{
    const bool newTask = m_use == tuNewTask;
    // Only the panel of trigger.Kind is read, and other fields keep what the caller put in.
    switch (trigger.Kind) {
    case ttOnce:
        trigger.StartTime = m_ui->dtpOnceTime->time();
        trigger.BeginDate = m_ui->dtpOnceDate->date();
        break;
    case ttDaily:
        trigger.StartTime = m_ui->dtpDailyTime->time();
        trigger.BeginDate = m_ui->dtpDailyDate->date();
        break;
    case ttWeekly:
        trigger.StartTime = m_ui->dtpWeeklyTime->time();
        trigger.Days = WeekDays();
        break;
    case ttMonthlyDate:
        trigger.StartTime = m_ui->dtpMonthlyTime->time();
        // A new task has one day, so spin value 15 gives bit 14 (1 << 14 = 16384). Properties take
        // the whole checked list instead.
        trigger.MonthDays =
            newTask ? quint32(1) << (m_ui->seMonthDay->value() - 1) : quint32(ListBits(m_ui->seMonthDays));
        trigger.Months = Months();
        break;
    case ttMonthlyDow:
        trigger.StartTime = m_ui->dtpMonthlyTime->time();
        trigger.Week = m_ui->cbWhichWeek->currentIndex() + 1;
        // A new task has one weekday, so combo row 2 gives 1 << 2 = 4.
        trigger.Days =
            newTask ? 1 << m_ui->cbDaysOfTheWeek->currentIndex() : ListBits(m_ui->cbDaysOfTheWeeks);
        trigger.Months = Months();
        break;
    case ttAtStartup:
    case ttAtLogon:
        break;
    }
}
