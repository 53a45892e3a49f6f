/*
 * Fills a convert-session object factory. RegisterClasses enrolls framework controllers and
 * packages through two registrars over the same factory: one built with the Completed mode and one
 * without. It then puts the part classes into the RTTI class registry. RegisterPages maps page
 * names to form creators and adds two controllers through a plain registrar of its own. Apart from
 * the global class registry, each function writes only into the factory it is given.
 */
#include "wizard/forms/UWizardFormsClassInit.h"

#include "engine/model/UConvertSession.h"
#include "engine/model/UConvertSessionObjectFactory.h"
#include "engine/model/UFrameworkClassRegistrar.h"
#include "wizard/forms/framework/UConvertExecuteUIPackage.h"
#include "wizard/forms/framework/UConvertSessionExecuteController.h"
#include "wizard/forms/framework/UConvertSessionViewConfiguration.h"
#include "wizard/forms/framework/UConvertUIPackage.h"
#include "wizard/forms/framework/UDestSetControllers.h"
#include "wizard/forms/framework/UFieldMapController.h"
#include "wizard/forms/framework/UFormsObjects.h"
#include "wizard/forms/framework/UItemMapController.h"
#include "wizard/forms/framework/UItemMapUIPackage.h"
#include "wizard/forms/framework/UNItemConvertExecuteUIPackage.h"
#include "wizard/forms/framework/UNullItemMapUIPackage.h"
#include "wizard/forms/framework/UPreviewController.h"
#include "wizard/forms/framework/USourceSetControllers.h"
#include "wizard/forms/pages/UConvertRowsSelectController.h"
#include "wizard/forms/pages/UItemMapDlg.h"
#include "wizard/forms/pages/UOpenQueryDlg.h"
#include "wizard/forms/pages/UOpenTableDlg.h"
#include "wizard/forms/pages/UOpenUrlDlg.h"
#include "wizard/forms/pages/UOutputAllDlg.h"
#include "wizard/forms/pages/UOutputDlg.h"
#include "wizard/forms/pages/UPreviewSummaryDlg.h"
#include "wizard/forms/pages/USelectDestDBSchemaDlg.h"
#include "wizard/forms/pages/USelectSourceDBSchemaDlg.h"
#include "wizard/forms/pages/USetTableDlg.h"
#include "wizard/forms/pages/UShowDataSourceController.h"
#include "wizard/forms/pages/USimpleSummaryDlg.h"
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

namespace {
template <typename T> void RegisterPage(TConvertSessionObjectFactory &factory, const char *name)
{
    // The lambda captures nothing, so each call builds a new default-constructed T. The name is
    // read as Latin-1.
    factory.RegisterForm(QString::fromLatin1(name), [] { return std::make_unique<T>(); });
}
} // namespace

void UWizardFormsClassInit::RegisterClasses(TConvertSessionObjectFactory &factory)
{
    // These come back from the factory as TObject, so their creators complete them.
    TFrameworkClassRegistrar completing(factory, TFrameworkClassRegistrar::Completed);
    completing.WithType<T1ItemSourceSetController>();
    completing.WithTypeAndSetType<TNItemSourceSetController>();
    completing.WithTypeAndSetType<TNItemSourceSetUIPackage>();
    completing.WithType<T1ItemDestSetController>();
    completing.WithType<TNItemDestSetController>();
    completing.WithType<TNItemDestSetUIPackage>();
    completing.WithTypeOptions<TConvertUIPackage>();
    completing.WithTypeOptions<TBatchConvertUIPackage>();
    // This class takes an explicit creator because it needs both the session and a
    // TConvertUIPackage from the args.
    completing.With<TConvertSessionViewConfiguration>(
        [](const TFrameworkClassArgs &args) -> std::unique_ptr<TConvertSessionViewConfiguration> {
            // dynamic_cast yields null when UIPackage is null or is some other package kind.
            auto *package = dynamic_cast<TConvertUIPackage *>(args.UIPackage);
            // Rather than building a half-wired configuration, a missing session or package makes
            // the creator return null.
            if (args.Session == nullptr || package == nullptr)
                return nullptr;
            return std::make_unique<TConvertSessionViewConfiguration>(args.Session, package);
        });
    // The file and folder destinations of every file type, made with their type.
    completing.WithType<TFileDestUIPackage>();
    completing.WithType<TFileDestController>();
    completing.WithType<TFolderContainUIPackage>();
    completing.WithType<TFolderContainController>();
    completing.WithTypeOptions<TNToNItemMapController>();
    completing.WithType<TShowDataSourceUIPackage>();
    completing.WithType<TShowDataSourceController>();
    // A second registrar over the same factory, without the Completed mode.
    TFrameworkClassRegistrar plain(factory);
    plain.Plain<TPartUIPackage>();
    plain.Plain<TConvertExecuteUIPackage>();
    plain.Plain<TNItemConvertExecuteUIPackage>();
    plain.Plain<TConvertSessionExecuteController>();
    plain.Plain<TNItemConvertSessionExecuteController>();
    plain.Plain<TItemMapUIPackage>();
    plain.Plain<TNullItemMapUIPackage>();
    plain.Plain<TNullItemMapController>();
    plain.Plain<TNullFieldMapController>();
    plain.Plain<TNullPreviewController>();
    plain.Plain<TFieldMapUIPackage>();
    plain.Plain<TGridPreviewUIPackage>();
    plain.Plain<TGridPreviewController>();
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

void UWizardFormsClassInit::RegisterPages(TConvertSessionObjectFactory &factory)
{
    // The template argument and the name string are written separately, so renaming one means
    // renaming the other to keep lookups by name working.
    RegisterPage<TOpenTableDlg>(factory, "TOpenTableDlg");
    RegisterPage<TOpenQueryDlg>(factory, "TOpenQueryDlg");
    RegisterPage<TSelectSourceDBSchemaDlg>(factory, "TSelectSourceDBSchemaDlg");
    RegisterPage<TSetTableDlg>(factory, "TSetTableDlg");
    RegisterPage<TSelectDestDBSchemaDlg>(factory, "TSelectDestDBSchemaDlg");
    RegisterPage<TItemMapDlg>(factory, "TItemMapDlg");
    RegisterPage<TSimpleSummaryDlg>(factory, "TSimpleSummaryDlg");
    RegisterPage<TPreviewSummaryDlg>(factory, "TPreviewSummaryDlg");
    RegisterPage<TOutputDlg>(factory, "TOutputDlg");
    RegisterPage<TOutputAllDlg>(factory, "TOutputAllDlg");
    RegisterPage<TOpenUrlDlg>(factory, "TOpenUrlDlg");
    // A new registrar, because the one in RegisterClasses is local to that call. The view
    // configuration asks for these two controllers by these class names.
    TFrameworkClassRegistrar plain(factory);
    plain.Plain<TConvertRowsSelectController>();
    plain.Plain<TConvertMiscController>();
}
