#pragma once
// The wizard's pages. The design chains page forms, one shown modally and the rest
// modelessly; here one host dialog (TWizardHost) holds every page in a stack, so Enter,
// Escape and the close box behave as in one window and closing the host closes all pages.
// Each page keeps the whole frame (step list, work panel, Back/Next/Cancel), so control
// names repeat across pages and each part package binds to its own page.
//
// A concrete page puts its part controls into WorkPanel() (usually by setting up its own
// Designer form on it); the step list and the buttons stay the frame's.

#include "foundation/UStringList.h"

#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>

class QListWidget;
class QPushButton;
class QStackedWidget;
class TConvertSession;
class TWizardDlg;

namespace Ui {
class WizardDlg;
}

using TPageEvent = std::function<void(TWizardDlg *page)>;

class TWizardDlg : public QWidget
{
    Q_OBJECT
public:
    explicit TWizardDlg(QWidget *parent = nullptr);
    ~TWizardDlg() override;

    TPageEvent OnBack;
    TPageEvent OnNext;
    TPageEvent OnClose;

    // One step per line (name=comment); step index is current: bold in the list, and its
    // name is the page's caption.
    void SetSteps(const TStringList &steps, int index);
    void DoBack();
    void DoNext();
    void DoClose();
    // Cancel: closes the page, which closes the wizard.
    void ClosePage();

    QListWidget *WizardImage() const;
    QWidget *WorkPanel() const;
    QPushButton *BackButton() const;
    QPushButton *NextButton() const;
    QPushButton *CancelButton() const;

private:
    std::unique_ptr<Ui::WizardDlg> m_ui;
};

// The page with the summary of the session before the run.
class TSummaryDlg : public TWizardDlg
{
    Q_OBJECT
public:
    using TWizardDlg::TWizardDlg;
    virtual void ShowSummary(TConvertSession &session) = 0;
};

// The run page. Its close asks whether the changed session should be saved first.
class TConvertDlg : public TWizardDlg
{
    Q_OBJECT
public:
    using TWizardDlg::TWizardDlg;
    TPageEvent OnStop;
    TPageEvent OnSaveSession;
    // canClose comes in false; the handler sets whether the page may close.
    std::function<void(TWizardDlg *page, bool &canClose)> OnCloseQuery;
    TPageEvent OnView;

    // Busy: Stop usable, everything else that leaves the page is not.
    virtual void BeginRun() = 0;
    virtual void EndRun() = 0;
    // A line for the person among the run's output, not logged (a close refused, say).
    virtual void Note(const QString &text) { Q_UNUSED(text); }
    bool CloseQuery();
    // Closes the wizard once CloseQuery has allowed it; the wizard's own check on the way out
    // then takes that answer instead of asking the person a second time.
    void CloseAfterQuery();
    bool CloseAllowed() const { return m_closeAllowed; }

private:
    bool m_closeAllowed = false;
};

// Hides the page's Back button (a page that is only ever first).
void HideBackButton(TWizardDlg *page);

// The one dialog of a wizard; the page on top gives it its caption.
class TWizardHost final : public QDialog
{
    Q_OBJECT
public:
    explicit TWizardHost(QWidget *parent = nullptr);

    // The host takes the page as a child.
    void AddPage(TWizardDlg *page);
    void ShowPage(TWizardDlg *page);
    TWizardDlg *CurrentPage() const;
    // Asked before the wizard closes, with the page on top; false keeps it open.
    std::function<bool(TWizardDlg *page)> CanClose;

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QStackedWidget *m_stack;
    bool m_closing = false;
};
