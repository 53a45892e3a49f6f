#pragma once
// What the database layer knows of a logon form. The forms live in the GUI's own library,
// which registers each kind's form class with the class registry ("UOracleLogonForm.
// TOracleLogonForm", a component); the logon asks for its form only when the window needs
// it, so a command-line logon never makes a widget and this library never links one.

class TDacConnection;
class TDBLogonOption;
class TSSHConnection;

// How a logon form is shown.
enum TFormUseMode
{
    fumConfig,      // only tests a logon: the button reads "Test Connection"
    fumSingleLogon, // a dialog of its own that closes after a successful connect
    fumMultiLogon,  // embedded in a tab of the source and target window
    fumSwitchLogon  // connect button, help button and status line hidden
};

class IDBLogonForm
{
public:
    virtual ~IDBLogonForm() = default;

    virtual TFormUseMode FormUseMode() const = 0;
    virtual void SetFormUseMode(TFormUseMode mode) = 0;
    // None of these is owned by the form. Setting the connection makes the form load its
    // lists (client aliases, recent databases).
    virtual TDacConnection *Connection() const = 0;
    virtual void SetConnection(TDacConnection *connection) = 0;
    virtual TSSHConnection *SSHConnection() const = 0;
    virtual void SetSSHConnection(TSSHConnection *sshConnection) = 0;
    virtual TDBLogonOption *DBLogonOption() const = 0;
    virtual void SetDBLogonOption(TDBLogonOption *option) = 0;
};
