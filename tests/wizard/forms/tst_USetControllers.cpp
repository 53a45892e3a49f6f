// The N-item set controllers over stub choices and containers: a file set's choice gives
// the source part its first item, a container's edit travels up as a change of the set, a
// source change reaches the container, View reaches the destination part kept apart, and a
// model or package of the wrong class is a cast error.

#include "tests/wizard/forms/TStubWizard.h"
#include "wizard/forms/framework/UDestSetControllers.h"
#include "wizard/forms/framework/UFormsObjects.h"
#include "wizard/forms/framework/USourceSetControllers.h"
#include "wizard/framework/UDestSetContainOptions.h"
#include "wizard/framework/UNItemDestSetOptions.h"
#include "wizard/framework/UNItemSourceSetOptions.h"
#include "wizard/framework/USourceSetChoiceOptions.h"

#include <QTest>

namespace {
// Stub choice model for the file set: its items come from the comma text of the form's edit, and
// ConfigSourceOptions gives the source options the name of the item at the index passed in.
class TStubChoiceOptions : public TSourceSetChoiceOptions
{
    QM_OBJECT(UStubChoiceOptions, TStubChoiceOptions)
public:
    void SaveToIni(TMyIniFile &, const QString &) const override {}
    void LoadFromIni(const TMyIniFile &, const QString &) override {}
    bool SameAs(const TDataConvertModel &) const override { return true; }
    // With no items this returns an empty QString instead of indexing, so a model that is read
    // before any edit does not fail.
    QString GetFirstItem() const override { return Items.IsEmpty() ? QString() : Items[0]; }
    int GetItemCount() const override { return Items.Count(); }
    // The index is used as given, so callers keep it from 0 to GetItemCount() - 1; the first test
    // expects index 0 to make "a.csv" the source's item name.
    void ConfigSourceOptions(TSourceOptions &options, int index) override
    {
        options.SetSourceName(Items[index]);
    }
    int IndexOfItem(const QString &name) const override { return Items.IndexOf(name); }
    const TStringList &GetItems() const override { return Items; }
    QString GetSchemaName() const override { return QStringLiteral("files"); }
    TStringList Items;
};

// The choice controller and the container controller both use this one package, so in either test
// the edit named "edtItems" on TForm drives the part under test.
class TStubLinePackage : public TPartUIPackage
{
    QM_OBJECT(UStubLinePackage, TStubLinePackage)
public:
    void Bind(QWidget *form) override
    {
        Edit = UUIPackage::FindControl<QLineEdit>(form, QStringLiteral("edtItems"));
    }
    QLineEdit *Edit = nullptr;
};

class TStubChoiceController : public TDataConvertController
{
    QM_OBJECT(UStubChoiceController, TStubChoiceController)
public:
    // PackageAs casts the package that was set, so this runs only once a TStubLinePackage is in
    // place; SetView takes the view's ownership and hands back a plain pointer to it.
    void BindUIPackage() override
    {
        m_view = SetView(std::make_unique<TStubEditView>(PackageAs<TStubLinePackage>()->Edit));
    }
    // The comma text turns into the item list: typing "a.csv,b.csv" gives two items, and the first
    // test reads that back as a count of 2.
    void DoSaveSessionOptions() override
    {
        TRttiUtil::Cast<TStubChoiceOptions>(Model())->Items.SetCommaText(m_view->Edit->text());
    }

private:
    // Borrowed from the view that SetView owns; it stays valid as long as the base class keeps
    // that view.
    TStubEditView *m_view = nullptr;
};

// Stub container model that holds only the schema text typed into the form.
class TStubContainOptions : public TDestSetContainOptions
{
    QM_OBJECT(UStubContainOptions, TStubContainOptions)
public:
    void SaveToIni(TMyIniFile &, const QString &) const override {}
    void LoadFromIni(const TMyIniFile &, const QString &) override {}
    bool SameAs(const TDataConvertModel &) const override { return true; }
    void ConfigDestOptions(TDestOptions &, const TReferableItems &) override {}
    QString GetSchemaName() const override { return Schema; }
    QString Schema;
};

class TStubContainController : public TDestSetContainController
{
    QM_OBJECT(UStubContainController, TStubContainController)
public:
    void BindUIPackage() override
    {
        m_view = SetView(std::make_unique<TStubEditView>(PackageAs<TStubLinePackage>()->Edit));
    }
    // The whole edit text becomes the schema, so typing "HR" leaves Schema equal to "HR", as the
    // second test checks.
    void DoSaveSessionOptions() override
    {
        TRttiUtil::Cast<TStubContainOptions>(Model())->Schema = m_view->Edit->text();
    }
    // Logs the call together with the source's item name, so a test can see that a source change
    // reached the container; with source "ORDERS" it logs "contain.SourceChanged ORDERS".
    void SourceChanged(TSourceOptions *sourceOptions) override
    {
        StubCalls() << QStringLiteral("contain.SourceChanged ") + sourceOptions->GetItemName();
    }

private:
    TStubEditView *m_view = nullptr;
};

// Factory that adds the stub classes on top of the base stub session classes and links them, by
// class name, to the kinds the set controllers ask for.
class TSetsFactory : public TStubSessionFactory
{
protected:
    void RegisterClasses() override
    {
        // The base registration runs first because the plain source kinds below name the base
        // factory's stub classes "StubSourceUIPackage" and "StubSourceController".
        TStubSessionFactory::RegisterClasses();
        TRttiUtil::RegisterClass<TStubChoiceOptions>();
        TRttiUtil::RegisterClass<TStubLinePackage>();
        TRttiUtil::RegisterClass<TStubChoiceController>();
        TRttiUtil::RegisterClass<TStubContainOptions>();
        TRttiUtil::RegisterClass<TStubContainController>();
        namespace Kind = UConvertSessionObjectFactory;
        const QString txt = QStringLiteral("Txt");
        // For source type "Txt", only the set choice parts are stubs from this file; the single
        // source part inside the set still comes from the base stubs.
        RegisterSourceTypeClass(txt, Kind::SourceSetChoiceOptions, QStringLiteral("StubChoiceOptions"));
        RegisterSourceTypeClass(txt, Kind::SourceSetChoiceUIPackage, QStringLiteral("StubLinePackage"));
        RegisterSourceTypeClass(txt, Kind::SourceSetChoiceController, QStringLiteral("StubChoiceController"));
        RegisterSourceTypeClass(txt, Kind::SourceUIPackage, QStringLiteral("StubSourceUIPackage"));
        RegisterSourceTypeClass(txt, Kind::SourceController, QStringLiteral("StubSourceController"));
        const QString table = QStringLiteral("Table");
        // For destination type "Table", only the container parts are stubbed, and they reuse the
        // same line package as the choice side.
        RegisterDestTypeClass(table, Kind::DestSetContainOptions, QStringLiteral("StubContainOptions"));
        RegisterDestTypeClass(table, Kind::DestSetContainUIPackage, QStringLiteral("StubLinePackage"));
        RegisterDestTypeClass(table, Kind::DestSetContainController, QStringLiteral("StubContainController"));
    }
};

// Minimal form for packages to bind to: its line edits are found by object name, so the names must
// match what the packages look up.
struct TForm
{
    TForm()
    {
        items = new QLineEdit(&widget);
        items->setObjectName(QStringLiteral("edtItems"));
        source = new QLineEdit(&widget);
        source->setObjectName(QStringLiteral("edtSourceTable"));
    }
    QWidget widget;
    QLineEdit *items;
    QLineEdit *source;
};

// Makes a framework object by class name with the given type and optional set type and takes it as
// T; the destination and one-item calls leave setType as an empty QString.
template <typename T>
std::unique_ptr<T> Framework(TConvertSessionObjectFactory &factory, const QString &name, const QString &type,
                             const QString &setType = QString())
{
    TFrameworkClassArgs args;
    args.Type = type;
    args.SetType = setType;
    return UFormsObjects::Take<T>(factory.NewFrameworkObject<TObject>(name, args));
}
} // namespace

