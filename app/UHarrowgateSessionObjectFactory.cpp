#include "app/UHarrowgateSessionObjectFactory.h"

#include "engine/UEngineClassInit.h"
#include "engine/model/UConvertTypeOptions.h"
#include "engine/model/UDataConvertModel.h"
#include "foundation/UException.h"
#include "foundation/URttiUtil.h"
#include "wizard/UWizardClassInit.h"

namespace {
const QString TableSet = QStringLiteral("TableSet");

void CheckTableSet(const QString &type, const QString &operation, const QString &typeWord)
{
    if (type != TableSet)
        throw Exception(QStringLiteral("THarrowgateSessionObjectFactory.") + operation +
                        QStringLiteral(" Error ") + typeWord + QStringLiteral(": ") + type);
}
} // namespace

void THarrowgateSessionObjectFactory::RegisterConvertTypes()
{
    RegisterConvertType(QStringLiteral(".uld"), QStringLiteral("TableToTable"));
    RegisterConvertType(QStringLiteral(".ulq"), QStringLiteral("QueryToTable"));
    RegisterConvertType(QStringLiteral(".uls"), QStringLiteral("TableSetToTable"));
    RegisterConvertType(QStringLiteral(".ula"), QStringLiteral("TableSetToTableSet"));
}

void THarrowgateSessionObjectFactory::RegisterSessionFileSettings()
{
    const QString section = QStringLiteral("Load");
    RegisterSessionFileSetting(QStringLiteral("TableToTable"),
                               {QStringLiteral("TableSessions"),
                                QStringLiteral("Import From Table Session(*.uld)|*.uld"),
                                QStringLiteral("uld"), section});
    RegisterSessionFileSetting(QStringLiteral("QueryToTable"),
                               {QStringLiteral("QuerySessions"),
                                QStringLiteral("Import From Query Session(*.ulq)|*.ulq"),
                                QStringLiteral("ulq"), section});
    RegisterSessionFileSetting(QStringLiteral("TableSetToTableSet"),
                               {QStringLiteral("AllSessions"),
                                QStringLiteral("Batch Tables Import Session(*.ula)|*.ula"),
                                QStringLiteral("ula"), section});
    RegisterSessionFileSetting(QStringLiteral("TableSetToTable"),
                               {QStringLiteral("SimilarTablesSessions"),
                                QStringLiteral("Similar Tables To 1 Table Import Session(*.uls)|*.uls"),
                                QStringLiteral("uls"), section});
}

void THarrowgateSessionObjectFactory::RegisterForms() {}

void THarrowgateSessionObjectFactory::RegisterClasses()
{
    // Each line: an end's type and class kind -> the registered name of its class, which the
    // class registry knows as "U" + name + ".T" + name (wizard/UWizardClassInit.cpp registers
    // the option models, wizard/forms/UWizardFormsClassInit.cpp the packages and controllers).
    namespace Kind = UConvertSessionObjectFactory;
    const auto source = [this](const char *type, const QString &kind, const char *name) {
        RegisterSourceTypeClass(QLatin1String(type), kind, QLatin1String(name));
    };
    const auto dest = [this](const char *type, const QString &kind, const char *name) {
        RegisterDestTypeClass(QLatin1String(type), kind, QLatin1String(name));
    };
    source("Table_Origin", Kind::SourceUIPackage, "TableSourceUIPackage");
    source("Table_Origin", Kind::SourceOptions, "TableSourceOptions");
    source("Table_Origin", Kind::SourceController, "TableSourceController");
    source("Query_Origin", Kind::SourceUIPackage, "QuerySourceUIPackage");
    source("Query_Origin", Kind::SourceOptions, "QuerySourceOptions");
    source("Query_Origin", Kind::SourceController, "QuerySourceController");
    // The pages of "Table" and "Query" show data around the "_Origin" page of the type.
    source("Table", Kind::SourceUIPackage, "ShowDataSourceUIPackage");
    source("Table", Kind::SourceOptions, "TableSourceOptions");
    source("Table", Kind::SourceController, "ShowDataSourceController");
    source("Query", Kind::SourceUIPackage, "ShowDataSourceUIPackage");
    source("Query", Kind::SourceOptions, "QuerySourceOptions");
    source("Query", Kind::SourceController, "ShowDataSourceController");
    source("Table", Kind::SourceSetChoiceUIPackage, "SchemaChoiceUIPackage");
    source("Table", Kind::SourceSetChoiceOptions, "SchemaChoiceOptions");
    source("Table", Kind::SourceSetChoiceController, "SchemaChoiceController");
    dest("Table", Kind::DestUIPackage, "TableDestUIPackage");
    dest("Table", Kind::DestOptions, "TableDestOptions");
    dest("Table", Kind::DestController, "TableDestController");
    dest("Table", Kind::DestSetContainUIPackage, "SchemaContainUIPackage");
    dest("Table", Kind::DestSetContainOptions, "SchemaContainOptions");
    dest("Table", Kind::DestSetContainController, "SchemaContainController");

    // The classes behind these names, and the framework classes of the sets, the item maps
    // and the run, which this factory builds by shape.
    UWizardClassInit::RegisterClasses();
    UWizardClassInit::RegisterFrameworkClasses(*this);
    UEngineClassInit::RegisterFrameworkClasses(*this);
}

