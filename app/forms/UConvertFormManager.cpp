/*
 * Shows the task list and the log viewer as modal dialogs over the owner form's top-level window,
 * or with no parent when there is no owner form.
 */
#include "app/forms/UConvertFormManager.h"

#include "app/forms/ULogViewerForm.h"
#include "app/tasks/forms/TaskList.h"

#include <QMdiArea>

QWidget *TConvertFormManager::ModalParent() const
{
    return OwnerForm() != nullptr ? OwnerForm()->window() : nullptr;
}

void TConvertFormManager::ShowTaskList()
{
    TTaskListForm::Execute(ModalParent());
}

void TConvertFormManager::ShowLog()
{
    TLogViewerForm form(ModalParent());
    form.LoadLog();
    form.exec();
}
