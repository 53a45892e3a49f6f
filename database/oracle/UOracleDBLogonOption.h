#pragma once
// An Oracle logon: a client alias ("OCI Connect") or a direct host, port and SID
// ("TCP/IP Connect"), the connect mode and the Unicode setting.

#include "database/UDBLogonOption.h"

class TOracleDBLogonOption final : public TDBLogonOption
{
    QM_OBJECT(UOracleDBLogonOption, TOracleDBLogonOption)

public:
    static QString OCIConnect() { return QStringLiteral("OCI Connect"); }
    static QString TCPIPConnect() { return QStringLiteral("TCP/IP Connect"); }

    QString Username;
    // OCIConnect() or TCPIPConnect().
    QString Protocol;
    QString Server;
    // Decimal text.
    QString Port;
    // The client alias, the SID, or a whole host:port:SID text.
    QString Database;
    // "normal", "sysdba" or "sysoper" in any case.
    QString Mode;

    bool Validate() override;
    void LoadFromRegistry(const QString &name) override;
    void SaveToRegistry(const QString &name) override;
    void LoadFromIni(const TMyIniFile &file, const QString &section) override;
    void SaveToIni(TMyIniFile &file, const QString &section) override;
    // An "oracle_" argument wins over the plain one; the protocol follows from the database
    // text. Arguments never ask for a tunnel.
    void LoadFromParams(const TStringList &params) override;
    QStringList ParamNames() const override;
    QString GetCmdLineParams() const override;
    void ApplyToConnection(TDacConnection &connection) const override;
    QString GetDBTypeName() const override { return QStringLiteral("Oracle"); }
    // Only a direct connection can go through a tunnel: the tunnel reaches the listener's
    // port, which a client alias hides inside the client's configuration.
    int GetTunnelDestPort(const TDacConnection &connection) const override;
    void PointConnectionAtTunnel(TDacConnection &connection, int localPort) const override;

    // The alias alone, or Server:Port:Database; a Database that already is a whole
    // host:port:SID text is given as it is.
    QString GetDatabaseText() const;

private:
    struct TDirectAddress
    {
        QString Host;
        QString Port;
        QString SID;
    };
    TDirectAddress DirectAddress() const;
};