std::unique_ptr<QObject> THarrowgateSessionObjectFactory::NewDlg(const QString &itemType,
                                                                 const QString &dlgType)
{
    static const QHash<QString, QString> productForms = {
        {QStringLiteral("Source/Table"), QStringLiteral("TOpenTableDlg")},
        {QStringLiteral("Source/Query"), QStringLiteral("TOpenQueryDlg")},
        {QStringLiteral("SourceSet/TableSet"), QStringLiteral("TSelectSourceDBSchemaDlg")},
        {QStringLiteral("Dest/Table"), QStringLiteral("TSetTableDlg")},
        {QStringLiteral("DestSet/TableSet"), QStringLiteral("TSelectDestDBSchemaDlg")},
    };
    const auto form = productForms.constFind(dlgType + QLatin1Char('/') + itemType);
    if (form != productForms.constEnd())
        return NewForm(form.value());
    return TConvertSessionObjectFactory::NewDlg(itemType, dlgType);
}

std::unique_ptr<TDataConvertModel>
THarrowgateSessionObjectFactory::NewItemMapSourceColumnOptions(const QString &sourceType)
{
    CheckTableSet(sourceType, QStringLiteral("NewItemMapSourceColumnOptions"), QStringLiteral("SourceType"));
    return TRttiUtil::CreateObject<TDataConvertModel>(
        GetFullClassName(QStringLiteral("TableItemMapSourceColumnOptions")));
}

std::unique_ptr<TDataConvertModel>
THarrowgateSessionObjectFactory::NewItemMapDestColumnOptions(const QString &destType)
{
    CheckTableSet(destType, QStringLiteral("NewItemMapDestColumnOptions"), QStringLiteral("DestType"));
    return TRttiUtil::CreateObject<TDataConvertModel>(
        GetFullClassName(QStringLiteral("TableItemMapDestColumnOptions")));
}

std::unique_ptr<TObject>
THarrowgateSessionObjectFactory::NewItemMapSourceColumnController(const QString &sourceType)
{
    CheckTableSet(sourceType, QStringLiteral("NewItemMapSourceColumnController"),
                  QStringLiteral("SourceType"));
    return TRttiUtil::CreateObject<TObject>(
        GetFullClassName(QStringLiteral("TableItemMapSourceColumnController")));
}

std::unique_ptr<TObject>
THarrowgateSessionObjectFactory::NewItemMapDestColumnController(const QString &destType)
{
    CheckTableSet(destType, QStringLiteral("NewItemMapDestColumnController"), QStringLiteral("DestType"));
    return TRttiUtil::CreateObject<TObject>(
        GetFullClassName(QStringLiteral("TableItemMapDestColumnController")));
}

std::unique_ptr<TObject>
THarrowgateSessionObjectFactory::NewItemMapFiledsConfigColumnController(const QString &destType)
{
    CheckTableSet(destType, QStringLiteral("NewItemMapFiledsConfigColumnController"),
                  QStringLiteral("DestType"));
    return TRttiUtil::CreateObject<TObject>(
        GetFullClassName(QStringLiteral("TableItemMapFiledsConfigColumnController")));
}

std::unique_ptr<TObject>
THarrowgateSessionObjectFactory::NewFieldMapController(const TConvertTypeOptions &typeOptions)
{
    if (typeOptions.DestType == QLatin1String("Table"))
        return TRttiUtil::CreateObject<TObject>(GetFullClassName(QStringLiteral("TableFieldMapController")));
    return TConvertSessionObjectFactory::NewFieldMapController(typeOptions);
}
