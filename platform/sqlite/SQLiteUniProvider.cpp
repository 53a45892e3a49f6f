#include "platform/sqlite/SQLiteUniProvider.h"

#include "foundation/URttiUtil.h"
#include "platform/sqlite/USQLiteDriver.h"

QString TSQLiteUniProvider::GetProviderName() const { return QStringLiteral("SQLite"); }

std::unique_ptr<IDacDriverConnection> TSQLiteUniProvider::CreateDriverConnection() const
{
    return std::make_unique<TSQLiteDriverConnection>();
}

void TSQLiteUniProvider::Register()
{
    TRttiUtil::RegisterClass<TSQLiteUniProvider>();
    UDacProviders::Register(QStringLiteral("SQLite"), [] { return std::make_unique<TSQLiteDriverConnection>(); });
}
