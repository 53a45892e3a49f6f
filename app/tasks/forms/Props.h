#pragma once
// The properties of one task: what it runs, its schedule, its settings and its comment,
// read from the scheduler when the dialog opens and written back only on OK.

#include "app/tasks/UTaskScheduler.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TPropsDlg;
}

class TPropsDlg : public QDialog
{
    Q_OBJECT

public:
    TPropsDlg(ITaskScheduler &scheduler, const QString &taskName, QWidget *parent = nullptr);
    ~TPropsDlg() override;

    // Shows the task's properties modally; true when the user saved them.
    static bool Execute(ITaskScheduler &scheduler, const QString &taskName, QWidget *parent = nullptr);

    // "5 minutes" as PT5M, "1 hour" as PT1H, "30 days" as P30D; a text without a blank
    // ("Immediately") stays as it is.
    static QString DisplayToDuration(const QString &text);
    // The first entry whose duration is the one given; -1 for none or an empty duration.
    static int GetTimeIndex(const QStringList &entries, const QString &duration);

    // Reads the task into the pages; false (with a message shown) when it cannot be read.
    bool LoadVista();
    // Writes the pages into the scheduler; false (with a message shown) when that failed.
    bool SaveVista();

private:
    void ShowSchedule();
    void SaveTrigger();
    void RefreshStates();
    void CheckedByHand(bool checked, class QComboBox *combo);
    void ShowIcon();

    std::unique_ptr<Ui::TPropsDlg> m_ui;
    ITaskScheduler &m_scheduler;
    TTaskDefinition m_task;
    bool m_lingering = false;
};
