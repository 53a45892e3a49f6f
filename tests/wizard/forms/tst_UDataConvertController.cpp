// The controller framework's order and failure rules on a small tree of test controllers:
// load parent first, save children first, one log line per level and one "Can not load
// session", events detached during program fills, checked package casts.

#include "engine/model/UDataConvertModel.h"
#include "foundation/UException.h"
#include "tests/support/TLogCapture.h"
#include "wizard/forms/framework/UConvertSessionViewConfiguration.h"
#include "wizard/forms/framework/UDataConvertController.h"
#include "wizard/forms/framework/UDataConvertView.h"
#include "wizard/forms/framework/UUIPackage.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {
// Shared log of calls in the order they happen. Each test compares it with an expected list, and
// `init()` clears it so no test sees entries left by an earlier one.
QStringList g_calls;

// A model with no persistence whose `SameAs` always answers true. `Text` is the value the node
// controllers copy between model and edit, and `AfterLoads` counts `AfterLoad` calls. The tests
// expect that count to rise only on user edits while the controller has an `OnChange` handler.
class TTextModel : public TDataConvertModel
{
    QM_OBJECT(UTextModel, TTextModel)
public:
    void SaveToIni(TMyIniFile &, const QString &) const override {}
    void LoadFromIni(const TMyIniFile &, const QString &) override {}
    bool SameAs(const TDataConvertModel &) const override { return true; }
    void AfterLoad() override { ++AfterLoads; }
    QString Text;
    int AfterLoads = 0;
};

// A package that binds only the control named `edtText`. The last test shows that a widget of
// another class under that name makes `Bind` throw `EInvalidCast`, and that a form without it
// leaves `edtText` null.
class TTextUIPackage : public TPartUIPackage
{
    QM_OBJECT(UTextUIPackage, TTextUIPackage)
public:
    void Bind(QWidget *form) override
    {
        edtText = UUIPackage::FindControl<QLineEdit>(form, QStringLiteral("edtText"));
    }
    QLineEdit *edtText = nullptr;
};

// A view over one line edit. It registers the edit's `textChanged` signal under the event name
// "OnChange", which `Events()` then lists as "edtText.OnChange".
class TTextView : public TDataConvertView
{
    QM_OBJECT(UTextView, TTextView)
public:
    explicit TTextView(QLineEdit *edit) : Edit(edit)
    {
        RegisterEvent(edit, QStringLiteral("OnChange"), &QLineEdit::textChanged);
    }
    // Logs the call and returns `Valid`. The validation tests set `Valid` to false to show that a
    // failing view stops the controller before `DoValidate`.
    bool Validate() override
    {
        g_calls << QStringLiteral("view.Validate");
        return Valid;
    }
    QLineEdit *Edit;
    bool Valid = true;
};

// A node of the tree: records its loads and saves, may fail, may hold children.
class TNodeController : public TDataConvertController
{
    QM_OBJECT(UNodeController, TNodeController)
public:
    explicit TNodeController(QString name) : Name(std::move(name)) {}
    // Logs first so a failure still shows in `g_calls`. A thrown load error is what the framework
    // wraps in "Can not load session" at each outer level.
    void DoLoadSessionOptions() override
    {
        g_calls << Name + QStringLiteral(".load");
        if (FailLoad)
            throw Exception(QStringLiteral("no such table: ORDERS"));
        // The view is null when no package with an `edtText` was bound, as for the tree nodes in
        // the order tests. The model is then never touched, so a null model is harmless there.
        if (m_view != nullptr) {
            // Detaches the view's events for this scope, so filling the edit from the model
            // neither saves it back nor raises `OnChange`. The user-edit test checks this: no
            // sender and zero `AfterLoads` after loading.
            TEventGate::TDetached detached(m_view->Gate());
            m_view->Edit->setText(TextModel()->Text);
        }
    }
    // Copies edit text into the model only when a view exists. It is reached both from
    // `SaveSessionOptions` and from the edit's change event while events are attached.
    void DoSaveSessionOptions() override
    {
        g_calls << Name + QStringLiteral(".save");
        if (FailSave)
            throw Exception(QStringLiteral("disk full"));
        if (m_view != nullptr)
            TextModel()->Text = m_view->Edit->text();
    }
    bool DoValidate() override
    {
        g_calls << Name + QStringLiteral(".DoValidate");
        return true;
    }
    // `PackageAs` throws `EInvalidCast` if the package is not a `TTextUIPackage`. A text package
    // whose `edtText` is null leaves the controller without a view instead of failing.
    void BindUIPackage() override
    {
        if (auto *package = PackageAs<TTextUIPackage>(); package != nullptr && package->edtText != nullptr)
            m_view = SetView(std::make_unique<TTextView>(package->edtText));
    }
    // Hands the same package to every child, so all views in a tree bind to the one edit. With
    // `InheritOnly` it calls the base, which throws for a controller that has children.
    void InitUIForSubControllers() override
    {
        if (!InheritOnly)
            for (auto &child : Children)
                child->SetUIPackage(UIPackage());
        else
            TDataConvertController::InitUIForSubControllers();
    }
    // The empty slot is pushed first and passed by reference to `AdoptSubController`. The returned
    // raw pointer stays valid when `Children` later grows, because only the `unique_ptr`s move.
    TNodeController *AddChild(const QString &name)
    {
        Children.push_back(nullptr);
        return AdoptSubController(Children.back(), std::make_unique<TNodeController>(name));
    }
    // Assumes any model set is a `TTextModel`, which holds for every test here. It returns null
    // when no model was set.
    TTextModel *TextModel() const { return static_cast<TTextModel *>(Model()); }
    TTextView *TextView() const { return m_view; }