class tst_USetControllers : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSetsFactory> m_factory;

private slots:
    // One factory serves every test, and init clears StubCalls, so each test sees only the calls
    // it made itself.
    void initTestCase() { m_factory = TConvertSessionObjectFactory::Create<TSetsFactory>(); }
    void init() { StubCalls().clear(); }

    void fileSetChoiceGivesSourcePartItsFirstItem()
    {
        auto options =
            std::make_unique<TNItemSourceSetOptions>(QStringLiteral("Txt"), QStringLiteral("SetTypeNTo1"));
        // The options are given the factory before SetModel, so the set's choice and source parts
        // exist before the controller reads them.
        options->Init(*m_factory);
        auto controller =
            Framework<TNItemSourceSetController>(*m_factory, QStringLiteral("TNItemSourceSetController"),
                                                 QStringLiteral("Txt"), QStringLiteral("SetTypeNTo1"));
        auto package =
            Framework<TNItemSourceSetUIPackage>(*m_factory, QStringLiteral("TNItemSourceSetUIPackage"),
                                                QStringLiteral("Txt"), QStringLiteral("SetTypeNTo1"));
        QCOMPARE(package->SourcePackage()->SetType(), QStringLiteral("SetTypeNTo1"));
        QCOMPARE(controller->SourceController()->SetType(), QStringLiteral("SetTypeNTo1"));
        // The N-item source set controller holds two sub-controllers here, while the destination
        // test further down expects only one.
        QCOMPARE(int(controller->SubControllers().size()), 2);
        TForm form;
        package->Bind(&form.widget);
        controller->SetModel(options.get());
        controller->SetUIPackage(package.get());

        // Each typed key changes the edit; once typing ends the choice holds two items, and the
        // source options carry the first one.
        QTest::keyClicks(form.items, QStringLiteral("a.csv,b.csv"));
        QCOMPARE(options->ChoiceOptions()->GetItemCount(), 2);
        QCOMPARE(options->SourceOptions()->GetItemName(), QStringLiteral("a.csv"));
    }

    void containerEditIsAChangeOfTheSet()
    {
        // A TableToTable source set has memory source options, and its name "ORDERS" is what the
        // container stub should log on SourceChanged.
        auto sourceSet = m_factory->NewSourceSetOptions(
            *TConvertTypeOptions::NewFromConvertType(QStringLiteral("TableToTable")));
        static_cast<TMemorySourceOptions *>(sourceSet->SourceOptions())
            ->SetSourceName(QStringLiteral("ORDERS"));
        auto options = std::make_unique<TNItemDestSetOptions>(QStringLiteral("Table"));
        options->Init(*m_factory);
        auto controller = Framework<TNItemDestSetController>(
            *m_factory, QStringLiteral("TNItemDestSetController"), QStringLiteral("Table"));
        auto package = Framework<TNItemDestSetUIPackage>(*m_factory, QStringLiteral("TNItemDestSetUIPackage"),
                                                         QStringLiteral("Table"));
        TForm form;
        package->Bind(&form.widget);
        int changes = 0;
        // Counts every change the set controller reports, so the test can see that container edits
        // travel up as changes of the set.
        controller->OnChange = [&changes](QObject *) { ++changes; };
        controller->SetModel(options.get());
        controller->SetSourceSetOptions(sourceSet.get());
        controller->SetUIPackage(package.get());
        // The destination part is kept apart: not a sub-controller, bound to nothing.
        QCOMPARE(int(controller->SubControllers().size()), 1);

        QTest::keyClicks(form.items, QStringLiteral("HR"));
        QCOMPARE(static_cast<TStubContainOptions *>(options->ContainOptions())->Schema, QStringLiteral("HR"));
        // Two key clicks for "HR" give two reported changes, one for each edit of the container.
        QCOMPARE(changes, 2);
        // The source set's options are passed on to the container stub, which logs their item
        // name.
        controller->SourceChanged();
        QCOMPARE(StubCalls(), QStringList({"contain.SourceChanged ORDERS"}));
        // The destination part is not bound to any form, so its table is set directly on the model
        // before View is called.
        static_cast<TMemoryDestOptions *>(options->DestOptions())->Table = QStringLiteral("HR.ORDERS");
        controller->View();
        // last() is used because View adds its own entry after the earlier SourceChanged entry.
        QCOMPARE(StubCalls().last(), QStringLiteral("dest.View HR.ORDERS"));
    }

    void modelOrPackageOfAnotherClassIsACastError()
    {
        auto typeOptions = TConvertTypeOptions::NewFromConvertType(QStringLiteral("TableToTable"));
        // A one-item source set built from TableToTable is not a TNItemSourceSetOptions, so
        // handing it to the N-item controller must throw.
        auto oneItemSet = m_factory->NewSourceSetOptions(*typeOptions);
        auto controller =
            Framework<TNItemSourceSetController>(*m_factory, QStringLiteral("TNItemSourceSetController"),
                                                 QStringLiteral("Txt"), QStringLiteral("SetTypeNToN"));
        try {
            controller->SetModel(oneItemSet.get());
            QFAIL("no exception");
        } catch (const EInvalidCast &error) {
            // Only the start of the message is checked; the check prints the full message if it
            // fails.
            QVERIFY2(error.Message().startsWith(
                         QStringLiteral("Cast Error: TDataConvertModel to TNItemSourceSetOptions")),
                     qPrintable(error.Message()));
        }
        auto destController = Framework<TNItemDestSetController>(
            *m_factory, QStringLiteral("TNItemDestSetController"), QStringLiteral("Table"));
        // A plain TPartUIPackage is not the N-item destination package class, so SetUIPackage
        // throws EInvalidCast.
        TPartUIPackage plain;
        QVERIFY_THROWS_EXCEPTION(EInvalidCast, destController->SetUIPackage(&plain));
    }

    void oneItemSetReportsSetTypeOneToOne()
    {
        // The one-item controller is made without a set type, yet its source part still reports
        // "SetType1To1".
        auto controller = Framework<T1ItemSourceSetController>(
            *m_factory, QStringLiteral("T1ItemSourceSetController"), QStringLiteral("Table"));
        QCOMPARE(controller->SourceController()->SetType(), QStringLiteral("SetType1To1"));
    }
};

QTEST_MAIN(tst_USetControllers)
#include "tst_USetControllers.moc"
