#include "foundation/UUIUtil.h"

#include "foundation/UException.h"

QObject *UUIUtil::FindComponentByName(const QObject *owner, const QString &name)
{
    if (owner == nullptr || name.isEmpty())
        return nullptr;
    const QList<QObject *> children = owner->findChildren<QObject *>(Qt::FindChildrenRecursively);
    for (QObject *child : children)
        if (QString::compare(child->objectName(), name, Qt::CaseInsensitive) == 0)
            return child;
    return nullptr;
}

QObject *UUIUtil::GetComponentByName(const QObject *owner, const QString &name)
{
    QObject *component = FindComponentByName(owner, name);
    if (component == nullptr)
        throw Exception(QStringLiteral("Can not find '") + name + QStringLiteral("' in '")
                        + (owner != nullptr ? owner->objectName() : QString()) + QStringLiteral("'"));
    return component;
}
