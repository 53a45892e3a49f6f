#include "wizard/forms/framework/UWizardFormsClassInit.h"

#include "engine/model/UConvertSession.h"
#include "engine/model/UConvertSessionObjectFactory.h"
#include "wizard/forms/framework/UConvertSessionViewConfiguration.h"
#include "wizard/forms/framework/UConvertUIPackage.h"
#include "wizard/forms/framework/UDestSetControllers.h"
#include "wizard/forms/framework/UFieldMapController.h"
#include "wizard/forms/framework/UFormsObjects.h"
#include "wizard/forms/framework/UItemMapController.h"
#include "wizard/forms/framework/USourceSetControllers.h"
#include "wizard/forms/pages/UConvertSessionExecuteController.h"
#include "wizard/forms/pages/UPartUIPackages.h"
#include "wizard/forms/pages/UPreviewController.h"
#include "wizard/forms/pages/UShowDataSourceController.h"
#include "wizard/forms/parts/UFileDestController.h"
#include "wizard/forms/parts/UFolderContainController.h"
#include "wizard/forms/parts/UQuerySourceController.h"
#include "wizard/forms/parts/UQuerySourceUIPackage.h"
#include "wizard/forms/parts/USchemaChoiceController.h"
#include "wizard/forms/parts/USchemaChoiceUIPackage.h"
#include "wizard/forms/parts/USchemaContainController.h"
#include "wizard/forms/parts/USchemaContainUIPackage.h"
#include "wizard/forms/parts/UTableDestController.h"
#include "wizard/forms/parts/UTableDestUIPackage.h"
#include "wizard/forms/parts/UTableFieldMapController.h"
#include "wizard/forms/parts/UTableItemMapDestColumnController.h"
#include "wizard/forms/parts/UTableItemMapFiledsConfigColumnController.h"
#include "wizard/forms/parts/UTableItemMapSourceColumnController.h"
#include "wizard/forms/parts/UTableSourceController.h"
#include "wizard/forms/parts/UTableSourceUIPackage.h"

#include <type_traits>

namespace {
// The factory hands Init only to the class it is asked for; these come back as TObject, so
// each creator completes its object with the factory itself.
template <typename T>
std::unique_ptr<TObject> Completed(std::unique_ptr<T> object, TConvertSessionObjectFactory &factory)
{
    if constexpr (requires(T & o, TConvertSessionObjectFactory & f) { o.Init(f); })
        object->Init(factory);
    return object;
}

template <typename T> void RegisterPlain(TConvertSessionObjectFactory &factory)
{
    factory.RegisterFrameworkClass<T>([](const TFrameworkClassArgs &) { return std::make_unique<T>(); });
}
} // namespace

