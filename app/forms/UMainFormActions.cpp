/*
 * Builds the main window's actions, menus, tool bar and edit commands, and switches the session
 * controls on the logon state. CreateActionsOf turns each table row into a QAction owned by the
 * form, writes it into the form's public action field, and routes its trigger through Guarded to a
 * TMainForm slot. Order matters: CreateActions fills the action fields that CreateMenus and
 * CreateToolBar read, and CreateMenus makes the pop-up menus that CreateToolBar's drop-down
 * buttons open. SetLoggedOnState dereferences actions, buttons and mnuOpenSession, so all three
 * must have run first. The Window menu is rebuilt each time it opens.
 */
#include "app/forms/UMainFormActions.h"

#include "app/UApp.h"
#include "app/forms/UDialogFactory.h"
#include "app/forms/UMainForm.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UUserDialogs.h"
#include "platform/dac/UDacConnection.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <span>

namespace {
// The edit action's operation on the focused editor of any child window.
void EditFocused(const char *operation)
{
    // A null focus widget, or one that is not one of the three editor types, matches no cast and
    // the call does nothing.
    QWidget *focused = QApplication::focusWidget();
    const QByteArray name(operation);
    // QLineEdit has slots named cut, copy, paste, selectAll and undo, so those are called by name.
    // Its delete operation is the del() method, so "delete" is mapped by hand.
    if (auto *line = qobject_cast<QLineEdit *>(focused)) {
        if (name == "delete")
            line->del();
        else
            QMetaObject::invokeMethod(line, operation);
        return;
    }
    // The text editors have no slot for "delete", so it is done through a copy of the cursor. It
    // removes the selection if there is one, otherwise the character after the cursor. The cursor
    // is then set back so the editor takes the change.
    QTextCursor cursor;
    if (auto *plain = qobject_cast<QPlainTextEdit *>(focused)) {
        if (name != "delete") {
            QMetaObject::invokeMethod(plain, operation);
            return;
        }
        cursor = plain->textCursor();
        cursor.hasSelection() ? cursor.removeSelectedText() : void(cursor.deleteChar());
        plain->setTextCursor(cursor);
    } else if (auto *rich = qobject_cast<QTextEdit *>(focused)) {
        if (name != "delete") {
            QMetaObject::invokeMethod(rich, operation);
            return;
        }
        cursor = rich->textCursor();
        cursor.hasSelection() ? cursor.removeSelectedText() : void(cursor.deleteChar());
        rich->setTextCursor(cursor);
    }
}

void TileChildren(QMdiArea *area, Qt::Orientation orientation)
{
    // Horizontal tiling stacks the windows from top to bottom, each the frame's full width;
    // vertical tiling sets them side by side.
    QList<QMdiSubWindow *> children;
    // Minimized children keep their icons and take no share of the frame. When all children are
    // minimized, or there are none, nothing moves.
    for (QMdiSubWindow *child : area->subWindowList())
        if (!child->isMinimized())
            children << child;
    if (children.isEmpty())
        return;
    // The sizes use integer division. A 1000-pixel-high viewport with 3 children stacked
    // vertically gives rows 333 high at y 0, 333 and 666, leaving the last pixel row empty.
    const QRect frame = area->viewport()->rect();
    const int count = static_cast<int>(children.size());
    for (int index = 0; index < count; ++index) {
        QMdiSubWindow *child = children.at(index);
        // A maximized child is restored first so the geometry set next applies to a normal frame.
        child->showNormal();
        if (orientation == Qt::Vertical) {
            const int height = frame.height() / count;
            child->setGeometry(0, index * height, frame.width(), height);
        } else {
            const int width = frame.width() / count;
            child->setGeometry(index * width, 0, width, frame.height());
        }
    }
}

// One of the window's actions: the pointer the window knows it by, its caption, its hint (the
// tool tip and status tip, none when empty), its command and its icon.
struct TActionSpec
{
    // The address of one of TMainForm's public action fields. CreateActionsOf stores the new
    // action there, which is how the menus and tool bar find it later.
    QAction **Action;
    const char *Name;
    const char *Caption;
    // Must point to a string, even an empty one, because its first character is read.
    const char *Hint;
    // Null means no connection is made here; the caller connects the action itself.
    void (TMainForm::*Execute)();
    QStyle::StandardPixmap Icon;
};
// A value outside the style's standard pixmaps, used in the tables to mean "no icon".
constexpr auto NoIcon = QStyle::SP_CustomBase;

void CreateActionsOf(TMainForm &form, std::span<const TActionSpec> specs)
{
    TMainForm *owner = &form;
    for (const TActionSpec &spec : specs) {
        // Parenting the action to the form makes Qt delete it together with the form.
        auto *action = new QAction(QString::fromLatin1(spec.Caption), owner);
        action->setObjectName(QLatin1String(spec.Name));
        if (*spec.Hint != '\0') {
            action->setToolTip(QString::fromLatin1(spec.Hint));
            action->setStatusTip(QString::fromLatin1(spec.Hint));
        }
        if (spec.Icon != NoIcon)
            action->setIcon(owner->style()->standardIcon(spec.Icon));
        // The member pointer is copied into the lambda, so the spec array can go out of scope once
        // the loop ends. Each trigger runs inside Guarded, so an Exception thrown by the slot is
        // reported instead of propagating out of the signal.
        if (spec.Execute != nullptr) {
            const auto execute = spec.Execute;
            QObject::connect(action, &QAction::triggered, owner, [owner, execute] {
                TMainFormActions::Guarded([owner, execute] { (owner->*execute)(); });
            });
        }
        *spec.Action = action;
    }
}
} // namespace

