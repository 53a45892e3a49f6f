#pragma once
// Builds every part of a session: the session, its executor and outputer, and the option
// models, controllers, UI packages and page forms of each end, chosen by the session's
// convert type (1-to-1, N-to-1, N-to-N) and by each end's type.
//
// Two kinds of class are built here:
// - part classes (table source, query source, table destination, ...): the product
//   registers, per source or destination type and class kind, a class name, and the object
//   comes from the class registry under "U" + name + ".T" + name;
// - framework classes (sets, item maps, run pages, summary and output forms, executor,
//   outputer): built by shape, with constructor arguments. Their code lives in the wizard
//   and run layers above and beside this one, so each is registered here by its class name
//   with a creator, explicitly, before use; an unregistered one raises the class
//   registry's "Can not find class type: " plus the class name.
//
// The product's factory fills the registries in the four Register operations, which Init
// runs once the object is complete (a constructor cannot reach the overrides); Create does
// both. Objects that the New operations return belong to the caller. Every object built
// here whose class has Init(TConvertSessionObjectFactory &) or Init() gets it called, so
// models and controllers that build their own parts through the factory use this one.

#include "engine/model/USessionFileSetting.h"
#include "engine/model/USessionObjectFactory.h"
#include "foundation/URttiUtil.h"
#include "foundation/UStringList.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class TConvertSession;
class TConvertTypeOptions;
class TDataConvertModel;
class TDestOptions;
class TDestSetOptions;
class TItemMapOptions;
class TMyIniFile;
class TOutputer;
class TSessionExecutor;
class TSourceOptions;
class TSourceSetOptions;

// The constructor arguments of a framework class; each class reads the ones it takes.
struct TFrameworkClassArgs
{
    // The end's type, an item type, or a source type + "_Origin".
    QString Type;
    // "SetTypeNTo1" or "SetTypeNToN" for the N-item source parts.
    QString SetType;
    const TConvertTypeOptions *TypeOptions = nullptr;
    TConvertSession *Session = nullptr;
    TObject *UIPackage = nullptr;
};

using TFrameworkClassCreator = std::function<std::unique_ptr<TObject>(const TFrameworkClassArgs &args)>;
// Forms are made without owner.
using TFormCreator = std::function<std::unique_ptr<QObject>()>;

// Freed executor first, session last.
struct TSessionFileRun
{
    std::unique_ptr<TConvertSession> Session;
    std::unique_ptr<TOutputer> Outputer;
    std::unique_ptr<TSessionExecutor> Executor;
    // One line for each key of the session's section that the session does not know.
    QStringList Warnings;
};

class TConvertSessionObjectFactory : public TSessionObjectFactory
{
    QM_OBJECT(UConvertSessionObjectFactory, TConvertSessionObjectFactory)
public:
    TConvertSessionObjectFactory();
    ~TConvertSessionObjectFactory() override;

    // Runs the four Register operations in order; once.
    void Init();
    template <typename T, typename... Args> static std::unique_ptr<T> Create(Args &&...args)
    {
        auto factory = std::make_unique<T>(std::forward<Args>(args)...);
        factory->Init();
        return factory;
    }

    // The extension of the file (from its last dot, dot included) is registered, with case.
    bool IsConvertTypeSupported(const QString &fileName) const override;
    std::unique_ptr<TTaskSession> NewSession(const QString &fileName) override;
    // A TConvertSessionExecutor; the name is not used.
    std::unique_ptr<TSessionExecutor> NewSessionExecutor(const QString &name) override;
    // A TLogConvertOutputer writing to logFile; the session file is not used.
    std::unique_ptr<TOutputer> NewOutputer(const QString &sessionFile, const QString &logFile) override;

