#pragma once
// The main window's commands: its actions with their captions, hints and icons, the edit
// actions that serve whichever editor has the focus, the menus with the window list, and the
// tool bar. The window keeps the action pointers it is known by; this unit makes them, the
// menus and buttons around them, and switches them with the logon state.

#include <functional>

class QMenu;
class QToolBar;
class QToolButton;
class TMainForm;

class TMainFormActions final
{
public:
    explicit TMainFormActions(TMainForm &form);
    TMainFormActions(const TMainFormActions &) = delete;
    TMainFormActions &operator=(const TMainFormActions &) = delete;

    // Runs a command of the window; a failure never reaches Qt's loop: it goes to the
    // application's handler, which logs it and, in window mode, opens the exception report.
    // A connection busy with a statement is no failure: its refusal is logged at info and
    // shown as a plain message.
    static void Guarded(const std::function<void()> &command);

    // The form's actions, each with its command.
    void CreateActions();
    // Cut, copy, paste, select all, undo and delete on the focused editor of any child.
    void CreateEditActions();
    // The main menu, the window list and the tool bar's drop-down menus.
    void CreateMenus();
    void CreateToolBar();
    // Every session action, the drop-down buttons and the session menu enabled while both
    // databases are logged on; logon the other way round.
    void SetLoggedOnState(bool loggedOn);

private:
    // The actions of each main menu, then those of the trees' pop-up menus.
    void CreateFileActions();
    void CreateWizardActions();
    void CreateDatabaseActions();
    void CreateToolsActions();
    void CreateHelpActions();
    void CreateTreeActions();
    void FillWindowMenu();

    TMainForm &m_form;
    QToolBar *tlbMain = nullptr;
    QToolButton *btnLogon = nullptr;
    QToolButton *btnLogoff = nullptr;
    QToolButton *btnWizard = nullptr;
    QToolButton *btnQuery = nullptr;
    QToolButton *btnSession = nullptr;
    QToolButton *btnTaskList = nullptr;
    QMenu *pmWizard = nullptr;
    QMenu *pmSession = nullptr;
    QMenu *pmQuery = nullptr;
    QMenu *mnuOpenSession = nullptr;
    QMenu *mnuWindow = nullptr;
};