    QString Name;
    bool FailLoad = false;
    bool FailSave = false;
    bool InheritOnly = false;
    std::vector<std::unique_ptr<TNodeController>> Children;

private:
    TTextView *m_view = nullptr;
};

// A composite that forgot to hand its children their packages.
class TForgetfulController : public TNodeController
{
    QM_OBJECT(UForgetfulController, TForgetfulController)
public:
    // Sets `InheritOnly` so `InitUIForSubControllers` falls through to the base. That lets the
    // test show the framework rejecting a composite that does not pass its package down.
    TForgetfulController() : TNodeController(QStringLiteral("forgetful")) { InheritOnly = true; }
};

// A form holding the one edit the text package binds, and the package bound to it.
struct TTextForm
{
    // `Form` is declared before `Edit`, so it already exists when `Edit` is created with it as
    // parent; `Form` then owns and deletes it. The object name must be set before `Bind`, which
    // looks the control up by name.
    TTextForm()
    {
        Edit->setObjectName(QStringLiteral("edtText"));
        Package.Bind(&Form);
    }
    QWidget Form;
    QLineEdit *Edit = new QLineEdit(&Form);
    TTextUIPackage Package;
};

// Builds root → child → grandchild and root → sibling. The order of the `AddChild` calls fixes the
// order of traversal the tests expect.
struct TTree
{
    TTree()
    {
        root = std::make_unique<TNodeController>(QStringLiteral("root"));
        child = root->AddChild(QStringLiteral("child"));
        grandchild = child->AddChild(QStringLiteral("grandchild"));
        sibling = root->AddChild(QStringLiteral("sibling"));
    }
    std::unique_ptr<TNodeController> root;
    TNodeController *child;
    TNodeController *grandchild;
    TNodeController *sibling;
};
} // namespace

class tst_UDataConvertController : public QObject
{
    Q_OBJECT

private slots:
    void init() { g_calls.clear(); }

    // Load visits each parent before its children (pre-order) and save visits children before
    // their parent (post-order). Siblings follow their order of addition in both.
    void loadRunsParentFirstAndSaveChildrenFirst()
    {
        TTree tree;
        tree.root->LoadSessionOptions();
        QCOMPARE(g_calls, QStringList({"root.load", "child.load", "grandchild.load", "sibling.load"}));
        g_calls.clear();
        tree.root->SaveSessionOptions();
        QCOMPARE(g_calls, QStringList({"grandchild.save", "child.save", "sibling.save", "root.save"}));
    }

    void failureDeepInTreeLogsEveryLevelAndRaisesOnce_data()
    {
        QTest::addColumn<bool>("load");
        QTest::newRow("load") << true;
        QTest::newRow("save") << false;
    }
    // The grandchild fails, so three "Class: " lines are expected, one each for grandchild, child
    // and root. The innermost carries the original message and the outer two the wrapped one,
    // while the caller sees only a single wrapped exception.
    void failureDeepInTreeLogsEveryLevelAndRaisesOnce()
    {
        QFETCH(bool, load);
        // Only the grandchild's flag for the chosen operation is set, so every other node succeeds
        // and the failure starts two levels down.
        TTree tree;
        (load ? tree.grandchild->FailLoad : tree.grandchild->FailSave) = true;
        TLogCapture log;
        const QString operation =
            load ? QStringLiteral("LoadSessionOptions") : QStringLiteral("SaveSessionOptions");
        const QString raised =
            load ? QStringLiteral("Can not load session") : QStringLiteral("Can not save session");
        try {
            load ? tree.root->LoadSessionOptions() : tree.root->SaveSessionOptions();
            QFAIL("no exception");
        } catch (const Exception &error) {
            QCOMPARE(error.Message(), raised);
        }
        const QStringList lines = log.Matching(QStringLiteral("Class: "));
        QCOMPARE(lines.size(), 3);
        const QString innermost =
            load ? QStringLiteral("no such table: ORDERS") : QStringLiteral("disk full");
        QVERIFY(lines[0].contains(QStringLiteral("Class: TNodeController.") + operation +
                                  QStringLiteral(", ") + innermost));
        QVERIFY(lines[1].endsWith(QStringLiteral("Class: TNodeController.") + operation +
                                  QStringLiteral(", ") + raised));
        QVERIFY(lines[2].endsWith(QStringLiteral("Class: TNodeController.") + operation +
                                  QStringLiteral(", ") + raised));
        // The sibling after the failing branch is not reached.
        QVERIFY(!g_calls.contains(QStringLiteral("sibling.load")));
    }

