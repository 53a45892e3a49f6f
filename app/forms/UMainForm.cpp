#include "UMainForm.h"

#include "UApp.h"
#include "UConvertApp.h"
#include "UConvertWizard.h"
#include "UConvertWizards.h"
#include "UDBConvertFormManager.h"
#include "UDBDictionary.h"
#include "UDBInfoDlg.h"
#include "UDBObjectFactory.h"
#include "UDBObjectView.h"
#include "UDBToDBLogonForm.h"
#include "UDialogFactory.h"
#include "UException.h"
#include "UFileDialogs.h"
#include "UFileFilter.h"
#include "UFileUtil.h"
#include "ULog.h"
#include "ULogger.h"
#include "ULogonBatchFileCreator.h"
#include "URegistryUtil.h"
#include "URttiUtil.h"
#include "USystemUtil.h"
#include "UUrlOpener.h"
#include "UUserDialogs.h"
#include "UWorkspace.h"
#include "ui_UMainForm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <functional>

namespace {
const QString ProgramKey = QStringLiteral("Software\\Larkspan\\Quillmere");

// A command never lets a failure into Qt's loop: it goes to the application's handler,
// which logs it and, in window mode, opens the exception report.
void Guarded(const std::function<void()> &command)
{
    try {
        command();
    } catch (const Exception &error) {
        TApp::HandleException(error);
    }
}
} // namespace

void TMainForm::Register()
{
    TRttiUtil::RegisterComponentFactory(staticQualifiedName(), [](QObject *owner) -> QObject * {
        return new TMainForm(qobject_cast<QWidget *>(owner));
    });
}

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent), m_ui(std::make_unique<Ui::TMainForm>())
{
    m_ui->setupUi(this);
    FormCreate();
}

TMainForm::~TMainForm()
{
    if (USourceSqlRunner::Installed() == this)
        USourceSqlRunner::Install(nullptr);
    if (UTargetSqlRunner::Installed() == this)
        UTargetSqlRunner::Install(nullptr);
}

QMdiArea *TMainForm::MDIClient() const
{
    return m_ui->MDIClient;
}

void TMainForm::FormCreate()
{
    resize(952, 670);
    m_logonForm = new TDBToDBLogonForm(this);
    m_dialogFactory = std::make_unique<TDialogFactory>(*this, this);
    m_sourceDB = SourceDBObject;
    m_targetDB = TargetDBObject;
    m_sourceFacade.SetDB(m_sourceDB);
    m_targetFacade.SetDB(m_targetDB);

    CreateFormManager();
    m_ui->Splitter1->setStretchFactor(1, 1);
    m_ui->Splitter1->setSizes({240, 712});

    CreateActions();
    CreateEditActions();
    CreateMenus();
    CreateObjectBrowsers();
    CreateToolBar();
    SetLoggedOnState(false);

    actAbout->setText(QStringLiteral("About Quillmere"));
    setWindowTitle(TApp::ProductName());
    USourceSqlRunner::Install(this);
    UTargetSqlRunner::Install(this);
}

void TMainForm::CreateFormManager()
{
    // The strip spans the client area above the children, so the layout keeps its width at
    // the window's less the left panel's; the pager shows it while there are children.
    pgcChild = new QTabBar(m_ui->pnlClient);
    pgcChild->setObjectName(QStringLiteral("pgcChild"));
    pgcChild->setDocumentMode(true);
    pgcChild->setExpanding(false);
    pgcChild->hide();
    m_ui->layoutClient->insertWidget(0, pgcChild);
    m_formManager = std::make_unique<TDBConvertFormManager>(m_ui->MDIClient, pgcChild);
    m_workspace = std::make_unique<TWorkspace>(m_formManager.get());
}

