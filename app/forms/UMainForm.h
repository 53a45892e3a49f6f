#pragma once
// The program's window: an MDI frame with an object browser per database on the left and
// SQL windows as tabbed children on the right. Its menus, tool bar and actions log on and
// off, start the four copy wizards, reopen sessions, open SQL windows and files, make batch
// files and reach the task list, the logs, help and the update check.
//
// Every session action is enabled only while both databases are logged on; logon and
// logoff switch them together (SetLoggedOnState).

#include "app/forms/UDBFacade.h"
#include "app/forms/UStartTaskDlg.h"
#include "wizard/forms/framework/USourceSqlRunner.h"
#include "wizard/forms/framework/UTargetSqlRunner.h"

#include <QMainWindow>
#include <QString>
#include <memory>

namespace Ui {
class TMainForm;
}
class QAction;
class QMdiArea;
class QMenu;
class QTabBar;
class TDBDictionary;
class TDBObjectFactory;
class TDBObjectPanel;
class TDBObjectView;
class TConvertWizard;
class TDBConvertFormManager;
class TDBToDBLogonForm;
class TDialogFactory;
class TMainFormActions;
class TWorkspace;

class TMainForm final : public QMainWindow,
                        public IStartTaskHost,
                        public ISourceSqlRunner,
                        public ITargetSqlRunner
{
    Q_OBJECT

public:
    static QString staticQualifiedName() { return QStringLiteral("UMainForm.TMainForm"); }

    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // The pages' requests: a new SQL window on that side, the text put in and run.
    void RunSourceSql(const QString &sql) override;
    void RunTargetSql(const QString &sql) override;
    // The rows of the statement in a modal SQL window on the target.
    void ShowTargetSqlModal(const QString &sql) override;

    // Each opens the session file in its wizard.
    void OpenTableSession(const QString &fileName);
    void OpenQuerySession(const QString &fileName);
    void OpenAllTablesSession(const QString &fileName);
    void OpenSimilarTablesSession(const QString &fileName);

    // The start dialog's links.
    void RunWizard(const QString &convertType) override;
    void RunOpenSession(const QString &convertType) override;
    void OpenSession(const QString &convertType, const QString &fileName) override;

    TDialogFactory &DialogFactory() const { return *m_dialogFactory; }
    TDBToDBLogonForm *LogonForm() const { return m_logonForm; }
    QMdiArea *MDIClient() const;
    QTabBar *ChildTabs() const { return pgcChild; }
    TDBObjectView &SourceObjectView() const { return *m_sourceObjectView; }
    TDBObjectView &TargetObjectView() const { return *m_targetObjectView; }
    TDBConvertFormManager &FormManager() const { return *m_formManager; }
    TWorkspace &Workspace() const { return *m_workspace; }

    // The actions, by their names.
    QAction *actLogon = nullptr;
    QAction *actLogoff = nullptr;
    QAction *actQuerySource = nullptr;
    QAction *actQueryTarget = nullptr;
    QAction *actOpenSourceSql = nullptr;
    QAction *actOpenTargetSql = nullptr;
    QAction *actOpenTableSession = nullptr;
    QAction *actOpenQuerySession = nullptr;
    QAction *actOpenAllTableSession = nullptr;
    QAction *actOpenSimilarTableSession = nullptr;
    QAction *actWizardTable = nullptr;
    QAction *actWizardQuery = nullptr;
    QAction *actWizardAllTables = nullptr;
    QAction *actWizardSimilarTables = nullptr;
    QAction *actCreateBatchFile = nullptr;
    QAction *actExit = nullptr;
    QAction *actSourceViewTableData = nullptr;
    QAction *actTargetViewTableData = nullptr;
    QAction *actDatabaseInformation = nullptr;
    QAction *actScheduledTasks = nullptr;
    QAction *actHelpContent = nullptr;
    QAction *actShowLog = nullptr;
    QAction *actOpenExceptionFile = nullptr;
    QAction *actHomepage = nullptr;
    QAction *actSupportEmail = nullptr;
    QAction *actCheckUpdate = nullptr;
    QAction *actAbout = nullptr;

public slots:
    void actLogonExecute();
    void actLogoffExecute();
    void actQuerySourceExecute();
    void actQueryTargetExecute();
    void actOpenSourceSqlExecute();
    void actOpenTargetSqlExecute();
    void actWizardTableExecute() { RunWizard(QStringLiteral("TableToTable")); }
    void actWizardQueryExecute() { RunWizard(QStringLiteral("QueryToTable")); }
    void actWizardAllTablesExecute() { RunWizard(QStringLiteral("TableSetToTableSet")); }
    void actWizardSimilarTablesExecute() { RunWizard(QStringLiteral("TableSetToTable")); }
    void actOpenTableSessionExecute() { RunOpenSession(QStringLiteral("TableToTable")); }
    void actOpenQuerySessionExecute() { RunOpenSession(QStringLiteral("QueryToTable")); }
    void actOpenAllTableSessionExecute() { RunOpenSession(QStringLiteral("TableSetToTableSet")); }
    void actOpenSimilarTableSessionExecute() { RunOpenSession(QStringLiteral("TableSetToTable")); }
    void actSourceViewTableDataExecute();
    void actTargetViewTableDataExecute();
    void actCreateBatchFileExecute();
    void actDatabaseInformationExecute();
    void actScheduledTasksExecute();
    void actShowLogExecute();
    void actHelpContentExecute();
    void actOpenExceptionFileExecute();
    void actHomepageExecute();
    void actSupportEmailExecute();
    void actExitExecute();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // The design's desktop-centred frame; called at the first show.
    void CentreOnDesktop();

private:
    struct TSessionKind
    {
        QString ConvertType;
        QString Extension;
        QString Filter;
    };
    static const TSessionKind &SessionKind(const QString &convertType);

    void FormCreate();
    // The tab strip over the children and the form manager whose pager keeps it.
    void CreateFormManager();
    // One browser per side on its page of pgDBs; its tree's menu starts with the wizards.
    void CreateObjectBrowsers();
    std::unique_ptr<TDBObjectView> CreateObjectBrowser(TDBObjectPanel *panel, void (TMainForm::*viewData)());
    // The browser's selected table's or view's rows in a new SQL window on its side.
    void ViewTableData(const TDBObjectView &view, const QString &noSelection,
                       void (TMainForm::*runSql)(const QString &));
    void FormShow();
    void SetLoggedOnState(bool loggedOn);
    void UpdateCaption();
    // Runs a wizard on a new session of the type, or on the file when one is given.
    void ExecuteWizard(const QString &convertType, const QString &fileName);
    QString AskSqlFile();
    // The side's part of an SQL window's tab: "Source SQLite:", "Target Oracle:".
    QString SourceCaption() const;
    QString TargetCaption() const;
    // A settings value under the program's key; empty when not set.
    static QString SettingText(const QString &name);

    std::unique_ptr<Ui::TMainForm> m_ui;
    std::unique_ptr<TMainFormActions> m_actions;
    QMenu *pmSourceDBTree = nullptr;
    QMenu *pmTargetDBTree = nullptr;
    QTabBar *pgcChild = nullptr;

    std::unique_ptr<TDialogFactory> m_dialogFactory;
    std::unique_ptr<TDBConvertFormManager> m_formManager;
    std::unique_ptr<TWorkspace> m_workspace;
    TDBToDBLogonForm *m_logonForm = nullptr; // owned as a child window
    TDBFacade m_sourceFacade;
    TDBFacade m_targetFacade;
    TDBObjectFactory *m_sourceDB = nullptr;
    TDBObjectFactory *m_targetDB = nullptr;
    TDBDictionary *m_sourceDictionary = nullptr;
    TDBDictionary *m_targetDictionary = nullptr;
    std::unique_ptr<TDBObjectView> m_sourceObjectView;
    std::unique_ptr<TDBObjectView> m_targetObjectView;
    // One folder for every open dialog, as one dialog served them all.
    QString m_openFolder;
    bool m_shown = false;
    // The wizard shown modally, while it is.
    TConvertWizard *m_wizard = nullptr;
};
