#include "wizard/forms/framework/UConvertWizard.h"

#include "engine/model/UConvertSession.h"
#include "engine/model/UConvertSessionObjectFactory.h"
#include "engine/model/UConvertTypeOptions.h"
#include "engine/model/UConvertTypes.h"
#include "foundation/UAppServices.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/URttiUtil.h"
#include "wizard/forms/framework/UConvertSessionViewConfiguration.h"
#include "wizard/forms/framework/UConvertUIPackage.h"
#include "wizard/forms/framework/UDestSetControllers.h"
#include "wizard/forms/framework/UFieldMapController.h"
#include "wizard/forms/framework/UFormsObjects.h"
#include "wizard/forms/framework/UItemMapController.h"
#include "wizard/forms/framework/UWizardDlg.h"

#include <QScopeGuard>

using UFormsObjects::Take;

const TConvertTypeOptions *CurrentConvertTypeOptions = nullptr;

namespace {
template <typename T> T *CheckedPage(TWizardDlg *page, const QString &className)
{
    if (auto *typed = qobject_cast<T *>(page))
        return typed;
    throw EInvalidCast(TRttiUtil::CastErrorText(QStringLiteral("TWizardDlg"), className,
                                                QString::fromLatin1(page->metaObject()->className())));
}
} // namespace

TConvertWizard::TConvertWizard(std::unique_ptr<TConvertTypeOptions> typeOptions,
                               TConvertSessionObjectFactory *factory)
    : m_factory(factory != nullptr ? factory : SessionObjectFactory),
      m_ownTypeOptions(std::move(typeOptions)), m_typeOptions(m_ownTypeOptions.get())
{
    if (m_factory == nullptr)
        throw Exception(QStringLiteral("TConvertWizard.Create Error: no session object factory"));
}

TConvertWizard::~TConvertWizard()
{
    m_steps.Clear();
    m_viewConfiguration.reset();
    m_session.reset();
    m_uiPackage.reset();
    m_dialogs.clear();
    m_host.reset();
    if (CurrentConvertTypeOptions == m_typeOptions)
        CurrentConvertTypeOptions = nullptr;
}

void TConvertWizard::Init()
{
    CurrentConvertTypeOptions = m_typeOptions;
    m_host = std::make_unique<TWizardHost>();
    m_host->CanClose = [this](TWizardDlg *page) { return AllowClose(page); };

    CreateSourceDialogs();
    const bool bothSets = UConvertTypes::IsSetType(m_typeOptions->SourceType) &&
                          UConvertTypes::IsSetType(m_typeOptions->DestType);
    m_destDialog =
        AppendDialog(m_typeOptions->DestType, bothSets ? QStringLiteral("DestSet") : QStringLiteral("Dest"));
    CreateItemMapDialog();
    m_summaryDialog = CheckedPage<TSummaryDlg>(
        AppendDialog(m_typeOptions->DestType, QStringLiteral("Summary")), QStringLiteral("TSummaryDlg"));
    m_runDialog = CheckedPage<TConvertDlg>(AppendDialog(m_typeOptions->SourceType, QStringLiteral("Convert")),
                                           QStringLiteral("TConvertDlg"));

    m_destDialog->OnNext = [this](TWizardDlg *page) { DestNext(page); };
    m_summaryDialog->OnNext = [this](TWizardDlg *page) { SummaryNext(page); };
    for (TWizardDlg *page : m_dialogs) {
        page->OnBack = [this](TWizardDlg *from) { GoBack(from); };
        page->OnClose = [this](TWizardDlg *from) { CloseOthers(from); };
    }
    // Through the wizard, so they reach the view configuration made below.
    m_runDialog->OnStop = [this](TWizardDlg *) { m_viewConfiguration->Stop(); };
    m_runDialog->OnSaveSession = [this](TWizardDlg *) { m_viewConfiguration->Save(); };
    m_runDialog->OnCloseQuery = [this](TWizardDlg *, bool &canClose) {
        canClose = m_viewConfiguration->CloseQuery();
    };
    m_runDialog->OnView = [this](TWizardDlg *) { m_viewConfiguration->ViewResult(); };

    m_uiPackage = Take<TConvertUIPackage>(m_factory->NewConvertUIPackage(*m_typeOptions));
    AfterCreateUIPackage();
    BindDialogs();
    m_session = m_factory->NewSessionFromTypeOptions(std::move(m_ownTypeOptions));
    AfterCreateSession();
    m_viewConfiguration = Take<TConvertSessionViewConfiguration>(
        m_factory->NewSessionViewConfiguration(m_session.get(), m_uiPackage.get()));

    m_steps.Clear();
    FillSteps();
    for (int i = 0; i < static_cast<int>(m_dialogs.size()); ++i)
        m_dialogs[i]->SetSteps(m_steps, i);
}

