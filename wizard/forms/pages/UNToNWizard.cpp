#include "UNToNWizard.h"

#include "UConvertSession.h"
#include "UConvertSessionViewConfiguration.h"
#include "UConvertUIPackage.h"
#include "UDestSetControllers.h"
#include "UFieldMapController.h"
#include "UItemMapController.h"
#include "UPartUIPackages.h"
#include "UWizardPages.h"

void TNToNWizard::CreateItemMapDialog()
{
    auto page = std::make_unique<TItemMapDlg>();
    m_itemMapDialog = page.get();
    AppendDialog(std::move(page));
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
    ShowNext(page);
}

void TNToNWizard::ItemMapNext(TWizardDlg *page)
{
    if (!ViewConfiguration()->ItemMapController()->ValidateSessionOptions())
        return;
    SummaryDialog()->ShowSummary(*Session());
    ShowNext(page);
}