void UWizardFormsClassInit::RegisterClasses(TConvertSessionObjectFactory &factory)
{
    TConvertSessionObjectFactory *f = &factory;
    factory.RegisterFrameworkClass<T1ItemSourceSetController>([f](const TFrameworkClassArgs &args) {
        return Completed(std::make_unique<T1ItemSourceSetController>(args.Type), *f);
    });
    factory.RegisterFrameworkClass<TNItemSourceSetController>([f](const TFrameworkClassArgs &args) {
        return Completed(std::make_unique<TNItemSourceSetController>(args.Type, args.SetType), *f);
    });
    factory.RegisterFrameworkClass<TNItemSourceSetUIPackage>([f](const TFrameworkClassArgs &args) {
        return Completed(std::make_unique<TNItemSourceSetUIPackage>(args.Type, args.SetType), *f);
    });
    factory.RegisterFrameworkClass<T1ItemDestSetController>([f](const TFrameworkClassArgs &args) {
        return Completed(std::make_unique<T1ItemDestSetController>(args.Type), *f);
    });
    factory.RegisterFrameworkClass<TNItemDestSetController>([f](const TFrameworkClassArgs &args) {
        return Completed(std::make_unique<TNItemDestSetController>(args.Type), *f);
    });
    factory.RegisterFrameworkClass<TNItemDestSetUIPackage>([f](const TFrameworkClassArgs &args) {
        return Completed(std::make_unique<TNItemDestSetUIPackage>(args.Type), *f);
    });
    factory.RegisterFrameworkClass<TConvertUIPackage>(
        [f](const TFrameworkClassArgs &args) -> std::unique_ptr<TObject> {
            if (args.TypeOptions == nullptr)
                return nullptr;
            return Completed(std::make_unique<TConvertUIPackage>(*args.TypeOptions), *f);
        });
    factory.RegisterFrameworkClass<TBatchConvertUIPackage>(
        [f](const TFrameworkClassArgs &args) -> std::unique_ptr<TObject> {
            if (args.TypeOptions == nullptr)
                return nullptr;
            return Completed(std::make_unique<TBatchConvertUIPackage>(*args.TypeOptions), *f);
        });
    factory.RegisterFrameworkClass<TConvertSessionViewConfiguration>(
        [f](const TFrameworkClassArgs &args) -> std::unique_ptr<TObject> {
            auto *package = dynamic_cast<TConvertUIPackage *>(args.UIPackage);
            if (args.Session == nullptr || package == nullptr)
                return nullptr;
            return Completed(std::make_unique<TConvertSessionViewConfiguration>(args.Session, package), *f);
        });
    // The file and folder destinations of every file type, made with their type.
    factory.RegisterFrameworkClass<TFileDestUIPackage>([f](const TFrameworkClassArgs &args) {
        return Completed(std::make_unique<TFileDestUIPackage>(args.Type), *f);
    });
    factory.RegisterFrameworkClass<TFileDestController>([f](const TFrameworkClassArgs &args) {
        return Completed(std::make_unique<TFileDestController>(args.Type), *f);
    });
    factory.RegisterFrameworkClass<TFolderContainUIPackage>([f](const TFrameworkClassArgs &args) {
        return Completed(std::make_unique<TFolderContainUIPackage>(args.Type), *f);
    });
    factory.RegisterFrameworkClass<TFolderContainController>([f](const TFrameworkClassArgs &args) {
        return Completed(std::make_unique<TFolderContainController>(args.Type), *f);
    });
    RegisterPlain<TPartUIPackage>(factory);
    RegisterPlain<TConvertExecuteUIPackage>(factory);
    RegisterPlain<TNItemConvertExecuteUIPackage>(factory);
    RegisterPlain<TConvertSessionExecuteController>(factory);
    RegisterPlain<TNItemConvertSessionExecuteController>(factory);
    RegisterPlain<TItemMapUIPackage>(factory);
    RegisterPlain<TNullItemMapUIPackage>(factory);
    RegisterPlain<TNullItemMapController>(factory);
    RegisterPlain<TNullFieldMapController>(factory);
    RegisterPlain<TNullPreviewController>(factory);
    RegisterPlain<TFieldMapUIPackage>(factory);
    RegisterPlain<TGridPreviewUIPackage>(factory);
    RegisterPlain<TGridPreviewController>(factory);
    factory.RegisterFrameworkClass<TNToNItemMapController>(
        [f](const TFrameworkClassArgs &args) -> std::unique_ptr<TObject> {
            if (args.TypeOptions == nullptr)
                return nullptr;
            return Completed(std::make_unique<TNToNItemMapController>(*args.TypeOptions), *f);
        });
    factory.RegisterFrameworkClass<TShowDataSourceUIPackage>([f](const TFrameworkClassArgs &args) {
        return Completed(std::make_unique<TShowDataSourceUIPackage>(args.Type), *f);
    });
    factory.RegisterFrameworkClass<TShowDataSourceController>([f](const TFrameworkClassArgs &args) {
        return Completed(std::make_unique<TShowDataSourceController>(args.Type), *f);
    });
    // The source parts, created by their registered names.
    TRttiUtil::RegisterClass<TTableSourceUIPackage>();
    TRttiUtil::RegisterClass<TTableSourceController>();
    TRttiUtil::RegisterClass<TQuerySourceUIPackage>();
    TRttiUtil::RegisterClass<TQuerySourceController>();
    TRttiUtil::RegisterClass<TSchemaChoiceUIPackage>();
    TRttiUtil::RegisterClass<TSchemaChoiceController>();
    TRttiUtil::RegisterClass<TSchemaContainUIPackage>();
    TRttiUtil::RegisterClass<TSchemaContainController>();
    TRttiUtil::RegisterClass<TTableItemMapSourceColumnController>();
    TRttiUtil::RegisterClass<TTableItemMapDestColumnController>();
    TRttiUtil::RegisterClass<TTableItemMapFiledsConfigColumnController>();
    // The table destination part, created by its registered names.
    TRttiUtil::RegisterClass<TTableDestUIPackage>();
    TRttiUtil::RegisterClass<TTableDestController>();
    TRttiUtil::RegisterClass<TTableFieldMapController>();
}