// Keeps a reference to the form, so the form must outlive this object.
TMainFormActions::TMainFormActions(TMainForm &form) : m_form(form) {}

// Only two kinds of error are handled. A busy connection is logged at information level and shown
// as a plain message. Any other Exception goes to TApp::HandleException. Other thrown types are
// not caught here.
void TMainFormActions::Guarded(const std::function<void()> &command)
{
    try {
        command();
    } catch (const EConnectionBusy &refusal) {
        // A connection busy with a statement is no fault: the person tries again once it has
        // ended.
        TLog::Global()->Info(refusal.Message());
        UUserDialogs::ShowMessage(refusal.Message(), mtInformation);
    } catch (const Exception &error) {
        TApp::HandleException(error);
    }
}

// Only creates the actions. The edit actions are made separately by CreateEditActions.
void TMainFormActions::CreateActions()
{
    CreateFileActions();
    CreateWizardActions();
    CreateDatabaseActions();
    CreateToolsActions();
    CreateHelpActions();
    CreateTreeActions();
}

void TMainFormActions::CreateFileActions()
{
    TMainForm &form = m_form;
    const TActionSpec specs[] = {
        {&form.actQuerySource, "actQuerySource", "&Source DB Sql Query", "Source DB Sql Query",
         &TMainForm::actQuerySourceExecute, NoIcon},
        {&form.actQueryTarget, "actQueryTarget", "&Target DB Sql Query", "Target DB Sql Query",
         &TMainForm::actQueryTargetExecute, NoIcon},
        {&form.actOpenSourceSql, "actOpenSourceSql", "&Open Source DB Sql File", "",
         &TMainForm::actOpenSourceSqlExecute, NoIcon},
        {&form.actOpenTargetSql, "actOpenTargetSql", "Open Tar&get DB Sql File", "",
         &TMainForm::actOpenTargetSqlExecute, NoIcon},
        {&form.actOpenTableSession, "actOpenTableSession", "&Table To Table Session",
         "Table To Table Session", &TMainForm::actOpenTableSessionExecute, NoIcon},
        {&form.actOpenQuerySession, "actOpenQuerySession", "&Query To Table Session",
         "Query To Table Session", &TMainForm::actOpenQuerySessionExecute, NoIcon},
        {&form.actOpenAllTableSession, "actOpenAllTableSession", "T&ables To Tables Session",
         "Tables To Tables Session", &TMainForm::actOpenAllTableSessionExecute, NoIcon},
        {&form.actOpenSimilarTableSession, "actOpenSimilarTableSession", "&Similar Tables To 1 Table Session",
         "", &TMainForm::actOpenSimilarTableSessionExecute, NoIcon},
        {&form.actExit, "actExit", "E&xit", "", &TMainForm::actExitExecute, NoIcon},
    };
    // Each open-session action is also placed on pmSession by CreateMenus, so it appears in the
    // File menu and in the Session drop-down.
    CreateActionsOf(form, specs);
}

