/*
 * Maps convert types, and source or destination type names, to the classes that implement each
 * part of a conversion, and builds those objects. Its registries hold, for each class kind, a list
 * from type to class name; creators keyed by class name for framework classes and forms; extension
 * and convert type pairs; and a session file setting for each convert type. Init fills them once.
 * Shape-built operations take their class and arguments from a static table row chosen by whether
 * the convert type is 1-to-1, N-to-1 or N-to-N. A session file is parsed once, its kind is
 * resolved from its keys or extension, and it is loaded into a new session with warnings, an
 * outputer and an executor.
 */
#include "engine/model/UConvertSessionObjectFactory.h"

#include "engine/model/UConvertSession.h"
#include "engine/model/UConvertTypeOptions.h"
#include "engine/model/UConvertTypes.h"
#include "engine/model/UDestOptions.h"
#include "engine/model/UDestSetOptions.h"
#include "engine/model/UItemMapOptions.h"
#include "engine/model/UOutputer.h"
#include "engine/model/USessionExecutor.h"
#include "engine/model/USourceOptions.h"
#include "engine/model/USourceSetOptions.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UMyIniFile.h"

#include <QFileInfo>

namespace {
// Set tags passed with a source item type, so the source set classes shared by N-to-1 and N-to-N
// learn which of the two they serve.
const QString SetTypeNTo1 = QStringLiteral("SetTypeNTo1");
const QString SetTypeNToN = QStringLiteral("SetTypeNToN");

// Returned rather than thrown, so that callers write throw ShapeError(...); the message carries
// the options' ToString text.
Exception ShapeError(const QString &operation, const TConvertTypeOptions &options)
{
    return Exception(QStringLiteral("TConvertSessionObjectFactory.") + operation +
                     QStringLiteral(" Error ConvertTypeOptions: ") + options.ToString());
}

// The message is logged as an error as soon as the exception is built, before any caller throws
// it.
Exception ClassNotFound(const QString &name)
{
    const QString text = QStringLiteral("Can not find class type: ") + name;
    TLog::Global()->Error(text);
    return Exception(text);
}

// The registered part names whose classes are built with the type instead (the type plus
// "_Origin" for the data-showing wrappers, which wrap the source page of that type).
struct TDirectClass
{
    // The registered framework class that is built in place of the part.
    QString FrameworkClass;
    // Appended to the type passed in; empty leaves the type unchanged.
    QString TypeSuffix;
};

// For example, type "Csv" with "ShowDataSourceUIPackage" builds TShowDataSourceUIPackage with type
// "Csv_Origin", while "FileDestOptions" builds TFileDestOptions with "Csv" unchanged.
const QHash<QString, TDirectClass> &DirectClasses()
{
    static const QHash<QString, TDirectClass> classes = {
        {QStringLiteral("ShowDataSourceUIPackage"),
         {QStringLiteral("TShowDataSourceUIPackage"), QStringLiteral("_Origin")}},
        {QStringLiteral("ShowDataSourceController"),
         {QStringLiteral("TShowDataSourceController"), QStringLiteral("_Origin")}},
        {QStringLiteral("FileDestUIPackage"), {QStringLiteral("TFileDestUIPackage"), QString()}},
        {QStringLiteral("FileDestOptions"), {QStringLiteral("TFileDestOptions"), QString()}},
        {QStringLiteral("FileDestController"), {QStringLiteral("TFileDestController"), QString()}},
        {QStringLiteral("FolderContainUIPackage"), {QStringLiteral("TFolderContainUIPackage"), QString()}},
        {QStringLiteral("FolderContainOptions"), {QStringLiteral("TFolderContainOptions"), QString()}},
        {QStringLiteral("FolderContainController"), {QStringLiteral("TFolderContainController"), QString()}},
    };
    return classes;
}

// From the last dot of the file name, dot included; empty without one.
QString FileExtension(const QString &fileName)
{
    // QFileInfo removes the directory first, so a dot in a folder name is never taken.
    // "/a.b/data.tar.gz" gives ".gz" and "/a.b/data" gives an empty text.
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

bool IsSetDestinationWithoutFieldMap(const QString &destType)
{
    // Exact, case-sensitive matches against the two set destination types that have no field map
    // page.
    return destType == QLatin1String("MongoCollectionSet") || destType == QLatin1String("TableSet");
}

TFrameworkClassArgs TypeArgs(const QString &type, const QString &setType = QString())
{
    // Everything but Type and SetType stays default.
    TFrameworkClassArgs args;
    args.Type = type;
    args.SetType = setType;
    return args;
}

TFrameworkClassArgs OptionsArgs(const TConvertTypeOptions &options)
{
    TFrameworkClassArgs args;
    args.TypeOptions = &options;
    return args;
}

QString ItemType(const QString &setType)
{
    return UConvertTypes::SetTypeToItemType(setType);
}

// What a shape's class is built with.
enum class TShapeArgs
{
    // The part registered for the source (destination) type under the class kind named
    // instead of a class.
    SourcePart,
    DestPart,
    // The end's type.
    Source,
    Dest,
    // The item type of the end's set, and for a source the set type.
    SourceItemsNTo1,
    SourceItemsNToN,
    DestItems,
    // The convert type options.
    ConvertType
};

struct TShapeClass
{
    // A class name, or for the part kinds a class kind looked up in the type registries.
    QString Name;
    TShapeArgs Args;
};

// One operation's classes for 1-to-1, N-to-1 and N-to-N, and what a convert type of none of
// these shapes gets.
struct TShapeClasses
{
    // What a convert type of none of the three shapes gets: NewByShape raises for Error, returns
    // null for Nothing, and builds the 1-to-1 class for AsOneToOne.
    enum class TOtherwise
    {
        Error,
        Nothing,
        AsOneToOne
    };

    // Used only in the shape error message.
    QString Operation;
    TShapeClass OneToOne;
    TShapeClass SetToOne;
    TShapeClass SetToSet;
    // Error is the default, so a table row without a fourth value raises for a convert type of no
    // shape.
    TOtherwise Otherwise = TOtherwise::Error;

    // Null when the options are of no shape and the operation has no class for them.
    const TShapeClass *For(const TConvertTypeOptions &options) const
    {
        // The tests run in this order and the first match wins, so options that pass more than one
        // test take the earlier shape.
        if (UConvertTypeOptions::IsOneToOne(options))
            return &OneToOne;
        if (UConvertTypeOptions::IsSetToOne(options))
            return &SetToOne;
        if (UConvertTypeOptions::IsSetToSet(options))
            return &SetToSet;
        return Otherwise == TOtherwise::AsOneToOne ? &OneToOne : nullptr;
    }
};

// The classes of every operation that builds by shape.
struct TShapeTable
{
    // One row per shape-built operation; each public New... method below passes its own row to
    // NewByShape.
    TShapeClasses SourceAreaUIPackage, DestAreaUIPackage, SourceSetOptions, DestSetOptions,
        SourceSetController, DestSetController, ExecuteUIPackage, ExcuteController, ItemMapUIPackage,
        ItemMapController, ItemMapOptions, ConvertUIPackage;
};

const TShapeTable &ShapeTable()
{
    namespace Kind = UConvertSessionObjectFactory;
    using enum TShapeArgs;
    using enum TShapeClasses::TOtherwise;
    // Built once, on first use. Each row gives the operation name, then the 1-to-1, N-to-1 and
    // N-to-N classes; only ItemMapController and ConvertUIPackage give a fourth value.
    static const TShapeTable table = {
        .SourceAreaUIPackage = {"NewSourceAreaUIPackage",
                                {Kind::SourceUIPackage, SourcePart},
                                {"TNItemSourceSetUIPackage", SourceItemsNTo1},
                                {"TNItemSourceSetUIPackage", SourceItemsNToN}},
        .DestAreaUIPackage = {"NewDestAreaUIPackage",
                              {Kind::DestUIPackage, DestPart},
                              {Kind::DestUIPackage, DestPart},
                              {"TNItemDestSetUIPackage", DestItems}},
        .SourceSetOptions = {"NewSourceSetOptions",
                             {"T1ItemSourceSetOptions", Source},
                             {"TNItemSourceSetOptions", SourceItemsNTo1},
                             {"TNItemSourceSetOptions", SourceItemsNToN}},
        .DestSetOptions = {"NewDestSetOptions",
                           {"T1ItemDestSetOptions", Dest},
                           {"T1ItemDestSetOptions", Dest},
                           {"TNItemDestSetOptions", DestItems}},
        .SourceSetController = {"NewSourceSetController",
                                {"T1ItemSourceSetController", Source},
                                {"TNItemSourceSetController", SourceItemsNTo1},
                                {"TNItemSourceSetController", SourceItemsNToN}},
        .DestSetController = {"NewDestSetController",
                              {"T1ItemDestSetController", Dest},
                              {"T1ItemDestSetController", Dest},
                              {"TNItemDestSetController", DestItems}},
        .ExecuteUIPackage = {"NewExecuteUIPackage",
                             {"TConvertExecuteUIPackage", ConvertType},
                             {"TNItemConvertExecuteUIPackage", ConvertType},
                             {"TNItemConvertExecuteUIPackage", ConvertType}},
        .ExcuteController = {"NewExcuteController",
                             {"TConvertSessionExecuteController", ConvertType},
                             {"TNItemConvertSessionExecuteController", ConvertType},
                             {"TNItemConvertSessionExecuteController", ConvertType}},
        .ItemMapUIPackage = {"NewItemMapUIPackage",
                             {"TNullItemMapUIPackage", ConvertType},
                             {"TNullItemMapUIPackage", ConvertType},
                             {"TItemMapUIPackage", ConvertType}},
        .ItemMapController = {"NewItemMapController",
                              {"TNullItemMapController", ConvertType},
                              {"TNullItemMapController", ConvertType},
                              {"TNToNItemMapController", ConvertType},
                              Nothing},
        .ItemMapOptions = {"NewItemMapOptions",
                           {"T1To1ItemMapOptions", ConvertType},
                           {"TNTo1ItemMapOptions", ConvertType},
                           {"TNToNItemMapOptions", ConvertType}},
        .ConvertUIPackage = {"NewConvertUIPackage",
                             {"TConvertUIPackage", ConvertType},
                             {"TConvertUIPackage", ConvertType},
                             {"TBatchConvertUIPackage", ConvertType},
                             AsOneToOne},
    };
    return table;
}

template <typename T>
std::unique_ptr<T> NewByShape(TConvertSessionObjectFactory &factory, const TShapeClasses &classes,
                              const TConvertTypeOptions &typeOptions)
{
    // A null class means no shape matched and the row has no AsOneToOne fallback; only Nothing
    // turns that into a null result, and everything else raises.
    const TShapeClass *shapeClass = classes.For(typeOptions);
    if (shapeClass == nullptr) {
        if (classes.Otherwise == TShapeClasses::TOtherwise::Nothing)
            return nullptr;
        throw ShapeError(classes.Operation, typeOptions);
    }
    const QString &s = typeOptions.SourceType;
    const QString &d = typeOptions.DestType;
    // For example, an N-to-N source set options row builds TNItemSourceSetOptions with Type set to
    // the source type's item type and SetType "SetTypeNTo1" or "SetTypeNToN", as the row says.
    switch (shapeClass->Args) {
    case TShapeArgs::SourcePart:
        return factory.NewSourcePart<T>(s, shapeClass->Name);
    case TShapeArgs::DestPart:
        return factory.NewDestPart<T>(d, shapeClass->Name);
    case TShapeArgs::Source:
        return factory.NewFrameworkObject<T>(shapeClass->Name, TypeArgs(s));
    case TShapeArgs::Dest:
        return factory.NewFrameworkObject<T>(shapeClass->Name, TypeArgs(d));
    case TShapeArgs::SourceItemsNTo1:
        return factory.NewFrameworkObject<T>(shapeClass->Name, TypeArgs(ItemType(s), SetTypeNTo1));
    case TShapeArgs::SourceItemsNToN:
        return factory.NewFrameworkObject<T>(shapeClass->Name, TypeArgs(ItemType(s), SetTypeNToN));
    case TShapeArgs::DestItems:
        return factory.NewFrameworkObject<T>(shapeClass->Name, TypeArgs(ItemType(d)));
    case TShapeArgs::ConvertType:
        // ConvertType leaves the switch so that the options themselves are passed, below.
        break;
    }
    // Every other case returns inside the switch.
    return factory.NewFrameworkObject<T>(shapeClass->Name, OptionsArgs(typeOptions));
}
} // namespace

// The fallback factory for sessions made without one; it starts as null.
TConvertSessionObjectFactory *SessionObjectFactory = nullptr;

TConvertSessionObjectFactory::TConvertSessionObjectFactory() = default;

TConvertSessionObjectFactory::~TConvertSessionObjectFactory() = default;

void TConvertSessionObjectFactory::Init()
{
    // The flag is set before any registration, so a later call returns at once, even if a
    // registration step threw and left the registries partly filled.
    if (m_initialized)
        return;
    m_initialized = true;
    RegisterConvertTypes();
    RegisterSessionFileSettings();
    RegisterForms();
    RegisterClasses();
}

// Registration

void TConvertSessionObjectFactory::RegisterSourceTypeClass(const QString &sourceType,
                                                           const QString &classKind, const QString &className)
{
    // operator[] creates the list for a class kind the first time that kind is named; the class
    // name for this type is then stored in it.
    m_sourceClasses[classKind].SetValues(sourceType, className);
}

void TConvertSessionObjectFactory::RegisterDestTypeClass(const QString &destType, const QString &classKind,
                                                         const QString &className)
{
    // The same scheme as the source registry, kept separately so that a source and a destination
    // type with the same name do not collide.
    m_destClasses[classKind].SetValues(destType, className);
}

void TConvertSessionObjectFactory::RegisterFrameworkClass(const QString &className,
                                                          TFrameworkClassCreator creator)
{
    // QHash::insert replaces a creator already registered under the same class name.
    m_frameworkClasses.insert(className, std::move(creator));
}

bool TConvertSessionObjectFactory::IsFrameworkClassRegistered(const QString &className) const
{
    return m_frameworkClasses.contains(className);
}

void TConvertSessionObjectFactory::RegisterForm(const QString &name, TFormCreator creator)
{
    // A form registered again under the same name replaces the earlier creator.
    m_forms.insert(name, std::move(creator));
}

bool TConvertSessionObjectFactory::IsFormRegistered(const QString &name) const
{
    return m_forms.contains(name);
}

void TConvertSessionObjectFactory::RegisterConvertType(const QString &extension, const QString &convertType)
{
    // One list maps file extensions, dot included, to convert types; IsConvertTypeSupported and
    // ConvertTypeWarning walk it by index.
    m_convertTypes.SetValues(extension, convertType);
}

void TConvertSessionObjectFactory::RegisterSessionFileSetting(const QString &convertType,
                                                              const TSessionFileSetting &setting)
{
    // A convert type registered again keeps only its latest setting.
    m_sessionFileSettings.insert(convertType, setting);
}

// Look-ups

QString TConvertSessionObjectFactory::LookUpClass(const std::map<QString, TStringList> &registry,
                                                  const QString &type, const QString &classKind,
                                                  const QString &operation, const QString &typeWord)
{
    // Two failures are told apart: a class kind never registered raises "TryGetValue False", and a
    // kind with no class for this type raises "Result Empty".
    const QString place = QStringLiteral("TConvertSessionObjectFactory.") + operation;
    const auto kind = registry.find(classKind);
    if (kind == registry.end())
        throw Exception(place + QStringLiteral(" TryGetValue False Error ") + typeWord +
                        QStringLiteral("/ClassType: ") + type + QLatin1Char('/') + classKind);
    // Csv and Tsv have no entries of their own; both use the classes registered for "Txt". For
    // example, source type "Tsv" returns the Txt class for the kind asked. The match is exact and
    // case-sensitive.
    const bool isText = type == QLatin1String("Csv") || type == QLatin1String("Tsv");
    const QString className = kind->second.Values(isText ? QStringLiteral("Txt") : type);
    if (className.isEmpty())
        throw Exception(place + QStringLiteral(" Result Empty Error ") + typeWord +
                        QStringLiteral("/ClassType: ") + type + QLatin1Char('/') + classKind);
    return className;
}

QString TConvertSessionObjectFactory::GetSourceTypeClass(const QString &sourceType,
                                                         const QString &classKind) const
{
    return LookUpClass(m_sourceClasses, sourceType, classKind, QStringLiteral("GetSourceTypeClass"),
                       QStringLiteral("SourceType"));
}

QString TConvertSessionObjectFactory::GetDestTypeClass(const QString &destType,
                                                       const QString &classKind) const
{
    return LookUpClass(m_destClasses, destType, classKind, QStringLiteral("GetDestTypeClass"),
                       QStringLiteral("DestType"));
}

QString TConvertSessionObjectFactory::GetFullClassName(const QString &name)
{
    // For example, "Foo" gives "UFoo.TFoo": the name with a U prefix, a dot, then the name with a
    // T prefix, which is the form passed to TRttiUtil::CreateObject.
    return QLatin1Char('U') + name + QStringLiteral(".T") + name;
}

QString TConvertSessionObjectFactory::GetConvertTypeByExt(const QString &extension) const
{
    // The extension must carry its leading dot, as in ".abc"; LoadFromFile and TypeOptionsOf both
    // pass it that way.
    return m_convertTypes.Values(extension);
}

TSessionFileSetting TConvertSessionObjectFactory::GetSessionFileSetting(const QString &convertType) const
{
    // QHash::value returns a default setting for an unknown convert type; CheckSessionFile treats
    // that setting's empty Section as an unknown kind.
    return m_sessionFileSettings.value(convertType);
}

QString TConvertSessionObjectFactory::GetItemWord(const QString &setType)
{
    return UConvertTypes::GetItemWord(setType);
}

bool TConvertSessionObjectFactory::IsFileSourceType(const QString &sourceType)
{
    static const QStringList fileTypes = {
        QStringLiteral("Txt"),   QStringLiteral("Csv"), QStringLiteral("Tsv"),  QStringLiteral("Ini"),
        QStringLiteral("Excel"), QStringLiteral("Xml"), QStringLiteral("Json"), QStringLiteral("Rdf")};
    // Exact, case-sensitive membership, so "csv" is not a file source while "Csv" is.
    return fileTypes.contains(sourceType);
}

// Sessions, executor, outputer

bool TConvertSessionObjectFactory::IsConvertTypeSupported(const QString &fileName) const
{
    // Matched exactly against the registered extensions, with the dot and in the same case: if
    // ".xyz" is registered, "b.XYZ" does not match.
    const QString extension = FileExtension(fileName);
    if (extension.isEmpty())
        return false;
    for (int i = 0; i < m_convertTypes.Count(); ++i)
        if (m_convertTypes.Names(i) == extension)
            return true;
    return false;
}

std::unique_ptr<TConvertSession>
TConvertSessionObjectFactory::NewSessionFromTypeOptions(std::unique_ptr<TConvertTypeOptions> typeOptions)
{
    // The kind is read before the options move into the session. A null options pointer reaches
    // the session constructor, which raises.
    const QString convertType = typeOptions == nullptr ? QString() : typeOptions->ConvertType;
    auto session = std::make_unique<TConvertSession>(std::move(typeOptions), this);
    // An unregistered kind gets a default setting.
    session->SetSessionFileSetting(GetSessionFileSetting(convertType));
    return session;
}

std::unique_ptr<TConvertSession> TConvertSessionObjectFactory::NewConvertSession(const QString &fileName)
{
    // The file is parsed once; the same parse serves both the type lookup and the load.
    const std::unique_ptr<TMyIniFile> file = TMyIniFile::ReadExisting(QFileInfo(fileName).absoluteFilePath());
    return LoadedSession(fileName, *file, TypeOptionsOf(fileName, *file));
}

TSessionFileRun TConvertSessionObjectFactory::NewSessionFileRun(const QString &sessionFile,
                                                                const QString &logFile)
{
    const std::unique_ptr<TMyIniFile> file =
        TMyIniFile::ReadExisting(QFileInfo(sessionFile).absoluteFilePath());
    std::unique_ptr<TConvertTypeOptions> typeOptions = TypeOptionsOf(sessionFile, *file);
    // Checked before any session is built, so an unknown kind, or a file without that kind's
    // section, raises here.
    CheckSessionFile(sessionFile, *file, typeOptions->ConvertType);
    // The kind the session is made for; its model then holds the key's text as written.
    const QString taken = typeOptions->ConvertType;
    TSessionFileRun run;
    run.Session = LoadedSession(sessionFile, *file, std::move(typeOptions));
    // Computed from the same parse after the load, which lets them see which keys the load read.
    run.Warnings = run.Session->UnknownKeyWarnings(*file, sessionFile);
    // The ConvertType warning, when there is one, goes first in the list.
    if (const QString warning = ConvertTypeWarning(sessionFile, *file, taken); !warning.isEmpty())
        run.Warnings.prepend(warning);
    // Built last, so a failure here discards the session already loaded.
    run.Outputer = NewOutputer(sessionFile, logFile);
    run.Executor = NewSessionExecutor(sessionFile);
    return run;
}

std::unique_ptr<TConvertSession>
TConvertSessionObjectFactory::LoadedSession(const QString &fileName, const TMyIniFile &file,
                                            std::unique_ptr<TConvertTypeOptions> typeOptions)
{
    std::unique_ptr<TConvertSession> session;
    {
        // Only the models made here are loaded from the file; those its load makes (the items
        // of a set) take their defaults as before.
        const TDataConvertModel::TMadeForLoad madeForLoad;
        // The guard object lives only in this block, so it covers the construction and has ended
        // before LoadFromFile runs.
        session = NewSessionFromTypeOptions(std::move(typeOptions));
    }
    session->LoadFromFile(fileName, file);
    return session;
}

void TConvertSessionObjectFactory::CheckSessionFile(const QString &fileName, const TMyIniFile &file,
                                                    const QString &convertType) const
{
    // An unregistered kind gets a setting with an empty section, which is reported as an unknown
    // ConvertType.
    const QString section = GetSessionFileSetting(convertType).Section;
    if (section.isEmpty())
        throw Exception(
            QStringLiteral("Unknown ConvertType in the session file %1: \"%2\"").arg(fileName, convertType));
    if (!file.SectionExists(section))
        throw Exception(QStringLiteral("The session file %1 has no [%2] section").arg(fileName, section));
}

QString TConvertSessionObjectFactory::ConvertTypeWarning(const QString &fileName, const TMyIniFile &file,
                                                        const QString &taken) const
{
    const QString section = TConvertTypeOptions::GetSessionSection(file);
    // A file without a session section gets no warning.
    if (section.isEmpty())
        return QString();
    const QString written = file.ReadString(section, QStringLiteral("ConvertType"), QString());
    const QString extension = FileExtension(fileName);
    // An extension with no registered kind yields an empty text, which suppresses the warning
    // below.
    const QString byExtension = GetConvertTypeByExt(extension);
    // A misspelt kind, or one the file's extension is not, would run as a kind the user did
    // not write without a word.
    if (written.isEmpty() || byExtension.isEmpty() || (written == byExtension && taken == byExtension))
        return QString();
    // The warning is given when the key is written, the extension gives a kind, and the written,
    // taken and extension kinds do not all agree. A written kind that is registered somewhere
    // reads "not the kind of a .ext file"; text registered nowhere reads "no kind of session".
    QStringList values;
    bool known = false;
    // Lists each registered pair as "kind (extension)", while checking whether the written text is
    // any registered kind.
    for (int i = 0; i < m_convertTypes.Count(); ++i) {
        values << QStringLiteral("%1 (%2)").arg(m_convertTypes.ValueFromIndex(i), m_convertTypes.Names(i));
        known = known || m_convertTypes.ValueFromIndex(i) == written;
    }
    // Says whether the kind the run takes is the one the extension gives, or a different one.
    const QString takes = taken == byExtension
                              ? QStringLiteral("the run takes %1, the kind the extension gives").arg(taken)
                              : QStringLiteral("the run takes %1; the extension gives %2").arg(taken, byExtension);
    return QStringLiteral("The key \"ConvertType\" of the section \"%1\" of %2 is \"%3\", %4; %5. The values are %6.")
        .arg(section, fileName, written,
             known ? QStringLiteral("which is not the kind of a %1 file").arg(extension)
                   : QStringLiteral("which is no kind of session"),
             takes, values.join(QStringLiteral(", ")));
}

std::unique_ptr<TConvertTypeOptions> TConvertSessionObjectFactory::TypeOptionsOf(const QString &fileName,
                                                                                 const TMyIniFile &file) const
{
    // When the file gives no type options, they are made from the kind registered for the file's
    // extension.
    std::unique_ptr<TConvertTypeOptions> typeOptions = TConvertTypeOptions::NewFromSessionFile(file);
    if (typeOptions == nullptr)
        typeOptions = TConvertTypeOptions::NewFromConvertType(GetConvertTypeByExt(FileExtension(fileName)));
    else if (typeOptions->ConvertType.isEmpty())
        // The kind's setting names the section the models are read from: without it the
        // file would load as a blank session.
        typeOptions->ConvertType = GetConvertTypeByExt(FileExtension(fileName));
    // These two destination types are replaced by the type that the file's unload settings give;
    // the set form adds "Set", so an unload type "X" becomes "XSet".
    if (typeOptions->DestType == QLatin1String("SelectFile"))
        typeOptions->DestType = TConvertTypeOptions::GetUnloadDestType(file);
    else if (typeOptions->DestType == QLatin1String("SelectFileSet"))
        typeOptions->DestType = TConvertTypeOptions::GetUnloadDestType(file) + QStringLiteral("Set");
    return typeOptions;
}

std::unique_ptr<TTaskSession> TConvertSessionObjectFactory::NewSession(const QString &fileName)
{
    return NewConvertSession(fileName);
}

std::unique_ptr<TSessionExecutor> TConvertSessionObjectFactory::NewSessionExecutor(const QString &name)
{
    // Built from the registered TConvertSessionExecutor creator with empty arguments.
    return NewFrameworkObject<TSessionExecutor>(QStringLiteral("TConvertSessionExecutor"),
                                                TFrameworkClassArgs());
}

std::unique_ptr<TOutputer> TConvertSessionObjectFactory::NewOutputer(const QString &sessionFile,
                                                                     const QString &logFile)
{
    auto outputer =
        NewFrameworkObject<TOutputer>(QStringLiteral("TLogConvertOutputer"), TFrameworkClassArgs());
    // The log file name is set on the new outputer exactly as given.
    outputer->SetLogFileName(logFile);
    return outputer;
}

std::unique_ptr<QObject> TConvertSessionObjectFactory::NewDlg(const QString &itemType, const QString &dlgType)
{
    // Item type "Table" gets the preview summary and every other type the simple one. A Convert
    // dialog is the all-items output for set types and the single output otherwise. Any other
    // dialog type raises, naming both values.
    if (dlgType == QLatin1String("Summary"))
        return NewForm(itemType == QLatin1String("Table") ? QStringLiteral("TPreviewSummaryDlg")
                                                          : QStringLiteral("TSimpleSummaryDlg"));
    if (dlgType == QLatin1String("Convert"))
        return NewForm(UConvertTypes::IsSetType(itemType) ? QStringLiteral("TOutputAllDlg")
                                                          : QStringLiteral("TOutputDlg"));
    throw Exception(QStringLiteral("Error ItemType/DlgType: ") + itemType + QLatin1Char('/') + dlgType);
}

std::unique_ptr<QObject> TConvertSessionObjectFactory::NewForm(const QString &name) const
{
    // An unregistered form name is logged and raised through ClassNotFound.
    const auto it = m_forms.constFind(name);
    if (it == m_forms.constEnd())
        throw ClassNotFound(name);
    return it.value()();
}

// Part objects by registered class

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewPartTObject(const QString &type,
                                                                      const QString &className)
{
    // Names in DirectClasses go to a framework creator with the type, suffixed for the
    // data-showing wrappers. Any other name is created through TRttiUtil by its full class name,
    // and the type is not passed to it.
    const auto direct = DirectClasses().constFind(className);
    if (direct != DirectClasses().constEnd())
        return NewFrameworkTObject(direct->FrameworkClass, TypeArgs(type + direct->TypeSuffix));
    return TRttiUtil::CreateObject(GetFullClassName(className));
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewFrameworkTObject(const QString &className,
                                                  const TFrameworkClassArgs &args) const
{
    // Both an unregistered name and a creator that returns null raise the same class-not-found
    // error, and both are logged.
    const auto it = m_frameworkClasses.constFind(className);
    if (it == m_frameworkClasses.constEnd())
        throw ClassNotFound(className);
    std::unique_ptr<TObject> object = it.value()(args);
    if (object == nullptr)
        throw ClassNotFound(className);
    return object;
}

namespace Kind = UConvertSessionObjectFactory;

std::unique_ptr<TSourceOptions> TConvertSessionObjectFactory::NewSourceOptions(const QString &sourceType)
{
    // Built from the class registered under the named kind for this type, as are the other part
    // methods below.
    return NewSourcePart<TSourceOptions>(sourceType, Kind::SourceOptions);
}

std::unique_ptr<TDestOptions> TConvertSessionObjectFactory::NewDestOptions(const QString &destType)
{
    return NewDestPart<TDestOptions>(destType, Kind::DestOptions);
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewSourceUIPackage(const QString &sourceType)
{
    return NewSourcePart<TObject>(sourceType, Kind::SourceUIPackage);
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewSourceController(const QString &sourceType)
{
    return NewSourcePart<TObject>(sourceType, Kind::SourceController);
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewSourceSetChoiceUIPackage(const QString &sourceType)
{
    return NewSourcePart<TObject>(sourceType, Kind::SourceSetChoiceUIPackage);
}

std::unique_ptr<TDataConvertModel>
TConvertSessionObjectFactory::NewSourceSetChoiceOptions(const QString &sourceType)
{
    return NewSourcePart<TDataConvertModel>(sourceType, Kind::SourceSetChoiceOptions);
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewSourceSetChoiceController(const QString &sourceType)
{
    return NewSourcePart<TObject>(sourceType, Kind::SourceSetChoiceController);
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewDestUIPackage(const QString &destType)
{
    return NewDestPart<TObject>(destType, Kind::DestUIPackage);
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewDestController(const QString &destType)
{
    return NewDestPart<TObject>(destType, Kind::DestController);
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewFileExportUIPackage(const QString &destType)
{
    return NewDestPart<TObject>(destType, Kind::FileExportUIPackage);
}

std::unique_ptr<TDataConvertModel> TConvertSessionObjectFactory::NewFileExportOptions(const QString &destType)
{
    return NewDestPart<TDataConvertModel>(destType, Kind::FileExportOptions);
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewFileExportController(const QString &destType)
{
    return NewDestPart<TObject>(destType, Kind::FileExportController);
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewDestSetContainUIPackage(const QString &destType)
{
    return NewDestPart<TObject>(destType, Kind::DestSetContainUIPackage);
}

std::unique_ptr<TDataConvertModel>
TConvertSessionObjectFactory::NewDestSetContainOptions(const QString &destType)
{
    return NewDestPart<TDataConvertModel>(destType, Kind::DestSetContainOptions);
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewDestSetContainController(const QString &destType)
{
    return NewDestPart<TObject>(destType, Kind::DestSetContainController);
}

// Framework objects by shape

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewSourceAreaUIPackage(const TConvertTypeOptions &typeOptions)
{
    // This and the shape-built methods below differ only in their table row and the class they
    // return.
    return NewByShape<TObject>(*this, ShapeTable().SourceAreaUIPackage, typeOptions);
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewDestAreaUIPackage(const TConvertTypeOptions &typeOptions)
{
    return NewByShape<TObject>(*this, ShapeTable().DestAreaUIPackage, typeOptions);
}

std::unique_ptr<TSourceSetOptions>
TConvertSessionObjectFactory::NewSourceSetOptions(const TConvertTypeOptions &typeOptions)
{
    return NewByShape<TSourceSetOptions>(*this, ShapeTable().SourceSetOptions, typeOptions);
}

std::unique_ptr<TDestSetOptions>
TConvertSessionObjectFactory::NewDestSetOptions(const TConvertTypeOptions &typeOptions)
{
    return NewByShape<TDestSetOptions>(*this, ShapeTable().DestSetOptions, typeOptions);
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewSourceSetController(const TConvertTypeOptions &typeOptions)
{
    return NewByShape<TObject>(*this, ShapeTable().SourceSetController, typeOptions);
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewDestSetController(const TConvertTypeOptions &typeOptions)
{
    return NewByShape<TObject>(*this, ShapeTable().DestSetController, typeOptions);
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewExecuteUIPackage(const TConvertTypeOptions &typeOptions)
{
    return NewByShape<TObject>(*this, ShapeTable().ExecuteUIPackage, typeOptions);
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewExcuteController(const TConvertTypeOptions &typeOptions)
{
    return NewByShape<TObject>(*this, ShapeTable().ExcuteController, typeOptions);
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewItemMapUIPackage(const TConvertTypeOptions &typeOptions)
{
    return NewByShape<TObject>(*this, ShapeTable().ItemMapUIPackage, typeOptions);
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewItemMapController(const TConvertTypeOptions &typeOptions)
{
    // The only shape-built method here that can return null: for a convert type of no shape.
    return NewByShape<TObject>(*this, ShapeTable().ItemMapController, typeOptions);
}

std::unique_ptr<TItemMapOptions>
TConvertSessionObjectFactory::NewItemMapOptions(const TConvertTypeOptions &typeOptions)
{
    return NewByShape<TItemMapOptions>(*this, ShapeTable().ItemMapOptions, typeOptions);
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewConvertUIPackage(const TConvertTypeOptions &typeOptions)
{
    // Never null and never a shape error: a convert type of no shape falls back to the 1-to-1
    // class.
    return NewByShape<TObject>(*this, ShapeTable().ConvertUIPackage, typeOptions);
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewPreviewUIPackage(const TConvertTypeOptions &typeOptions)
{
    // Only destination type "Table" gets the grid preview; every other type gets the plain part
    // package.
    const bool grid = typeOptions.DestType == QLatin1String("Table");
    return NewFrameworkObject<TObject>(grid ? QStringLiteral("TGridPreviewUIPackage")
                                            : QStringLiteral("TPartUIPackage"),
                                       OptionsArgs(typeOptions));
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewPreviewController(const TConvertTypeOptions &typeOptions)
{
    // Matches NewPreviewUIPackage: "Table" gets the grid controller and every other type the null
    // controller.
    const bool grid = typeOptions.DestType == QLatin1String("Table");
    return NewFrameworkObject<TObject>(grid ? QStringLiteral("TGridPreviewController")
                                            : QStringLiteral("TNullPreviewController"),
                                       OptionsArgs(typeOptions));
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewFieldMapUIPackage(const TConvertTypeOptions &typeOptions)
{
    // "MongoCollectionSet" and "TableSet" get a plain part package in place of the field map page.
    const bool none = IsSetDestinationWithoutFieldMap(typeOptions.DestType);
    return NewFrameworkObject<TObject>(none ? QStringLiteral("TPartUIPackage")
                                            : QStringLiteral("TFieldMapUIPackage"),
                                       OptionsArgs(typeOptions));
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewFieldMapController(const TConvertTypeOptions &typeOptions)
{
    // Only those two destination types get a controller here, the null one; every other
    // destination type raises a shape error.
    if (IsSetDestinationWithoutFieldMap(typeOptions.DestType))
        return NewFrameworkObject<TObject>(QStringLiteral("TNullFieldMapController"),
                                           OptionsArgs(typeOptions));
    throw ShapeError(QStringLiteral("NewFieldMapController"), typeOptions);
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewSessionViewConfiguration(TConvertSession *session,
                                                                                   TObject *uiPackage)
{
    // Only the session and the UI package are set; every other argument stays default.
    TFrameworkClassArgs args;
    args.Session = session;
    args.UIPackage = uiPackage;
    return NewFrameworkObject<TObject>(QStringLiteral("TConvertSessionViewConfiguration"), args);
}
