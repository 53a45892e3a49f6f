#pragma once
// The Oracle logon dialog: a client alias ("OCI Connect") or a direct host, port and SID
// ("TCP/IP Connect"), user and password, the connect mode and Unicode.

#include "database/forms/UDBLogonForm.h"

#include <memory>

namespace Ui {
class TOracleLogonForm;
}

class TOracleLogonForm final : public TDBLogonForm
{
    Q_OBJECT

public:
    static QString staticQualifiedName() { return QStringLiteral("UOracleLogonForm.TOracleLogonForm"); }

    explicit TOracleLogonForm(QWidget *parent = nullptr);
    ~TOracleLogonForm() override;

    void LoadOption(TDBLogonOption &option) override;
    void SaveOption(TDBLogonOption &option) override;
    // The caption of the chosen protocol button; empty when none is chosen.
    QString Protocol() const;

public slots:
    void rgProtocolClick();

protected:
    void ConnectionChanged() override;
    bool ValidateInput() override;
    QString GetConnectFailHint() override;

private:
    void LoadAliases();
    void ShowProtocolControls();
    bool Fails(QWidget *control, const QString &message);

    std::unique_ptr<Ui::TOracleLogonForm> m_ui;
};
