// The item map of two sets as a composite of its three grid columns: the factory's columns
// for the set types become its children in order, each gets the page's package and the
// session's map, the run page learns the grid's column numbers from the destination column,
// and each change reaches the columns in the order the columns depend on each other.

#include "engine/model/UConvertTypeOptions.h"
#include "foundation/UException.h"
#include "tests/support/TTestSessionFactory.h"
#include "wizard/forms/UWizardFormsClassInit.h"
#include "wizard/forms/framework/UItemMapColumnConfig.h"
#include "wizard/forms/framework/UItemMapColumnControllers.h"
#include "wizard/forms/framework/UItemMapController.h"
#include "wizard/forms/framework/UItemMapUIPackage.h"
#include "wizard/framework/UNToNItemMapOptions.h"

#include <QTest>

namespace {
QStringList Calls;

template <typename Base> class TRecordingColumn : public Base
{
public:
    explicit TRecordingColumn(const QString &name) : m_name(name) {}
    void SetModel(TDataConvertModel *model) override
    {
        Base::SetModel(model);
        Calls << m_name + QStringLiteral(".SetModel");
    }
    void BindUIPackage() override { Calls << m_name + QStringLiteral(".Bind"); }
    void Record(const char *slot) { Calls << m_name + QLatin1Char('.') + QLatin1String(slot); }

private:
    QString m_name;
};

class TSourceColumn : public TRecordingColumn<TItemMapSourceColumnController>
{
public:
    TSourceColumn() : TRecordingColumn(QStringLiteral("source")) {}
    void FillFromSourceSet() override { Record("FillFromSourceSet"); }
};

class TDestColumn : public TRecordingColumn<TItemMapDestColumnController>
{
public:
    TDestColumn() : TRecordingColumn(QStringLiteral("dest")) {}
    void RefreshDestView() override { Record("RefreshDestView"); }
    void DestSetChanged(QObject *) override { Record("DestSetChanged"); }
    void ResolveNewItems() override { Record("ResolveNewItems"); }
    // A grid of another layout than the page form's.
    int StateColumn() const override { return 6; }
};

class TFieldsColumn : public TRecordingColumn<TItemMapFiledsConfigColumnController>
{
public:
    TFieldsColumn() : TRecordingColumn(QStringLiteral("fields")) {}
    void BuildDefaultFieldMaps() override { Record("BuildDefaultFieldMaps"); }
};

class TColumnsFactory : public TTestSessionFactory
{
public:
    QStringList Asked;
    std::unique_ptr<TObject> NewItemMapSourceColumnController(const QString &type) override
    {
        Asked << QStringLiteral("source ") + type;
        return std::make_unique<TSourceColumn>();
    }
    std::unique_ptr<TObject> NewItemMapDestColumnController(const QString &type) override
    {
        Asked << QStringLiteral("dest ") + type;
        return std::make_unique<TDestColumn>();
    }
    std::unique_ptr<TObject> NewItemMapFiledsConfigColumnController(const QString &type) override
    {
        Asked << QStringLiteral("fields ") + type;
        return std::make_unique<TFieldsColumn>();
    }

protected:
    void RegisterClasses() override { UWizardFormsClassInit::RegisterClasses(*this); }
};

class TOtherModel : public TDataConvertModel
{
public:
    void SaveToIni(TMyIniFile &, const QString &) const override {}
    void LoadFromIni(const TMyIniFile &, const QString &) override {}
    bool SameAs(const TDataConvertModel &) const override { return true; }
};
} // namespace

class TestItemMapController : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TColumnsFactory> m_factory;
    std::unique_ptr<TConvertTypeOptions> m_typeOptions;

    std::unique_ptr<TNToNItemMapController> NewController()
    {
        auto object = m_factory->NewItemMapController(*m_typeOptions);
        auto *controller = dynamic_cast<TNToNItemMapController *>(object.get());
        if (controller == nullptr)
            return nullptr;
        object.release();
        return std::unique_ptr<TNToNItemMapController>(controller);
    }

