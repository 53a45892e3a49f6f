#include "UDestSetControllers.h"

#include "UConvertSessionObjectFactory.h"
#include "UDestOptions.h"
#include "UDestSetContainOptions.h"
#include "UDestSetOptions.h"
#include "UNItemDestSetOptions.h"
#include "USourceSetOptions.h"

namespace Kind = UConvertSessionObjectFactory;

T1ItemDestSetController::~T1ItemDestSetController() = default;

void T1ItemDestSetController::Init(TConvertSessionObjectFactory &factory)
{
    AdoptSubController(m_partController,
                       factory.NewDestPart<TDestController>(DestType(), Kind::DestController));
    SetDestController(m_partController.get());
}

void T1ItemDestSetController::SetSourceSetOptions(TSourceSetOptions *sourceSetOptions)
{
    TDestSetController::SetSourceSetOptions(sourceSetOptions);
    m_partController->SetSourceOptions(sourceSetOptions == nullptr ? nullptr
                                                                   : sourceSetOptions->SourceOptions());
}

void T1ItemDestSetController::SetModel(TDataConvertModel *model)
{
    TDestSetController::SetModel(model);
    m_partController->SetModel(DestSetOptions()->DestOptions());
}

void T1ItemDestSetController::InitUIForSubControllers()
{
    m_partController->SetUIPackage(UIPackage());
}

void T1ItemDestSetController::SourceChanged()
{
    m_partController->SourceChanged();
}

void T1ItemDestSetController::View()
{
    m_partController->View();
}

TNItemDestSetUIPackage::~TNItemDestSetUIPackage() = default;

void TNItemDestSetUIPackage::Init(TConvertSessionObjectFactory &factory)
{
    m_containPackage = factory.NewDestPart<TPartUIPackage>(m_destType, Kind::DestSetContainUIPackage);
}

void TNItemDestSetUIPackage::Bind(QWidget *form)
{
    m_containPackage->Bind(form);
}

TNItemDestSetController::~TNItemDestSetController() = default;

void TNItemDestSetController::Init(TConvertSessionObjectFactory &factory)
{
    AdoptSubController(m_containController, factory.NewDestPart<TDestSetContainController>(
                                                DestType(), Kind::DestSetContainController));
    // Kept apart: each item configures it in turn, it has no page of its own.
    m_partController = factory.NewDestPart<TDestController>(DestType(), Kind::DestController);
    SetDestController(m_partController.get());
}

void TNItemDestSetController::SetModel(TDataConvertModel *model)
{
    TDestSetController::SetModel(model);
    m_options = TRttiUtil::Cast<TNItemDestSetOptions>(model);
    m_containController->SetModel(m_options->ContainOptions());
    m_partController->SetModel(m_options->DestOptions());
}

void TNItemDestSetController::InitUIForSubControllers()
{
    m_containController->SetUIPackage(PackageAs<TNItemDestSetUIPackage>()->ContainPackage());
}

void TNItemDestSetController::SourceChanged()
{
    m_containController->SourceChanged(SourceSetOptions() == nullptr ? nullptr
                                                                     : SourceSetOptions()->SourceOptions());
}

void TNItemDestSetController::View()
{
    m_partController->View();
}
