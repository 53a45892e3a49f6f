#pragma once
// The list of the user's scheduled tasks, with New Task, Run, Delete, Properties, Refresh
// and Close. Rows hold the task names; every value shown comes from the scheduler at the
// last refresh. Where no scheduler answers, the list says why and offers only Refresh.

#include "app/tasks/UTaskScheduler.h"

#include <QDialog>
#include <QStyle>
#include <memory>

namespace Ui {
class TTaskListForm;
}
class QAction;
class QMenu;
class QToolBar;
class QTreeWidgetItem;

class TTaskListForm : public QDialog
{
    Q_OBJECT

public:
    explicit TTaskListForm(ITaskScheduler &scheduler, QWidget *parent = nullptr);
    ~TTaskListForm() override;

    // The main window's "Task Scheduler" command: the list of the user's systemd timers,
    // shown modally.
    static void Execute(QWidget *parent = nullptr);

    // A new task for a program (a batch file just written), with its parameters prefilled;
    // the list is refreshed when the task was saved. True when it was.
    bool NewTaskForApplication(const QString &fileName, const QString &parameters = QString());

    void TaskSchedulerRefresh();
    void RefreshTaskRow(QTreeWidgetItem *row);
    // Every column at least its design width and as wide as its longest text.
    void FitColumns();
    void UpdateActionStates();

    QAction *acNew;
    QAction *acRun;
    QAction *acDelete;
    QAction *acProperties;
    QAction *acRefresh;
    QAction *acClose;
    QMenu *popSelected;
    QMenu *popView;
    QToolBar *ToolBar;

protected:
    bool event(QEvent *event) override;

private:
    void acNewExecute();
    void acRunExecute();
    void acDeleteExecute();
    void acPropertiesExecute();
    void ListViewContextMenu(const QPoint &position);
    QAction *MakeAction(const QString &name, const QString &text, const QString &hint,
                        QStyle::StandardPixmap icon);

    std::unique_ptr<Ui::TTaskListForm> m_ui;
    ITaskScheduler &m_scheduler;
    bool m_available = false;
};
