/*
 * Shows the answer of one update check in a window made for that check alone. Start makes the
 * dialog with its TUpdateCheck child, ties the check's Finished signal to the dialog's
 * deleteLater, and runs either the start-up or the manual check. The check answers through
 * ShowUpdateAvailable or ShowLatestVersion: these fill the labels, keep the closed callback and
 * show the window without blocking. When the dialog finishes, that callback runs once.
 */
#include "app/forms/UNotifyUpdateDlg.h"

#include "app/UApp.h"
#include "foundation/URegUtil.h"
#include "ui_UNotifyUpdateDlg.h"

TNotifyUpdateDlg::TNotifyUpdateDlg(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TNotifyUpdateDlg>()), m_check(new TUpdateCheck(*this, this))
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Input to every other window is blocked while the notice shows, yet show() in ShowNotice
    // still returns at once.
    setWindowModality(Qt::ApplicationModal);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &TNotifyUpdateDlg::btnCloseClick);
    connect(m_ui->chkNotShow, &QCheckBox::clicked, this, &TNotifyUpdateDlg::chkNotShowClick);
    connect(this, &QDialog::finished, this, [this] {
        // The callback is taken out before it runs, so a second finished signal finds nothing, and
        // a notice shown from inside the callback keeps its own.
        if (auto closed = std::exchange(m_closed, nullptr))
            closed();
    });
}

TNotifyUpdateDlg::~TNotifyUpdateDlg() = default;

TNotifyUpdateDlg *TNotifyUpdateDlg::NotifyUpdate()
{
    return Start(false);
}

TNotifyUpdateDlg *TNotifyUpdateDlg::CheckUpdate()
{
    return Start(true);
}

TNotifyUpdateDlg *TNotifyUpdateDlg::Start(bool manual)
{
    // No parent: the dialog lives until its check's Finished signal deletes it, so the pointer
    // returned is good only until then.
    auto *dialog = new TNotifyUpdateDlg();
    connect(dialog->m_check, &TUpdateCheck::Finished, dialog, &QObject::deleteLater);
    if (manual) {
        dialog->setWindowTitle(QStringLiteral("Check Update"));
        dialog->m_check->RunManualCheck();
    } else {
        dialog->m_check->RunStartupCheck();
    }
    return dialog;
}

void TNotifyUpdateDlg::ShowUpdateAvailable(const QString &latestVersion, const QString &productPageUrl,
                                           std::function<void()> closed)
{
    ShowNotice(QStringLiteral("Updates are available for Quillmere, version ") + latestVersion,
               QStringLiteral("Please download and install latest version from "), productPageUrl,
               std::move(closed));
}

void TNotifyUpdateDlg::ShowLatestVersion(const QString &currentVersion, const QString &newsPageUrl,
                                         std::function<void()> closed)
{
    ShowNotice(QStringLiteral("This is the latest version (") + currentVersion + QStringLiteral(") of ") +
                   TApp::ProductName(),
               QStringLiteral("You can see update news on this page: "), newsPageUrl, std::move(closed));
}

void TNotifyUpdateDlg::ShowNotice(const QString &header, const QString &notify, const QString &url,
                                  std::function<void()> closed)
{
    m_ui->lblHeader->setText(header);
    m_ui->lblNotify->setText(notify);
    m_ui->lblLink->setText(url);
    m_ui->lblLink->SetURL(url);
    m_closed = std::move(closed);
    // Modal without a loop of its own: the check goes on when the window has been closed.
    show();
    raise();
    activateWindow();
}

void TNotifyUpdateDlg::btnCloseClick()
{
    close();
}

void TNotifyUpdateDlg::chkNotShowClick()
{
    // The choice is stored at each click, not on close: "-1" when checked, "0" when not, under the
    // key and name TUpdateCheck gives.
    URegUtil::WriteRegString(TUpdateCheck::RegistryKey(), TUpdateCheck::NotNotifyUpdateName(),
                             m_ui->chkNotShow->isChecked() ? QStringLiteral("-1") : QStringLiteral("0"));
}
