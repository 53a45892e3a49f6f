/*
 * Names the user the tasks run as and explains lingering. Execute builds the dialog on the stack,
 * runs it modally and returns only whether OK was chosen; nothing here changes lingering, which is
 * left to whoever reads that answer.
 */
#include "app/tasks/forms/AccountDetails.h"

#include "ui_AccountDetails.h"

TfrmTaskAccount::TfrmTaskAccount(const QString &userName, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmTaskAccount>())
{
    m_ui->setupUi(this);
    m_ui->edUserName->setText(userName);
    m_ui->lblExplanation->setText(
        QStringLiteral(
            "The task runs as %1, as every systemd user timer runs as its own user: there is no other "
            "account "
            "and no password.\n\nTo run while %1 is not logged on, systemd must start %1's service manager "
            "at "
            "boot and keep it running (lingering). OK turns lingering on for %1 (loginctl enable-linger %1); "
            "it then holds for all of %1's tasks.")
            .arg(userName));
    // Both buttons only close the dialog; the text's promise to turn lingering on rests on the
    // caller acting on Execute's true.
    connect(m_ui->btOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmTaskAccount::~TfrmTaskAccount() = default;

bool TfrmTaskAccount::Execute(const QString &userName, QWidget *parent)
{
    TfrmTaskAccount dialog(userName, parent);
    return dialog.exec() == QDialog::Accepted;
}
