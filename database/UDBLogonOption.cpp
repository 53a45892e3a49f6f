/*
 * Persists the logon settings that go beyond the base TLogonOption: the UseUnicode flag, whether
 * to tunnel through SSH, and the SSH host, port, user and password. They are stored in the
 * registry or an ini section and applied to a connection and its tunnel. Each load and save first
 * delegates to the base class, then handles these keys, and SSH keys are read or written only
 * while UseSSH is on. Both saves check UseUnicode before the base class writes anything. The
 * connection hooks are minimal defaults that kinds override.
 */
#include "database/UDBLogonOption.h"

#include "database/UDBUtil.h"
#include "database/USSHConnection.h"
#include "foundation/UBoolText.h"
#include "foundation/UException.h"
#include "foundation/UMyIniFile.h"
#include "foundation/URegistryUtil.h"
#include "platform/dac/UDacConnection.h"

namespace {
QString BoolText(bool value)
{
    // These texts are what UseUnicode holds after a registry or ini load that found a value.
    return value ? QStringLiteral("True") : QStringLiteral("False");
}
} // namespace

TDBLogonOption::TDBLogonOption() : m_sshOption(std::make_unique<TSSHConnectionOption>()) {}

TDBLogonOption::~TDBLogonOption() = default;

QString TDBLogonOption::GetRegistryListKey() const
{
    // Two display names are respelled for the list key; every other name is used as it is. For
    // example "SQL Server" gives a key ending in SqlServerList, and "Oracle" gives one ending in
    // OracleList.
    QString typeName = GetDBTypeName();
    if (typeName == QLatin1String("PostgreSQL"))
        typeName = QStringLiteral("Postgres");
    else if (typeName == QLatin1String("SQL Server"))
        typeName = QStringLiteral("SqlServer");
    return QStringLiteral("Software\\Larkspan\\") + typeName + QStringLiteral("List");
}

bool TDBLogonOption::UseUnicodeValue() const
{
    // UseUnicode is free text, parsed on demand. Unreadable text raises EConvertError naming the
    // value instead of quietly counting as false.
    bool value = false;
    if (!UBoolText::TryRead(UseUnicode, value))
        throw EConvertError(QStringLiteral("UseUnicode: '") + UseUnicode +
                            QStringLiteral("' is not a valid boolean value"));
    return value;
}

void TDBLogonOption::LoadFromRegistry(const QString &name)
{
    TLogonOption::LoadFromRegistry(name);
    const QString key = GetRegistryKey(name);
    // A missing registry value gives the text "0", not "False"; a present value is normalised to
    // "True" or "False".
    UseUnicode = TRegistryFacade::ValueExists(key, QStringLiteral("UseUnicode"))
                     ? BoolText(TRegistryFacade::ReadBool(key, QStringLiteral("UseUnicode")))
                     : QStringLiteral("0");
    UseSSH = TRegistryFacade::ReadBool(key, QStringLiteral("UseSSH"), false);
    // With SSH off, the SSH fields keep whatever they held before; they are not cleared.
    if (!UseSSH)
        return;
    TSSHConnectionOption &ssh = SSHOption();
    ssh.SSHHost = TRegistryFacade::ReadString(key, QStringLiteral("SSHHost"));
    ssh.SSHPort = TRegistryFacade::ReadInteger(key, QStringLiteral("SSHPort"));
    ssh.SSHUserName = TRegistryFacade::ReadString(key, QStringLiteral("SSHUserName"));
    ssh.SSHSavePassword = TRegistryFacade::ReadBool(key, QStringLiteral("SSHSavePassword"));
    ssh.SSHPasswordEncrypted = TRegistryFacade::ReadBool(key, QStringLiteral("SSHPasswordEncrypted"), false);
    // Decoding depends on the SSHPasswordEncrypted flag read on the line above, so that read must
    // come first.
    ssh.SSHPassword = ReadPassword(ssh.SSHPasswordEncrypted,
                                   TRegistryFacade::ReadString(key, QStringLiteral("SSHPassword")));
}

void TDBLogonOption::SaveToRegistry(const QString &name)
{
    const TSSHConnectionOption &ssh = SSHOption();
    // Reading this first means an unreadable UseUnicode raises before the base class writes
    // anything, leaving the stored settings unchanged.
    const bool useUnicode = UseUnicodeValue();
    const QString sshStored = UseSSH ? StoredPassword(ssh.SSHSavePassword, ssh.SSHPassword) : QString();
    TLogonOption::SaveToRegistry(name);
    const QString key = GetRegistryKey(name);
    WriteRegBool(key, QStringLiteral("UseUnicode"), useUnicode);
    WriteRegBool(key, QStringLiteral("UseSSH"), UseSSH);
    if (!UseSSH)
        return;
    WriteRegString(key, QStringLiteral("SSHHost"), ssh.SSHHost);
    WriteRegInteger(key, QStringLiteral("SSHPort"), ssh.SSHPort);
    WriteRegString(key, QStringLiteral("SSHUserName"), ssh.SSHUserName);
    WriteRegBool(key, QStringLiteral("SSHSavePassword"), ssh.SSHSavePassword);
    // Always written as true, whatever SSHPasswordEncrypted held when loaded. The next load
    // therefore passes SSHPassword to ReadPassword as encrypted.
    WriteRegBool(key, QStringLiteral("SSHPasswordEncrypted"), true);
    WriteRegString(key, QStringLiteral("SSHPassword"), sshStored);
}

