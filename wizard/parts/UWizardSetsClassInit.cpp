#include "UWizardSetsClassInit.h"

#include "U1ItemDestSetOptions.h"
#include "U1ItemSourceSetOptions.h"
#include "U1To1ItemMapOptions.h"
#include "UConvertSessionObjectFactory.h"
#include "UDestBatchDBOptions.h"
#include "UFileDestOptions.h"
#include "UFolderContainOptions.h"
#include "UNItemDestSetOptions.h"
#include "UNItemSourceSetOptions.h"
#include "UNTo1ItemMapOptions.h"
#include "UNToNItemMapOptions.h"
#include "URttiUtil.h"
#include "USchemaChoiceOptions.h"
#include "USchemaContainOptions.h"
#include "USourceItemsOptions.h"
#include "UTableItemMapDestColumnOptions.h"
#include "UTableItemMapSourceColumnOptions.h"

void UWizardSetsClassInit::RegisterClasses(TConvertSessionObjectFactory &factory)
{
    TRttiUtil::RegisterClass<TSchemaChoiceOptions>();
    TRttiUtil::RegisterClass<TSourceItemsOptions>();
    TRttiUtil::RegisterClass<TSchemaContainOptions>();
    TRttiUtil::RegisterClass<TDestBatchDBOptions>();
    TRttiUtil::RegisterClass<TTableItemMapSourceColumnOptions>();
    TRttiUtil::RegisterClass<TTableItemMapDestColumnOptions>();

    factory.RegisterFrameworkClass<T1ItemSourceSetOptions>(
        [](const TFrameworkClassArgs &args) { return std::make_unique<T1ItemSourceSetOptions>(args.Type); });
    factory.RegisterFrameworkClass<TNItemSourceSetOptions>([](const TFrameworkClassArgs &args) {
        return std::make_unique<TNItemSourceSetOptions>(args.Type, args.SetType);
    });
    factory.RegisterFrameworkClass<T1ItemDestSetOptions>(
        [](const TFrameworkClassArgs &args) { return std::make_unique<T1ItemDestSetOptions>(args.Type); });
    factory.RegisterFrameworkClass<TNItemDestSetOptions>(
        [](const TFrameworkClassArgs &args) { return std::make_unique<TNItemDestSetOptions>(args.Type); });
    // The file types' parts, made with their type; Init needs the factory for the
    // format-specific half, which the factory's own completion does not pass to them.
    TConvertSessionObjectFactory *f = &factory;
    factory.RegisterFrameworkClass<TFileDestOptions>([f](const TFrameworkClassArgs &args) {
        auto options = std::make_unique<TFileDestOptions>(args.Type);
        options->Init(*f);
        return options;
    });
    factory.RegisterFrameworkClass<TFolderContainOptions>([f](const TFrameworkClassArgs &args) {
        auto options = std::make_unique<TFolderContainOptions>(args.Type);
        options->Init(*f);
        return options;
    });
    factory.RegisterFrameworkClass<T1To1ItemMapOptions>(
        [](const TFrameworkClassArgs &) { return std::make_unique<T1To1ItemMapOptions>(); });
    factory.RegisterFrameworkClass<TNTo1ItemMapOptions>(
        [](const TFrameworkClassArgs &) { return std::make_unique<TNTo1ItemMapOptions>(); });
    factory.RegisterFrameworkClass<TNToNItemMapOptions>(
        [](const TFrameworkClassArgs &args) -> std::unique_ptr<TObject> {
            if (args.TypeOptions == nullptr)
                return nullptr;
            return std::make_unique<TNToNItemMapOptions>(*args.TypeOptions);
        });
}