void TMainFormActions::CreateWizardActions()
{
    TMainForm &form = m_form;
    const TActionSpec specs[] = {
        {&form.actWizardTable, "actWizardTable", "&Table To Table Copy", "Table To Table Copy",
         &TMainForm::actWizardTableExecute, NoIcon},
        {&form.actWizardQuery, "actWizardQuery", "&Query To Table Copy", "Query To Table Copy",
         &TMainForm::actWizardQueryExecute, NoIcon},
        {&form.actWizardAllTables, "actWizardAllTables", "T&ables To Tables Copy", "Tables To Tables Copy",
         &TMainForm::actWizardAllTablesExecute, NoIcon},
        {&form.actWizardSimilarTables, "actWizardSimilarTables", "&Similar Tables To 1 Table Copy", "",
         &TMainForm::actWizardSimilarTablesExecute, NoIcon},
    };
    CreateActionsOf(form, specs);
}

void TMainFormActions::CreateDatabaseActions()
{
    TMainForm &form = m_form;
    const TActionSpec specs[] = {
        {&form.actLogon, "actLogon", "&Logon", "Logon", &TMainForm::actLogonExecute,
         QStyle::SP_DialogApplyButton},
        {&form.actLogoff, "actLogoff", "Log&off", "Logoff", &TMainForm::actLogoffExecute,
         QStyle::SP_DialogCancelButton},
        {&form.actDatabaseInformation, "actDatabaseInformation", "Database &Information", "",
         &TMainForm::actDatabaseInformationExecute, NoIcon},
    };
    CreateActionsOf(form, specs);
}

void TMainFormActions::CreateToolsActions()
{
    TMainForm &form = m_form;
    const TActionSpec specs[] = {
        {&form.actCreateBatchFile, "actCreateBatchFile", "Create &Batch File", "",
         &TMainForm::actCreateBatchFileExecute, NoIcon},
        {&form.actScheduledTasks, "actScheduledTasks", "&Scheduled Tasks", "",
         &TMainForm::actScheduledTasksExecute, NoIcon},
    };
    CreateActionsOf(form, specs);
}

// Check Update and About run methods of the dialog factory rather than TMainForm slots, so their
// rows carry no command. They are connected by hand below, still through Guarded. The form is the
// connection context, so the connections end when the form is destroyed.
void TMainFormActions::CreateHelpActions()
{
    TMainForm *form = &m_form;
    const TActionSpec specs[] = {
        {&form->actHelpContent, "actHelpContent", "&Content", "", &TMainForm::actHelpContentExecute, NoIcon},
        {&form->actShowLog, "actShowLog", "Show &Log", "", &TMainForm::actShowLogExecute, NoIcon},
        {&form->actOpenExceptionFile, "actOpenExceptionFile", "Open &Exception File", "",
         &TMainForm::actOpenExceptionFileExecute, NoIcon},
        {&form->actHomepage, "actHomepage", "&Homepage", "", &TMainForm::actHomepageExecute, NoIcon},
        {&form->actSupportEmail, "actSupportEmail", "Support E&mail", "", &TMainForm::actSupportEmailExecute,
         NoIcon},
        {&form->actCheckUpdate, "actCheckUpdate", "Check &Update", "", nullptr, NoIcon},
        {&form->actAbout, "actAbout", "&About", "", nullptr, NoIcon},
    };
    CreateActionsOf(*form, specs);
    QObject::connect(form->actCheckUpdate, &QAction::triggered, form,
                     [form] { Guarded([form] { form->DialogFactory().CheckUpdate(); }); });
    QObject::connect(form->actAbout, &QAction::triggered, form,
                     [form] { Guarded([form] { form->DialogFactory().ShowAbout(); }); });
}

// Both actions start disabled. Their captions are the same and only the object names tell them
// apart.
void TMainFormActions::CreateTreeActions()
{
    TMainForm &form = m_form;
    const TActionSpec specs[] = {
        {&form.actSourceViewTableData, "actSourceViewTableData", "&View Table Data", "View Table Data",
         &TMainForm::actSourceViewTableDataExecute, NoIcon},
        {&form.actTargetViewTableData, "actTargetViewTableData", "&View Table Data", "View Table Data",
         &TMainForm::actTargetViewTableDataExecute, NoIcon},
    };
    CreateActionsOf(form, specs);
    // Shown in the trees' pop-up menus, where the object browsers add their own entries.
    form.actSourceViewTableData->setEnabled(false);
    form.actTargetViewTableData->setEnabled(false);
}

