#pragma once
// The behaviour of one page part's controls: it registers the control signals that mean
// "the user changed this part", checks the part's input and reports every user change to its
// controller. The program's own fills run with the events detached (TEventGate), so only
// the person's edits reach OnChange.

#include "foundation/UObject.h"
#include "foundation/UStringList.h"
#include "foundation/forms/UEventGate.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// A change callback; the sender is the control (or page) the change came from, or nullptr.
using TNotifyEvent = std::function<void(QObject *sender)>;

// The view's handlers by key (control name + "." + event name); a key may occur more than once,
// the first entry answers.
class TNotifyEventMap final : public TObject
{
    QM_OBJECT(UDataConvertView, TNotifyEventMap)
public:
    void Add(const QString &key, TNotifyEvent handler);
    // Raises "List index out of bounds" for a key never stored.
    const TNotifyEvent &GetHandler(const QString &key) const;
    const TNotifyEvent &Handler(int index) const { return m_entries.at(index).second; }
    int Count() const { return static_cast<int>(m_entries.size()); }

private:
    std::vector<std::pair<QString, TNotifyEvent>> m_entries;
};

class TDataConvertView : public TObject
{
    QM_OBJECT(UDataConvertView, TDataConvertView)
public:
    TDataConvertView();
    ~TDataConvertView() override;

    // Checks this part's input; a view that finds bad input shows its own message, focuses
    // the control and answers false. It never raises.
    virtual bool Validate() { return true; }

    // Registers a signal of a control as a user change: handler runs while the events are
    // attached. A missing (optional) control registers nothing. The handler usually adjusts
    // the view's own controls and ends in DoChange(control).
    template <typename Control, typename Signal, typename Handler>
    void RegisterEvent(Control *control, const QString &eventName, Signal signal, Handler handler)
    {
        if (control == nullptr)
            return;
        const QString key = control->objectName() + QLatin1Char('.') + eventName;
        m_events.Add(key);
        m_handlers.Add(key, [handler](QObject *) { handler(); });
        const int index = m_handlers.Count() - 1;
        m_gate.Register(control, signal, m_receiver.get(),
                        [this, index] { m_handlers.Handler(index)(nullptr); });
    }
    // The common case: the signal means a change of this part, reported as it is.
    template <typename Control, typename Signal>
    void RegisterEvent(Control *control, const QString &eventName, Signal signal)
    {
        RegisterEvent(control, eventName, signal, [this, control] { DoChange(control); });
    }

    void DetachEvents();
    void AttachEvents();
    bool Detached() const { return !m_gate.Attached(); }
    // The registered events, control name + "." + event name, in registration order.
    const TStringList &Events() const { return m_events; }
    // For a program fill: detached for the scope, re-attached only if it was attached.
    TEventGate &Gate() { return m_gate; }

    void DoChange(QObject *sender);
    TNotifyEvent OnChange;

private:
    TEventGate m_gate;
    TStringList m_events;
    // The handler of each registered event; the gate's connections call into it, so
    // detaching and attaching restore exactly these.
    TNotifyEventMap m_handlers;
    // The context of every registered handler, so none outlives the view.
    std::unique_ptr<QObject> m_receiver;
};