TWizardDlg *TConvertWizard::AppendDialog(const QString &itemType, const QString &dlgType)
{
    return AppendDialog(m_factory->NewDlg(itemType, dlgType));
}

TWizardDlg *TConvertWizard::AppendDialog(std::unique_ptr<QObject> page)
{
    auto *typed = qobject_cast<TWizardDlg *>(page.get());
    if (typed == nullptr)
        throw EInvalidCast(TRttiUtil::CastErrorText(
            QStringLiteral("TForm"), QStringLiteral("TWizardDlg"),
            page == nullptr ? QStringLiteral("nil") : QString::fromLatin1(page->metaObject()->className())));
    page.release();
    m_host->AddPage(typed);
    m_dialogs.push_back(typed);
    return typed;
}

void TConvertWizard::Execute()
{
    if (m_dialogs.empty())
        return;
    ShowPage(m_dialogs.front());
    m_host->exec();
}

void TConvertWizard::LoadSessionFile(const QString &fileName)
{
    TLog::Global()->Debug(QStringLiteral("Load session file: ") + fileName);
    m_viewConfiguration->LoadSessionFile(fileName);
    ShowLoadedSession();
}

void TConvertWizard::ShowLoadedSession()
{
    m_summaryDialog->ShowSummary(*m_session);
    ShowPage(m_summaryDialog);
    m_host->exec();
}

void TConvertWizard::ShowPage(TWizardDlg *page)
{
    m_host->ShowPage(page);
}

void TConvertWizard::ShowNext(TWizardDlg *page)
{
    const auto it = std::find(m_dialogs.begin(), m_dialogs.end(), page);
    if (it == m_dialogs.end() || it + 1 == m_dialogs.end())
        return;
    ShowPage(*(it + 1));
}

void TConvertWizard::GoBack(TWizardDlg *page)
{
    const auto it = std::find(m_dialogs.begin(), m_dialogs.end(), page);
    if (it == m_dialogs.end() || it == m_dialogs.begin())
        return;
    ShowPage(*(it - 1));
}

void TConvertWizard::SummaryNext(TWizardDlg *)
{
    ShowPage(m_runDialog);
    RunConvert();
}

void TConvertWizard::RunConvert()
{
    m_viewConfiguration->SaveAll();
    m_runDialog->BeginRun();
    m_running = true;
    // In the status bar while the copy runs: the close box of the window behind a modal wizard
    // never reaches the program, so this line is what tells a person there why it stays.
    UAppServices::ShowStatus(UConvertWizard::RunningText());
    const auto finish = qScopeGuard([this] {
        m_running = false;
        UAppServices::ShowStatus(QString());
        m_runDialog->EndRun();
        if (TItemMapController *itemMap = m_viewConfiguration->ItemMapController())
            itemMap->AfterConvert();
        if (OnRunEnded)
            OnRunEnded();
    });
    m_viewConfiguration->Run();
}

void TConvertWizard::CloseOthers(TWizardDlg *page)
{
    // One host holds every page: closing it closes them all. The guard keeps the design's
    // rule that closing the others does not start another round of closing.
    if (m_closing)
        return;
    m_closing = true;
    for (TWizardDlg *other : m_dialogs)
        if (other != page)
            other->DoClose();
    m_closing = false;
}

QString UConvertWizard::RunningText()
{
    return QStringLiteral("A copy is running: stop it on its run page before closing.");
}

QString UConvertWizard::StopFirstText()
{
    return QStringLiteral("The copy is still running: press Stop and let it end before closing.");
}

bool TConvertWizard::RefuseCloseWhileRunning()
{
    if (!m_running)
        return false;
    const QString text = UConvertWizard::StopFirstText();
    m_runDialog->Note(text);
    UAppServices::ShowStatus(text);
    return true;
}

bool TConvertWizard::AllowClose(TWizardDlg *page)
{
    if (RefuseCloseWhileRunning())
        return false;
    if (page == m_runDialog)
        return m_runDialog->CloseAllowed() || m_runDialog->CloseQuery();
    return true;
}

bool TConvertWizard::AcceptDestPage()
{
    TConvertSessionViewConfiguration *configuration = ViewConfiguration();
    if (!configuration->DestSetController()->ValidateSessionOptions())
        return false;
    if (!configuration->FieldMapController()->ValidateSessionOptions())
        return false;
    configuration->FieldMapController()->SaveAndNotify();
    return true;
}
