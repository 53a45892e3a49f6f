#include "tests/testkind/USqliteDBLogonOption.h"

#include "foundation/UMyIniFile.h"
#include "foundation/URegistryUtil.h"
#include "foundation/UStringList.h"
#include "platform/dac/UDacConnection.h"

namespace {
const QString DatabaseKey = QStringLiteral("Database");
const QString PortKey = QStringLiteral("Port");
} // namespace

bool TSqliteDBLogonOption::Validate()
{
    if (Database.isEmpty()) {
        ErrorMessage = QStringLiteral("Please input Database");
        return false;
    }
    return true;
}

void TSqliteDBLogonOption::LoadFromRegistry(const QString &name)
{
    TDBLogonOption::LoadFromRegistry(name);
    Database = TRegistryFacade::ReadString(GetRegistryKey(name), DatabaseKey);
    Port = TRegistryFacade::ReadInteger(GetRegistryKey(name), PortKey, 0);
}

void TSqliteDBLogonOption::SaveToRegistry(const QString &name)
{
    TDBLogonOption::SaveToRegistry(name);
    WriteRegString(GetRegistryKey(name), DatabaseKey, Database);
    WriteRegInteger(GetRegistryKey(name), PortKey, Port);
}

void TSqliteDBLogonOption::LoadFromIni(const TMyIniFile &file, const QString &section)
{
    TDBLogonOption::LoadFromIni(file, section);
    Database = file.ReadString(section, DatabaseKey, QString());
    Port = file.ReadInteger(section, PortKey, 0);
    BusyTimeout = file.ReadString(section, QStringLiteral("BusyTimeout"), QString());
}

void TSqliteDBLogonOption::SaveToIni(TMyIniFile &file, const QString &section)
{
    TDBLogonOption::SaveToIni(file, section);
    file.WriteString(section, DatabaseKey, Database);
    file.WriteInteger(section, PortKey, Port);
}

void TSqliteDBLogonOption::LoadFromParams(const TStringList &params)
{
    Database = params.Values(QStringLiteral("sqlite_database")).trimmed();
    if (Database.isEmpty())
        Database = params.Values(QStringLiteral("database")).trimmed();
}

QStringList TSqliteDBLogonOption::ParamNames() const
{
    return {QStringLiteral("sqlite_database"), QStringLiteral("database")};
}

QString TSqliteDBLogonOption::GetCmdLineParams() const
{
    return QStringLiteral(" sqlite_database=\"") + Database + QLatin1Char('"');
}

void TSqliteDBLogonOption::ApplyToConnection(TDacConnection &connection) const
{
    connection.Database = Database;
    connection.Port = Port;
    if (!BusyTimeout.isEmpty())
        connection.SpecificOptions.SetValues(QStringLiteral("BusyTimeout"), BusyTimeout);
}