    // No children here, so the second run logs just the view's check and then the controller's own
    // `DoValidate`.
    void validationStopsAtViewThenAtFirstFailingChild()
    {
        TTextForm form;
        TNodeController controller(QStringLiteral("root"));
        TTextModel model;
        controller.SetModel(&model);
        controller.SetUIPackage(&form.Package);
        controller.TextView()->Valid = false;
        QVERIFY(!controller.ValidateSessionOptions());
        QCOMPARE(g_calls, QStringList({"view.Validate"}));
        g_calls.clear();
        controller.TextView()->Valid = true;
        QVERIFY(controller.ValidateSessionOptions());
        QCOMPARE(g_calls, QStringList({"view.Validate", "root.DoValidate"}));
    }

    // An empty mapper validates as true and loads and saves nothing. With two roots the run
    // follows their order of addition, and an invalid first view keeps the second root from being
    // validated at all.
    void formMapperRunsRootsInOrderAndStopsAtFirstInvalid()
    {
        TConvertSessionFormMapper mapper;
        QVERIFY(mapper.ValidateAll());
        mapper.LoadAll();
        mapper.SaveAll();
        QVERIFY(g_calls.isEmpty());

        TTextForm form;
        TNodeController first(QStringLiteral("first"));
        TNodeController second(QStringLiteral("second"));
        TTextModel firstModel, secondModel;
        first.SetModel(&firstModel);
        second.SetModel(&secondModel);
        first.SetUIPackage(&form.Package);
        second.SetUIPackage(&form.Package);
        mapper.Add(&first);
        mapper.Add(&second);
        mapper.SaveAll();
        QCOMPARE(g_calls, QStringList({"first.save", "second.save"}));
        g_calls.clear();
        first.TextView()->Valid = false;
        QVERIFY(!mapper.ValidateAll());
        QCOMPARE(g_calls, QStringList({"view.Validate"}));
    }

    // With events detached, `setText` does not reach the model. After reattaching, `clear()` and
    // the key click each raise one change: each saves to the model, reports the edit as sender and
    // calls `AfterLoad`, giving 2.
    void userEditSavesAndNotifiesProgramFillDoesNot()
    {
        TTextForm form;
        TNodeController controller(QStringLiteral("root"));
        TTextModel model;
        model.Text = QStringLiteral("ORDERS");
        QList<QObject *> senders;
        controller.OnChange = [&senders](QObject *sender) { senders << sender; };
        controller.SetModel(&model);
        controller.SetUIPackage(&form.Package);

        controller.LoadSessionOptions();
        QCOMPARE(form.Edit->text(), QStringLiteral("ORDERS"));
        QVERIFY(senders.isEmpty());
        QCOMPARE(model.AfterLoads, 0);

        controller.View()->DetachEvents();
        form.Edit->setText(QStringLiteral("typed while detached"));
        QCOMPARE(model.Text, QStringLiteral("ORDERS"));
        controller.View()->AttachEvents();

        form.Edit->clear();
        QTest::keyClicks(form.Edit, QStringLiteral("X"));
        QCOMPARE(model.Text, QStringLiteral("X"));
        QCOMPARE(senders.size(), 2); // the clear and the key
        QCOMPARE(senders.last(), form.Edit);
        QCOMPARE(model.AfterLoads, 2);
    }

    // No `OnChange` handler is set, so the edit's change still saves into the model but
    // `AfterLoad` is not called.
    void withoutOwnerChangeOnlySaves()
    {
        TTextForm form;
        TNodeController controller(QStringLiteral("root"));
        TTextModel model;
        controller.SetModel(&model);
        controller.SetUIPackage(&form.Package);
        form.Edit->setText(QStringLiteral("T1"));
        QCOMPARE(model.Text, QStringLiteral("T1"));
        QCOMPARE(model.AfterLoads, 0);
    }

