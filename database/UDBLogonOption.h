#pragma once
// The database-independent part of a logon (Unicode, the SSH tunnel settings) and the
// operations that move a logon onto a connection and its tunnel.

#include "database/ULogonOption.h"

#include <memory>

class TDacConnection;
class TSSHConnection;

// The SSH part of a logon: where the tunnel goes and as whom.
class TSSHConnectionOption final : public TObject
{
    QM_OBJECT(UDBLogonOption, TSSHConnectionOption)

public:
    QString SSHHost;
    int SSHPort = 22;
    QString SSHUserName;
    bool SSHSavePassword = false;
    // Plain text, in memory only.
    QString SSHPassword;
    bool SSHPasswordEncrypted = true;
};

class TDBLogonOption : public TLogonOption
{
    QM_OBJECT(UDBLogonOption, TDBLogonOption)

public:
    TDBLogonOption();
    ~TDBLogonOption() override;

    // A boolean as text, "True" or "False"; a saved logon without the value gives "0".
    QString UseUnicode = QStringLiteral("False");
    bool UseSSH = false;
    TSSHConnectionOption &SSHOption() const { return *m_sshOption; }

    QString GetRegistryListKey() const override;
    // The SSH values are read only when UseSSH is on; a saved logon with UseSSH on but
    // without "SSHPort" or "SSHSavePassword" fails with the registry's read error.
    void LoadFromRegistry(const QString &name) override;
    void SaveToRegistry(const QString &name) override;
    void LoadFromIni(const TMyIniFile &file, const QString &section) override;
    void SaveToIni(TMyIniFile &file, const QString &section) override;
    QString GetTypeName() const override { return GetDBTypeName(); }
    QString GetDescription() const override;

    // User, password, address and the provider's options.
    virtual void ApplyToConnection(TDacConnection &connection) const = 0;
    virtual QString GetDBTypeName() const = 0;
    // The SSH settings onto the tunnel (when one is given), then ApplyToConnection.
    virtual void ApplyTo(TDacConnection &connection, TSSHConnection *sshConnection) const;
    // Once, when the logon is made.
    virtual void InitConnection(TDacConnection &connection);
    // After a logon from a session file or a command line connected.
    virtual void AfterConnect(TDacConnection &connection);
    virtual QString GetConnectionText(const TDacConnection &connection) const;

    // The database port the tunnel must reach, for a connection the option was applied to.
    // Raises when this logon can not go through a tunnel.
    virtual int GetTunnelDestPort(const TDacConnection &connection) const;
    // Points the connection at the tunnel's end on the loopback interface.
    virtual void PointConnectionAtTunnel(TDacConnection &connection, int localPort) const;

    // UseUnicode as a boolean: "True"/"False" in any case or an integer (not 0 is true);
    // any other text raises EConvertError naming the value.
    bool UseUnicodeValue() const;

private:
    std::unique_ptr<TSSHConnectionOption> m_sshOption;
};
