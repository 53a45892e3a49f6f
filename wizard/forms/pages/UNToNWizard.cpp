/*
 * Builds the pages and navigation of a set-to-set copy on TSetConvertWizard. Unlike the
 * many-to-one wizard it appends an item map page, whose Next validates the item map controller
 * before the summary is filled; leaving the target page just moves on. Its UI package binds no
 * preview, and once the package exists the run view is set to show the last written item.
 */
#include "wizard/forms/pages/UNToNWizard.h"

#include "engine/model/UConvertSession.h"
#include "wizard/forms/framework/UConvertExecuteUIPackage.h"
#include "wizard/forms/framework/UConvertMiscUIPackage.h"
#include "wizard/forms/framework/UConvertRowsSelectUIPackage.h"
#include "wizard/forms/framework/UConvertSessionViewConfiguration.h"
#include "wizard/forms/framework/UConvertUIPackage.h"
#include "wizard/forms/framework/UDestSetControllers.h"
#include "wizard/forms/framework/UFieldMapController.h"
#include "wizard/forms/framework/UItemMapController.h"
#include "wizard/forms/pages/UItemMapDlg.h"

void TNToNWizard::CreateItemMapDialog()
{
    auto page = std::make_unique<TItemMapDlg>();
    m_itemMapDialog = page.get();
    AppendDialog(std::move(page));
    // Next goes through ItemMapNext, which holds the page until the item map validates.
    m_itemMapDialog->OnNext = [this](TWizardDlg *from) { ItemMapNext(from); };
}

void TNToNWizard::FillSteps()
{
    TStringList &steps = MutableSteps();
    steps.Add(QStringLiteral("Open Source=Open Source Set"));
    if (HasSourceFirst())
        steps.Add(QStringLiteral("Config Source=Config Source Set"));
    steps.Add(QStringLiteral("Target=Set Target Set"));
    steps.Add(QStringLiteral("Map=Map Items"));
    steps.Add(QStringLiteral("Summary=Summary"));
    steps.Add(QStringLiteral("Convert=Convert Data"));
}

void TNToNWizard::BindDialogs()
{
    TConvertUIPackage *package = UIPackage();
    BindSourceDialogs();
    package->DestArea()->Bind(DestDialog());
    package->FieldMap()->Bind(DestDialog());
    package->ItemMap()->Bind(m_itemMapDialog);
    package->RowsSelect()->Bind(SummaryDialog());
    package->Misc()->Bind(SummaryDialog());
    package->Execute()->Bind(RunDialog());
}

void TNToNWizard::AfterCreateUIPackage()
{
    UIPackage()->Execute()->SetViewLastCaption();
}

void TNToNWizard::DestNext(TWizardDlg *page)
{
    if (!AcceptDestPage())
        return;
    // No summary here: it is filled on leaving the item map page, the step that follows.
    ShowNext(page);
}

void TNToNWizard::ItemMapNext(TWizardDlg *page)
{
    if (!ViewConfiguration()->ItemMapController()->ValidateSessionOptions())
        return;
    SummaryDialog()->ShowSummary(*Session());
    ShowNext(page);
}
