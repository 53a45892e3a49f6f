#include "wizard/forms/framework/USourceSetControllers.h"

#include "engine/model/UConvertSessionObjectFactory.h"
#include "engine/model/USourceOptions.h"
#include "engine/model/USourceSetOptions.h"
#include "foundation/UStringList.h"
#include "wizard/framework/UNItemSourceSetOptions.h"
#include "wizard/framework/USourceSetChoiceOptions.h"

namespace Kind = UConvertSessionObjectFactory;

T1ItemSourceSetController::~T1ItemSourceSetController() = default;

void T1ItemSourceSetController::Init(TConvertSessionObjectFactory &factory)
{
    AdoptSubController(m_partController,
                       factory.NewSourcePart<TSourceController>(SourceType(), Kind::SourceController));
    SetSourceController(m_partController.get());
}

void T1ItemSourceSetController::SetModel(TDataConvertModel *model)
{
    TSourceSetController::SetModel(model);
    BindSubControllers({{m_partController.get(), SourceSetOptions()->SourceOptions()}});
}

void T1ItemSourceSetController::InitUIForSubControllers()
{
    BindSubControllers({{m_partController.get(), UIPackage()}});
}

TNItemSourceSetUIPackage::TNItemSourceSetUIPackage(const QString &sourceType, const QString &setType)
    : m_sourceType(sourceType), m_setType(setType)
{}

void TNItemSourceSetUIPackage::Init(TConvertSessionObjectFactory &factory)
{
    m_choicePackage =
        AddPart(factory.NewSourcePart<TPartUIPackage>(m_sourceType, Kind::SourceSetChoiceUIPackage));
    if (TConvertSessionObjectFactory::IsFileSourceType(m_sourceType)) {
        m_sourcePackage =
            AddPart(factory.NewSourcePart<TSourceUIPackage>(m_sourceType, Kind::SourceUIPackage));
        m_sourcePackage->SetSetType(m_setType);
    }
}

TNItemSourceSetController::TNItemSourceSetController(const QString &sourceType, const QString &setType)
    : TSourceSetController(sourceType), m_setType(setType)
{}

TNItemSourceSetController::~TNItemSourceSetController() = default;

void TNItemSourceSetController::Init(TConvertSessionObjectFactory &factory)
{
    AdoptSubController(m_choiceController, factory.NewSourcePart<TDataConvertController>(
                                               SourceType(), Kind::SourceSetChoiceController));
    m_isFileSource = TConvertSessionObjectFactory::IsFileSourceType(SourceType());
    if (!m_isFileSource)
        return;
    // A file set shows its first file in the source part, so a change of the choice is a
    // new item for the part.
    m_choiceController->OnChange = [this](QObject *) { ChoiceChanged(); };
    AdoptSubController(m_partController,
                       factory.NewSourcePart<TSourceController>(SourceType(), Kind::SourceController));
    m_partController->SetSetType(m_setType);
    SetSourceController(m_partController.get());
}

void TNItemSourceSetController::ChoiceChanged()
{
    if (m_options == nullptr || m_options->ChoiceOptions() == nullptr)
        return;
    m_partController->SetSourceItem(m_options->ChoiceOptions()->GetFirstItem());
}

void TNItemSourceSetController::SetModel(TDataConvertModel *model)
{
    TSourceSetController::SetModel(model);
    m_options = TRttiUtil::Cast<TNItemSourceSetOptions>(model);
    BindSubControllers({{m_choiceController.get(), m_options->ChoiceOptions()},
                        {m_partController.get(), m_options->SourceOptions()}});
}

void TNItemSourceSetController::InitUIForSubControllers()
{
    auto *package = PackageAs<TNItemSourceSetUIPackage>();
    BindSubControllers({{m_choiceController.get(), package->ChoicePackage()},
                        {m_partController.get(), package->SourcePackage()}});
}

void TNItemSourceSetController::SaveChoice()
{
    m_choiceController->SaveAndNotify();
}