// The actions are added to the form itself so their shortcuts work without being in any menu. Each
// one acts on whichever editor has focus when it fires.
void TMainFormActions::CreateEditActions()
{
    struct TEditSpec
    {
        const char *Name;
        const char *Caption;
        QKeySequence::StandardKey Key;
        const char *Operation;
    };
    const TEditSpec specs[] = {
        {"actEditCut", "Cu&t", QKeySequence::Cut, "cut"},
        {"actEditCopy", "&Copy", QKeySequence::Copy, "copy"},
        {"actEditPaste", "&Paste", QKeySequence::Paste, "paste"},
        {"actEditSelectAll", "Select &All", QKeySequence::SelectAll, "selectAll"},
        {"actEditUndo", "&Undo", QKeySequence::Undo, "undo"},
        {"actEditDelete", "&Delete", QKeySequence::Delete, "delete"},
    };
    for (const TEditSpec &spec : specs) {
        auto *action = new QAction(QString::fromLatin1(spec.Caption), &m_form);
        action->setObjectName(QLatin1String(spec.Name));
        action->setShortcut(spec.Key);
        // A focused editor takes its own keys first; the action serves the menus and the
        // editors that leave the key to the window.
        action->setShortcutContext(Qt::WindowShortcut);
        // The captured pointer refers to a string literal, which lasts for the whole run of the
        // program.
        const char *operation = spec.Operation;
        QObject::connect(action, &QAction::triggered, &m_form, [operation] { EditFocused(operation); });
        m_form.addAction(action);
    }
}

