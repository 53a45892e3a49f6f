/*
 * Builds and wires the two destination root controllers. Init creates the sub-controllers through
 * the session factory. SetModel binds each one to its slice of the set options, and
 * InitUIForSubControllers binds the page-facing ones to their packages. SourceChanged and View are
 * passed on to the sub-controllers. The 1-item set passes every call to its single part. The
 * N-item set binds only its container to the page, while its separately held part gets its options
 * but serves only View.
 */
#include "wizard/forms/framework/UDestSetControllers.h"

#include "engine/model/UConvertSessionObjectFactory.h"
#include "engine/model/UDestOptions.h"
#include "engine/model/UDestSetOptions.h"
#include "engine/model/USourceSetOptions.h"
#include "wizard/framework/UDestSetContainOptions.h"
#include "wizard/framework/UNItemDestSetOptions.h"

namespace Kind = UConvertSessionObjectFactory;

T1ItemDestSetController::~T1ItemDestSetController() = default;

void T1ItemDestSetController::Init(TConvertSessionObjectFactory &factory)
{
    // Init must run before SetModel, SetSourceSetOptions or any forwarding call, since those
    // dereference m_partController without a check.
    AdoptSubController(m_partController,
                       factory.NewDestPart<TDestController>(DestType(), Kind::DestController));
    SetDestController(m_partController.get());
}

void T1ItemDestSetController::SetSourceSetOptions(TSourceSetOptions *sourceSetOptions)
{
    TDestSetController::SetSourceSetOptions(sourceSetOptions);
    // A null set clears the part's source options instead of dereferencing the set.
    m_partController->SetSourceOptions(sourceSetOptions == nullptr ? nullptr
                                                                   : sourceSetOptions->SourceOptions());
}

void T1ItemDestSetController::SetModel(TDataConvertModel *model)
{
    TDestSetController::SetModel(model);
    // The base call must come first: it sets DestSetOptions() from the model, and this line reads
    // it.
    BindSubControllers({{m_partController.get(), DestSetOptions()->DestOptions()}});
}

void T1ItemDestSetController::InitUIForSubControllers()
{
    BindSubControllers({{m_partController.get(), UIPackage()}});
}

void T1ItemDestSetController::SourceChanged()
{
    m_partController->SourceChanged();
}

void T1ItemDestSetController::View()
{
    m_partController->View();
}

void TNItemDestSetUIPackage::Init(TConvertSessionObjectFactory &factory)
{
    m_containPackage =
        AddPart(factory.NewDestPart<TPartUIPackage>(m_destType, Kind::DestSetContainUIPackage));
}

TNItemDestSetController::~TNItemDestSetController() = default;

void TNItemDestSetController::Init(TConvertSessionObjectFactory &factory)
{
    AdoptSubController(m_containController, factory.NewDestPart<TDestSetContainController>(
                                                DestType(), Kind::DestSetContainController));
    // Kept apart: each item configures it in turn, it has no page of its own.
    m_partController = factory.NewDestPart<TDestController>(DestType(), Kind::DestController);
    // Unlike the container it is not passed to AdoptSubController, yet it still answers as
    // DestController().
    SetDestController(m_partController.get());
}

void TNItemDestSetController::SetModel(TDataConvertModel *model)
{
    TDestSetController::SetModel(model);
    // Cast again to the N-item kind for ContainOptions, which the base's TDestSetOptions pointer
    // does not offer.
    m_options = TRttiUtil::Cast<TNItemDestSetOptions>(model);
    BindSubControllers({{m_containController.get(), m_options->ContainOptions()},
                        {m_partController.get(), m_options->DestOptions()}});
}

void TNItemDestSetController::InitUIForSubControllers()
{
    // Only the container gets a package; the separately held part is never bound to controls.
    BindSubControllers({{m_containController.get(), PackageAs<TNItemDestSetUIPackage>()->ContainPackage()}});
}

void TNItemDestSetController::SourceChanged()
{
    // The container gets the set's source options, or null when no source set has been given.
    m_containController->SourceChanged(SourceSetOptions() == nullptr ? nullptr
                                                                     : SourceSetOptions()->SourceOptions());
}

void TNItemDestSetController::View()
{
    m_partController->View();
}
