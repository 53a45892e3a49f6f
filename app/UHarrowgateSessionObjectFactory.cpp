#include "app/UHarrowgateSessionObjectFactory.h"

#include "engine/model/UConvertTypeOptions.h"
#include "engine/model/UDataConvertModel.h"
#include "engine/run/URunClassInit.h"
#include "foundation/UException.h"
#include "foundation/URttiUtil.h"
#include "wizard/parts/UWizardPartsClassInit.h"
#include "wizard/parts/UWizardSetsClassInit.h"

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
    namespace Kind = UConvertSessionObjectFactory;
    const auto registerSource = [this](const QString &type, const QString &uiPackage, const QString &options,
                                       const QString &controller) {
        RegisterSourceTypeClass(type, Kind::SourceUIPackage, uiPackage);
        RegisterSourceTypeClass(type, Kind::SourceOptions, options);
        RegisterSourceTypeClass(type, Kind::SourceController, controller);
    };
    registerSource(QStringLiteral("Table_Origin"), QStringLiteral("TableSourceUIPackage"),
                   QStringLiteral("TableSourceOptions"), QStringLiteral("TableSourceController"));
    registerSource(QStringLiteral("Query_Origin"), QStringLiteral("QuerySourceUIPackage"),
                   QStringLiteral("QuerySourceOptions"), QStringLiteral("QuerySourceController"));
    // The pages of "Table" and "Query" show data around the "_Origin" page of the type.
    registerSource(QStringLiteral("Table"), QStringLiteral("ShowDataSourceUIPackage"),
                   QStringLiteral("TableSourceOptions"), QStringLiteral("ShowDataSourceController"));
    registerSource(QStringLiteral("Query"), QStringLiteral("ShowDataSourceUIPackage"),
                   QStringLiteral("QuerySourceOptions"), QStringLiteral("ShowDataSourceController"));
    RegisterSourceTypeClass(QStringLiteral("Table"), Kind::SourceSetChoiceUIPackage,
                            QStringLiteral("SchemaChoiceUIPackage"));
    RegisterSourceTypeClass(QStringLiteral("Table"), Kind::SourceSetChoiceOptions,
                            QStringLiteral("SchemaChoiceOptions"));
    RegisterSourceTypeClass(QStringLiteral("Table"), Kind::SourceSetChoiceController,
                            QStringLiteral("SchemaChoiceController"));

    const QString table = QStringLiteral("Table");
    RegisterDestTypeClass(table, Kind::DestUIPackage, QStringLiteral("TableDestUIPackage"));
    RegisterDestTypeClass(table, Kind::DestOptions, QStringLiteral("TableDestOptions"));
    RegisterDestTypeClass(table, Kind::DestController, QStringLiteral("TableDestController"));
    RegisterDestTypeClass(table, Kind::DestSetContainUIPackage, QStringLiteral("SchemaContainUIPackage"));
    RegisterDestTypeClass(table, Kind::DestSetContainOptions, QStringLiteral("SchemaContainOptions"));
    RegisterDestTypeClass(table, Kind::DestSetContainController, QStringLiteral("SchemaContainController"));

    // The classes behind these names, and the framework classes of the sets, the item maps
    // and the run, which this factory builds by shape.
    UWizardPartsClassInit::RegisterClasses();
    UWizardSetsClassInit::RegisterClasses(*this);
    URunClassInit::RegisterFrameworkClasses(*this);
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
