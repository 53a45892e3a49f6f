#pragma once
// The notice of the update check: a newer version with a link to the product page, or, for
// the manual check, that this is the latest version with a link to the update news. Each
// check makes its own window, which ends with its check.

#include "app/UUpdateCheck.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class TNotifyUpdateDlg;
}
class QLabel;
class THyperLink;

class TNotifyUpdateDlg final : public QDialog, public IUpdateNotice
{
    Q_OBJECT

public:
    explicit TNotifyUpdateDlg(QWidget *parent = nullptr);
    ~TNotifyUpdateDlg() override;

    // The start-up check and the manual "Check Update". Both return at once; the window
    // shows when the answer asks for it and ends with the check. The answer is the window of
    // this check, for whoever wants to follow it.
    static TNotifyUpdateDlg *NotifyUpdate();
    static TNotifyUpdateDlg *CheckUpdate();

    TUpdateCheck &Check() { return *m_check; }

    void ShowUpdateAvailable(const QString &latestVersion, const QString &productPageUrl,
                             std::function<void()> closed) override;
    void ShowLatestVersion(const QString &currentVersion, const QString &newsPageUrl,
                           std::function<void()> closed) override;

private:
    static TNotifyUpdateDlg *Start(bool manual);
    void ShowNotice(const QString &header, const QString &notify, const QString &url,
                    std::function<void()> closed);
    void btnCloseClick();
    void chkNotShowClick();

    std::unique_ptr<Ui::TNotifyUpdateDlg> m_ui;
    TUpdateCheck *m_check;
    std::function<void()> m_closed;
};
