#include "app/forms/UMainForm.h"

#include "app/UApp.h"
#include "app/UConvertApp.h"
#include "app/cmdline/ULogonBatchFileCreator.h"
#include "app/forms/UDBConvertFormManager.h"
#include "app/forms/UDBInfoDlg.h"
#include "app/forms/UDBObjectView.h"
#include "app/forms/UDialogFactory.h"
#include "app/forms/UFileFilter.h"
#include "app/forms/UMainFormActions.h"
#include "app/forms/UUrlOpener.h"
#include "app/forms/UWorkspace.h"
#include "database/UDBDictionary.h"
#include "database/UDBObjectFactory.h"
#include "database/forms/UDBToDBLogonForm.h"
#include "foundation/UAppServices.h"
#include "foundation/UException.h"
#include "foundation/UFileDialogs.h"
#include "foundation/UFileUtil.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/URegistryUtil.h"
#include "foundation/USystemUtil.h"
#include "foundation/UUserDialogs.h"
#include "platform/dac/UDacConnection.h"
#include "wizard/forms/framework/UConvertWizard.h"
#include "wizard/forms/pages/UConvertWizards.h"
#include "ui_UMainForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QScopeGuard>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <algorithm>

namespace {
const QString ProgramKey = QStringLiteral("Software\\Larkspan\\Quillmere");
} // namespace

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
    UAppServices::SetStatusShower(nullptr);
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

    m_actions = std::make_unique<TMainFormActions>(*this);
    m_actions->CreateActions();
    m_actions->CreateEditActions();
    m_actions->CreateMenus();
    CreateObjectBrowsers();
    m_actions->CreateToolBar();
    SetLoggedOnState(false);

    actAbout->setText(QStringLiteral("&About Quillmere"));
    setWindowTitle(TApp::ProductName());
    USourceSqlRunner::Install(this);
    UTargetSqlRunner::Install(this);
    UAppServices::SetStatusShower([this](const QString &text) { m_ui->StatusBar1->showMessage(text); });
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
    view->OnViewData = [this, viewData](QObject *) {
        TMainFormActions::Guarded([this, viewData] { (this->*viewData)(); });
    };
    return view;
}

void TMainForm::SetLoggedOnState(bool loggedOn)
{
    m_actions->SetLoggedOnState(loggedOn);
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
    // Before the window reaches the screen, so it opens where it belongs instead of jumping.
    if (!m_shown)
        CentreOnDesktop();
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // After the frame is on the screen, so the logon window opens over it.
    QTimer::singleShot(0, this, [this] { TMainFormActions::Guarded([this] { FormShow(); }); });
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // Ending the program under a running copy would leave the target half-written without a
    // word in its log; the copy is stopped from its run page.
    if (m_wizard != nullptr && m_wizard->RefuseCloseWhileRunning()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TMainForm::CentreOnDesktop()
{
    const QScreen *desktop = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (desktop == nullptr)
        return;
    const QRect area = desktop->availableGeometry();
    // The frame is not known until the window is shown: the size of the frame of the last
    // show, or none, is what there is to go by.
    const QSize frame = frameGeometry().size().expandedTo(size());
    QPoint topLeft = area.center() - QPoint(frame.width() / 2, frame.height() / 2);
    // A window larger than the desktop keeps its title bar and left edge on it.
    topLeft.setX(std::max(topLeft.x(), area.left()));
    topLeft.setY(std::max(topLeft.y(), area.top()));
    move(topLeft);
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
    // A wizard reads both databases as it opens: while a statement holds either, it is not made.
    for (TDBObjectFactory *database : {SourceDBObject, TargetDBObject})
        if (database != nullptr && database->GetConnection() != nullptr)
            database->GetConnection()->CheckNotBusy();
    std::unique_ptr<TConvertWizard> wizard = UConvertWizards::NewWizard(convertType);
    m_wizard = wizard.get();
    // A copy may have made tables in the target: its browser shows them once the run ends.
    wizard->OnRunEnded = [this] {
        TMainFormActions::Guarded([this] {
            if (m_targetFacade.IsLoggedOn())
                m_targetObjectView->Refresh();
        });
    };
    const auto shown = qScopeGuard([this] { m_wizard = nullptr; });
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
    TMainFormActions::Guarded([this, &sql] { m_formManager->RunSourceSql(sql, SourceCaption()); });
}

void TMainForm::RunTargetSql(const QString &sql)
{
    TMainFormActions::Guarded([this, &sql] { m_formManager->RunTargetSql(sql, TargetCaption()); });
}

void TMainForm::ShowTargetSqlModal(const QString &sql)
{
    TMainFormActions::Guarded([this, &sql] { m_formManager->ShowTargetSqlModal(sql); });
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
    UUrlOpener::OpenOrTell(QUrl::fromLocalFile(page), QStringLiteral("The help page"));
}

void TMainForm::actOpenExceptionFileExecute()
{
    const QString file = USystemUtil::GetExceptionLogFile(TApp::ProductName());
    if (!QFileInfo::exists(file)) {
        UUserDialogs::ShowMessage(QStringLiteral("No exception file yet: ") + file, mtInformation);
        return;
    }
    UUrlOpener::OpenOrTell(QUrl::fromLocalFile(file), QStringLiteral("The exception file"));
}

void TMainForm::actHomepageExecute()
{
    const QString page = SettingText(QStringLiteral("HomepageUrl"));
    if (page.isEmpty()) {
        UUserDialogs::ShowMessage(QStringLiteral("No homepage is set (HomepageUrl)."), mtInformation);
        return;
    }
    UUrlOpener::OpenOrTell(QUrl(page), QStringLiteral("The homepage"));
}

void TMainForm::actSupportEmailExecute()
{
    const QString address = SettingText(QStringLiteral("SupportEmail"));
    if (address.isEmpty()) {
        UUserDialogs::ShowMessage(QStringLiteral("No support address is set (SupportEmail)."), mtInformation);
        return;
    }
    UUrlOpener::OpenOrTell(QUrl(QStringLiteral("mailto:") + address),
                           QStringLiteral("A new mail to the support address"));
}

void TMainForm::actExitExecute()
{
    close();
}
