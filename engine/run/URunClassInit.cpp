#include "URunClassInit.h"

#include "UConvertSessionExecutor.h"
#include "UConvertSessionObjectFactory.h"
#include "ULogConvertOutputer.h"

void URunClassInit::RegisterFrameworkClasses(TConvertSessionObjectFactory &factory)
{
    factory.RegisterFrameworkClass<TConvertSessionExecutor>(
        [](const TFrameworkClassArgs &) { return std::make_unique<TConvertSessionExecutor>(); });
    factory.RegisterFrameworkClass<TLogConvertOutputer>(
        [](const TFrameworkClassArgs &) { return std::make_unique<TLogConvertOutputer>(); });
}