    // "Summary" and "Convert" forms; anything else raises "Error ItemType/DlgType: ...".
    virtual std::unique_ptr<QObject> NewDlg(const QString &itemType, const QString &dlgType);
    // The column objects of the N-to-N item map, which only the product knows.
    virtual std::unique_ptr<TDataConvertModel> NewItemMapSourceColumnOptions(const QString &sourceType) = 0;
    virtual std::unique_ptr<TDataConvertModel> NewItemMapDestColumnOptions(const QString &destType) = 0;
    virtual std::unique_ptr<TObject> NewItemMapSourceColumnController(const QString &sourceType) = 0;
    virtual std::unique_ptr<TObject> NewItemMapDestColumnController(const QString &destType) = 0;
    virtual std::unique_ptr<TObject> NewItemMapFiledsConfigColumnController(const QString &destType) = 0;
    // The null controller for set destinations; anything else is the product's to answer.
    virtual std::unique_ptr<TObject> NewFieldMapController(const TConvertTypeOptions &typeOptions);
    // False hides the field-map page's "NULLIF" column.
    virtual bool ShowsNullIfColumn() const { return true; }

    // Registration. A type's line under a kind is replaced by a later one.
    void RegisterSourceTypeClass(const QString &sourceType, const QString &classKind,
                                 const QString &className);
    void RegisterDestTypeClass(const QString &destType, const QString &classKind, const QString &className);
    void RegisterFrameworkClass(const QString &className, TFrameworkClassCreator creator);
    template <typename T> void RegisterFrameworkClass(TFrameworkClassCreator creator)
    {
        RegisterFrameworkClass(T::staticClassName(), std::move(creator));
    }
    bool IsFrameworkClassRegistered(const QString &className) const;
    // Page forms by name, the framework's forms among them under their class names.
    void RegisterForm(const QString &name, TFormCreator creator);
    bool IsFormRegistered(const QString &name) const;
    // ".uld" with "TableToTable"; the extension with its dot.
    void RegisterConvertType(const QString &extension, const QString &convertType);
    void RegisterSessionFileSetting(const QString &convertType, const TSessionFileSetting &setting);

    // Look-ups. "Csv" and "Tsv" find the classes of "Txt".
    QString GetSourceTypeClass(const QString &sourceType, const QString &classKind) const;
    QString GetDestTypeClass(const QString &destType, const QString &classKind) const;
    // "TableSourceOptions" gives "UTableSourceOptions.TTableSourceOptions".
    static QString GetFullClassName(const QString &name);
    // Without case; empty when the extension is not registered.
    QString GetConvertTypeByExt(const QString &extension) const;
    // An empty setting for a convert type without one.
    TSessionFileSetting GetSessionFileSetting(const QString &convertType) const;
    static QString GetItemWord(const QString &setType);
    static bool IsFileSourceType(const QString &sourceType);
    const TStringList &ConvertTypes() const { return m_convertTypes; }

    // Session creation; the session owns the options and uses this factory.
    std::unique_ptr<TConvertSession>
    NewSessionFromTypeOptions(std::unique_ptr<TConvertTypeOptions> typeOptions);
    // NewSession with its class.
    std::unique_ptr<TConvertSession> NewConvertSession(const QString &fileName);
    // What running a session file takes, with the file read once: its session, NewOutputer on
    // the log file and NewSessionExecutor. Raises, naming the file, for a ConvertType no
    // session kind has and for a file without its kind's section, which would otherwise load
    // as a blank session and fail far from the cause.
    TSessionFileRun NewSessionFileRun(const QString &sessionFile, const QString &logFile);

