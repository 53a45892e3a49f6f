#include "database/oracle/UOracleDBLogonOption.h"

#include "foundation/UException.h"
#include "foundation/UMyIniFile.h"
#include "foundation/URegistryUtil.h"
#include "foundation/UStringList.h"
#include "platform/dac/UDacConnection.h"

namespace {
bool IsWholeAddress(const QString &text)
{
    return text.count(QLatin1Char(':')) >= 2;
}

QString ParamValue(const TStringList &params, const QString &name)
{
    return params.Values(name).trimmed();
}

QString Quoted(const QString &name, const QString &value)
{
    return QLatin1Char(' ') + name + QStringLiteral("=\"") + value + QLatin1Char('"');
}
} // namespace

bool TOracleDBLogonOption::Validate()
{
    if (Username.isEmpty()) {
        ErrorMessage = QStringLiteral("Please enter Username.");
        return false;
    }
    if (Password.isEmpty()) {
        ErrorMessage = QStringLiteral("Please enter Password.");
        return false;
    }
    if (Database.isEmpty()) {
        ErrorMessage = QStringLiteral("Please input Database");
        return false;
    }
    return true;
}

void TOracleDBLogonOption::LoadFromRegistry(const QString &name)
{
    TDBLogonOption::LoadFromRegistry(name);
    const QString key = GetRegistryKey(name);
    Username = TRegistryFacade::ReadString(key, QStringLiteral("Username"));
    Protocol = TRegistryFacade::ReadString(key, QStringLiteral("Protocol"));
    Server = TRegistryFacade::ReadString(key, QStringLiteral("Server"));
    Port = TRegistryFacade::ReadString(key, QStringLiteral("Port"));
    Database = TRegistryFacade::ReadString(key, QStringLiteral("Database"));
    Mode = TRegistryFacade::ReadString(key, QStringLiteral("Mode"));
}

void TOracleDBLogonOption::SaveToRegistry(const QString &name)
{
    TDBLogonOption::SaveToRegistry(name);
    const QString key = GetRegistryKey(name);
    WriteRegString(key, QStringLiteral("Username"), Username);
    WriteRegString(key, QStringLiteral("Protocol"), Protocol);
    WriteRegString(key, QStringLiteral("Server"), Server);
    WriteRegString(key, QStringLiteral("Port"), Port);
    WriteRegString(key, QStringLiteral("Database"), Database);
    WriteRegString(key, QStringLiteral("Mode"), Mode);
}

void TOracleDBLogonOption::LoadFromIni(const TMyIniFile &file, const QString &section)
{
    TDBLogonOption::LoadFromIni(file, section);
    Username = file.ReadString(section, QStringLiteral("Username"), QString());
    Protocol = file.ReadString(section, QStringLiteral("Protocol"), QString());
    Server = file.ReadString(section, QStringLiteral("Server"), QString());
    Port = file.ReadString(section, QStringLiteral("Port"), QStringLiteral("1521"));
    Database = file.ReadString(section, QStringLiteral("Database"), QString());
    Mode = file.ReadString(section, QStringLiteral("Mode"), QString());
}

void TOracleDBLogonOption::SaveToIni(TMyIniFile &file, const QString &section)
{
    TDBLogonOption::SaveToIni(file, section);
    file.WriteString(section, QStringLiteral("Username"), Username);
    file.WriteString(section, QStringLiteral("Protocol"), Protocol);
    file.WriteString(section, QStringLiteral("Server"), Server);
    file.WriteString(section, QStringLiteral("Port"), Port);
    file.WriteString(section, QStringLiteral("Database"), Database);
    file.WriteString(section, QStringLiteral("Mode"), Mode);
}

void TOracleDBLogonOption::LoadFromParams(const TStringList &params)
{
    const auto pick = [&params](const QString &name, bool lowerPrefixed) {
        QString value = ParamValue(params, QStringLiteral("oracle_") + name);
        if (lowerPrefixed)
            value = value.toLower();
        return value.isEmpty() ? ParamValue(params, name) : value;
    };
    Username = pick(QStringLiteral("username"), false);
    Password = pick(QStringLiteral("password"), false);
    Database = pick(QStringLiteral("database"), false);
    Mode = pick(QStringLiteral("mode"), true);
    UseUnicode = pick(QStringLiteral("unicode"), true);
    if (UseUnicode.isEmpty())
        UseUnicode = QStringLiteral("False");
    Protocol = IsWholeAddress(Database) ? TCPIPConnect() : OCIConnect();
}

