#pragma once
// A stand-in for a forms library's logon form: a component that records what the logon
// hands it and counts how many were made, so tests see when a form is (not) created.

#include "database/UDBLogonFormIntf.h"
#include "foundation/URttiUtil.h"

#include <QObject>

class TFakeLogonForm : public QObject, public IDBLogonForm
{
public:
    explicit TFakeLogonForm(QObject *owner) : QObject(owner) { ++Created; }
    ~TFakeLogonForm() override { ++Destroyed; }

    TFormUseMode FormUseMode() const override { return m_mode; }
    void SetFormUseMode(TFormUseMode mode) override { m_mode = mode; }
    TDacConnection *Connection() const override { return m_connection; }
    void SetConnection(TDacConnection *connection) override
    {
        m_connection = connection;
        ++ConnectionChanges;
    }
    TSSHConnection *SSHConnection() const override { return m_sshConnection; }
    void SetSSHConnection(TSSHConnection *sshConnection) override { m_sshConnection = sshConnection; }
    TDBLogonOption *DBLogonOption() const override { return m_option; }
    void SetDBLogonOption(TDBLogonOption *option) override { m_option = option; }

    // Registers the form as the kind's "LogonForm" class.
    static void RegisterFor(const QString &qualifiedName)
    {
        TRttiUtil::RegisterComponentFactory(
            qualifiedName, [](QObject *owner) -> QObject * { return new TFakeLogonForm(owner); });
    }

    static inline int Created = 0;
    static inline int Destroyed = 0;
    int ConnectionChanges = 0;

private:
    TFormUseMode m_mode = fumSingleLogon;
    TDacConnection *m_connection = nullptr;
    TSSHConnection *m_sshConnection = nullptr;
    TDBLogonOption *m_option = nullptr;
};
