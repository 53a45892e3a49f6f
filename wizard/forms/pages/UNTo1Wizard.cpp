/*
 * Builds the pages and navigation of a copy of many items into one target on TSetConvertWizard.
 * The steps gain a source config step only when HasSourceFirst holds; the base's BindSourceDialogs
 * binds the source pages and the rest are bound as in the one-to-one wizard. After each session is
 * made, its target options are marked shared, and leaving the target page fills the summary before
 * moving on.
 */
#include "wizard/forms/pages/UNTo1Wizard.h"

#include "engine/model/UConvertSession.h"
#include "engine/model/UDestOptions.h"
#include "engine/model/UDestSetOptions.h"
#include "wizard/forms/framework/UConvertExecuteUIPackage.h"
#include "wizard/forms/framework/UConvertMiscUIPackage.h"
#include "wizard/forms/framework/UConvertRowsSelectUIPackage.h"
#include "wizard/forms/framework/UConvertSessionViewConfiguration.h"
#include "wizard/forms/framework/UConvertUIPackage.h"
#include "wizard/forms/framework/UDestSetControllers.h"
#include "wizard/forms/framework/UFieldMapController.h"
#include "wizard/forms/framework/UWizardDlg.h"

void TNTo1Wizard::FillSteps()
{
    TStringList &steps = MutableSteps();
    steps.Add(QStringLiteral("Open Source=Open Source Set"));
    if (HasSourceFirst())
        steps.Add(QStringLiteral("Source Config=Config Source"));
    steps.Add(QStringLiteral("Target=Set Target"));
    steps.Add(QStringLiteral("Summary=Summary"));
    steps.Add(QStringLiteral("Convert=Convert Data"));
}

void TNTo1Wizard::BindDialogs()
{
    TConvertUIPackage *package = UIPackage();
    BindSourceDialogs();
    package->DestArea()->Bind(DestDialog());
    package->FieldMap()->Bind(DestDialog());
    package->Preview()->Bind(SummaryDialog());
    package->RowsSelect()->Bind(SummaryDialog());
    package->Misc()->Bind(SummaryDialog());
    package->Execute()->Bind(RunDialog());
}

void TNTo1Wizard::AfterCreateSession()
{
    // Each session made through this hook is flagged before any page works on it.
    Session()->DestSetOptions()->DestOptions()->IsSharedTarget = true;
}

void TNTo1Wizard::DestNext(TWizardDlg *page)
{
    if (!AcceptDestPage())
        return;
    // The summary is filled only once the target page is accepted, so it reflects the target just
    // chosen.
    SummaryDialog()->ShowSummary(*Session());
    ShowNext(page);
}
