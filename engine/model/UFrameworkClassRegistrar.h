#pragma once
// The registration units' way to give a session object factory its framework classes.

#include "engine/model/UConvertSessionObjectFactory.h"

#include <memory>

// Registers framework classes under their class names by the arguments their constructors
// take, so a registration unit names each class on one line:
//     registrar.WithType<T1ItemSourceSetOptions>();
// A completing registrar calls Init(factory) on each object before its creator returns it:
// the factory completes an object only as the class it was asked for, and the window
// layer's classes are asked for as TObject.
class TFrameworkClassRegistrar
{
public:
    enum TCompletion
    {
        NotCompleted,
        Completed
    };

    explicit TFrameworkClassRegistrar(TConvertSessionObjectFactory &factory,
                                      TCompletion completion = NotCompleted)
        : m_factory(factory), m_completion(completion)
    {}

    template <typename T> void Plain()
    {
        With<T>([](const TFrameworkClassArgs &) { return std::make_unique<T>(); });
    }
    template <typename T> void WithType()
    {
        With<T>([](const TFrameworkClassArgs &args) { return std::make_unique<T>(args.Type); });
    }
    template <typename T> void WithTypeAndSetType()
    {
        With<T>([](const TFrameworkClassArgs &args) { return std::make_unique<T>(args.Type, args.SetType); });
    }
    // Nothing without the options, which the factory reports as the class not found.
    template <typename T> void WithTypeOptions()
    {
        With<T>([](const TFrameworkClassArgs &args) -> std::unique_ptr<T> {
            if (args.TypeOptions == nullptr)
                return nullptr;
            return std::make_unique<T>(*args.TypeOptions);
        });
    }
    // make: (const TFrameworkClassArgs &) -> std::unique_ptr<T>, null for arguments T cannot take.
    template <typename T, typename Make> void With(Make make)
    {
        TConvertSessionObjectFactory *factory = &m_factory;
        const bool complete = m_completion == Completed;
        m_factory.RegisterFrameworkClass<T>(
            [factory, complete, make](const TFrameworkClassArgs &args) -> std::unique_ptr<TObject> {
                std::unique_ptr<T> object = make(args);
                if constexpr (requires(T & o, TConvertSessionObjectFactory & f) { o.Init(f); }) {
                    if (object != nullptr && complete)
                        object->Init(*factory);
                }
                return object;
            });
    }

private:
    TConvertSessionObjectFactory &m_factory;
    TCompletion m_completion;
};
