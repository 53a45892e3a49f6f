// The session object factory: registries, look-ups and their error texts, sessions from
// files, and which framework class each shape asks for.
#include "engine/UEngineClassInit.h"
#include "engine/model/UConvertSession.h"
#include "engine/model/UFrameworkClassRegistrar.h"
#include "engine/model/USessionExecutor.h"
#include "foundation/UException.h"
#include "tests/support/TMemorySession.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Stands for every framework class of the layers above: remembers what it was built as.
class TRecordedObject : public TObject
{
    QM_OBJECT(URecordedObject, TRecordedObject)
public:
    TRecordedObject(QString className, const TFrameworkClassArgs &args)
        : BuiltAs(std::move(className)), Args(args)
    {}
    // The registered name the factory asked for.
    QString BuiltAs;
    // A copy of the arguments the creator received: type, set type and type options.
    TFrameworkClassArgs Args;
};

// Every name here is registered in TRecordingFactory to build a TRecordedObject. TFileDestOptions
// is among them, so Txt destinations get a TRecordedObject and then fail the cast to TDestOptions.
const QStringList FrameworkClasses = {"TNItemSourceSetUIPackage",
                                      "TNItemDestSetUIPackage",
                                      "T1ItemSourceSetController",
                                      "TNItemSourceSetController",
                                      "T1ItemDestSetController",
                                      "TNItemDestSetController",
                                      "TConvertExecuteUIPackage",
                                      "TNItemConvertExecuteUIPackage",
                                      "TConvertSessionExecuteController",
                                      "TNItemConvertSessionExecuteController",
                                      "TNullItemMapUIPackage",
                                      "TItemMapUIPackage",
                                      "TNullItemMapController",
                                      "TNToNItemMapController",
                                      "TConvertUIPackage",
                                      "TBatchConvertUIPackage",
                                      "TGridPreviewUIPackage",
                                      "TPartUIPackage",
                                      "TGridPreviewController",
                                      "TNullPreviewController",
                                      "TFieldMapUIPackage",
                                      "TNullFieldMapController",
                                      "TConvertSessionViewConfiguration",
                                      "TShowDataSourceUIPackage",
                                      "TFileDestOptions",
                                      "TFolderContainController"};

class TRecordingFactory : public TMemorySessionFactory
{
protected:
    void RegisterForms() override
    {
        // Each form is a bare QObject named after its form, so a test reads the chosen form back
        // from objectName. The loop copies each name so the lambda can capture it by value.
        for (const QString name : {"TPreviewSummaryDlg", "TSimpleSummaryDlg", "TOutputAllDlg", "TOutputDlg"})
            RegisterForm(name, [name] {
                auto form = std::make_unique<QObject>();
                form->setObjectName(name);
                return form;
            });
    }
    void RegisterClasses() override
    {
        // The base registrations come first, and the recorded framework classes and per-type
        // mappings are added on top.
        TMemorySessionFactory::RegisterClasses();
        for (const QString &name : FrameworkClasses)
            RegisterFrameworkClass(name, [name](const TFrameworkClassArgs &args) {
                return std::make_unique<TRecordedObject>(name, args);
            });
        // Each mapping names a class without its leading T. The Table UI package resolves to
        // TShowDataSourceUIPackage, which is recorded. QuerySourceUIPackage has no class behind
        // it, so asking for it fails.
        RegisterSourceTypeClass(QStringLiteral("Txt"), QStringLiteral("SourceUIPackage"),
                                QStringLiteral("TxtSourceUIPackage"));
        RegisterSourceTypeClass(QStringLiteral("Table"), QStringLiteral("SourceUIPackage"),
                                QStringLiteral("ShowDataSourceUIPackage"));
        RegisterSourceTypeClass(QStringLiteral("Query"), QStringLiteral("SourceUIPackage"),
                                QStringLiteral("QuerySourceUIPackage"));
        // Txt destinations map to FileDestOptions, which resolves to the recorded
        // TFileDestOptions; the dest csv row shows Csv destinations resolving to it too.
        RegisterDestTypeClass(QStringLiteral("Txt"), QStringLiteral("DestOptions"),
                              QStringLiteral("FileDestOptions"));
        RegisterDestTypeClass(QStringLiteral("Folder"), QStringLiteral("DestSetContainController"),
                              QStringLiteral("FolderContainController"));
    }
};

// With the run layer's executor and outputer, as the program has them.
class TRunnableFactory : public TMemorySessionFactory
{
protected:
    void RegisterClasses() override
    {
        // Adds the engine's own framework classes, so this factory builds the
        // TConvertSessionExecutor that session file runs need.
        TMemorySessionFactory::RegisterClasses();
        UEngineClassInit::RegisterFrameworkClasses(*this);
    }
};