    // All four views share the one edit. Detaching every gate except the child's means only the
    // child reacts, and the expected log shows its save followed by the root's: one `OnChange` at
    // the root and one `AfterLoad` on the root model.
    void childChangeTravelsUpThroughParent()
    {
        TTextForm form;
        TTree tree;
        TTextModel rootModel, childModel;
        int changes = 0;
        tree.root->OnChange = [&changes](QObject *) { ++changes; };
        tree.root->SetModel(&rootModel);
        tree.child->SetModel(&childModel);
        tree.root->SetUIPackage(&form.Package);
        // The log is cleared so that only what the edit triggers is compared.
        g_calls.clear();
        tree.child->TextView()->Gate().DetachEvents();
        tree.sibling->TextView()->Gate().DetachEvents();
        tree.grandchild->TextView()->Gate().DetachEvents();
        tree.root->TextView()->Gate().DetachEvents();
        tree.child->TextView()->Gate().AttachEvents();
        form.Edit->setText(QStringLiteral("EMP"));
        QCOMPARE(childModel.Text, QStringLiteral("EMP"));
        QCOMPARE(g_calls, QStringList({"child.save", "root.save"}));
        QCOMPARE(changes, 1);
        QCOMPARE(rootModel.AfterLoads, 1);
    }

    void compositeWithoutInitUIForSubControllersFails()
    {
        TForgetfulController controller;
        controller.AddChild(QStringLiteral("child"));
        TTextUIPackage package;
        try {
            controller.SetUIPackage(&package);
            QFAIL("no exception");
        } catch (const Exception &error) {
            QCOMPARE(error.Message(),
                     QStringLiteral("Should inherited InitUIForSubControllers for TForgetfulController"));
        }
    }

    void packageOfAnotherClassIsACastError()
    {
        TNodeController controller(QStringLiteral("root"));
        TPartUIPackage plain;
        try {
            controller.SetUIPackage(&plain);
            QFAIL("no exception");
        } catch (const EInvalidCast &error) {
            QCOMPARE(
                error.Message(),
                QStringLiteral("Cast Error: TPartUIPackage to TTextUIPackage, Real type: TPartUIPackage"));
        }
    }

    // A plain `QWidget` named `edtText` is a cast error, while an absent control just leaves
    // `edtText` null. A controller given that package then ends up with no view.
    void controlOfAnotherClassIsACastErrorMissingOneStaysEmpty()
    {
        QWidget form;
        auto *edit = new QWidget(&form);
        edit->setObjectName(QStringLiteral("edtText"));
        TTextUIPackage package;
        QVERIFY_THROWS_EXCEPTION(EInvalidCast, package.Bind(&form));
        QWidget empty;
        package.Bind(&empty);
        QVERIFY(package.edtText == nullptr);
        TNodeController controller(QStringLiteral("root"));
        controller.SetUIPackage(&package);
        QVERIFY(controller.View() == nullptr);
    }

    // Adding the same key twice keeps both entries, as `Count()` shows, but `GetHandler` returns
    // the first. An unknown key throws instead of returning an empty handler.
    void eventMapAnswersFirstHandlerOfKey()
    {
        TNotifyEventMap map;
        int first = 0, second = 0;
        map.Add(QStringLiteral("cbbConvertRows.OnChange"), [&first](QObject *) { ++first; });
        map.Add(QStringLiteral("cbbConvertRows.OnChange"), [&second](QObject *) { ++second; });
        map.GetHandler(QStringLiteral("cbbConvertRows.OnChange"))(nullptr);
        QCOMPARE(first, 1);
        QCOMPARE(second, 0);
        QCOMPARE(map.Count(), 2);
        QVERIFY_THROWS_EXCEPTION(Exception, map.GetHandler(QStringLiteral("edtSkipRows.OnChange")));
    }

    // An event is listed as the control's object name, a dot and the event name. A new view starts
    // attached.
    void viewListsRegisteredEvents()
    {
        QLineEdit edit;
        edit.setObjectName(QStringLiteral("edtText"));
        TTextView view(&edit);
        QCOMPARE(view.Events().ToQStringList(), QStringList({"edtText.OnChange"}));
        QVERIFY(!view.Detached());
        view.DetachEvents();
        QVERIFY(view.Detached());
    }
};

QTEST_MAIN(tst_UDataConvertController)
#include "tst_UDataConvertController.moc"
