#include "UNTo1Wizard.h"

#include "UConvertSession.h"
#include "UConvertSessionViewConfiguration.h"
#include "UConvertUIPackage.h"
#include "UDestOptions.h"
#include "UDestSetControllers.h"
#include "UDestSetOptions.h"
#include "UFieldMapController.h"
#include "UPartUIPackages.h"
#include "UWizardDlg.h"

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
    Session()->DestSetOptions()->DestOptions()->IsSharedTarget = true;
}

void TNTo1Wizard::DestNext(TWizardDlg *page)
{
    if (!AcceptDestPage())
        return;
    SummaryDialog()->ShowSummary(*Session());
    ShowNext(page);
}
