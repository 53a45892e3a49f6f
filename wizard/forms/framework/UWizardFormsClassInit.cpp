#include "UWizardFormsClassInit.h"

#include "UConvertSession.h"
#include "UConvertSessionExecuteController.h"
#include "UConvertSessionObjectFactory.h"
#include "UConvertSessionViewConfiguration.h"
#include "UConvertUIPackage.h"
#include "UDestSetControllers.h"
#include "UFieldMapController.h"
#include "UFileDestController.h"
#include "UFolderContainController.h"
#include "UFormsObjects.h"
#include "UItemMapController.h"
#include "UPartUIPackages.h"
#include "UPreviewController.h"
#include "UQuerySourceController.h"
#include "UQuerySourceUIPackage.h"
#include "USchemaChoiceController.h"
#include "USchemaChoiceUIPackage.h"
#include "USchemaContainController.h"
#include "USchemaContainUIPackage.h"
#include "UShowDataSourceController.h"
#include "USourceSetControllers.h"
#include "UTableDestController.h"
#include "UTableDestUIPackage.h"
#include "UTableFieldMapController.h"
#include "UTableItemMapDestColumnController.h"
#include "UTableItemMapFiledsConfigColumnController.h"
#include "UTableItemMapSourceColumnController.h"
#include "UTableSourceController.h"
#include "UTableSourceUIPackage.h"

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
