#pragma once
// Controls found on a form by their object names, which UI packages use to take the
// controls they work with. The search covers every level below the owner and compares
// names without case, as the forms' component names are compared.

#include <QObject>
#include <QString>

namespace UUIUtil {
// Raises "Can not find '<name>' in '<owner's name>'" when there is none.
QObject *GetComponentByName(const QObject *owner, const QString &name);
// nullptr when there is none.
QObject *FindComponentByName(const QObject *owner, const QString &name);
} // namespace UUIUtil
