/*
 * Lists the scheduler's tasks, one row each, and runs the actions on them. TaskSchedulerRefresh
 * rebuilds every row from TaskNames, and RefreshTaskRow fills a row from ReadTask and RunInfo;
 * each row keeps its task's name in the name column's UserRole, and every action reads that, not
 * the shown text. m_available, set on each refresh from UnavailableReason, gates the list, and
 * UpdateActionStates derives from it and the selection which actions are on. The constructor takes
 * any ITaskScheduler; Execute uses the systemd one.
 */
#include "app/tasks/forms/TaskList.h"

#include "app/tasks/USystemdTaskScheduler.h"
#include "app/tasks/forms/Props.h"
#include "app/tasks/forms/TaskWizard.h"
#include "foundation/UException.h"
#include "foundation/UUserDialogs.h"
#include "ui_TaskList.h"

#include <algorithm>

#include <QFileIconProvider>
#include <QLocale>
#include <QMenu>
#include <QStatusTipEvent>
#include <QToolBar>

namespace {

// Short locale form to fit a column; an invalid time, no run, reads "Never".
QString RunTimeText(const QDateTime &time)
{
    return time.isValid() ? QLocale().toString(time, QLocale::ShortFormat) : QStringLiteral("Never");
}

// Indexes both the row texts and DesignWidths; ColumnCount stays last so it sizes that array.
enum TColumn
{
    colName,
    colSchedule,
    colNextRun,
    colLastRun,
    colStatus,
    colCreator,
    ColumnCount
};

// The narrowest each column is; a longer schedule or date widens its column.
constexpr int DesignWidths[ColumnCount] = {148, 200, 123, 123, 80, 90};

} // namespace

TTaskListForm::TTaskListForm(ITaskScheduler &scheduler, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TTaskListForm>()), m_scheduler(scheduler)
{
    m_ui->setupUi(this);
    // Each hint is "short|long": the short part becomes the tool tip, the long part the status-bar
    // text.
    acNew = MakeAction(QStringLiteral("acNew"), QStringLiteral("New Task"),
                       QStringLiteral("New|Creates a new task"), QStyle::SP_FileIcon);
    acRun = MakeAction(QStringLiteral("acRun"), QStringLiteral("Run"),
                       QStringLiteral("Run|Runs the task immediately"), QStyle::SP_MediaPlay);
    acDelete = MakeAction(QStringLiteral("acDelete"), QStringLiteral("Delete"),
                          QStringLiteral("Delete|Deletes the seleceted task(s)"), QStyle::SP_TrashIcon);
    acProperties = MakeAction(QStringLiteral("acProperties"), QStringLiteral("Properties"),
                              QStringLiteral("Properties|Displays Properties Dialog"),
                              QStyle::SP_FileDialogDetailedView);
    acRefresh = MakeAction(QStringLiteral("acRefresh"), QStringLiteral("Refresh"),
                           QStringLiteral("Refresh|Refreshes the task list"), QStyle::SP_BrowserReload);
    acClose = MakeAction(QStringLiteral("acClose"), QStringLiteral("Close"),
                         QStringLiteral("Close|Closes the application"), QStyle::SP_DialogCloseButton);
    acDelete->setShortcut(QKeySequence::Delete);
    acRefresh->setShortcut(QKeySequence::Refresh);

    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar->addActions({acNew, acRun, acDelete, acProperties, acRefresh});
    ToolBar->addSeparator();
    ToolBar->addAction(acClose);
    m_ui->TaskListLayout->insertWidget(0, ToolBar);

    // Two context menus: popSelected when the click is on a row and something is selected, popView
    // otherwise.
    popSelected = new QMenu(this);
    popSelected->setObjectName(QStringLiteral("popSelected"));
    popSelected->addAction(acRun);
    popSelected->addSeparator();
    popSelected->addActions({acDelete, acProperties});
    popView = new QMenu(this);
    popView->setObjectName(QStringLiteral("popView"));
    popView->addAction(acNew);
    popView->addSeparator();
    popView->addAction(acRefresh);

    // Starting widths only; FitColumns widens them after each refresh.
    for (int column = 0; column < ColumnCount; ++column)
        m_ui->ListView->setColumnWidth(column, DesignWidths[column]);

    connect(acNew, &QAction::triggered, this, &TTaskListForm::acNewExecute);
    connect(acRun, &QAction::triggered, this, &TTaskListForm::acRunExecute);
    connect(acDelete, &QAction::triggered, this, &TTaskListForm::acDeleteExecute);
    connect(acProperties, &QAction::triggered, this, &TTaskListForm::acPropertiesExecute);
    connect(acRefresh, &QAction::triggered, this, &TTaskListForm::TaskSchedulerRefresh);
    connect(acClose, &QAction::triggered, this, &QDialog::accept);
    connect(m_ui->ListView, &QTreeWidget::itemSelectionChanged, this, &TTaskListForm::UpdateActionStates);
    connect(m_ui->ListView, &QTreeWidget::itemDoubleClicked, this, &TTaskListForm::acPropertiesExecute);
    connect(m_ui->ListView, &QTreeWidget::customContextMenuRequested, this,
            &TTaskListForm::ListViewContextMenu);
    // The list is filled before exec, so the dialog opens with the tasks shown.
    TaskSchedulerRefresh();
}