    // Part objects by registered class; T is the class the object must have.
    template <typename T>
    std::unique_ptr<T> NewSourcePart(const QString &sourceType, const QString &classKind)
    {
        return NewPart<T>(sourceType, GetSourceTypeClass(sourceType, classKind));
    }
    template <typename T> std::unique_ptr<T> NewDestPart(const QString &destType, const QString &classKind)
    {
        return NewPart<T>(destType, GetDestTypeClass(destType, classKind));
    }
    std::unique_ptr<TSourceOptions> NewSourceOptions(const QString &sourceType);
    std::unique_ptr<TDestOptions> NewDestOptions(const QString &destType);
    // The parts whose classes live in the wizard layer come back as TObject; the layer
    // asks NewSourcePart / NewDestPart for its own class, with the kind names below.
    std::unique_ptr<TObject> NewSourceUIPackage(const QString &sourceType);
    std::unique_ptr<TObject> NewSourceController(const QString &sourceType);
    std::unique_ptr<TObject> NewSourceSetChoiceUIPackage(const QString &sourceType);
    std::unique_ptr<TDataConvertModel> NewSourceSetChoiceOptions(const QString &sourceType);
    std::unique_ptr<TObject> NewSourceSetChoiceController(const QString &sourceType);
    std::unique_ptr<TObject> NewDestUIPackage(const QString &destType);
    std::unique_ptr<TObject> NewDestController(const QString &destType);
    std::unique_ptr<TObject> NewFileExportUIPackage(const QString &destType);
    std::unique_ptr<TDataConvertModel> NewFileExportOptions(const QString &destType);
    std::unique_ptr<TObject> NewFileExportController(const QString &destType);
    std::unique_ptr<TObject> NewDestSetContainUIPackage(const QString &destType);
    std::unique_ptr<TDataConvertModel> NewDestSetContainOptions(const QString &destType);
    std::unique_ptr<TObject> NewDestSetContainController(const QString &destType);

    // Framework objects by shape. Each raises "TConvertSessionObjectFactory.<operation>
    // Error ConvertTypeOptions: " + the options text for a convert type of no shape, except
    // NewItemMapController (empty) and NewConvertUIPackage (as 1-to-1).
    std::unique_ptr<TObject> NewSourceAreaUIPackage(const TConvertTypeOptions &typeOptions);
    std::unique_ptr<TObject> NewDestAreaUIPackage(const TConvertTypeOptions &typeOptions);
    std::unique_ptr<TSourceSetOptions> NewSourceSetOptions(const TConvertTypeOptions &typeOptions);
    std::unique_ptr<TDestSetOptions> NewDestSetOptions(const TConvertTypeOptions &typeOptions);
    std::unique_ptr<TObject> NewSourceSetController(const TConvertTypeOptions &typeOptions);
    std::unique_ptr<TObject> NewDestSetController(const TConvertTypeOptions &typeOptions);
    std::unique_ptr<TObject> NewExecuteUIPackage(const TConvertTypeOptions &typeOptions);
    std::unique_ptr<TObject> NewExcuteController(const TConvertTypeOptions &typeOptions);
    std::unique_ptr<TObject> NewItemMapUIPackage(const TConvertTypeOptions &typeOptions);
    std::unique_ptr<TObject> NewItemMapController(const TConvertTypeOptions &typeOptions);
    std::unique_ptr<TItemMapOptions> NewItemMapOptions(const TConvertTypeOptions &typeOptions);
    std::unique_ptr<TObject> NewConvertUIPackage(const TConvertTypeOptions &typeOptions);
    // By destination type alone.
    std::unique_ptr<TObject> NewPreviewUIPackage(const TConvertTypeOptions &typeOptions);
    std::unique_ptr<TObject> NewPreviewController(const TConvertTypeOptions &typeOptions);
    std::unique_ptr<TObject> NewFieldMapUIPackage(const TConvertTypeOptions &typeOptions);
    std::unique_ptr<TObject> NewSessionViewConfiguration(TConvertSession *session, TObject *uiPackage);

