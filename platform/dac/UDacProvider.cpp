#include "platform/dac/UDacProvider.h"

#include "foundation/UException.h"

#include <QHash>

namespace {
// Provider names are looked up without case, as connections spell them in many ways.
QHash<QString, UDacProviders::DriverFactory> &Factories()
{
    // Created on first use, so registration from any static initialiser finds the table ready.
    static QHash<QString, UDacProviders::DriverFactory> factories;
    return factories;
}
} // namespace

void UDacProviders::Register(const QString &providerName, DriverFactory factory)
{
    Factories()[providerName.toLower()] = std::move(factory);
}

bool UDacProviders::IsRegistered(const QString &providerName)
{
    return Factories().contains(providerName.toLower());
}

std::unique_ptr<IDacDriverConnection> UDacProviders::CreateDriverConnection(const QString &providerName)
{
    // Lowercasing makes "Oracle" and "ORACLE" find the same factory.
    const auto it = Factories().constFind(providerName.toLower());
    // A name registered with an empty factory raises like an unknown one.
    if (it == Factories().constEnd() || !it.value())
        throw EDatabaseError(QStringLiteral("Provider is not registered: ") + providerName);
    return it.value()();
}