void TMainForm::CreateActions()
{
    struct TActionSpec
    {
        QAction **Action;
        const char *Name;
        const char *Caption;
        const char *Hint;
        void (TMainForm::*Execute)();
        QStyle::StandardPixmap Icon;
    };
    constexpr auto NoIcon = QStyle::SP_CustomBase;
    const TActionSpec specs[] = {
        {&actLogon, "actLogon", "Logon", "Logon", &TMainForm::actLogonExecute, QStyle::SP_DialogApplyButton},
        {&actLogoff, "actLogoff", "Logoff", "Logoff", &TMainForm::actLogoffExecute,
         QStyle::SP_DialogCancelButton},
        {&actQuerySource, "actQuerySource", "Source DB Sql Query", "Source DB Sql Query",
         &TMainForm::actQuerySourceExecute, NoIcon},
        {&actQueryTarget, "actQueryTarget", "Target DB Sql Query", "Target DB Sql Query",
         &TMainForm::actQueryTargetExecute, NoIcon},
        {&actOpenSourceSql, "actOpenSourceSql", "Open Source DB Sql File", "",
         &TMainForm::actOpenSourceSqlExecute, NoIcon},
        {&actOpenTargetSql, "actOpenTargetSql", "Open Target DB Sql File", "",
         &TMainForm::actOpenTargetSqlExecute, NoIcon},
        {&actOpenTableSession, "actOpenTableSession", "Table To Table Session", "Table To Table Session",
         &TMainForm::actOpenTableSessionExecute, NoIcon},
        {&actOpenQuerySession, "actOpenQuerySession", "Query To Table Session", "Query To Table Session",
         &TMainForm::actOpenQuerySessionExecute, NoIcon},
        {&actOpenAllTableSession, "actOpenAllTableSession", "Tables To Tables Session",
         "Tables To Tables Session", &TMainForm::actOpenAllTableSessionExecute, NoIcon},
        {&actOpenSimilarTableSession, "actOpenSimilarTableSession", "Similar Tables To 1 Table Session", "",
         &TMainForm::actOpenSimilarTableSessionExecute, NoIcon},
        {&actWizardTable, "actWizardTable", "Table To Table Copy", "Table To Table Copy",
         &TMainForm::actWizardTableExecute, NoIcon},
        {&actWizardQuery, "actWizardQuery", "Query To Table Copy", "Query To Table Copy",
         &TMainForm::actWizardQueryExecute, NoIcon},
        {&actWizardAllTables, "actWizardAllTables", "Tables To Tables Copy", "Tables To Tables Copy",
         &TMainForm::actWizardAllTablesExecute, NoIcon},
        {&actWizardSimilarTables, "actWizardSimilarTables", "Similar Tables To 1 Table Copy", "",
         &TMainForm::actWizardSimilarTablesExecute, NoIcon},
        {&actCreateBatchFile, "actCreateBatchFile", "Create Batch File", "",
         &TMainForm::actCreateBatchFileExecute, NoIcon},
        {&actExit, "actExit", "Exit", "", &TMainForm::actExitExecute, NoIcon},
        {&actSourceViewTableData, "actSourceViewTableData", "View Table Data", "View Table Data",
         &TMainForm::actSourceViewTableDataExecute, NoIcon},
        {&actTargetViewTableData, "actTargetViewTableData", "View Table Data", "View Table Data",
         &TMainForm::actTargetViewTableDataExecute, NoIcon},
        {&actDatabaseInformation, "actDatabaseInformation", "Database Information", "",
         &TMainForm::actDatabaseInformationExecute, NoIcon},
        {&actScheduledTasks, "actScheduledTasks", "Scheduled Tasks", "", &TMainForm::actScheduledTasksExecute,
         NoIcon},
        {&actHelpContent, "actHelpContent", "Content", "", &TMainForm::actHelpContentExecute, NoIcon},
        {&actShowLog, "actShowLog", "Show Log", "", &TMainForm::actShowLogExecute, NoIcon},
        {&actOpenExceptionFile, "actOpenExceptionFile", "Open Exception File", "",
         &TMainForm::actOpenExceptionFileExecute, NoIcon},
        {&actHomepage, "actHomepage", "Homepage", "", &TMainForm::actHomepageExecute, NoIcon},
        {&actSupportEmail, "actSupportEmail", "Support Email", "", &TMainForm::actSupportEmailExecute,
         NoIcon},
        {&actCheckUpdate, "actCheckUpdate", "Check Update", "", nullptr, NoIcon},
        {&actAbout, "actAbout", "About", "", nullptr, NoIcon},
    };
    for (const TActionSpec &spec : specs) {
        auto *action = new QAction(QString::fromLatin1(spec.Caption), this);
        action->setObjectName(QLatin1String(spec.Name));
        if (*spec.Hint != '\0') {
            action->setToolTip(QString::fromLatin1(spec.Hint));
            action->setStatusTip(QString::fromLatin1(spec.Hint));
        }
        if (spec.Icon != NoIcon)
            action->setIcon(style()->standardIcon(spec.Icon));
        if (spec.Execute != nullptr) {
            const auto execute = spec.Execute;
            connect(action, &QAction::triggered, this,
                    [this, execute] { Guarded([this, execute] { (this->*execute)(); }); });
        }
        *spec.Action = action;
    }
    connect(actCheckUpdate, &QAction::triggered, this,
            [this] { Guarded([this] { m_dialogFactory->CheckUpdate(); }); });
    connect(actAbout, &QAction::triggered, this,
            [this] { Guarded([this] { m_dialogFactory->ShowAbout(); }); });
    // Shown in the trees' pop-up menus, where the object browsers add their own entries.
    actSourceViewTableData->setEnabled(false);
    actTargetViewTableData->setEnabled(false);
}

