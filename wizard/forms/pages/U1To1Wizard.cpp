/*
 * Builds the pages and navigation of a copy from one source item into one target on top of
 * TConvertWizard. When the type options name a "Url" store, an open-URL page is appended before
 * the source page, and its Next hands the downloaded file name to the source controller and the
 * address to the session. BindDialogs ties each part of the UI package to the page that hosts it,
 * so the summary page carries the preview, the rows selection and the misc options. The URL,
 * source and target pages each gate Next on their own check before ShowNext moves on.
 */
#include "wizard/forms/pages/U1To1Wizard.h"

#include "engine/model/UConvertSession.h"
#include "engine/model/UConvertTypeOptions.h"
#include "engine/model/USourceOptions.h"
#include "engine/model/USourceSetOptions.h"
#include "wizard/forms/framework/UConvertExecuteUIPackage.h"
#include "wizard/forms/framework/UConvertMiscUIPackage.h"
#include "wizard/forms/framework/UConvertRowsSelectUIPackage.h"
#include "wizard/forms/framework/UConvertSessionViewConfiguration.h"
#include "wizard/forms/framework/UConvertUIPackage.h"
#include "wizard/forms/framework/UDestSetControllers.h"
#include "wizard/forms/framework/UFieldMapController.h"
#include "wizard/forms/framework/USourceController.h"
#include "wizard/forms/framework/UWizardDlg.h"
#include "wizard/forms/pages/UOpenUrlDlg.h"

bool T1To1Wizard::IsUrlSource() const
{
    return TypeOptions()->SourceStoreType == QLatin1String("Url");
}

void T1To1Wizard::CreateSourceDialogs()
{
    // The URL page is appended ahead of the source page, so it comes first; the source page then
    // keeps its Back button so the user can return to the download.
    if (IsUrlSource()) {
        auto urlDialog = std::make_unique<TOpenUrlDlg>();
        urlDialog->FileType = TypeOptions()->SourceType;
        m_urlDialog = urlDialog.get();
        HideBackButton(m_urlDialog);
        AppendDialog(std::move(urlDialog));
        m_urlDialog->OnNext = [this](TWizardDlg *page) { UrlNext(page); };
    }
    m_sourceDialog = AppendDialog(TypeOptions()->SourceType, QStringLiteral("Source"));
    if (!IsUrlSource())
        HideBackButton(m_sourceDialog);
    m_sourceDialog->OnNext = [this](TWizardDlg *page) { SourceNext(page); };
}

void T1To1Wizard::FillSteps()
{
    TStringList &steps = MutableSteps();
    if (IsUrlSource()) {
        steps.Add(QStringLiteral("Url=Open Url"));
        steps.Add(QStringLiteral("Source=Config Source"));
    } else {
        steps.Add(QStringLiteral("Source=Open Source"));
    }
    steps.Add(QStringLiteral("Target=Set Target"));
    steps.Add(QStringLiteral("Summary=Summary"));
    steps.Add(QStringLiteral("Convert=Convert Data"));
}

void T1To1Wizard::BindDialogs()
{
    TConvertUIPackage *package = UIPackage();
    package->SourceArea()->Bind(m_sourceDialog);
    package->DestArea()->Bind(DestDialog());
    package->FieldMap()->Bind(DestDialog());
    package->Preview()->Bind(SummaryDialog());
    package->RowsSelect()->Bind(SummaryDialog());
    package->Misc()->Bind(SummaryDialog());
    package->Execute()->Bind(RunDialog());
}

void T1To1Wizard::UrlNext(TWizardDlg *page)
{
    // Next stops unless the file exists and is whole; CheckDownload has already shown what is
    // wrong.
    if (!m_urlDialog->CheckDownload())
        return;
    ShowNext(page);
    ViewConfiguration()->SourceSetController()->SetSourceItem(m_urlDialog->GetSaveToFileName());
    // The address is kept as the "Url" source parameter, which ShowLoadedSession reads back into
    // the page.
    Session()->SourceSetOptions()->SourceOptions()->SetParam(QStringLiteral("Url"), m_urlDialog->GetUrl());
}

void T1To1Wizard::SourceNext(TWizardDlg *page)
{
    TSourceSetController *source = ViewConfiguration()->SourceSetController();
    // Pending edits go into the options before validation, so the check sees what the page shows.
    source->ApplyPendingEdits();
    if (source->ValidateSessionOptions())
        ShowNext(page);
}

void T1To1Wizard::DestNext(TWizardDlg *page)
{
    if (!AcceptDestPage())
        return;
    SummaryDialog()->ShowSummary(*Session());
    ShowNext(page);
}

void T1To1Wizard::ShowLoadedSession()
{
    if (!IsUrlSource()) {
        TConvertWizard::ShowLoadedSession();
        return;
    }
    // A URL session reopens on its URL page, filled from the stored "Url" and "DataFile"
    // parameters, and then the host's exec runs.
    const TSourceOptions *source = Session()->SourceSetOptions()->SourceOptions();
    m_urlDialog->SetUrl(source->GetParam(QStringLiteral("Url")));
    m_urlDialog->SetSaveToFileName(source->GetParam(QStringLiteral("DataFile")));
    ShowPage(m_urlDialog);
    Host()->exec();
}
