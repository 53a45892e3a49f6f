/*
 * Creates the source pages of a set wizard, binds the source area's packages to them and wires
 * their Next handlers. The source-set page is always created; the first-source page is added only
 * when the set's item type is a file type. Next on the source-set page stores the choice,
 * validates it, configures item 0 and notifies before moving on; Next on the first-source page
 * only validates.
 */
#include "wizard/forms/framework/USetConvertWizard.h"

#include "engine/model/UConvertSession.h"
#include "engine/model/UConvertSessionObjectFactory.h"
#include "engine/model/UConvertTypeOptions.h"
#include "engine/model/UConvertTypes.h"
#include "engine/model/USourceSetOptions.h"
#include "wizard/forms/framework/UConvertSessionViewConfiguration.h"
#include "wizard/forms/framework/UConvertUIPackage.h"
#include "wizard/forms/framework/USourceSetControllers.h"
#include "wizard/forms/framework/UWizardDlg.h"

void TSetConvertWizard::CreateSourceDialogs()
{
    const QString &sourceType = TypeOptions()->SourceType;
    m_sourceSetDialog = AppendDialog(sourceType, QStringLiteral("SourceSet"));
    m_sourceSetDialog->OnNext = [this](TWizardDlg *page) { SourceSetNext(page); };
    // The set type is converted to its item type first, because the file test takes an item type.
    m_hasSourceFirst =
        TConvertSessionObjectFactory::IsFileSourceType(UConvertTypes::SetTypeToItemType(sourceType));
    if (m_hasSourceFirst) {
        m_sourceFirstDialog = AppendDialog(sourceType, QStringLiteral("SourceFirst"));
        m_sourceFirstDialog->OnNext = [this](TWizardDlg *page) { SourceFirstNext(page); };
    }
}

TNItemSourceSetUIPackage *TSetConvertWizard::SourceSetPackage() const
{
    return TRttiUtil::Cast<TNItemSourceSetUIPackage>(UIPackage()->SourceArea());
}

TNItemSourceSetController *TSetConvertWizard::SourceSetController() const
{
    return TRttiUtil::Cast<TNItemSourceSetController>(ViewConfiguration()->SourceSetController());
}

void TSetConvertWizard::BindSourceDialogs()
{
    TNItemSourceSetUIPackage *package = SourceSetPackage();
    package->ChoicePackage()->Bind(m_sourceSetDialog);
    // The first-source page is bound only when it was created and the set package has a source
    // part.
    if (m_sourceFirstDialog != nullptr && package->SourcePackage() != nullptr)
        package->SourcePackage()->Bind(m_sourceFirstDialog);
}

void TSetConvertWizard::SourceSetNext(TWizardDlg *page)
{
    TNItemSourceSetController *sourceSet = SourceSetController();
    // The choice is stored first, so the checks and the dependent parts see it.
    sourceSet->SaveChoice();
    if (!sourceSet->ValidateSessionOptions())
        return;
    // ConfigItem(0) runs only after validation passes; a failed check keeps the page with nothing
    // configured or notified.
    Session()->SourceSetOptions()->ConfigItem(0);
    sourceSet->SaveAndNotify();
    ShowNext(page);
}

void TSetConvertWizard::SourceFirstNext(TWizardDlg *page)
{
    // Validation goes through the source-set controller; a failed check keeps the person on this
    // page.
    if (SourceSetController()->ValidateSessionOptions())
        ShowNext(page);
}