QStringList TOracleDBLogonOption::ParamNames() const
{
    const QStringList bare{QStringLiteral("username"), QStringLiteral("password"), QStringLiteral("database"),
                           QStringLiteral("mode"), QStringLiteral("unicode")};
    QStringList names;
    for (const QString &name : bare)
        names << QStringLiteral("oracle_") + name;
    return names + bare;
}

QString TOracleDBLogonOption::GetCmdLineParams() const
{
    return Quoted(QStringLiteral("oracle_username"), Username) +
           Quoted(QStringLiteral("oracle_password"), QStringLiteral("******")) +
           Quoted(QStringLiteral("oracle_database"), GetDatabaseText()) +
           Quoted(QStringLiteral("oracle_mode"), Mode) + Quoted(QStringLiteral("oracle_unicode"), UseUnicode);
}

QString TOracleDBLogonOption::GetDatabaseText() const
{
    if (Protocol == OCIConnect() || IsWholeAddress(Database))
        return Database;
    return Server + QLatin1Char(':') + Port + QLatin1Char(':') + Database;
}

void TOracleDBLogonOption::ApplyToConnection(TDacConnection &connection) const
{
    connection.Username = Username;
    connection.Password = Password;
    connection.Server = GetDatabaseText();
    connection.SpecificOptions.SetValues(
        QStringLiteral("Direct"),
        connection.Server.count(QLatin1Char(':')) > 1 ? QStringLiteral("True") : QStringLiteral("False"));
    connection.SpecificOptions.SetValues(QStringLiteral("UseUnicode"), UseUnicode);
    connection.SpecificOptions.SetValues(QStringLiteral("CharLength"),
                                         UseUnicode.toLower() == QLatin1String("true") ? QStringLiteral("0")
                                                                                       : QStringLiteral("1"));
    const QString mode = Mode.toLower();
    QString connectMode = QStringLiteral("cmNormal");
    if (mode == QLatin1String("sysdba"))
        connectMode = QStringLiteral("cmSysDBA");
    else if (mode == QLatin1String("sysoper"))
        connectMode = QStringLiteral("cmSysOper");
    connection.SpecificOptions.SetValues(QStringLiteral("ConnectMode"), connectMode);
}

TOracleDBLogonOption::TDirectAddress TOracleDBLogonOption::DirectAddress() const
{
    if (IsWholeAddress(Database)) {
        const QStringList parts = Database.split(QLatin1Char(':'));
        return {parts.at(0), parts.at(1), parts.mid(2).join(QLatin1Char(':'))};
    }
    return {Server, Port, Database};
}

int TOracleDBLogonOption::GetTunnelDestPort(const TDacConnection &connection) const
{
    if (Protocol == OCIConnect() && !IsWholeAddress(Database))
        throw EDatabaseError(
            QStringLiteral("Can not use SSH tunneling with protocol \"OCI Connect\", please use "
                           "protocol \"TCP/IP Connect\" with the database's port and SID."));
    const QString portText = DirectAddress().Port.trimmed();
    bool isNumber = false;
    const int port = portText.toInt(&isNumber);
    if (!isNumber || port < 1 || port > 65535)
        throw EDatabaseError(QStringLiteral("Can not use SSH tunneling: the database port \"") + portText +
                             QStringLiteral("\" is not a port number."));
    return port;
}

void TOracleDBLogonOption::PointConnectionAtTunnel(TDacConnection &connection, int localPort) const
{
    connection.Server =
        QStringLiteral("127.0.0.1:") + QString::number(localPort) + QLatin1Char(':') + DirectAddress().SID;
    connection.SpecificOptions.SetValues(QStringLiteral("Direct"), QStringLiteral("True"));
}