// mnuOpenSession, mnuWindow and the three pop-up menus are kept as members. SetLoggedOnState,
// FillWindowMenu and CreateToolBar reach them later.
void TMainFormActions::CreateMenus()
{
    auto menu = [](QWidget *parent, const QString &name, const QString &title) {
        auto *result = new QMenu(title, parent);
        result->setObjectName(name);
        return result;
    };
    TMainForm &form = m_form;
    QMenuBar *mmMain = form.menuBar();
    mmMain->setObjectName(QStringLiteral("mmMain"));

    QMenu *file = menu(mmMain, QStringLiteral("mnuFile"), QStringLiteral("&File"));
    file->addActions(
        {form.actQuerySource, form.actQueryTarget, form.actOpenSourceSql, form.actOpenTargetSql});
    // The submenu is kept so SetLoggedOnState can disable it as a whole, and pmSession copies its
    // action list below.
    mnuOpenSession = menu(file, QStringLiteral("mnuOpenSession"), QStringLiteral("Open Sess&ion"));
    mnuOpenSession->addActions({form.actOpenTableSession, form.actOpenQuerySession,
                                form.actOpenAllTableSession, form.actOpenSimilarTableSession});
    file->addMenu(mnuOpenSession);
    file->addAction(form.actExit);
    mmMain->addMenu(file);

    // The same four action objects go into the Wizard menu and pmWizard, so enabling or disabling
    // one action changes both places.
    const QList<QAction *> wizards = {form.actWizardTable, form.actWizardQuery, form.actWizardAllTables,
                                      form.actWizardSimilarTables};
    QMenu *wizard = menu(mmMain, QStringLiteral("mnuWizard"), QStringLiteral("Wi&zard"));
    wizard->addActions(wizards);
    mmMain->addMenu(wizard);

    QMenu *database = menu(mmMain, QStringLiteral("mnuDatabase"), QStringLiteral("&Database"));
    database->addActions({form.actLogon, form.actLogoff, form.actDatabaseInformation});
    mmMain->addMenu(database);

    QMenu *tools = menu(mmMain, QStringLiteral("mnuTools"), QStringLiteral("&Tools"));
    tools->addActions({form.actCreateBatchFile, form.actScheduledTasks});
    mmMain->addMenu(tools);

    mnuWindow = menu(mmMain, QStringLiteral("mnuWindow"), QStringLiteral("&Window"));
    // The menu is rebuilt just before it opens, so its window list matches the children open at
    // that moment. The call below fills it once so it has entries before it is first opened.
    QObject::connect(mnuWindow, &QMenu::aboutToShow, &form, [this] { FillWindowMenu(); });
    mmMain->addMenu(mnuWindow);
    FillWindowMenu();

    QMenu *help = menu(mmMain, QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    help->addAction(form.actHelpContent);
    help->addSeparator();
    help->addActions({form.actShowLog, form.actOpenExceptionFile});
    help->addSeparator();
    help->addActions({form.actHomepage, form.actSupportEmail});
    help->addSeparator();
    help->addActions({form.actCheckUpdate, form.actAbout});
    mmMain->addMenu(help);

    // F10 takes the keyboard into the menu bar, its first menu open, as desktop programs do.
    auto *menuKey = new QAction(&form);
    menuKey->setObjectName(QStringLiteral("actMenuBar"));
    menuKey->setShortcut(QKeySequence(Qt::Key_F10));
    menuKey->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(menuKey, &QAction::triggered, mmMain, [mmMain, file] {
        mmMain->setFocus(Qt::ShortcutFocusReason);
        // Highlights the File entry, which opens the first menu as the comment above describes.
        mmMain->setActiveAction(file->menuAction());
    });
    form.addAction(menuKey);

    // These pop-ups have no title and exist only for the tool bar's drop-down buttons. pmSession
    // holds the same action objects as mnuOpenSession, so it shares their enabled state.
    pmWizard = menu(&form, QStringLiteral("pmWizard"), QString());
    pmWizard->addActions(wizards);
    pmSession = menu(&form, QStringLiteral("pmSession"), QString());
    pmSession->addActions(mnuOpenSession->actions());
    pmQuery = menu(&form, QStringLiteral("pmQuery"), QString());
    pmQuery->addActions({form.actQuerySource, form.actQueryTarget});
}

// clear() drops the previous entries. Actions made by addAction(text) belong to the menu and go
// with it, so every opening builds a fresh set.
void TMainFormActions::FillWindowMenu()
{
    QMdiArea *area = m_form.MDIClient();
    mnuWindow->clear();
    struct TWindowSpec
    {
        const char *Name;
        const char *Caption;
        std::function<void()> Execute;
    };
    // The names follow TileChildren's orientation. Arrange and Tile Vertically pass Qt::Horizontal
    // and set the windows side by side, while Tile Horizontally passes Qt::Vertical and stacks
    // them.
    const TWindowSpec specs[] = {
        {"actWindowArrange", "&Arrange", [area] { TileChildren(area, Qt::Horizontal); }},
        {"actWindowCascade", "&Cascade", [area] { area->cascadeSubWindows(); }},
        {"actWindowClose", "C&lose", [area] { area->closeActiveSubWindow(); }},
        {"actWindowMinimizeAll", "&Minimize All",
         [area] {
             for (QMdiSubWindow *child : area->subWindowList())
                 child->showMinimized();
         }},
        {"actWindowTileHorizontal", "Tile &Horizontally", [area] { TileChildren(area, Qt::Vertical); }},
        {"actWindowTileVertical", "&Tile Vertically", [area] { TileChildren(area, Qt::Horizontal); }},
    };
    // The arranging commands are enabled when there is at least one child, minimized children
    // included.
    const bool hasChildren = !area->subWindowList().isEmpty();
    for (const TWindowSpec &spec : specs) {
        QAction *action = mnuWindow->addAction(QString::fromLatin1(spec.Caption));
        action->setObjectName(QLatin1String(spec.Name));
        action->setEnabled(hasChildren);
        QObject::connect(action, &QAction::triggered, &m_form, spec.Execute);
    }
    // The frame's window list: one entry per child, the active one checked.
    const QList<QMdiSubWindow *> children = area->subWindowList();
    if (!children.isEmpty())
        mnuWindow->addSeparator();
    for (int index = 0; index < children.size(); ++index) {
        QMdiSubWindow *child = children.at(index);
        // The number doubles as the entry's mnemonic. The third child, titled "Query", is listed
        // as "&3 Query" and is reached with the 3 key.
        QAction *entry =
            mnuWindow->addAction(QStringLiteral("&%1 %2").arg(index + 1).arg(child->windowTitle()));
        entry->setCheckable(true);
        entry->setChecked(child == area->activeSubWindow());
        QObject::connect(entry, &QAction::triggered, area,
                         [area, child] { area->setActiveSubWindow(child); });
    }
}

// Needs actLogon, actLogoff and the pop-up menus, so it runs after CreateActions and CreateMenus.
void TMainFormActions::CreateToolBar()
{
    tlbMain = m_form.addToolBar(QStringLiteral("Main"));
    tlbMain->setObjectName(QStringLiteral("tlbMain"));
    tlbMain->setMovable(false);
    tlbMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto button = [this](const QString &name) {
        auto *result = new QToolButton(tlbMain);
        result->setObjectName(name);
        result->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        result->setAutoRaise(true);
        tlbMain->addWidget(result);
        return result;
    };
    // Through setDefaultAction, these two buttons take their text, icon, tip and enabled state
    // from the action, so SetLoggedOnState does not touch them.
    btnLogon = button(QStringLiteral("btnLogon"));
    btnLogon->setDefaultAction(m_form.actLogon);
    btnLogoff = button(QStringLiteral("btnLogoff"));
    btnLogoff->setDefaultAction(m_form.actLogoff);
    tlbMain->addSeparator();
    // Drop-down buttons have no default action. Their text, icon and tip are set directly, and
    // SetLoggedOnState enables them one by one.
    auto dropDown = [&](const QString &name, const QString &caption, const QString &hint, QMenu *menu,
                        QStyle::StandardPixmap icon) {
        QToolButton *result = button(name);
        result->setText(caption);
        result->setToolTip(hint);
        result->setIcon(m_form.style()->standardIcon(icon));
        result->setMenu(menu);
        // A click on the face drops the menu down.
        result->setPopupMode(QToolButton::InstantPopup);
        return result;
    };
    btnWizard = dropDown(QStringLiteral("btnWizard"), QStringLiteral("Wizard"), QStringLiteral("Wizard"),
                         pmWizard, QStyle::SP_FileDialogDetailedView);
    btnQuery = dropDown(QStringLiteral("btnQuery"), QStringLiteral("Sql Query"), QStringLiteral("Sql Query"),
                        pmQuery, QStyle::SP_FileDialogContentsView);
    btnSession = dropDown(QStringLiteral("btnSession"), QStringLiteral("Session"),
                          QStringLiteral("Open Session File"), pmSession, QStyle::SP_DialogOpenButton);
    // The task button belongs to no menu. Its click opens the start dialog through Guarded.
    btnTaskList = button(QStringLiteral("btnTaskList"));
    btnTaskList->setText(QStringLiteral("Task"));
    btnTaskList->setToolTip(QStringLiteral("Select Task"));
    btnTaskList->setIcon(m_form.style()->standardIcon(QStyle::SP_FileDialogStart));
    TMainForm *form = &m_form;
    QObject::connect(btnTaskList, &QToolButton::clicked, form,
                     [form] { Guarded([form] { form->DialogFactory().ShowStartDialog(); }); });
}

// Logon is enabled exactly when logged off, and the 14 listed actions exactly when logged on. With
// loggedOn true, Logon greys out while Logoff and the 13 others become usable. Exit, the help
// actions, Database Information and the tree actions are left as they are.
void TMainFormActions::SetLoggedOnState(bool loggedOn)
{
    const TMainForm &form = m_form;
    form.actLogon->setEnabled(!loggedOn);
    for (QAction *action :
         {form.actLogoff, form.actOpenTableSession, form.actOpenQuerySession, form.actOpenAllTableSession,
          form.actOpenSimilarTableSession, form.actQuerySource, form.actQueryTarget, form.actOpenSourceSql,
          form.actOpenTargetSql, form.actWizardTable, form.actWizardQuery, form.actWizardAllTables,
          form.actWizardSimilarTables, form.actCreateBatchFile})
        action->setEnabled(loggedOn);
    // These buttons have no default action, so their state is not tied to any action and is set
    // here.
    for (QToolButton *button : {btnWizard, btnSession, btnTaskList, btnQuery})
        button->setEnabled(loggedOn);
    // The submenu's own action is disabled too, so its entry in the File menu is greyed out as
    // well as its contents.
    mnuOpenSession->setEnabled(loggedOn);
    mnuOpenSession->menuAction()->setEnabled(loggedOn);
}
