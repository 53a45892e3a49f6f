#pragma once
// The account a task runs under. A systemd user timer always runs as the user who made it,
// so there is nothing to type: the dialog names that user and asks to let the user's tasks
// run while the user is logged off, which is lingering (loginctl enable-linger).

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmTaskAccount;
}

class TfrmTaskAccount : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmTaskAccount(const QString &userName, QWidget *parent = nullptr);
    ~TfrmTaskAccount() override;

    // True when the user chose OK: the user's tasks are to run while logged off.
    static bool Execute(const QString &userName, QWidget *parent = nullptr);

private:
    std::unique_ptr<Ui::TfrmTaskAccount> m_ui;
};