void TDBLogonOption::LoadFromIni(const TMyIniFile &file, const QString &section)
{
    TLogonOption::LoadFromIni(file, section);
    // A missing key reads as false here, giving "False", whereas a missing registry value gives
    // "0".
    UseUnicode = BoolText(file.ReadBool(section, QStringLiteral("UseUnicode"), false));
    UseSSH = file.ReadBool(section, QStringLiteral("UseSSH"), false);
    if (!UseSSH)
        return;
    TSSHConnectionOption &ssh = SSHOption();
    ssh.SSHHost = file.ReadString(section, QStringLiteral("SSHHost"), QString());
    // The ini read falls back to port 22; the registry read names no fallback.
    ssh.SSHPort = file.ReadInteger(section, QStringLiteral("SSHPort"), 22);
    ssh.SSHUserName = file.ReadString(section, QStringLiteral("SSHUserName"), QString());
    ssh.SSHSavePassword = file.ReadBool(section, QStringLiteral("SSHSavePassword"), false);
    ssh.SSHPasswordEncrypted = file.ReadBool(section, QStringLiteral("SSHPasswordEncrypted"), false);
    ssh.SSHPassword = ReadPassword(ssh.SSHPasswordEncrypted,
                                   file.ReadString(section, QStringLiteral("SSHPassword"), QString()));
}

void TDBLogonOption::SaveToIni(TMyIniFile &file, const QString &section)
{
    const TSSHConnectionOption &ssh = SSHOption();
    const bool useUnicode = UseUnicodeValue();
    const QString sshStored = UseSSH ? StoredPassword(ssh.SSHSavePassword, ssh.SSHPassword) : QString();
    // A section that will hold a stored SSH password calls KeepOwnerOnly on the file before
    // anything is written.
    if (!sshStored.isEmpty())
        file.KeepOwnerOnly();
    TLogonOption::SaveToIni(file, section);
    file.WriteBool(section, QStringLiteral("UseUnicode"), useUnicode);
    file.WriteBool(section, QStringLiteral("UseSSH"), UseSSH);
    // Only the ini form records DBType; SaveToRegistry writes no such value.
    file.WriteString(section, QStringLiteral("DBType"), GetDBTypeName());
    if (!UseSSH)
        return;
    file.WriteString(section, QStringLiteral("SSHHost"), ssh.SSHHost);
    file.WriteInteger(section, QStringLiteral("SSHPort"), ssh.SSHPort);
    file.WriteString(section, QStringLiteral("SSHUserName"), ssh.SSHUserName);
    file.WriteBool(section, QStringLiteral("SSHSavePassword"), ssh.SSHSavePassword);
    file.WriteBool(section, QStringLiteral("SSHPasswordEncrypted"), true);
    file.WriteString(section, QStringLiteral("SSHPassword"), sshStored);
}

QString TDBLogonOption::GetDescription() const
{
    // UseSSH is shown as -1 or 0, and UseUnicode as its raw text, so a freshly loaded registry
    // option can show "0".
    return QStringLiteral("DBType: %1, UseSSH: %2, UseUnicode: %3")
        .arg(GetDBTypeName(), UseSSH ? QStringLiteral("-1") : QStringLiteral("0"), UseUnicode);
}

void TDBLogonOption::ApplyTo(TDacConnection &connection, TSSHConnection *sshConnection) const
{
    // With a null tunnel, only the connection receives settings. Otherwise the SSH fields are
    // copied even when UseSSH is off.
    if (sshConnection != nullptr) {
        const TSSHConnectionOption &ssh = SSHOption();
        sshConnection->HostName = ssh.SSHHost;
        sshConnection->Port = ssh.SSHPort;
        sshConnection->UserName = ssh.SSHUserName;
        sshConnection->Password = ssh.SSHPassword;
    }
    ApplyToConnection(connection);
}

void TDBLogonOption::InitConnection(TDacConnection &connection) {}

void TDBLogonOption::AfterConnect(TDacConnection &connection) {}

QString TDBLogonOption::GetConnectionText(const TDacConnection &connection) const
{
    return UDBUtil::GetConnectionText(connection);
}

int TDBLogonOption::GetTunnelDestPort(const TDacConnection &connection) const
{
    // By default the tunnel leads to the connection's own configured port.
    return connection.Port;
}

void TDBLogonOption::PointConnectionAtTunnel(TDacConnection &connection, int localPort) const
{
    // This overwrites the connection's server and port, so anything needing the original port,
    // such as GetTunnelDestPort, must read it first.
    connection.Server = QStringLiteral("127.0.0.1");
    connection.Port = localPort;
}