// A framework class of every constructor shape the registrar knows: says which one made it
// and whether Init completed it.
class TShapedObject : public TObject
{
    QM_OBJECT(UShapedObject, TShapedObject)
public:
    // Each constructor writes the arguments it received into MadeWith, such as "(Txt,
    // SetTypeNToN)" for the two-string one, so a test sees which constructor the registrar chose.
    TShapedObject() : MadeWith(QStringLiteral("()")) {}
    explicit TShapedObject(const QString &type) : MadeWith(QStringLiteral("(%1)").arg(type)) {}
    TShapedObject(const QString &type, const QString &setType)
        : MadeWith(QStringLiteral("(%1, %2)").arg(type, setType))
    {}
    // Takes only ConvertType from the options, which gives "(TableToTable)" in these tests.
    explicit TShapedObject(const TConvertTypeOptions &options)
        : MadeWith(QStringLiteral("(%1)").arg(options.ConvertType))
    {}
    // Records the factory that called it; CompletedBy stays null when Init is not called.
    void Init(TConvertSessionObjectFactory &factory) { CompletedBy = &factory; }
    QString MadeWith;
    TConvertSessionObjectFactory *CompletedBy = nullptr;
};

std::unique_ptr<TConvertTypeOptions> Type(const QString &convertType)
{
    return TConvertTypeOptions::NewFromConvertType(convertType);
}

// Returns the message of any Exception the call throws, or "(no failure)" when it returns
// normally, so a missing throw shows up as a mismatch. Other exception types are not caught and
// pass through.
QString MessageOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const Exception &e) {
        return e.Message();
    }
    return QStringLiteral("(no failure)");
}

// Casts a factory result to the recorded type, to read what it was built as and with which
// arguments.
const TRecordedObject &Recorded(const std::unique_ptr<TObject> &object)
{
    return *TRttiUtil::Cast<TRecordedObject>(object.get());
}
} // namespace

class TestConvertSessionObjectFactory : public QObject
{
    Q_OBJECT

private:
    // Holds the session files the tests write; QTemporaryDir removes it with the test object.
    QTemporaryDir m_dir;
    // One TRecordingFactory shared by the tests that only read from it; tests that register more
    // classes make their own factory.
    std::unique_ptr<TConvertSessionObjectFactory> m_factory;

    QString File(const QString &name, const QByteArray &content)
    {
        // Writes the content into the temporary folder and returns the full path; a failed open or
        // short write ends the whole test run through qFatal.
        const QString fileName = m_dir.filePath(name);
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(fileName));
        return fileName;
    }

