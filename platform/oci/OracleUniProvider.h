#pragma once
// The data-access provider "Oracle": connections through the Oracle client library (OCI),
// loaded when the first connection opens.

#include "platform/dac/UDacProvider.h"

class TOracleUniProvider final : public TDacProvider
{
    QM_OBJECT(OracleUniProvider, TOracleUniProvider)
public:
    static QString ProviderName() { return QStringLiteral("Oracle"); }
    QString GetProviderName() const override { return ProviderName(); }
    std::unique_ptr<IDacDriverConnection> CreateDriverConnection() const override;
};

namespace OracleUniProvider {
// Registers TOracleUniProvider with the class registry and its connections under the
// provider name; called at start-up, before any connection is made. Calling it twice is
// harmless.
void RegisterProvider();
} // namespace OracleUniProvider
