/*
 * Builds the Oracle provider's driver connections, each a new TOciConnection, and registers the
 * provider class and, under its name, a factory making the same connections.
 */
#include "platform/oci/OracleUniProvider.h"

#include "foundation/URttiUtil.h"
#include "platform/oci/UOciConnection.h"

std::unique_ptr<IDacDriverConnection> TOracleUniProvider::CreateDriverConnection() const
{
    return std::make_unique<TOciConnection>();
}

namespace OracleUniProvider {

void RegisterProvider()
{
    TRttiUtil::RegisterClass<TOracleUniProvider>();
    UDacProviders::Register(TOracleUniProvider::ProviderName(),
                            [] { return std::unique_ptr<IDacDriverConnection>(new TOciConnection()); });
}

} // namespace OracleUniProvider
