#pragma once
// The exception report: a short form of the error, a picture of the window the user was in,
// the log, a hint for known Office installation problems, and "Send Report", which posts it
// all to the maker's server and shows the server's answer. Nothing is sent unless the user
// asks, and passwords are taken out of what is shown and sent.

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class TExceptionReportDlg;
}
class TStringList;
class TWaitCursor;

class TExceptionReportDlg final : public QDialog
{
    Q_OBJECT

public:
    // FormCreate: the fields, and the memo filled with the debug capture.
    explicit TExceptionReportDlg(QWidget *parent = nullptr);
    ~TExceptionReportDlg() override;

    // The whole report: the picture of the active window, the window until the user closes
    // it, then the server's answer in the HTML window.
    static void ShowReport(const QString &message);
    // The picture of the last report; empty when none was taken for it.
    static QString ScreenshotFile();
    // How long a send may take; tests shorten it.
    static int SendTimeoutMs;

    // The report's state before the window shows: message, picture, fields and hint.
    void Prepare(const QString &message);

    QString ReportMessage;
    std::unique_ptr<TStringList> ReportFields;
    QString ServerReply;

protected:
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OKBtnClick();
    void lblNotifyClick();
    void chkScreenshotClick();
    void chkLogClick();
    void imgScreenshotClick();
    void SendReport();
    void SendFinished(const QString &reply, const QString &error, bool includesLog);
    void SetSending(bool sending);

    std::unique_ptr<Ui::TExceptionReportDlg> m_ui;
    // The running send's context; ending it aborts the request.
    QObject *m_sending = nullptr;
    std::unique_ptr<TWaitCursor> m_waitCursor;
};
