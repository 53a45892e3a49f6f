#pragma once
// Providers by name: "Oracle", "SQLite". The provider class of a kind is created by its
// qualified name (OracleUniProvider.TOracleUniProvider); connections find the driver of
// their ProviderName through the table below.

#include "foundation/UObject.h"
#include "platform/dac/UDacDriver.h"

#include <functional>
#include <memory>

class TDacProvider : public TObject
{
public:
    static QString staticClassName() { return QStringLiteral("TDacProvider"); }
    virtual QString GetProviderName() const = 0;
    virtual std::unique_ptr<IDacDriverConnection> CreateDriverConnection() const = 0;
};

namespace UDacProviders {
using DriverFactory = std::function<std::unique_ptr<IDacDriverConnection>()>;
// Registering a name twice replaces the earlier factory.
void Register(const QString &providerName, DriverFactory factory);
bool IsRegistered(const QString &providerName);
// Raises EDatabaseError "Provider is not registered: " + name.
std::unique_ptr<IDacDriverConnection> CreateDriverConnection(const QString &providerName);
} // namespace UDacProviders
