#pragma once
// Qt signals a change whenever the program itself fills or selects a control; the design's
// views expect only the person's edits to reach their change handlers. A view registers the
// signals that mean "the user changed this" here, and closes the gate around every fill,
// selection and load it makes. Only registered connections are stopped; others keep firing.

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class TEventGate
{
public:
    TEventGate() = default;
    ~TEventGate();
    TEventGate(const TEventGate &) = delete;
    TEventGate &operator=(const TEventGate &) = delete;

    // Connects at once while the gate is open. The recipe is kept, so AttachEvents can make
    // the same connection again; a recipe whose sender or receiver is gone is skipped.
    template <typename Sender, typename Signal, typename Receiver, typename Slot>
    void Register(const Sender *sender, Signal signal, const Receiver *receiver, Slot slot)
    {
        QPointer<QObject> senderGuard(const_cast<Sender *>(sender));
        QPointer<QObject> receiverGuard(const_cast<Receiver *>(receiver));
        AddRecipe([=]() -> QMetaObject::Connection {
            if (senderGuard.isNull() || receiverGuard.isNull())
                return {};
            return QObject::connect(sender, signal, receiver, slot);
        });
    }

    // A functor handler, run in the sender's context (dropped with the sender).
    template <typename Sender, typename Signal, typename Functor>
    void Register(const Sender *sender, Signal signal, Functor functor)
    {
        Register(sender, signal, sender, std::move(functor));
    }

    void DetachEvents();
    void AttachEvents();
    bool Attached() const { return m_attached; }

    // Closes the gate for a scope; opens it again only if it was open, so fills nest.
    class TDetached
    {
    public:
        explicit TDetached(TEventGate &gate);
        ~TDetached();
        TDetached(const TDetached &) = delete;
        TDetached &operator=(const TDetached &) = delete;

    private:
        TEventGate &m_gate;
        bool m_wasAttached;
    };

private:
    struct TRecipe
    {
        std::function<QMetaObject::Connection()> connect;
        QMetaObject::Connection connection;
    };
    void AddRecipe(std::function<QMetaObject::Connection()> connect);

    std::vector<TRecipe> m_recipes;
    bool m_attached = true;
};
