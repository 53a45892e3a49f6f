#pragma once
// "Start a task": the four wizards, the four kinds of saved session with their most-recent
// files, and the show-at-start switch. What each link starts is the main window's: the
// dialog reaches it through IStartTaskHost.

#include <QDialog>
#include <QString>
#include <memory>
#include <vector>

namespace Ui {
class TStartTaskDlg;
}
class QMenu;
class QToolButton;
class THyperLink;

class IStartTaskHost
{
public:
    virtual ~IStartTaskHost() = default;
    // A new wizard of the convert type ("TableToTable", ...).
    virtual void RunWizard(const QString &convertType) = 0;
    // The open-session action of the kind: asks for a file, then opens it.
    virtual void RunOpenSession(const QString &convertType) = 0;
    // Opens the session file in its wizard.
    virtual void OpenSession(const QString &convertType, const QString &fileName) = 0;
};

class TStartTaskDlg final : public QDialog
{
    Q_OBJECT

public:
    explicit TStartTaskDlg(IStartTaskHost &host, QWidget *parent = nullptr);
    ~TStartTaskDlg() override;

    // The pop-up menu of a kind's recent files (pmTableSessions, ...).
    QMenu *SessionsMenu(const QString &convertType) const;

private:
    struct TKind
    {
        QString ConvertType;
        QString SubKey;
        THyperLink *WizardLink;
        QToolButton *WizardImage;
        THyperLink *SessionLink;
        QToolButton *SessionImage;
        QToolButton *ArrowButton;
        QMenu *Menu;
    };

    void FormCreate();
    void FillRecentFiles(const TKind &kind);
    void WizardClick(const QString &convertType);
    void SessionClick(const QString &convertType);
    void RecentFileClick(const QString &convertType, const QString &fileName);
    void chkNotShowClick();

    std::unique_ptr<Ui::TStartTaskDlg> m_ui;
    IStartTaskHost &m_host;
    std::vector<TKind> m_kinds;
};
