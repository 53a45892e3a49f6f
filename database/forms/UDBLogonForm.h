#pragma once
// What every kind's logon form shares: the connect sequence, the status line, the help
// topic, the recent-databases box and the four use modes. A kind's form lays out its own
// controls and must name four of them "lblConnect", "btnConnect", "btnHelp" and
// "cbbRecentDatabases", which this class finds by name.

#include "database/UDBLogonFormIntf.h"
#include "foundation/forms/UEventGate.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;

class TDBLogonForm : public QDialog, public IDBLogonForm
{
    Q_OBJECT

public:
    explicit TDBLogonForm(QWidget *parent = nullptr);
    ~TDBLogonForm() override;

    TFormUseMode FormUseMode() const override { return m_formUseMode; }
    // Raises the control-lookup error when one of the four named controls is missing.
    void SetFormUseMode(TFormUseMode mode) override;
    TDacConnection *Connection() const override { return m_connection; }
    void SetConnection(TDacConnection *connection) override;
    TSSHConnection *SSHConnection() const override { return m_sshConnection; }
    void SetSSHConnection(TSSHConnection *sshConnection) override { m_sshConnection = sshConnection; }
    TDBLogonOption *DBLogonOption() const override { return m_dbLogonOption; }
    void SetDBLogonOption(TDBLogonOption *option) override { m_dbLogonOption = option; }

    // The success text when the connection is connected, else the not-connected text.
    void RefreshStatus();
    // Fills the recent-databases box with the saved logons and loads the one last used on
    // this form's side (else the first). A kind's ConnectionChanged calls it, and the
    // two-tab window each time it shows a side that is not connected.
    void LoadRecentDatabases();
    // "Source" or "Dest" when both database objects exist, differ and one of them holds
    // this form's connection; empty otherwise.
    QString Side() const;
    // The kind's topic page, such as "oracle_logon.html".
    static QString HelpTopicOf(const QString &providerName);
    static void OpenHelpTopic(const QString &providerName);

    virtual void LoadOption(TDBLogonOption &option) = 0;
    virtual void SaveOption(TDBLogonOption &option) = 0;

public slots:
    void btnConnectClick();
    void btnHelpClick();

protected:
    virtual void ConnectionChanged() = 0;
    // The tunnel when the option asks for one, then the connection. A failure leaves the
    // tunnel closed.
    virtual void Connect();
    // Shows its own message and focuses the control; false stops the connect.
    virtual bool ValidateInput() = 0;
    virtual void BeforeConnect() {}
    // Added to the database's message when a connect fails.
    virtual QString GetConnectFailHint() { return QString(); }

    // The control the person edits; only these signals count as the person's changes.
    TEventGate &EventGate() { return m_eventGate; }

private:
    enum TStatus
    {
        stNotConnected,
        stConnecting,
        stConnected,
        stFailed
    };
    void ShowStatus(TStatus status);
    void FindControls();
    void BindControls();
    void cbbRecentDatabasesChange();
    void LoadSavedLogon(const QString &name);

    TFormUseMode m_formUseMode = fumSingleLogon;
    TDacConnection *m_connection = nullptr;
    TSSHConnection *m_sshConnection = nullptr;
    TDBLogonOption *m_dbLogonOption = nullptr;
    QLabel *m_lblConnect = nullptr;
    QPushButton *m_btnConnect = nullptr;
    QPushButton *m_btnHelp = nullptr;
    QComboBox *m_cbbRecentDatabases = nullptr;
    bool m_recentDatabasesRegistered = false;
    TEventGate m_eventGate;
};
