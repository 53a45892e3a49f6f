#pragma once
// When a task starts, as the new-task wizard and the properties dialog both edit it: one
// panel per schedule kind (once, daily, weekly, monthly) and a note for the kinds that
// have nothing to set. A new task picks one day of the month or one weekday; the
// properties show the whole day sets a task may hold.

#include "app/tasks/UTaskScheduler.h"

#include <QWidget>
#include <memory>

namespace Ui {
class TTaskTriggerEditor;
}

class TTaskTriggerEditor : public QWidget
{
    Q_OBJECT

public:
    enum TUse
    {
        tuNewTask,
        tuProperties
    };

    explicit TTaskTriggerEditor(QWidget *parent = nullptr);
    ~TTaskTriggerEditor() override;

    // Once, right after the dialog's form is set up: shows the day controls of that use.
    void SetUse(TUse use);
    // Every time picker at now (to the minute), every date picker at today.
    void StartNow();
    // The panel of the kind in front.
    void ShowKind(TTriggerType kind);
    // The panel of the trigger's kind in front, filled from it.
    void ShowTrigger(const TTaskTrigger &trigger);
    // The trigger's start time, date and days from the panel of its kind; what a panel
    // does not show is left as it is.
    void ReadTrigger(TTaskTrigger &trigger) const;

    bool MonthlyByWeekday() const;
    // Now to the minute: the pickers show no seconds, so a time read back has none.
    static QTime NowToTheMinute();
    // The bits of the checked day boxes and of the checked month boxes.
    int WeekDays() const;
    int Months() const;

signals:
    // A day or month box was checked or unchecked.
    void DaysChanged();

private:
    int CheckedBits(const QString &panel) const;
    void CheckBits(const QString &panel, int bits);

    std::unique_ptr<Ui::TTaskTriggerEditor> m_ui;
    TUse m_use = tuNewTask;
};
