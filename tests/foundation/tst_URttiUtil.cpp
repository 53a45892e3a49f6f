/*
 * Tests a registry that creates objects from a unit-qualified class name and casts between them
 * with checks. initTestCase registers every helper class first, and that registration is global
 * state the later test functions depend on, so it must run before them. The tests follow creation
 * by name, creation of QObject-based components under an owner, the error that is both logged and
 * raised for an unknown name, and the text EInvalidCast carries, which names the declared source
 * type, the target type and the real type.
 */
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UMemoryLogAppender.h"
#include "foundation/URttiUtil.h"

#include <QTest>

namespace {
// Gives a virtual Kind, so a test can tell which class a name really produced when it only holds a
// base pointer.
class TBaseHelper : public TObject
{
    QM_OBJECT(UTestHelpers, TBaseHelper)
public:
    virtual QString Kind() const { return QStringLiteral("base"); }
};

// Declares no constructor of its own: created through the inherited one, still itself.
class TDerivedHelper : public TBaseHelper
{
    QM_OBJECT(UTestHelpers, TDerivedHelper)
public:
    QString Kind() const override { return QStringLiteral("derived"); }
};

// Registered under a different unit and unrelated to the helpers, so casts to a helper type must
// fail on it.
class TOtherThing : public TObject
{
    QM_OBJECT(UTestOther, TOtherThing)
};
} // namespace

class TTestComponent : public QObject
{
    Q_OBJECT
public:
    static QString staticQualifiedName() { return QStringLiteral("UTestComponents.TTestComponent"); }
    // Takes the owner that CreateComponent passes on; the test checks it as the component's
    // parent.
    explicit TTestComponent(QObject *owner) : QObject(owner) {}
};

class TestRttiUtil : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TRttiUtil::RegisterClass<TBaseHelper>();
        TRttiUtil::RegisterClass<TDerivedHelper>();
        // A second registration of the same class is expected to pass without an exception, or
        // initTestCase would fail before any test runs.
        TRttiUtil::RegisterClass<TDerivedHelper>();
        TRttiUtil::RegisterClass<TOtherThing>();
        TRttiUtil::RegisterComponentClass<TTestComponent>();
    }

    void createsComponentWithItsOwner()
    {
        QObject owner;
        auto *component = TRttiUtil::CreateComponent<TTestComponent>(QStringLiteral("UTestComponents.TTestComponent"), &owner);
        QCOMPARE(component->parent(), &owner);
        // A component class cannot be made through CreateObject, and a plain object class cannot
        // be made through CreateComponent; each mixed call raises EInvalidCast.
        QVERIFY_THROWS_EXCEPTION(EInvalidCast, TRttiUtil::CreateObject(QStringLiteral("UTestComponents.TTestComponent")));
        QVERIFY_THROWS_EXCEPTION(EInvalidCast, TRttiUtil::CreateComponent(QStringLiteral("UTestOther.TOtherThing"), &owner));
    }

    void createsTheNamedClass()
    {
        // The name chooses the derived class, while the template argument only fixes the returned
        // pointer type, so Kind dispatches to the derived override.
        auto helper = TRttiUtil::CreateObject<TBaseHelper>(QStringLiteral("UTestHelpers.TDerivedHelper"));
        QCOMPARE(helper->Kind(), QStringLiteral("derived"));
        QCOMPARE(helper->ClassName(), QStringLiteral("TDerivedHelper"));
    }

    void unknownNameIsLoggedAndRaised()
    {
        TMemoryLogAppender capture;
        capture.SetErrorLevel();
        // The appender is attached only around the failing call and removed before its text is
        // read, so the global log no longer refers to this stack object afterwards.
        TLog::Global()->AddAppender(&capture);
        try {
            TRttiUtil::CreateObject(QStringLiteral("UNowhere.TNothing"));
            QFAIL("no exception");
        } catch (const Exception &e) {
            QCOMPARE(e.Message(), QStringLiteral("Can not find class type: UNowhere.TNothing"));
        }
        TLog::Global()->RemoveAppender(&capture);
        QVERIFY(capture.GetText().contains(QStringLiteral("[error]\tCan not find class type: UNowhere.TNothing")));
    }

    void castToUnrelatedClassNamesAllThree()
    {
        try {
            TRttiUtil::CreateObject<TBaseHelper>(QStringLiteral("UTestOther.TOtherThing"));
            QFAIL("no exception");
        } catch (const EInvalidCast &e) {
            // The source side reads TObject because creation by name yields a TObject before the
            // cast, while the real type is taken from the object itself.
            QCOMPARE(e.Message(), QStringLiteral("Cast Error: TObject to TBaseHelper, Real type: TOtherThing"));
        }
    }

    void castFromDeclaredBaseNamesThatBase()
    {
        TBaseHelper base;
        TBaseHelper *reference = &base;
        try {
            // The message names TBaseHelper, the static type of the pointer passed in, not
            // TObject.
            TRttiUtil::Cast<TDerivedHelper>(reference);
            QFAIL("no exception");
        } catch (const EInvalidCast &e) {
            QCOMPARE(e.Message(), QStringLiteral("Cast Error: TBaseHelper to TDerivedHelper, Real type: TBaseHelper"));
        }
        TDerivedHelper derived;
        reference = &derived;
        QCOMPARE(TRttiUtil::Cast<TDerivedHelper>(reference), &derived);
    }

    void emptyReferenceCastsToEmpty()
    {
        TObject *nothing = nullptr;
        // A null pointer comes back as null instead of raising.
        QCOMPARE(TRttiUtil::Cast<TBaseHelper>(nothing), nullptr);
    }
};

QTEST_GUILESS_MAIN(TestRttiUtil)
#include "tst_URttiUtil.moc"