TTaskListForm::~TTaskListForm() = default;

void TTaskListForm::Execute(QWidget *parent)
{
    // The form holds only a reference to the scheduler; declared first, the scheduler outlives the
    // form.
    TSystemdTaskScheduler scheduler;
    TTaskListForm form(scheduler, parent);
    form.exec();
}

QAction *TTaskListForm::MakeAction(const QString &name, const QString &text, const QString &hint,
                                   QStyle::StandardPixmap icon)
{
    auto *action = new QAction(style()->standardIcon(icon), text, this);
    action->setObjectName(name);
    // A hint's short part is the tool tip, its long part goes to the status bar.
    action->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
    action->setStatusTip(hint.section(QLatin1Char('|'), 1));
    // Added to the dialog as well, so its shortcut works anywhere in the window, not only through
    // the toolbar or a menu.
    addAction(action);
    return action;
}

bool TTaskListForm::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        // A hovered action's status tip is shown in the form's own status bar; returning true ends
        // its handling here.
        m_ui->StatusBar1->showMessage(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

void TTaskListForm::TaskSchedulerRefresh()
{
    // Cleared first, so an unavailable scheduler or a failed listing leaves no stale rows.
    m_ui->ListView->clear();
    const QString reason = m_scheduler.UnavailableReason();
    m_available = reason.isEmpty();
    m_ui->lblUnavailable->setText(reason);
    m_ui->lblUnavailable->setVisible(!m_available);
    m_ui->ListView->setEnabled(m_available);
    if (m_available) {
        try {
            // RefreshTaskRow catches its own errors, so only TaskNames can reach the catch below,
            // leaving the list empty.
            for (const QString &name : m_scheduler.TaskNames()) {
                auto *row = new QTreeWidgetItem(m_ui->ListView, QStringList{name});
                row->setData(colName, Qt::UserRole, name);
                RefreshTaskRow(row);
            }
        } catch (const Exception &error) {
            UUserDialogs::ShowMessage(error.Message(), mtError);
        }
    }
    // Set even when the scheduler is unavailable.
    m_ui->pnlTarget->setText(QStringLiteral(" Scheduled tasks on %1").arg(m_scheduler.TargetComputer()));
    FitColumns();
    UpdateActionStates();
}

void TTaskListForm::FitColumns()
{
    // Beyond the window's width the list scrolls sideways: a cut date or schedule cannot be read.
    QTreeWidget *list = m_ui->ListView;
    // Each column first fits its contents, then is held at least to its design width: a schedule
    // measuring 340 gets 340, one measuring 150 keeps 200.
    for (int column = 0; column < ColumnCount; ++column) {
        list->resizeColumnToContents(column);
        list->setColumnWidth(column, std::max(DesignWidths[column], list->columnWidth(column)));
    }
}

void TTaskListForm::RefreshTaskRow(QTreeWidgetItem *row)
{
    // The stored name, not the shown text, identifies the task.
    const QString name = row->data(colName, Qt::UserRole).toString();
    // Both reads come before any cell is set, so a failure in either leaves the row with its name
    // and "Unknown", with the error as the status tool tip.
    try {
        const TTaskDefinition task = m_scheduler.ReadTask(name);
        const TTaskRunInfo info = m_scheduler.RunInfo(name);
        row->setIcon(colName, QFileIconProvider().icon(QFileInfo(task.ApplicationName)));
        row->setText(colSchedule, UTaskScheduler::TriggerText(task.Trigger));
        row->setText(colNextRun, RunTimeText(info.NextRunTime));
        row->setText(colLastRun, RunTimeText(info.LastRunTime));
        row->setText(colStatus, UTaskScheduler::StatusText(info.Status));
        row->setToolTip(colStatus, info.LastResult);
        row->setText(colCreator, task.Creator);
    } catch (const Exception &error) {
        row->setText(colStatus, UTaskScheduler::StatusText(ts2Unknown));
        row->setToolTip(colStatus, error.Message());
    }
}

void TTaskListForm::UpdateActionStates()
{
    // While unavailable the selection counts as none, so every action below is off; Properties
    // needs exactly one row, Run and Delete at least one.
    const int selected = m_available ? int(m_ui->ListView->selectedItems().size()) : 0;
    acNew->setEnabled(m_available);
    acProperties->setEnabled(selected == 1);
    acRun->setEnabled(selected > 0);
    acDelete->setEnabled(selected > 0);
}

// Without a working scheduler no wizard opens and false is returned; the list is rebuilt only when
// a task was saved.
bool TTaskListForm::NewTaskForApplication(const QString &fileName, const QString &parameters)
{
    if (!m_available)
        return false;
    const bool saved = TNewTaskWizard::Execute(m_scheduler, nullptr, fileName, parameters, this);
    if (saved)
        TaskSchedulerRefresh();
    return saved;
}

void TTaskListForm::acNewExecute()
{
    if (TNewTaskWizard::Execute(m_scheduler, nullptr, QString(), QString(), this))
        TaskSchedulerRefresh();
}

void TTaskListForm::acRunExecute()
{
    QStringList failures;
    // Every selected task is tried; failures are gathered and shown together, one line each.
    for (QTreeWidgetItem *row : m_ui->ListView->selectedItems()) {
        try {
            m_scheduler.RunTask(row->data(colName, Qt::UserRole).toString());
        } catch (const Exception &error) {
            failures << error.Message();
        }
    }
    // A run that did not start is not kept quiet: the user would wait for it.
    if (!failures.isEmpty())
        UUserDialogs::ShowMessage(failures.join(QLatin1Char('\n')), mtError);
}

void TTaskListForm::acDeleteExecute()
{
    if (!UUserDialogs::Confirm(QStringLiteral("Are you sure you want to delete the selected task(s)?")))
        return;
    // Walks from the last row to the first, because deleting a row shifts the indexes after it;
    // going forward would skip the row following each deleted one. The user confirms once for all.
    for (int index = m_ui->ListView->topLevelItemCount() - 1; index >= 0; --index) {
        QTreeWidgetItem *row = m_ui->ListView->topLevelItem(index);
        if (!row->isSelected())
            continue;
        try {
            m_scheduler.DeleteTask(row->data(colName, Qt::UserRole).toString());
            delete row;
        } catch (const Exception &) {
            // A task that cannot be deleted keeps its row; the next one is tried.
        }
    }
    // The selection shrank with the deleted rows, so the actions are reset to it.
    UpdateActionStates();
}

void TTaskListForm::acPropertiesExecute()
{
    const QList<QTreeWidgetItem *> selected = m_ui->ListView->selectedItems();
    // A double click also lands here; with several rows selected nothing opens.
    if (selected.size() != 1)
        return;
    QTreeWidgetItem *row = selected.first();
    // After a save only that row is refreshed; after Cancel, or when the task could not be read,
    // the whole list is rebuilt from the scheduler.
    if (TPropsDlg::Execute(m_scheduler, row->data(colName, Qt::UserRole).toString(), this))
        RefreshTaskRow(row);
    else
        TaskSchedulerRefresh();
}

void TTaskListForm::ListViewContextMenu(const QPoint &position)
{
    // Run first, so the menu's actions match the current selection and availability.
    UpdateActionStates();
    QMenu *menu = m_ui->ListView->itemAt(position) != nullptr && !m_ui->ListView->selectedItems().isEmpty()
                      ? popSelected
                      : popView;
    // The position arrives in the list's viewport coordinates, hence mapped from the viewport to
    // the screen.
    menu->popup(m_ui->ListView->viewport()->mapToGlobal(position));
}
