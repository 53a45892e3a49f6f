#pragma once
// The main window's form manager: its tabbed children through the MDI pager, and the two
// modal windows that belong to no database, the scheduled-task list and the log.

#include "app/forms/UMDIFormManager.h"

class QWidget;

class TConvertFormManager : public TMDIFormManager
{
public:
    using TMDIFormManager::TMDIFormManager;

    // The task list, shown modally over the frame and freed when it closes.
    void ShowTaskList();
    // The "Log" window with what the debug capture kept, shown modally and freed.
    void ShowLog();

protected:
    // The window the modal ones are centred on: the frame's own.
    QWidget *ModalParent() const;
};
