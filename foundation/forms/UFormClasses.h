#pragma once
// Forms in the class registry, made with their owner as parent widget, so a registration
// unit names each form on one line.

#include "foundation/URttiUtil.h"

#include <QWidget>

namespace UFormClasses {
// Under T::staticQualifiedName(); an owner that is no widget gives a form without parent.
// Registering twice is harmless.
template <typename T> void Register()
{
    TRttiUtil::RegisterComponentFactory(T::staticQualifiedName(), [](QObject *owner) -> QObject * {
        return new T(qobject_cast<QWidget *>(owner));
    });
}
} // namespace UFormClasses