void TMainForm::CreateEditActions()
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
        auto *action = new QAction(QString::fromLatin1(spec.Caption), this);
        action->setObjectName(QLatin1String(spec.Name));
        action->setShortcut(spec.Key);
        // A focused editor takes its own keys first; the action serves the menus and the
        // editors that leave the key to the window.
        action->setShortcutContext(Qt::WindowShortcut);
        const char *operation = spec.Operation;
        connect(action, &QAction::triggered, this, [this, operation] { EditFocused(operation); });
        addAction(action);
    }
}

void TMainForm::EditFocused(const char *operation)
{
    QWidget *focused = QApplication::focusWidget();
    const QByteArray name(operation);
    if (auto *line = qobject_cast<QLineEdit *>(focused)) {
        if (name == "delete")
            line->del();
        else
            QMetaObject::invokeMethod(line, operation);
        return;
    }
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

void TMainForm::CreateMenus()
{
    auto menu = [this](QWidget *parent, const QString &name, const QString &title) {
        auto *result = new QMenu(title, parent);
        result->setObjectName(name);
        return result;
    };
    QMenuBar *mmMain = menuBar();
    mmMain->setObjectName(QStringLiteral("mmMain"));

    QMenu *file = menu(mmMain, QStringLiteral("mnuFile"), QStringLiteral("File"));
    file->addActions({actQuerySource, actQueryTarget, actOpenSourceSql, actOpenTargetSql});
    mnuOpenSession = menu(file, QStringLiteral("mnuOpenSession"), QStringLiteral("Open Session"));
    mnuOpenSession->addActions(
        {actOpenTableSession, actOpenQuerySession, actOpenAllTableSession, actOpenSimilarTableSession});
    file->addMenu(mnuOpenSession);
    file->addAction(actExit);
    mmMain->addMenu(file);

    const QList<QAction *> wizards = {actWizardTable, actWizardQuery, actWizardAllTables,
                                      actWizardSimilarTables};
    QMenu *wizard = menu(mmMain, QStringLiteral("mnuWizard"), QStringLiteral("Wizard"));
    wizard->addActions(wizards);
    mmMain->addMenu(wizard);

    QMenu *database = menu(mmMain, QStringLiteral("mnuDatabase"), QStringLiteral("Database"));
    database->addActions({actLogon, actLogoff, actDatabaseInformation});
    mmMain->addMenu(database);

    QMenu *tools = menu(mmMain, QStringLiteral("mnuTools"), QStringLiteral("Tools"));
    tools->addActions({actCreateBatchFile, actScheduledTasks});
    mmMain->addMenu(tools);

    mnuWindow = menu(mmMain, QStringLiteral("mnuWindow"), QStringLiteral("Window"));
    connect(mnuWindow, &QMenu::aboutToShow, this, &TMainForm::FillWindowMenu);
    mmMain->addMenu(mnuWindow);
    FillWindowMenu();

    QMenu *help = menu(mmMain, QStringLiteral("mnuHelp"), QStringLiteral("Help"));
    help->addAction(actHelpContent);
    help->addSeparator();
    help->addActions({actShowLog, actOpenExceptionFile});
    help->addSeparator();
    help->addActions({actHomepage, actSupportEmail});
    help->addSeparator();
    help->addActions({actCheckUpdate, actAbout});
    mmMain->addMenu(help);

    pmWizard = menu(this, QStringLiteral("pmWizard"), QString());
    pmWizard->addActions(wizards);
    pmSession = menu(this, QStringLiteral("pmSession"), QString());
    pmSession->addActions(mnuOpenSession->actions());
    pmQuery = menu(this, QStringLiteral("pmQuery"), QString());
    pmQuery->addActions({actQuerySource, actQueryTarget});
}

void TMainForm::CreateObjectBrowsers()
{
    auto *sourcePanel = new TDBObjectPanel(QStringLiteral("Source"), m_ui->tsSourceDB);
    m_ui->layoutSourceDB->addWidget(sourcePanel);
    auto *targetPanel = new TDBObjectPanel(QStringLiteral("Target"), m_ui->tsTargetDB);
    m_ui->layoutTargetDB->addWidget(targetPanel);
    pmSourceDBTree = sourcePanel->PopupMenu();
    pmTargetDBTree = targetPanel->PopupMenu();
    m_sourceObjectView = CreateObjectBrowser(sourcePanel, &TMainForm::actSourceViewTableDataExecute);
    m_targetObjectView = CreateObjectBrowser(targetPanel, &TMainForm::actTargetViewTableDataExecute);
}

std::unique_ptr<TDBObjectView> TMainForm::CreateObjectBrowser(TDBObjectPanel *panel,
                                                              void (TMainForm::*viewData)())
{
    panel->Tree()->setSelectionMode(QAbstractItemView::SingleSelection);
    // The browser puts its own entries before these when it is first bound.
    panel->PopupMenu()->addActions(
        {actWizardTable, actWizardQuery, actWizardAllTables, actWizardSimilarTables});
    auto view = std::make_unique<TDBObjectView>();
    view->SetControls(panel->Tree(), panel->SchemaLabel(), panel->SchemaList(), panel->PopupMenu());
    view->OnViewData = [this, viewData](QObject *) { Guarded([this, viewData] { (this->*viewData)(); }); };
    return view;
}

void TMainForm::FillWindowMenu()
{
    QMdiArea *area = m_ui->MDIClient;
    mnuWindow->clear();
    struct TWindowSpec
    {
        const char *Name;
        const char *Caption;
        std::function<void()> Execute;
    };
    const TWindowSpec specs[] = {
        {"actWindowArrange", "&Arrange", [this] { TileChildren(Qt::Horizontal); }},
        {"actWindowCascade", "&Cascade", [area] { area->cascadeSubWindows(); }},
        {"actWindowClose", "C&lose", [area] { area->closeActiveSubWindow(); }},
        {"actWindowMinimizeAll", "&Minimize All",
         [area] {
             for (QMdiSubWindow *child : area->subWindowList())
                 child->showMinimized();
         }},
        {"actWindowTileHorizontal", "Tile &Horizontally", [this] { TileChildren(Qt::Vertical); }},
        {"actWindowTileVertical", "&Tile Vertically", [this] { TileChildren(Qt::Horizontal); }},
    };
    const bool hasChildren = !area->subWindowList().isEmpty();
    for (const TWindowSpec &spec : specs) {
        QAction *action = mnuWindow->addAction(QString::fromLatin1(spec.Caption));
        action->setObjectName(QLatin1String(spec.Name));
        action->setEnabled(hasChildren);
        connect(action, &QAction::triggered, this, spec.Execute);
    }
    // The frame's window list: one entry per child, the active one checked.
    const QList<QMdiSubWindow *> children = area->subWindowList();
    if (!children.isEmpty())
        mnuWindow->addSeparator();
    for (int index = 0; index < children.size(); ++index) {
        QMdiSubWindow *child = children.at(index);
        QAction *entry =
            mnuWindow->addAction(QStringLiteral("&%1 %2").arg(index + 1).arg(child->windowTitle()));
        entry->setCheckable(true);
        entry->setChecked(child == area->activeSubWindow());
        connect(entry, &QAction::triggered, area, [area, child] { area->setActiveSubWindow(child); });
    }
}

void TMainForm::TileChildren(Qt::Orientation orientation)
{
    // Horizontal tiling stacks the windows from top to bottom, each the frame's full width;
    // vertical tiling sets them side by side.
    QMdiArea *area = m_ui->MDIClient;
    QList<QMdiSubWindow *> children;
    for (QMdiSubWindow *child : area->subWindowList())
        if (!child->isMinimized())
            children << child;
    if (children.isEmpty())
        return;
    const QRect frame = area->viewport()->rect();
    const int count = static_cast<int>(children.size());
    for (int index = 0; index < count; ++index) {
        QMdiSubWindow *child = children.at(index);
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

void TMainForm::CreateToolBar()
{
    tlbMain = addToolBar(QStringLiteral("Main"));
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
    btnLogon = button(QStringLiteral("btnLogon"));
    btnLogon->setDefaultAction(actLogon);
    btnLogoff = button(QStringLiteral("btnLogoff"));
    btnLogoff->setDefaultAction(actLogoff);
    tlbMain->addSeparator();
    auto dropDown = [&](const QString &name, const QString &caption, const QString &hint, QMenu *menu,
                        QStyle::StandardPixmap icon) {
        QToolButton *result = button(name);
        result->setText(caption);
        result->setToolTip(hint);
        result->setIcon(style()->standardIcon(icon));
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
    btnTaskList = button(QStringLiteral("btnTaskList"));
    btnTaskList->setText(QStringLiteral("Task"));
    btnTaskList->setToolTip(QStringLiteral("Select Task"));
    btnTaskList->setIcon(style()->standardIcon(QStyle::SP_FileDialogStart));
    connect(btnTaskList, &QToolButton::clicked, this,
            [this] { Guarded([this] { m_dialogFactory->ShowStartDialog(); }); });
}

void TMainForm::SetLoggedOnState(bool loggedOn)
{
    actLogon->setEnabled(!loggedOn);
    for (QAction *action :
         {actLogoff, actOpenTableSession, actOpenQuerySession, actOpenAllTableSession,
          actOpenSimilarTableSession, actQuerySource, actQueryTarget, actOpenSourceSql, actOpenTargetSql,
          actWizardTable, actWizardQuery, actWizardAllTables, actWizardSimilarTables, actCreateBatchFile})
        action->setEnabled(loggedOn);
    for (QToolButton *button : {btnWizard, btnSession, btnTaskList, btnQuery})
        button->setEnabled(loggedOn);
    mnuOpenSession->setEnabled(loggedOn);
    mnuOpenSession->menuAction()->setEnabled(loggedOn);
}

void TMainForm::UpdateCaption()
{
    setWindowTitle(QStringLiteral("Quillmere -- Source ") + m_sourceFacade.GetProviderName() +
                   QStringLiteral(": ") + m_sourceFacade.GetConnectionText() + QStringLiteral("  Target ") +
                   m_targetFacade.GetProviderName() + QStringLiteral(": ") +
                   m_targetFacade.GetConnectionText());
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // After the frame is on the screen, so the logon window opens over it.
    QTimer::singleShot(0, this, [this] { Guarded([this] { FormShow(); }); });
}

void TMainForm::FormShow()
{
    if (!m_sourceFacade.IsLoggedOn() || !m_targetFacade.IsLoggedOn())
        actLogonExecute();
    if (m_sourceFacade.IsLoggedOn() && m_targetFacade.IsLoggedOn())
        m_dialogFactory->ShowStartDialogOnce();
}

void TMainForm::actLogonExecute()
{
    if (!m_logonForm->Execute())
        return;
    SetLoggedOnState(true);
    m_sourceDictionary = m_sourceDB != nullptr ? m_sourceDB->GetDBDictionary() : nullptr;
    m_targetDictionary = m_targetDB != nullptr ? m_targetDB->GetDBDictionary() : nullptr;
    if (m_sourceDB != nullptr)
        m_sourceObjectView->SetDB(m_sourceDB);
    if (m_targetDB != nullptr)
        m_targetObjectView->SetDB(m_targetDB);
    UpdateCaption();
}

void TMainForm::actLogoffExecute()
{
    if (!m_sourceFacade.Logoff() || !m_targetFacade.Logoff())
        return;
    SetLoggedOnState(false);
    m_sourceDictionary = nullptr;
    m_targetDictionary = nullptr;
    m_sourceObjectView->Clear();
    m_targetObjectView->Clear();
    setWindowTitle(QStringLiteral("Quillmere -- Not Logged On"));
    m_formManager->CloseAll();
}

const TMainForm::TSessionKind &TMainForm::SessionKind(const QString &convertType)
{
    static const TSessionKind kinds[] = {
        {QStringLiteral("TableToTable"), QStringLiteral("uld"),
         QStringLiteral("Import Table Session File (*.uld)|*.uld")},
        {QStringLiteral("QueryToTable"), QStringLiteral("ulq"),
         QStringLiteral("Import Qeury Session File (*.ulq)|*.ulq")},
        {QStringLiteral("TableSetToTableSet"), QStringLiteral("ula"),
         QStringLiteral("Batch Import Tables Session File (*.ula)|*.ula")},
        {QStringLiteral("TableSetToTable"), QStringLiteral("uls"),
         QStringLiteral("Import Similar Tables Session File (*.uls)|*.uls")},
    };
    for (const TSessionKind &kind : kinds)
        if (kind.ConvertType == convertType)
            return kind;
    throw EArgumentError(QStringLiteral("TMainForm: unknown convert type ") + convertType);
}

void TMainForm::RunWizard(const QString &convertType)
{
    ExecuteWizard(convertType, QString());
}

void TMainForm::RunOpenSession(const QString &convertType)
{
    const TSessionKind &kind = SessionKind(convertType);
    const QString fileName = UFileDialogs::OpenFileName(QStringLiteral("Open"), m_openFolder,
                                                        UFileFilter::ToQtFilter(kind.Filter));
    if (fileName.isEmpty())
        return;
    m_openFolder = QFileInfo(fileName).absolutePath();
    OpenSession(convertType, fileName);
}

void TMainForm::OpenSession(const QString &convertType, const QString &fileName)
{
    ExecuteWizard(convertType, fileName);
}

void TMainForm::OpenTableSession(const QString &fileName)
{
    OpenSession(QStringLiteral("TableToTable"), fileName);
}

void TMainForm::OpenQuerySession(const QString &fileName)
{
    OpenSession(QStringLiteral("QueryToTable"), fileName);
}

void TMainForm::OpenAllTablesSession(const QString &fileName)
{
    OpenSession(QStringLiteral("TableSetToTableSet"), fileName);
}

void TMainForm::OpenSimilarTablesSession(const QString &fileName)
{
    OpenSession(QStringLiteral("TableSetToTable"), fileName);
}

void TMainForm::ExecuteWizard(const QString &convertType, const QString &fileName)
{
    SessionKind(convertType);
    // A file that is gone (a recent file since moved) or that does not load is named in the
    // failure: its reason alone ("TableMaps entry 1 ...") does not say which file was opened.
    if (!fileName.isEmpty()) {
        const QString problem = UFileUtil::InputFileProblem(fileName);
        if (!problem.isEmpty())
            throw Exception(QStringLiteral("Session file: ") + fileName + QLatin1Char(' ') + problem +
                            QLatin1Char('.'));
    }
    std::unique_ptr<TConvertWizard> wizard = UConvertWizards::NewWizard(convertType);
    if (fileName.isEmpty()) {
        wizard->Execute();
    } else {
        try {
            wizard->LoadSessionFile(fileName);
        } catch (const Exception &error) {
            throw Exception(QStringLiteral("Can not load session file ") + fileName + QStringLiteral(": ") +
                            error.Message());
        }
    }
    wizard.reset();
    raise();
    activateWindow();
}

QString TMainForm::AskSqlFile()
{
    QString fileName =
        UFileDialogs::OpenFileName(QStringLiteral("Open"), m_openFolder,
                                   UFileFilter::ToQtFilter(QStringLiteral("Sql File (*.sql)|*.sql")));
    if (fileName.isEmpty())
        return fileName;
    m_openFolder = QFileInfo(fileName).absolutePath();
    // The dialog's default extension: a name typed without one that names no file means its
    // .sql file.
    if (QFileInfo(fileName).suffix().isEmpty() && !QFileInfo::exists(fileName))
        fileName += QStringLiteral(".sql");
    return fileName;
}

QString TMainForm::SourceCaption() const
{
    return QStringLiteral("Source ") + m_sourceFacade.GetProviderName() + QLatin1Char(':');
}

QString TMainForm::TargetCaption() const
{
    return QStringLiteral("Target ") + m_targetFacade.GetProviderName() + QLatin1Char(':');
}

void TMainForm::actQuerySourceExecute()
{
    m_formManager->NewSourceSqlWindow(SourceCaption());
}

void TMainForm::actQueryTargetExecute()
{
    m_formManager->NewTargetSqlWindow(TargetCaption());
}

void TMainForm::actOpenSourceSqlExecute()
{
    const QString fileName = AskSqlFile();
    if (!fileName.isEmpty())
        m_formManager->OpenSourceSqlFile(fileName, SourceCaption());
}

void TMainForm::actOpenTargetSqlExecute()
{
    const QString fileName = AskSqlFile();
    if (!fileName.isEmpty())
        m_formManager->OpenTargetSqlFile(fileName, TargetCaption());
}

void TMainForm::RunSourceSql(const QString &sql)
{
    Guarded([this, &sql] { m_formManager->RunSourceSql(sql, SourceCaption()); });
}

void TMainForm::RunTargetSql(const QString &sql)
{
    Guarded([this, &sql] { m_formManager->RunTargetSql(sql, TargetCaption()); });
}

void TMainForm::ShowTargetSqlModal(const QString &sql)
{
    Guarded([this, &sql] { m_formManager->ShowTargetSqlModal(sql); });
}

void TMainForm::actSourceViewTableDataExecute()
{
    ViewTableData(*m_sourceObjectView, QStringLiteral("Please select a source table or view."),
                  &TMainForm::RunSourceSql);
}

void TMainForm::actTargetViewTableDataExecute()
{
    ViewTableData(*m_targetObjectView, QStringLiteral("Please select a target table or view."),
                  &TMainForm::RunTargetSql);
}

void TMainForm::ViewTableData(const TDBObjectView &view, const QString &noSelection,
                              void (TMainForm::*runSql)(const QString &))
{
    // The name as the catalog listed it, quoted, so a name in lower case or with blanks
    // reaches the table it names.
    const QString sql = view.GetSelectedObjectSql();
    if (sql.isEmpty()) {
        UUserDialogs::ShowMessage(noSelection, mtWarning);
        return;
    }
    (this->*runSql)(sql);
}

void TMainForm::actCreateBatchFileExecute()
{
    TLogonBatchFileCreator *creator = TConvertApp::GetConvertApp()->GetLogonBatchFileCreator();
    if (creator != nullptr)
        creator->Execute();
}

void TMainForm::actDatabaseInformationExecute()
{
    TDBInfoDlg dialog;
    dialog.exec();
}

void TMainForm::actScheduledTasksExecute()
{
    m_formManager->ShowTaskList();
}

void TMainForm::actShowLogExecute()
{
    m_formManager->ShowLog();
}

QString TMainForm::SettingText(const QString &name)
{
    return TRegistryFacade::ReadString(ProgramKey, name).trimmed();
}

void TMainForm::actHelpContentExecute()
{
    const QString page =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help/index.html"));
    if (!QFileInfo::exists(page)) {
        UUserDialogs::ShowMessage(
            QStringLiteral("The help page ") + page + QStringLiteral(" is not installed."), mtWarning);
        return;
    }
    UUrlOpener::Open(QUrl::fromLocalFile(page));
}

void TMainForm::actOpenExceptionFileExecute()
{
    const QString file = USystemUtil::GetExceptionLogFile(TApp::ProductName());
    if (!QFileInfo::exists(file)) {
        UUserDialogs::ShowMessage(QStringLiteral("No exception file yet: ") + file, mtInformation);
        return;
    }
    UUrlOpener::Open(QUrl::fromLocalFile(file));
}

void TMainForm::actHomepageExecute()
{
    const QString page = SettingText(QStringLiteral("HomepageUrl"));
    if (page.isEmpty()) {
        UUserDialogs::ShowMessage(QStringLiteral("No homepage is set (HomepageUrl)."), mtInformation);
        return;
    }
    UUrlOpener::Open(QUrl(page));
}

void TMainForm::actSupportEmailExecute()
{
    const QString address = SettingText(QStringLiteral("SupportEmail"));
    if (address.isEmpty()) {
        UUserDialogs::ShowMessage(QStringLiteral("No support address is set (SupportEmail)."), mtInformation);
        return;
    }
    UUrlOpener::Open(QUrl(QStringLiteral("mailto:") + address));
}

void TMainForm::actExitExecute()
{
    close();
}