    // A registered framework object, checked to be a T and completed by its Init.
    template <typename T>
    std::unique_ptr<T> NewFrameworkObject(const QString &className, const TFrameworkClassArgs &args)
    {
        return Completed<T>(NewFrameworkTObject(className, args));
    }
    std::unique_ptr<QObject> NewForm(const QString &name) const;

protected:
    // The product's registrations, run by Init in this order.
    virtual void RegisterConvertTypes() = 0;
    virtual void RegisterSessionFileSettings() = 0;
    virtual void RegisterForms() = 0;
    virtual void RegisterClasses() = 0;

private:
    template <typename T> std::unique_ptr<T> Completed(std::unique_ptr<TObject> object)
    {
        T *typed = TRttiUtil::Cast<T>(object.get());
        object.release();
        std::unique_ptr<T> result(typed);
        if constexpr (requires(T & o, TConvertSessionObjectFactory & f) { o.Init(f); })
            result->Init(*this);
        else if constexpr (requires(T & o) { o.Init(); })
            result->Init();
        return result;
    }
    template <typename T> std::unique_ptr<T> NewPart(const QString &type, const QString &className)
    {
        return Completed<T>(NewPartTObject(type, className));
    }
    std::unique_ptr<TObject> NewPartTObject(const QString &type, const QString &className);
    std::unique_ptr<TObject> NewFrameworkTObject(const QString &className,
                                                 const TFrameworkClassArgs &args) const;
    // In each, file is fileName read.
    std::unique_ptr<TConvertTypeOptions> TypeOptionsOf(const QString &fileName, const TMyIniFile &file) const;
    void CheckSessionFile(const QString &fileName, const TMyIniFile &file, const QString &convertType) const;
    // Empty unless the file's ConvertType is not the kind its extension gives: then the warning
    // names the key, the value, the kind the run takes and the values there are.
    QString ConvertTypeWarning(const QString &fileName, const TMyIniFile &file, const QString &taken) const;
    std::unique_ptr<TConvertSession> LoadedSession(const QString &fileName, const TMyIniFile &file,
                                                   std::unique_ptr<TConvertTypeOptions> typeOptions);
    static QString LookUpClass(const std::map<QString, TStringList> &registry, const QString &type,
                               const QString &classKind, const QString &operation, const QString &typeWord);

    bool m_initialized = false;
    // extension=convert type lines.
    TStringList m_convertTypes;
    QHash<QString, TSessionFileSetting> m_sessionFileSettings;
    QHash<QString, TFormCreator> m_forms;
    // class kind -> type=class name lines.
    std::map<QString, TStringList> m_sourceClasses;
    std::map<QString, TStringList> m_destClasses;
    QHash<QString, TFrameworkClassCreator> m_frameworkClasses;
};

// Class kinds of the part registries.
namespace UConvertSessionObjectFactory {
inline const QString SourceUIPackage = QStringLiteral("SourceUIPackage");
inline const QString SourceOptions = QStringLiteral("SourceOptions");
inline const QString SourceController = QStringLiteral("SourceController");
inline const QString SourceSetChoiceUIPackage = QStringLiteral("SourceSetChoiceUIPackage");
inline const QString SourceSetChoiceOptions = QStringLiteral("SourceSetChoiceOptions");
inline const QString SourceSetChoiceController = QStringLiteral("SourceSetChoiceController");
inline const QString DestUIPackage = QStringLiteral("DestUIPackage");
inline const QString DestOptions = QStringLiteral("DestOptions");
inline const QString DestController = QStringLiteral("DestController");
inline const QString FileExportUIPackage = QStringLiteral("FileExportUIPackage");
inline const QString FileExportOptions = QStringLiteral("FileExportOptions");
inline const QString FileExportController = QStringLiteral("FileExportController");
inline const QString DestSetContainUIPackage = QStringLiteral("DestSetContainUIPackage");
inline const QString DestSetContainOptions = QStringLiteral("DestSetContainOptions");
inline const QString DestSetContainController = QStringLiteral("DestSetContainController");
} // namespace UConvertSessionObjectFactory

// The process-wide factory, set by the application object while it is made and cleared when
// it ends; sessions and sets made without a factory of their own use it.
extern TConvertSessionObjectFactory *SessionObjectFactory;