private slots:
    void init()
    {
        Calls.clear();
        m_factory = TConvertSessionObjectFactory::Create<TColumnsFactory>();
        m_typeOptions = TConvertTypeOptions::NewFromConvertType(QStringLiteral("TableSetToTableSet"));
    }

    void factoryMakesTheCompositeOfTheSetTypesColumns()
    {
        auto controller = NewController();
        QVERIFY(controller != nullptr);
        QCOMPARE(m_factory->Asked,
                 (QStringList{QStringLiteral("source TableSet"), QStringLiteral("dest TableSet"),
                              QStringLiteral("fields TableSet")}));
        const auto &children = controller->SubControllers();
        QCOMPARE(children.size(), size_t(3));
        QCOMPARE(children[0], controller->SourceColumnController());
        QCOMPARE(children[1], controller->DestColumnController());
        QCOMPARE(children[2], controller->FieldsConfigColumnController());
        // The columns' edits stay on the page.
        for (TDataConvertController *child : children)
            QVERIFY(!child->OnChange);

        auto oneToOne = TConvertTypeOptions::NewFromConvertType(QStringLiteral("TableToTable"));
        QCOMPARE(m_factory->NewItemMapController(*oneToOne)->ClassName(),
                 QStringLiteral("TNullItemMapController"));
    }

    void columnsShareThePackageAndTheMap()
    {
        auto controller = NewController();
        TNToNItemMapOptions map(*m_typeOptions);
        controller->SetModel(&map);
        TItemMapUIPackage package;
        controller->SetUIPackage(&package);

        QCOMPARE(controller->ItemMapOptions(), &map);
        QCOMPARE(controller->Package(), &package);
        for (TDataConvertController *child : controller->SubControllers()) {
            QCOMPARE(child->Model(), static_cast<TDataConvertModel *>(&map));
            QCOMPARE(child->UIPackage(), static_cast<TPartUIPackage *>(&package));
        }
        QCOMPARE(Calls, (QStringList{QStringLiteral("source.SetModel"), QStringLiteral("dest.SetModel"),
                                     QStringLiteral("fields.SetModel"), QStringLiteral("source.Bind"),
                                     QStringLiteral("dest.Bind"), QStringLiteral("fields.Bind")}));
        const TItemMapColumnConfig &config = *package.ColumnConfig();
        QCOMPARE(config.SourceColumn, 1);
        QCOMPARE(config.StateColumn, 6);
        QCOMPARE(config.RowsColumn, 5);
        QCOMPARE(config.DestColumn, 2);
    }

    void otherModelOrPackageIsTheCastError_data()
    {
        QTest::addColumn<bool>("wrongModel");
        QTest::addColumn<QString>("message");
        QTest::newRow("model") << true
                               << QStringLiteral(
                                      "Cast Error: TDataConvertModel to TNToNItemMapOptions, Real type: ");
        QTest::newRow("package") << false
                                 << QStringLiteral(
                                        "Cast Error: TPartUIPackage to TItemMapUIPackage, Real type: "
                                        "TPartUIPackage");
    }
    void otherModelOrPackageIsTheCastError()
    {
        QFETCH(bool, wrongModel);
        QFETCH(QString, message);
        auto controller = NewController();
        TOtherModel other;
        TPartUIPackage plain;
        try {
            if (wrongModel)
                controller->SetModel(&other);
            else
                controller->SetUIPackage(&plain);
            QFAIL("no cast error");
        } catch (const Exception &error) {
            QVERIFY2(error.Message().startsWith(message), qPrintable(error.Message()));
        }
    }

    void changesReachTheColumnsInOrder_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("source") << 0
                                << QStringList{QStringLiteral("source.FillFromSourceSet"),
                                               QStringLiteral("dest.RefreshDestView"),
                                               QStringLiteral("fields.BuildDefaultFieldMaps")};
        QTest::newRow("destination") << 1
                                     << QStringList{QStringLiteral("dest.DestSetChanged"),
                                                    QStringLiteral("fields.BuildDefaultFieldMaps")};
        QTest::newRow("after the run") << 2 << QStringList{QStringLiteral("dest.ResolveNewItems")};
    }
    void changesReachTheColumnsInOrder()
    {
        QFETCH(int, change);
        QFETCH(QStringList, calls);
        auto controller = NewController();
        if (change == 0)
            controller->SourceChanged();
        else if (change == 1)
            controller->DestChanged(nullptr);
        else
            controller->AfterConvert();
        QCOMPARE(Calls, calls);
    }
};

QTEST_MAIN(TestItemMapController)
#include "tst_UItemMapController.moc"
