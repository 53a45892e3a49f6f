/*
 * Registers six option classes with the class registry and gives the session object factory a
 * builder for each set and item-map class. Sets are built from the type, and the N-item source set
 * also takes the set type. The file and folder parts are initialized against the factory once
 * built, and the N-to-N item map is built from the type options.
 */
#include "wizard/parts/UWizardSetsClassInit.h"

#include "engine/model/UConvertSessionObjectFactory.h"
#include "foundation/URttiUtil.h"
#include "wizard/framework/U1ItemDestSetOptions.h"
#include "wizard/framework/U1ItemSourceSetOptions.h"
#include "wizard/framework/U1To1ItemMapOptions.h"
#include "wizard/framework/UNItemDestSetOptions.h"
#include "wizard/framework/UNItemSourceSetOptions.h"
#include "wizard/framework/UNTo1ItemMapOptions.h"
#include "wizard/framework/UNToNItemMapOptions.h"
#include "wizard/parts/UDestBatchDBOptions.h"
#include "wizard/parts/UFileDestOptions.h"
#include "wizard/parts/UFolderContainOptions.h"
#include "wizard/parts/USchemaChoiceOptions.h"
#include "wizard/parts/USchemaContainOptions.h"
#include "wizard/parts/USourceItemsOptions.h"
#include "wizard/parts/UTableItemMapDestColumnOptions.h"
#include "wizard/parts/UTableItemMapSourceColumnOptions.h"

void UWizardSetsClassInit::RegisterClasses(TConvertSessionObjectFactory &factory)
{
    // These six are created by name through the registry, not through builders given to the
    // factory.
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
        // Init runs before the return, so callers only receive an initialized part.
        options->Init(*f);
        return options;
    });
    factory.RegisterFrameworkClass<TFolderContainOptions>([f](const TFrameworkClassArgs &args) {
        auto options = std::make_unique<TFolderContainOptions>(args.Type);
        options->Init(*f);
        return options;
    });
    // The one-to-one and N-to-one item maps use none of the builder arguments.
    factory.RegisterFrameworkClass<T1To1ItemMapOptions>(
        [](const TFrameworkClassArgs &) { return std::make_unique<T1To1ItemMapOptions>(); });
    factory.RegisterFrameworkClass<TNTo1ItemMapOptions>(
        [](const TFrameworkClassArgs &) { return std::make_unique<TNTo1ItemMapOptions>(); });
    factory.RegisterFrameworkClass<TNToNItemMapOptions>(
        [](const TFrameworkClassArgs &args) -> std::unique_ptr<TObject> {
            // Without type options there is nothing to build the N-to-N map from, so the builder
            // returns null rather than throwing, and its caller must handle that.
            if (args.TypeOptions == nullptr)
                return nullptr;
            return std::make_unique<TNToNItemMapOptions>(*args.TypeOptions);
        });
}
