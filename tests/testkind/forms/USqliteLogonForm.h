#pragma once
// The logon form of the SQLite test kind: the database is a file, chosen or typed.

#include "database/forms/UDBLogonForm.h"

#include <memory>

namespace Ui {
class TSqliteLogonForm;
}

class TSqliteLogonForm : public TDBLogonForm
{
    Q_OBJECT

public:
    static QString staticQualifiedName() { return QStringLiteral("USqliteLogonForm.TSqliteLogonForm"); }

    explicit TSqliteLogonForm(QWidget *parent = nullptr);
    ~TSqliteLogonForm() override;

    void LoadOption(TDBLogonOption &option) override;
    void SaveOption(TDBLogonOption &option) override;

    // Registers the form as the test kind's "LogonForm" component; harmless to repeat.
    static void Register();

public slots:
    void btnBrowseClick();

protected:
    void ConnectionChanged() override;
    bool ValidateInput() override;

private:
    std::unique_ptr<Ui::TSqliteLogonForm> m_ui;
};
