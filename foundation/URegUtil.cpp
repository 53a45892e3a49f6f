#include "foundation/URegUtil.h"

#include "foundation/URegistryUtil.h"

QString URegUtil::ReadRegString(const QString &keyPath, const QString &valueName)
{
    return URegistryUtil::ReadRegString(keyPath, valueName);
}

void URegUtil::WriteRegString(const QString &keyPath, const QString &valueName, const QString &value)
{
    TRegistryFacade::WriteString(keyPath, valueName, value);
}