private slots:
    void initTestCase()
    {
        m_factory = TConvertSessionObjectFactory::Create<TRecordingFactory>();
        // ORDERS, with 25 rows, is added once for the session-file run; nothing in this file
        // clears the store between tests.
        MemoryTables().insert(QStringLiteral("ORDERS"), OrdersTable(25));
    }

    void lookUpErrorsNameTypeAndKind_data()
    {
        // As these rows expect, a kind with no entry for the type reports TryGetValue False, and a
        // known kind with no class for the type reports Result Empty. Both messages end with
        // type/kind.
        QTest::addColumn<bool>("source");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("result");
        QTest::newRow("csv as txt") << true << "Csv"
                                    << "SourceOptions"
                                    << "MemoryFileSourceOptions";
        // Tsv resolves to TxtSourceUIPackage, which this factory registers only under Txt.
        QTest::newRow("tsv as txt") << true << "Tsv"
                                    << "SourceUIPackage"
                                    << "TxtSourceUIPackage";
        QTest::newRow("unknown kind")
            << true << "Table"
            << "SourceWizard"
            << "TConvertSessionObjectFactory.GetSourceTypeClass TryGetValue False Error "
               "SourceType/ClassType: Table/SourceWizard";
        // Csv is a known type, but SourceController is not a kind it has, so the lookup fails the
        // first way.
        QTest::newRow("csv of an unknown kind")
            << true << "Csv"
            << "SourceController"
            << "TConvertSessionObjectFactory.GetSourceTypeClass TryGetValue False Error "
               "SourceType/ClassType: Csv/SourceController";
        // The SourceOptions kind exists, but Excel has no class for it, so the lookup fails the
        // second way.
        QTest::newRow("kind without the type")
            << true << "Excel"
            << "SourceOptions"
            << "TConvertSessionObjectFactory.GetSourceTypeClass Result Empty Error "
               "SourceType/ClassType: Excel/SourceOptions";
        QTest::newRow("dest") << false << "Table"
                              << "DestOptions"
                              << "MemoryDestOptions";
        // Csv destinations resolve to the FileDestOptions registered for Txt.
        QTest::newRow("dest csv") << false << "Csv"
                                  << "DestOptions"
                                  << "FileDestOptions";
        QTest::newRow("dest empty") << false << "Query"
                                    << "DestOptions"
                                    << "TConvertSessionObjectFactory.GetDestTypeClass Result Empty Error "
                                       "DestType/ClassType: Query/DestOptions";
        QTest::newRow("dest unknown kind")
            << false << "Table"
            << "DestUIPackage"
            << "TConvertSessionObjectFactory.GetDestTypeClass TryGetValue False Error "
               "DestType/ClassType: Table/DestUIPackage";
    }
    void lookUpErrorsNameTypeAndKind()
    {
        QFETCH(bool, source);
        QFETCH(QString, type);
        QFETCH(QString, kind);
        QFETCH(QString, result);
        QString answer;
        // Either lookup may throw. The message is then compared in place of a class name, so one
        // result column covers both outcomes.
        try {
            answer =
                source ? m_factory->GetSourceTypeClass(type, kind) : m_factory->GetDestTypeClass(type, kind);
        } catch (const Exception &e) {
            answer = e.Message();
        }
        QCOMPARE(answer, result);
    }

    void registeringATypeAgainReplacesItsClass()
    {
        // Uses its own factory so the replacement never reaches the shared m_factory. The second
        // registration for Table/SourceOptions overwrites the first, and the options built for
        // Table become a file source.
        auto factory = TConvertSessionObjectFactory::Create<TRecordingFactory>();
        factory->RegisterSourceTypeClass(QStringLiteral("Table"), QStringLiteral("SourceOptions"),
                                         QStringLiteral("MemoryFileSourceOptions"));
        QCOMPARE(factory->GetSourceTypeClass(QStringLiteral("Table"), QStringLiteral("SourceOptions")),
                 QStringLiteral("MemoryFileSourceOptions"));
        QVERIFY(factory->NewSourceOptions(QStringLiteral("Table"))->IsFileSource());
    }

    void partClassesComeFromTheClassRegistry()
    {
        // The full name has the unit form: TableSourceOptions becomes
        // UTableSourceOptions.TTableSourceOptions.
        QCOMPARE(TConvertSessionObjectFactory::GetFullClassName(QStringLiteral("TableSourceOptions")),
                 QStringLiteral("UTableSourceOptions.TTableSourceOptions"));
        std::unique_ptr<TSourceOptions> source = m_factory->NewSourceOptions(QStringLiteral("Table"));
        QCOMPARE(source->ClassName(), QStringLiteral("TMemorySourceOptions"));
        QVERIFY(source->Reader() != nullptr); // completed by Init
        QVERIFY(m_factory->NewDestOptions(QStringLiteral("Table"))->DataWriter() != nullptr);
        // Query's UI package maps to QuerySourceUIPackage, but no class exists under that full
        // name, so the error names UQuerySourceUIPackage.TQuerySourceUIPackage.
        QCOMPARE(MessageOf([this] { m_factory->NewSourceUIPackage(QStringLiteral("Query")); }),
                 QStringLiteral("Can not find class type: UQuerySourceUIPackage.TQuerySourceUIPackage"));
    }

    void directClassesGetTheirType()
    {
        // The Table source UI package comes from the framework list as TShowDataSourceUIPackage,
        // with Table_Origin as its type rather than the bare source type; the Folder container
        // gets Folder.
        const auto wrapper = m_factory->NewSourceUIPackage(QStringLiteral("Table"));
        QCOMPARE(Recorded(wrapper).BuiltAs, QStringLiteral("TShowDataSourceUIPackage"));
        QCOMPARE(Recorded(wrapper).Args.Type, QStringLiteral("Table_Origin"));
        const auto folder = m_factory->NewDestSetContainController(QStringLiteral("Folder"));
        QCOMPARE(Recorded(folder).BuiltAs, QStringLiteral("TFolderContainController"));
        QCOMPARE(Recorded(folder).Args.Type, QStringLiteral("Folder"));
        // The class test still holds for what the creator returns.
        QCOMPARE(MessageOf([this] { m_factory->NewDestOptions(QStringLiteral("Txt")); }),
                 QStringLiteral("Cast Error: TObject to TDestOptions, Real type: TRecordedObject"));
    }

    void shapesAskForTheirFrameworkClass_data()
    {
        // Each row names a factory call and a convert type, and says what the recorded object must
        // have got: the class it was built as, its Type and its SetType. The two set areas differ
        // only in SetType, SetTypeNTo1 or SetTypeNToN.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("convertType");
        QTest::addColumn<QString>("builtAs");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("setType");
        QTest::newRow("source area N-to-1") << "SourceArea"
                                            << "TableSetToTable"
                                            << "TNItemSourceSetUIPackage"
                                            << "Table"
                                            << "SetTypeNTo1";
        QTest::newRow("source area N-to-N") << "SourceArea"
                                            << "TableSetToTableSet"
                                            << "TNItemSourceSetUIPackage"
                                            << "Table"
                                            << "SetTypeNToN";
        // A one-table conversion uses the source's own UI package: the same
        // TShowDataSourceUIPackage with Table_Origin as in directClassesGetTheirType.
        QTest::newRow("source area 1-to-1") << "SourceArea"
                                            << "TableToTable"
                                            << "TShowDataSourceUIPackage"
                                            << "Table_Origin"
                                            << "";
        QTest::newRow("dest area N-to-N") << "DestArea"
                                          << "TableSetToTableSet"
                                          << "TNItemDestSetUIPackage"
                                          << "Table"
                                          << "";
        QTest::newRow("source set 1-to-1") << "SourceSetController"
                                           << "QueryToTable"
                                           << "T1ItemSourceSetController"
                                           << "Query"
                                           << "";
        QTest::newRow("source set N-to-N") << "SourceSetController"
                                           << "TableSetToTableSet"
                                           << "TNItemSourceSetController"
                                           << "Table"
                                           << "SetTypeNToN";
        // N-to-1 has a single destination, and its dest set gets the one-item controller.
        QTest::newRow("dest set N-to-1") << "DestSetController"
                                         << "TableSetToTable"
                                         << "T1ItemDestSetController"
                                         << "Table"
                                         << "";
        QTest::newRow("dest set N-to-N") << "DestSetController"
                                         << "TableSetToTableSet"
                                         << "TNItemDestSetController"
                                         << "Table"
                                         << "";
        // Execute packages carry no type; one-item and set conversions get different classes.
        QTest::newRow("execute 1-to-1") << "ExecuteUIPackage"
                                        << "TableToTable"
                                        << "TConvertExecuteUIPackage"
                                        << ""
                                        << "";
        QTest::newRow("execute N-to-1") << "ExecuteUIPackage"
                                        << "TableSetToTable"
                                        << "TNItemConvertExecuteUIPackage"
                                        << ""
                                        << "";
        QTest::newRow("execute controller") << "ExcuteController"
                                            << "TableSetToTableSet"
                                            << "TNItemConvertSessionExecuteController"
                                            << ""
                                            << "";
        // N-to-1 gets the null item map package, while N-to-N gets TItemMapUIPackage.
        QTest::newRow("item map package N-to-1") << "ItemMapUIPackage"
                                                 << "TableSetToTable"
                                                 << "TNullItemMapUIPackage"
                                                 << ""
                                                 << "";
        QTest::newRow("item map package N-to-N") << "ItemMapUIPackage"
                                                 << "TableSetToTableSet"
                                                 << "TItemMapUIPackage"
                                                 << ""
                                                 << "";
        QTest::newRow("item map controller") << "ItemMapController"
                                             << "TableSetToTableSet"
                                             << "TNToNItemMapController"
                                             << ""
                                             << "";
        QTest::newRow("convert package") << "ConvertUIPackage"
                                         << "QueryToTable"
                                         << "TConvertUIPackage"
                                         << ""
                                         << "";
        QTest::newRow("convert package batch") << "ConvertUIPackage"
                                               << "TableSetToTableSet"
                                               << "TBatchConvertUIPackage"
                                               << ""
                                               << "";
        // TableToTableSet has no shape, yet the convert package falls back to TConvertUIPackage
        // instead of throwing, as the calls in conversionsOfNoShapeFail do.
        QTest::newRow("convert package no shape") << "ConvertUIPackage"
                                                  << "TableToTableSet"
                                                  << "TConvertUIPackage"
                                                  << ""
                                                  << "";
        QTest::newRow("preview table") << "PreviewUIPackage"
                                       << "TableToTable"
                                       << "TGridPreviewUIPackage"
                                       << ""
                                       << "";
        QTest::newRow("preview set") << "PreviewController"
                                     << "TableSetToTableSet"
                                     << "TNullPreviewController"
                                     << ""
                                     << "";
        // A set conversion gets TPartUIPackage for its field map and the null field map
        // controller; a single table gets TFieldMapUIPackage.
        QTest::newRow("field map set") << "FieldMapUIPackage"
                                       << "TableSetToTableSet"
                                       << "TPartUIPackage"
                                       << ""
                                       << "";
        QTest::newRow("field map table") << "FieldMapUIPackage"
                                         << "TableToTable"
                                         << "TFieldMapUIPackage"
                                         << ""
                                         << "";
        QTest::newRow("field map controller set") << "FieldMapController"
                                                  << "TableSetToTableSet"
                                                  << "TNullFieldMapController"
                                                  << ""
                                                  << "";
    }
    void shapesAskForTheirFrameworkClass()
    {
        QFETCH(QString, operation);
        QFETCH(QString, convertType);
        QFETCH(QString, builtAs);
        QFETCH(QString, type);
        QFETCH(QString, setType);
        // These options outlive every lambda in the map below, and all of the lambdas capture them
        // by reference.
        const auto options = Type(convertType);
        const std::map<QString, std::function<std::unique_ptr<TObject>()>> operations = {
            {"SourceArea", [&] { return m_factory->NewSourceAreaUIPackage(*options); }},
            {"DestArea", [&] { return m_factory->NewDestAreaUIPackage(*options); }},
            {"SourceSetController", [&] { return m_factory->NewSourceSetController(*options); }},
            {"DestSetController", [&] { return m_factory->NewDestSetController(*options); }},
            {"ExecuteUIPackage", [&] { return m_factory->NewExecuteUIPackage(*options); }},
            {"ExcuteController", [&] { return m_factory->NewExcuteController(*options); }},
            {"ItemMapUIPackage", [&] { return m_factory->NewItemMapUIPackage(*options); }},
            {"ItemMapController", [&] { return m_factory->NewItemMapController(*options); }},
            {"ConvertUIPackage", [&] { return m_factory->NewConvertUIPackage(*options); }},
            {"PreviewUIPackage", [&] { return m_factory->NewPreviewUIPackage(*options); }},
            {"PreviewController", [&] { return m_factory->NewPreviewController(*options); }},
            {"FieldMapUIPackage", [&] { return m_factory->NewFieldMapUIPackage(*options); }},
            {"FieldMapController", [&] { return m_factory->NewFieldMapController(*options); }},
        };
        // map::at throws std::out_of_range for an operation name that is not in the map.
        const std::unique_ptr<TObject> object = operations.at(operation)();
        const TRecordedObject &recorded = Recorded(object);
        QCOMPARE(recorded.BuiltAs, builtAs);
        QCOMPARE(recorded.Args.Type, type);
        QCOMPARE(recorded.Args.SetType, setType);
        // Rows without a type must have received the very TConvertTypeOptions object passed to the
        // factory call, compared by pointer.
        if (type.isEmpty() && builtAs != QLatin1String("TShowDataSourceUIPackage"))
            QCOMPARE(recorded.Args.TypeOptions, options.get());
    }

    void setsAndItemMapsComeByShape()
    {
        // A TableSetToTable source set reports its item source type, Table, and its source options
        // carry SetTypeNTo1. The item map and dest set come back as the N-to-1 and one-item test
        // classes.
        auto sameShape = m_factory->NewSourceSetOptions(*Type(QStringLiteral("TableSetToTable")));
        auto *set = TRttiUtil::Cast<TTestNItemSourceSet>(sameShape.get());
        QCOMPARE(set->SourceType(), QStringLiteral("Table"));
        QCOMPARE(set->SourceOptions()->SetType(), QStringLiteral("SetTypeNTo1"));
        QCOMPARE(m_factory->NewItemMapOptions(*Type(QStringLiteral("TableSetToTable")))->ClassName(),
                 QStringLiteral("TTestNTo1ItemMap"));
        QCOMPARE(m_factory->NewDestSetOptions(*Type(QStringLiteral("TableSetToTable")))->ClassName(),
                 QStringLiteral("TTest1ItemDestSet"));
        // For a conversion of no shape the item map controller comes back null, unlike the calls
        // in the next test, which throw.
        QCOMPARE(m_factory->NewItemMapController(*Type(QStringLiteral("TableToTableSet"))), nullptr);
    }

    void conversionsOfNoShapeFail_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("convertType");
        // Each of these calls is expected to throw for TableToTableSet.
        const QString noShape = QStringLiteral("TableToTableSet");
        QTest::newRow("source set") << "NewSourceSetOptions" << noShape;
        QTest::newRow("dest set") << "NewDestSetOptions" << noShape;
        QTest::newRow("item map") << "NewItemMapOptions" << noShape;
        QTest::newRow("source area") << "NewSourceAreaUIPackage" << noShape;
        QTest::newRow("dest area") << "NewDestAreaUIPackage" << noShape;
        QTest::newRow("execute controller") << "NewExcuteController" << noShape;
        // The product's to answer for a table.
        QTest::newRow("field map controller") << "NewFieldMapController"
                                              << "QueryToTable";
    }
    void conversionsOfNoShapeFail()
    {
        QFETCH(QString, operation);
        QFETCH(QString, convertType);
        const auto options = Type(convertType);
        const std::map<QString, std::function<void()>> operations = {
            {"NewSourceSetOptions", [&] { m_factory->NewSourceSetOptions(*options); }},
            {"NewDestSetOptions", [&] { m_factory->NewDestSetOptions(*options); }},
            {"NewItemMapOptions", [&] { m_factory->NewItemMapOptions(*options); }},
            {"NewSourceAreaUIPackage", [&] { m_factory->NewSourceAreaUIPackage(*options); }},
            {"NewDestAreaUIPackage", [&] { m_factory->NewDestAreaUIPackage(*options); }},
            {"NewExcuteController", [&] { m_factory->NewExcuteController(*options); }},
            {"NewFieldMapController", [&] { m_factory->NewFieldMapController(*options); }},
        };
        // The text joins the operation name and the options' ToString. For example, it begins
        // "TConvertSessionObjectFactory.NewSourceSetOptions Error ConvertTypeOptions: ConvertType:
        // TableToTableSet, " and goes on with the rest of ToString.
        QCOMPARE(MessageOf(operations.at(operation)),
                 QStringLiteral("TConvertSessionObjectFactory.") + operation +
                     QStringLiteral(" Error ConvertTypeOptions: ") + options->ToString());
        // ToString leads with the convert type, so every such message names it.
        QVERIFY(options->ToString().startsWith(QStringLiteral("ConvertType: ") + convertType +
                                               QStringLiteral(", ")));
    }

    void unregisteredFrameworkClassesRaiseTheRegistryMessage()
    {
        // A plain memory factory has none of the framework classes. The executor, set controllers
        // and dialogs all fail with the bare class name, unlike the unit-form full name used by
        // the class registry.
        auto factory = TConvertSessionObjectFactory::Create<TMemorySessionFactory>();
        QCOMPARE(MessageOf([&] { factory->NewSessionExecutor(QString()); }),
                 QStringLiteral("Can not find class type: TConvertSessionExecutor"));
        QCOMPARE(MessageOf([&] { factory->NewSourceSetController(*Type(QStringLiteral("TableToTable"))); }),
                 QStringLiteral("Can not find class type: T1ItemSourceSetController"));
        // Table and Summary still resolve to the name TPreviewSummaryDlg; only building it fails.
        QCOMPARE(MessageOf([&] { factory->NewDlg(QStringLiteral("Table"), QStringLiteral("Summary")); }),
                 QStringLiteral("Can not find class type: TPreviewSummaryDlg"));
        QVERIFY(!factory->IsFrameworkClassRegistered(QStringLiteral("TConvertUIPackage")));
    }

    void registrarMakesEachShapeFromItsArguments_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("completing");
        QTest::addColumn<bool>("withTypeOptions");
        // madeWith is the expected constructor trace, and empty means creation must fail.
        // WithTypeOptions with null type options fails with the same text as an unregistered
        // class.
        QTest::addColumn<QString>("madeWith");
        QTest::newRow("plain") << "Plain" << false << true << "()";
        QTest::newRow("type") << "WithType" << false << true << "(Txt)";
        QTest::newRow("type and set type") << "WithTypeAndSetType" << false << true << "(Txt, SetTypeNToN)";
        QTest::newRow("type options") << "WithTypeOptions" << false << true << "(TableToTable)";
        QTest::newRow("no type options") << "WithTypeOptions" << false << false << "";
        // Completed rows also check that Init received the factory.
        QTest::newRow("completed") << "WithType" << true << true << "(Txt)";
        QTest::newRow("completed without type options") << "WithTypeOptions" << true << false << "";
    }
    void registrarMakesEachShapeFromItsArguments()
    {
        QFETCH(QString, shape);
        QFETCH(bool, completing);
        QFETCH(bool, withTypeOptions);
        QFETCH(QString, madeWith);
        // A fresh factory per row, so each row registers TShapedObject under one shape only.
        auto factory = TConvertSessionObjectFactory::Create<TMemorySessionFactory>();
        TFrameworkClassRegistrar registrar(*factory, completing ? TFrameworkClassRegistrar::Completed
                                                                : TFrameworkClassRegistrar::NotCompleted);
        const std::map<QString, std::function<void()>> shapes = {
            {"Plain", [&] { registrar.Plain<TShapedObject>(); }},
            {"WithType", [&] { registrar.WithType<TShapedObject>(); }},
            {"WithTypeAndSetType", [&] { registrar.WithTypeAndSetType<TShapedObject>(); }},
            {"WithTypeOptions", [&] { registrar.WithTypeOptions<TShapedObject>(); }},
        };
        shapes.at(shape)();
        const auto options = Type(QStringLiteral("TableToTable"));
        TFrameworkClassArgs args;
        // All three argument fields are set, and each shape reads only what its constructor takes.
        // WithType, for example, gives (Txt) and ignores SetType.
        args.Type = QStringLiteral("Txt");
        args.SetType = QStringLiteral("SetTypeNToN");
        args.TypeOptions = withTypeOptions ? options.get() : nullptr;
        // Asked for as TObject, as the window layer's classes are: only the registrar completes.
        if (madeWith.isEmpty()) {
            const auto make = [&] {
                factory->NewFrameworkObject<TObject>(QStringLiteral("TShapedObject"), args);
            };
            QCOMPARE(MessageOf(make), QStringLiteral("Can not find class type: TShapedObject"));
            return;
        }
        const auto object = factory->NewFrameworkObject<TObject>(QStringLiteral("TShapedObject"), args);
        const auto &shaped = *TRttiUtil::Cast<TShapedObject>(object.get());
        QCOMPARE(shaped.MadeWith, madeWith);
        // With NotCompleted, Init is not called and CompletedBy stays null.
        QCOMPARE(shaped.CompletedBy, completing ? factory.get() : nullptr);
    }

    void dialogsByItemAndDialogType_data()
    {
        QTest::addColumn<QString>("itemType");
        QTest::addColumn<QString>("dlgType");
        QTest::addColumn<QString>("result");
        // The dialog depends on the item type and the dialog type together. Table and Query
        // summaries differ, and a set's convert dialog differs from a table's. An unknown pair
        // throws with both names.
        QTest::newRow("table summary") << "Table"
                                       << "Summary"
                                       << "TPreviewSummaryDlg";
        QTest::newRow("query summary") << "Query"
                                       << "Summary"
                                       << "TSimpleSummaryDlg";
        QTest::newRow("set output") << "TableSet"
                                    << "Convert"
                                    << "TOutputAllDlg";
        QTest::newRow("table output") << "Table"
                                      << "Convert"
                                      << "TOutputDlg";
        QTest::newRow("unknown") << "TableSet"
                                 << "Dest"
                                 << "Error ItemType/DlgType: TableSet/Dest";
    }
    void dialogsByItemAndDialogType()
    {
        QFETCH(QString, itemType);
        QFETCH(QString, dlgType);
        QFETCH(QString, result);
        QString answer;
        try {
            const std::unique_ptr<QObject> form = m_factory->NewDlg(itemType, dlgType);
            answer = form->objectName();
            // Forms come back without a parent, owned only by the returned unique_ptr.
            QVERIFY(form->parent() == nullptr);
        } catch (const Exception &e) {
            answer = e.Message();
        }
        QCOMPARE(answer, result);
    }

    void extensionsAreMatchedWithCaseOnlyForSupport()
    {
        // Support needs a lower-case .uld or .ula extension; either slash style works, and in
        // a.b.ula only the last dot counts. GetConvertTypeByExt, by contrast, maps .ULD to
        // TableToTable.
        QVERIFY(m_factory->IsConvertTypeSupported(QStringLiteral("C:\\work\\orders.uld")));
        QVERIFY(m_factory->IsConvertTypeSupported(QStringLiteral("/work/a.b.ula")));
        QVERIFY(!m_factory->IsConvertTypeSupported(QStringLiteral("/work/ORDERS.ULD")));
        QVERIFY(!m_factory->IsConvertTypeSupported(QStringLiteral("/work/orders")));
        QCOMPARE(m_factory->GetConvertTypeByExt(QStringLiteral(".ULD")), QStringLiteral("TableToTable"));
        QCOMPARE(m_factory->GetConvertTypeByExt(QStringLiteral(".txt")), QString());
        // Each convert type has a session file setting; an unknown type gets one with an empty
        // section.
        QCOMPARE(m_factory->GetSessionFileSetting(QStringLiteral("QueryToTable")).SubKey,
                 QStringLiteral("QuerySessions"));
        QCOMPARE(m_factory->GetSessionFileSetting(QStringLiteral("None")).Section, QString());
        // Json counts as a file source type and Table does not; the word for a TableSet's items is
        // tables.
        QVERIFY(TConvertSessionObjectFactory::IsFileSourceType(QStringLiteral("Json")));
        QVERIFY(!TConvertSessionObjectFactory::IsFileSourceType(QStringLiteral("Table")));
        QCOMPARE(TConvertSessionObjectFactory::GetItemWord(QStringLiteral("TableSet")),
                 QStringLiteral("tables"));
    }

    void fileWithoutSectionOpensByItsExtension()
    {
        // The file has no [Load] section, so the convert type comes from the .ula extension:
        // TableSetToTableSet, whose source type is TableSet.
        const QString fileName = File(QStringLiteral("bare.ula"), "[Other]\r\nKey=1\r\n");
        std::unique_ptr<TTaskSession> session = m_factory->NewSession(fileName);
        const auto *convert = TRttiUtil::Cast<TConvertSession>(session.get());
        QCOMPARE(convert->ConvertTypeOptions()->ConvertType, QStringLiteral("TableSetToTableSet"));
        QCOMPARE(convert->ConvertTypeOptions()->SourceType, QStringLiteral("TableSet"));
        QCOMPARE(session->FileName(), fileName);
    }

    void fileOfNoKnownKindFailsMakingItsSource()
    {
        // .txt maps to no convert type, so the source type stays empty and the source options
        // lookup fails with nothing before /SourceOptions.
        const QString fileName = File(QStringLiteral("bare.txt"), "[Other]\r\nKey=1\r\n");
        QCOMPARE(MessageOf([&] { m_factory->NewSession(fileName); }),
                 QStringLiteral("TConvertSessionObjectFactory.GetSourceTypeClass Result Empty Error "
                                "SourceType/ClassType: /SourceOptions"));
        // A file that does not exist throws EInOutError rather than an Exception with a message.
        QVERIFY_THROWS_EXCEPTION(EInOutError,
                                 m_factory->NewSession(m_dir.filePath(QStringLiteral("missing.uld"))));
    }

    void olderUnloadLayoutNamesItsDestinationType()
    {
        // An older layout: the destination is SelectFile, and its file type sits in an [Unload]
        // section.
        const QString fileName = File(QStringLiteral("old.uld"), "[Load]\r\nConvertType=TableToSelectFile\r\n"
                                                                 "SourceType=Table\r\nDestType=SelectFile\r\n"
                                                                 "[Unload]\r\nFileType=csv\r\n");
        // The destination type becomes "Txt", for which only file destination options exist.
        QCOMPARE(MessageOf([&] { m_factory->NewSession(fileName); }),
                 QStringLiteral("Cast Error: TObject to TDestOptions, Real type: TRecordedObject"));
    }

    void sessionFileRunHasTheLoadedSessionItsOutputerAndExecutor()
    {
        // Needs the run factory, since only it registers TConvertSessionExecutor.
        const auto factory = TConvertSessionObjectFactory::Create<TRunnableFactory>();
        const QString fileName = File(QStringLiteral("run.uld"), "[Load]\r\nConvertType=TableToTable\r\n"
                                                                 "SourceType=Table\r\nDestType=Table\r\n"
                                                                 "SourceTable=ORDERS\r\nDestTable=COPY\r\n");
        const TSessionFileRun run = factory->NewSessionFileRun(fileName, QStringLiteral("run.log"));
        QCOMPARE(run.Session->FileName(), fileName);
        QCOMPARE(run.Session->ConvertTypeOptions()->ConvertType, QStringLiteral("TableToTable"));
        // The description names the source and the destination as Memory: table, joined by CRLF.
        QCOMPARE(run.Session->Description(), QStringLiteral("From : Memory: ORDERS\r\nTo : Memory: COPY"));
        QCOMPARE(run.Outputer->LogFileName, QStringLiteral("run.log"));
        QCOMPARE(run.Executor->ClassName(), QStringLiteral("TConvertSessionExecutor"));
    }

    void sessionFileRunRefusesFilesThatWouldLoadBlank_data()
    {
        // NewSessionFileRun checks the file before loading, unlike NewSession, which opened
        // bare.ula without a [Load] section. Each message names the file path, which the test
        // fills in for %1.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("convert type of no kind")
            << "nowhere.uld"
            << QByteArray("[Load]\r\nConvertType=TableToNowhere\r\nSourceType=Table\r\nDestType=Nowhere\r\n")
            << "Unknown ConvertType in the session file %1: \"TableToNowhere\"";
        // bare.txt has no known extension, so the convert type is empty and is quoted as "".
        QTest::newRow("extension of no kind") << "bare.txt" << QByteArray("[Other]\r\nKey=1\r\n")
                                              << "Unknown ConvertType in the session file %1: \"\"";
        // other.uld gets its convert type from the extension, but the file lacks that kind's
        // [Load] section.
        QTest::newRow("without its kind's section") << "other.uld" << QByteArray("[Other]\r\nKey=1\r\n")
                                                    << "The session file %1 has no [Load] section";
        // Empty content means no file is written, so this path does not exist.
        QTest::newRow("missing") << "missing.uld" << QByteArray()
                                 << "Cannot read file \"%1\": it does not exist";
    }
    void sessionFileRunRefusesFilesThatWouldLoadBlank()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString fileName = content.isEmpty() ? m_dir.filePath(name) : File(name, content);
        const auto factory = TConvertSessionObjectFactory::Create<TRunnableFactory>();
        QCOMPARE(MessageOf([&] { factory->NewSessionFileRun(fileName, QStringLiteral("run.log")); }),
                 message.arg(fileName));
    }

    void outputerWritesToTheLogFile()
    {
        // The memory factory gives a TTestOutputer for a session file, not the run layer's
        // TLogConvertOutputer, but the outputer still keeps the log file name.
        const std::unique_ptr<TOutputer> outputer =
            m_factory->NewOutputer(QStringLiteral("a.uld"), QStringLiteral("run.log"));
        QCOMPARE(outputer->ClassName(), QStringLiteral("TTestOutputer"));
        QCOMPARE(outputer->LogFileName, QStringLiteral("run.log"));
    }
};

// Runs the tests without creating a GUI application object.
QTEST_GUILESS_MAIN(TestConvertSessionObjectFactory)
#include "tst_UConvertSessionObjectFactory.moc"
