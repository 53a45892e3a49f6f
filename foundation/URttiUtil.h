#pragma once
// Creation by unit-qualified class name ("UOracleDBHelper.TOracleDBHelper") and checked
// casts. Each library registers its classes from its own init function at start-up:
// static self-registration could be dropped by the linker from a static library.

#include "foundation/UException.h"
#include "foundation/UObject.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class TRttiUtil
{
public:
    using ObjectFactory = std::function<TObject *()>;
    using ComponentFactory = std::function<QObject *(QObject *owner)>;

    // Registers T under T::staticQualifiedName(); registering twice is harmless.
    template<typename T>
    static void RegisterClass()
    {
        RegisterObjectFactory(T::staticQualifiedName(), [] { return static_cast<TObject *>(new T()); });
    }
    // Components are built with their owner (Qt parent) as the one argument.
    template<typename T>
    static void RegisterComponentClass()
    {
        RegisterComponentFactory(T::staticQualifiedName(),
                                 [](QObject *owner) { return static_cast<QObject *>(new T(owner)); });
    }
    static void RegisterObjectFactory(const QString &qualifiedName, ObjectFactory factory);
    static void RegisterComponentFactory(const QString &qualifiedName, ComponentFactory factory);
    static bool IsRegistered(const QString &qualifiedName);

    // Logs and raises "Can not find class type: " + name for an unregistered name.
    static std::unique_ptr<TObject> CreateObject(const QString &qualifiedName);
    // The caller owns the result unless the owner does (Qt parent).
    static QObject *CreateComponent(const QString &qualifiedName, QObject *owner);

    template<typename T>
    static std::unique_ptr<T> CreateObject(const QString &qualifiedName)
    {
        std::unique_ptr<TObject> object = CreateObject(qualifiedName);
        T *result = Cast<T>(object.get());
        object.release();
        return std::unique_ptr<T>(result);
    }

    template<typename T>
    static T *CreateComponent(const QString &qualifiedName, QObject *owner)
    {
        QObject *component = CreateComponent(qualifiedName, owner);
        T *result = qobject_cast<T *>(component);
        if (result == nullptr) {
            const QString actual = QString::fromLatin1(component->metaObject()->className());
            if (component->parent() == nullptr)
                delete component;
            throw EInvalidCast(CastErrorText(QStringLiteral("TComponent"),
                                             QString::fromLatin1(T::staticMetaObject.className()),
                                             actual));
        }
        return result;
    }

    // Checked cast: empty stays empty; another class raises
    // "Cast Error: <from> to <to>, Real type: <actual>".
    template<typename TTo, typename TFrom>
    static TTo *Cast(TFrom *object)
    {
        if (object == nullptr)
            return nullptr;
        if (auto *result = dynamic_cast<TTo *>(object))
            return result;
        throw EInvalidCast(CastErrorText(TFrom::staticClassName(), TTo::staticClassName(),
                                         object->ClassName()));
    }

    static QString CastErrorText(const QString &from, const QString &to, const QString &actual);
};
