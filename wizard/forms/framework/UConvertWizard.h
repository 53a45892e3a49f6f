#pragma once
// A copy set up in a chain of pages (source, target, optionally an item map, summary, run)
// that edit one session. The wizard owns the pages, the session, the whole-wizard UI package
// and the view configuration, moves between the pages, and starts the run from the summary.
//
// The concrete wizards fill in, through the virtual operations, the source pages, the
// optional item-map page, the step list, the binding of each part package to its page and
// the destination page's Next. Pages come from the session object factory's NewDlg, parts
// and packages from its framework classes, so a test factory can walk the whole chain with
// stub pages and parts.
//
// Construction (Init) runs in a fixed order: pages first, then the UI package bound to them,
// then the session, then the view configuration that wires models to controls; destruction
// runs the other way round, so no controller outlives the model or control it points at.

#include "foundation/UObject.h"
#include "foundation/UStringList.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QObject;
class TConvertDlg;
class TConvertSession;
class TConvertSessionObjectFactory;
class TConvertSessionViewConfiguration;
class TConvertTypeOptions;
class TConvertUIPackage;
class TSummaryDlg;
class TWizardDlg;
class TWizardHost;

class TConvertWizard : public TObject
{
    QM_OBJECT(UConvertWizard, TConvertWizard)
public:
    // The options become the session's; no factory means the process-wide one.
    explicit TConvertWizard(std::unique_ptr<TConvertTypeOptions> typeOptions,
                            TConvertSessionObjectFactory *factory = nullptr);
    ~TConvertWizard() override;
    // The construction proper, once the object is complete (it calls the overrides).
    void Init();
    template <typename T, typename... Args> static std::unique_ptr<T> Create(Args &&...args)
    {
        auto wizard = std::make_unique<T>(std::forward<Args>(args)...);
        wizard->Init();
        return wizard;
    }

    // Shows the first page modally; returns when the wizard closes.
    void Execute();
    // Loads the file into the session and every page, then shows the summary modally.
    void LoadSessionFile(const QString &fileName);

    TConvertTypeOptions *TypeOptions() const { return m_typeOptions; }
    TConvertSession *Session() const { return m_session.get(); }
    TConvertUIPackage *UIPackage() const { return m_uiPackage.get(); }
    TConvertSessionViewConfiguration *ViewConfiguration() const { return m_viewConfiguration.get(); }
    const TStringList &Steps() const { return m_steps; }
    const std::vector<TWizardDlg *> &Dialogs() const { return m_dialogs; }
    TWizardDlg *DestDialog() const { return m_destDialog; }
    TSummaryDlg *SummaryDialog() const { return m_summaryDialog; }
    TConvertDlg *RunDialog() const { return m_runDialog; }
    TWizardHost *Host() const { return m_host.get(); }
    // True while a copy runs: the wizard refuses to close then.
    bool Running() const { return m_running; }
    // While a copy runs: says on the run page and in the status bar that the copy must be
    // stopped first, and answers true (the close is refused); false otherwise.
    bool RefuseCloseWhileRunning();

    // Called when a run ends, however it ended (the windows behind show what it made).
    std::function<void()> OnRunEnded;

    // Page moves, public for the pages' events.
    void GoBack(TWizardDlg *page);
    void SummaryNext(TWizardDlg *page);
    void RunConvert();
    void CloseOthers(TWizardDlg *page);

protected:
    virtual void CreateSourceDialogs() = 0;
    virtual void CreateItemMapDialog() = 0;
    virtual void FillSteps() = 0;
    virtual void BindDialogs() = 0;
    virtual void AfterCreateSession() {}
    virtual void AfterCreateUIPackage() {}
    virtual void DestNext(TWizardDlg *page) = 0;
    // The destination page's checks every wizard makes before leaving it; the column map is
    // saved once both pass.
    bool AcceptDestPage();
    virtual void ShowLoadedSession();

    TConvertSessionObjectFactory &Factory() const { return *m_factory; }
    TStringList &MutableSteps() { return m_steps; }
    // A page of the factory for the item type and page kind, appended to Dialogs.
    TWizardDlg *AppendDialog(const QString &itemType, const QString &dlgType);
    TWizardDlg *AppendDialog(std::unique_ptr<QObject> page);
    // Shows the page after this one (a page's Next once its checks passed).
    void ShowNext(TWizardDlg *page);
    void ShowPage(TWizardDlg *page);

private:
    bool AllowClose(TWizardDlg *page);

    TConvertSessionObjectFactory *m_factory;
    bool m_closing = false;
    bool m_running = false;
    // Held until the session takes it over.
    std::unique_ptr<TConvertTypeOptions> m_ownTypeOptions;
    TConvertTypeOptions *m_typeOptions;
    std::unique_ptr<TWizardHost> m_host; // owns the pages
    std::vector<TWizardDlg *> m_dialogs;
    TWizardDlg *m_destDialog = nullptr;
    TSummaryDlg *m_summaryDialog = nullptr;
    TConvertDlg *m_runDialog = nullptr;
    std::unique_ptr<TConvertUIPackage> m_uiPackage;
    std::unique_ptr<TConvertSession> m_session;
    std::unique_ptr<TConvertSessionViewConfiguration> m_viewConfiguration;
    TStringList m_steps;
};

namespace UConvertWizard {
// The status bar's line while a copy runs.
QString RunningText();
// What a close refused during a copy tells the person.
QString StopFirstText();
} // namespace UConvertWizard

// The convert type of the wizard being built or shown; nullptr when there is none.
extern const TConvertTypeOptions *CurrentConvertTypeOptions;
