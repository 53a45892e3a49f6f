#pragma once
// A UI package takes the controls of one page part from a page form by their fixed names.
// Control names repeat across pages (every page has its own btnNext), so each part package
// is bound to the one page that shows it, never to the whole wizard. A name the page does
// not hold leaves the control empty; the view that uses it copes, or the page design holds
// every name. A control of another class than the package expects is a programming error
// (EInvalidCast), not a user error.

#include "foundation/UException.h"
#include "foundation/UObject.h"
#include "foundation/URttiUtil.h"
#include "foundation/UUIUtil.h"

#include <QWidget>
#include <memory>
#include <vector>

class TUIPackage : public TObject
{
    QM_OBJECT(UUIPackage, TUIPackage)
public:
    virtual void Bind(QWidget *form) {}
};

// The common type of a page part's package; controllers receive it as this and cast it to
// their concrete package.
class TPartUIPackage : public TUIPackage
{
    QM_OBJECT(UUIPackage, TPartUIPackage)
};

// A package made of part packages: it owns them and binds each on the same form, in the
// order they were added. A subclass keeps the typed pointer for its own accessor.
class TCompositeUIPackage : public TPartUIPackage
{
    QM_OBJECT(UUIPackage, TCompositeUIPackage)
public:
    void Bind(QWidget *form) override
    {
        for (const std::unique_ptr<TPartUIPackage> &part : m_parts)
            part->Bind(form);
    }

protected:
    // A part the factory did not make (nullptr) is left out.
    template <typename T> T *AddPart(std::unique_ptr<T> part)
    {
        T *typed = part.get();
        if (typed != nullptr)
            m_parts.push_back(std::move(part));
        return typed;
    }

private:
    std::vector<std::unique_ptr<TPartUIPackage>> m_parts;
};

namespace UUIPackage {
// The named control of the form checked to be a T; nullptr when the form has none.
template <typename T> T *FindControl(const QWidget *form, const QString &name)
{
    QObject *component = form == nullptr ? nullptr : UUIUtil::FindComponentByName(form, name);
    if (component == nullptr)
        return nullptr;
    if (T *control = qobject_cast<T *>(component))
        return control;
    throw EInvalidCast(TRttiUtil::CastErrorText(QStringLiteral("TComponent"),
                                                QString::fromLatin1(T::staticMetaObject.className()),
                                                QString::fromLatin1(component->metaObject()->className())));
}
// The same for a control the part cannot do without: a missing one raises the look-up error.
template <typename T> T *GetControl(const QWidget *form, const QString &name)
{
    QObject *component = UUIUtil::GetComponentByName(form, name);
    T *control = FindControl<T>(form, name);
    Q_ASSERT(control == component);
    return control;
}
} // namespace UUIPackage
