#include "engine/run/URunClassInit.h"

#include "engine/model/UConvertSessionObjectFactory.h"
#include "engine/run/UConvertSessionExecutor.h"
#include "engine/run/ULogConvertOutputer.h"

void URunClassInit::RegisterFrameworkClasses(TConvertSessionObjectFactory &factory)
{
    factory.RegisterFrameworkClass<TConvertSessionExecutor>(
        [](const TFrameworkClassArgs &) { return std::make_unique<TConvertSessionExecutor>(); });
    factory.RegisterFrameworkClass<TLogConvertOutputer>(
        [](const TFrameworkClassArgs &) { return std::make_unique<TLogConvertOutputer>(); });
}
