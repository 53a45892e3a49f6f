#pragma once
// The new-task wizard: what to run, the name and the kind of schedule, when exactly, the
// account, and a last look before Finish saves the task into the scheduler. Until Finish
// nothing reaches the scheduler.

#include "app/tasks/UTaskScheduler.h"

#include <QCoreApplication>
#include <QDialog>
#include <QProcessEnvironment>
#include <memory>
#include <optional>

namespace Ui {
class TNewTaskWizard;
}

// Lets the user's tasks run while logged off; a refusal (loginctl may ask for rights the
// user lacks) is shown, the task stays saved.
void TurnLingeringOn(ITaskScheduler &scheduler);

class TNewTaskWizard : public QDialog
{
    Q_OBJECT

public:
    enum TPage
    {
        pgCustomData,
        pgTaskName,
        pgTriggerDetails,
        pgAccountInfo,
        pgFinish
    };

    explicit TNewTaskWizard(ITaskScheduler &scheduler, QWidget *parent = nullptr);
    ~TNewTaskWizard() override;

    // Shows the wizard modally, the program and its parameters prefilled when given (a batch
    // file). True when the task was saved; `task` (may be nullptr) then holds it.
    static bool Execute(ITaskScheduler &scheduler, TTaskDefinition *task, const QString &applicationName,
                        const QString &parameters = QString(), QWidget *parent = nullptr);

    void SetApplication(const QString &applicationName, const QString &parameters);
    TTriggerType GetTriggerKind() const;
    int CurrentPage() const;
    // The task being made, from leaving "Task Name" on.
    const std::optional<TTaskDefinition> &Task() const { return m_task; }

    // This program's own file: a task that runs it must name what to run.
    QString OwnProgram = QCoreApplication::applicationFilePath();
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();

private:
    void GoNext();
    void GoBack();
    void ShowPage(int page);
    void UpdateButtons();
    void UpdateNextButton();
    void ScheduleChosen();
    bool CheckProgram();
    bool CreateTask();
    void DropTask();
    void ReadTriggerDetails();
    void ShowResult();
    bool SaveTask();

    std::unique_ptr<Ui::TNewTaskWizard> m_ui;
    ITaskScheduler &m_scheduler;
    std::optional<TTaskDefinition> m_task;
    TTriggerType m_triggerKind = ttOnce;
    bool m_lingering = false;
};
