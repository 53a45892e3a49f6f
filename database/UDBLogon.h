#pragma once
// The logon of one database object: the connection, the provider of the kind, the SSH
// tunnel, the kind's logon option and (made only when the window asks for it) the kind's
// logon form. It logs on from a session-file section or from command-line arguments, makes
// sure a connection still works before a run, and logs off.

#include "foundation/UObject.h"

#include <QString>
#include <memory>

class TDacConnection;
class TDacProvider;
class IDBLogonForm;
class TDBLogonOption;
class TSSHConnection;
class TStringList;

class TDBLogon final : public TObject
{
    QM_OBJECT(UDBLogon, TDBLogon)

public:
    // Raises the class registry's error when the kind has no provider or logon option.
    explicit TDBLogon(const QString &kind);
    ~TDBLogon() override;

    // Made on the first call; hands the form the connection, which makes it load its lists.
    // Raises the class registry's error when no forms library registered the kind's form,
    // as on the command line. Owned here.
    IDBLogonForm *GetLogonForm();
    // Owned here.
    TDBLogonOption *GetDBLogonOption() const { return m_logonOption.get(); }
    TDacConnection *GetConnection() const { return m_connection.get(); }
    TSSHConnection *GetSSHConnection() const { return m_sshConnection.get(); }

    // An open logon is logged off first, so the new settings take effect. Raises "Can not
    // via ini login database ..." (with ". At SSH connect: " when the tunnel failed); a
    // failed connect leaves no tunnel open. Answers the connected state.
    bool LoginFromIni(const QString &fileName, const QString &section);
    // Never opens a tunnel. Raises "Can not via cmd login database ...".
    bool LoginFromParams(const TStringList &params);
    // Disconnects, then closes the tunnel.
    void Logoff();
    bool IsConnected() const;
    // Runs the kind's test statement and reconnects when it fails. Never raises: in window
    // mode a failed reconnection is shown in a message box, otherwise it goes to the log.
    bool CheckConnection();
    QString GetConnectionText() const;

    // Opens the tunnel to the database port the option names and points the connection
    // (already given the option) at the tunnel's local end. Shared with the logon forms.
    static void OpenTunnel(const TDBLogonOption &option, TDacConnection &connection, TSSHConnection &tunnel);

private:
    // Before a new logon: what is open is closed, even when the old connection broke.
    void CloseQuietly();

    QString m_kind;
    std::unique_ptr<TDacProvider> m_provider;
    std::unique_ptr<TSSHConnection> m_sshConnection;
    std::unique_ptr<IDBLogonForm> m_logonForm;
    std::unique_ptr<TDBLogonOption> m_logonOption;
    std::unique_ptr<TDacConnection> m_connection;
};
