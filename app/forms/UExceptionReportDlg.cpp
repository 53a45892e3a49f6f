/*
 * Shows the crash report. ShowReport captures the active window to a JPEG in the per-user folder,
 * runs the dialog modally, and then shows any server reply in a browser form. Prepare fills in the
 * message, the screenshot preview and the report fields, with passwords removed. OK or the notify
 * label sends the fields asynchronously; m_sending is non-null while a send runs, SendFinished
 * stores the reply and closes the dialog, and reject deletes the guard to stop the send.
 */
#include "app/forms/UExceptionReportDlg.h"

#include "app/UApp.h"
#include "app/UDebugHelper.h"
#include "app/UExceptionReport.h"
#include "app/UOfficeVersionSolution.h"
#include "app/forms/UCaptureScreen.h"
#include "app/forms/UUrlOpener.h"
#include "app/forms/UWebBrowserForm.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UStringList.h"
#include "foundation/USystemUtil.h"
#include "foundation/UUserDialogs.h"
#include "foundation/forms/UWaitCursor.h"
#include "ui_UExceptionReportDlg.h"

#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPixmap>

namespace {
QString &LastScreenshot()
{
    // A function-local static keeps one path shared by every dialog; ShowReport clears it first,
    // so a failed capture leaves no path from an earlier report.
    static QString file;
    return file;
}

QString SystemInfo()
{
    // A failure to gather system info leaves that field empty instead of raising a second error
    // during reporting.
    try {
        return TApp::Instance()->GetSystemInfo();
    } catch (const Exception &) {
        return QString();
    }
}

QString WithoutPasswords(const QString &text)
{
    return UExceptionReport::RemovePasswords(text, UExceptionReport::KnownPasswords());
}
} // namespace

int TExceptionReportDlg::SendTimeoutMs = UExceptionReport::SendTimeoutMs;

TExceptionReportDlg::TExceptionReportDlg(QWidget *parent)
    : QDialog(parent), ReportFields(std::make_unique<TStringList>()),
      m_ui(std::make_unique<Ui::TExceptionReportDlg>())
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    QPalette linkColors = m_ui->lblNotify->palette();
    linkColors.setColor(QPalette::WindowText, Qt::blue);
    m_ui->lblNotify->setPalette(linkColors);
    // The event filter turns clicks on the label and on the picture into actions, since neither
    // widget has a clicked signal.
    m_ui->lblNotify->installEventFilter(this);
    m_ui->imgScreenshot->installEventFilter(this);
    connect(m_ui->OKBtn, &QPushButton::clicked, this, &TExceptionReportDlg::OKBtnClick);
    connect(m_ui->CancelBtn, &QPushButton::clicked, this, &TExceptionReportDlg::reject);
    connect(m_ui->chkScreenshot, &QCheckBox::clicked, this, &TExceptionReportDlg::chkScreenshotClick);
    connect(m_ui->chkLog, &QCheckBox::clicked, this, &TExceptionReportDlg::chkLogClick);
    m_ui->memLog->setPlainText(WithoutPasswords(TDebugHelper::GetText()));
}

TExceptionReportDlg::~TExceptionReportDlg() = default;

QString TExceptionReportDlg::ScreenshotFile()
{
    return LastScreenshot();
}

void TExceptionReportDlg::ShowReport(const QString &message)
{
    LastScreenshot().clear();
    try {
        if (QWidget *active = QApplication::activeWindow()) {
            const QString file =
                USystemUtil::GetAppDataDir(TApp::ProductName()) + QStringLiteral("screenshot.jpg");
            if (UCaptureScreen::CaptureWindowToJpeg(active, file))
                LastScreenshot() = file;
        }
    } catch (const Exception &error) {
        // Without the per-user folder there is no report; the error stays in the log.
        TLog::Global()->Error(error.Message());
        return;
    }
    bool keywordSent = false;
    QString reply;
    {
        // The inner scope destroys the dialog before the browser form shows, with the keyword flag
        // and the reply copied out first.
        TExceptionReportDlg dialog;
        dialog.Prepare(message);
        dialog.exec();
        // The keyword field exists only when Prepare found a solution.
        keywordSent = dialog.ReportFields->IndexOfName(QStringLiteral("keyword")) >= 0;
        reply = dialog.ServerReply;
    }
    if (!reply.isEmpty())
        TWebBrowserForm::ShowHtml(reply, keywordSent);
}

void TExceptionReportDlg::Prepare(const QString &message)
{
    ReportMessage = WithoutPasswords(message);
    const QString screenshot = ScreenshotFile();
    // A missing or unreadable file gives a null pixmap, which unchecks the box; chkScreenshotClick
    // then hides the preview.
    const QPixmap picture = screenshot.isEmpty() ? QPixmap() : QPixmap(screenshot);
    if (!picture.isNull())
        m_ui->imgScreenshot->setPixmap(
            picture.scaled(m_ui->imgScreenshot->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_ui->chkScreenshot->setChecked(!picture.isNull());
    chkScreenshotClick();

    const QString shortMessage = UExceptionReport::ShortMessage(ReportMessage);
    m_ui->lblMessage->setText(shortMessage);
    m_ui->lblMessage->setToolTip(shortMessage);

    UExceptionReport::FillFields(*ReportFields, ReportMessage, SystemInfo());
    TOfficeVersionSolution solution;
    // The message is tried first and the debug log second; the first one solved sets the notify
    // text and the keyword.
    if (solution.Solve(ReportMessage) || solution.Solve(TDebugHelper::GetText())) {
        m_ui->lblNotify->setText(solution.Solution);
        m_ui->lblNotify->setToolTip(solution.Solution);
        ReportFields->SetValues(QStringLiteral("keyword"), solution.Keyword);
    }
}

bool TExceptionReportDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The label acts only while enabled, and SetSending disables it during a send.
        if (watched == m_ui->lblNotify && m_ui->lblNotify->isEnabled())
            lblNotifyClick();
        else if (watched == m_ui->imgScreenshot)
            imgScreenshotClick();
    }
    return QDialog::eventFilter(watched, event);
}

void TExceptionReportDlg::OKBtnClick()
{
    SendReport();
}

void TExceptionReportDlg::lblNotifyClick()
{
    SendReport();
}

void TExceptionReportDlg::chkScreenshotClick()
{
    m_ui->imgScreenshot->setVisible(m_ui->chkScreenshot->isChecked());
}

void TExceptionReportDlg::chkLogClick()
{
    m_ui->memLog->setVisible(m_ui->chkLog->isChecked());
}

void TExceptionReportDlg::imgScreenshotClick()
{
    if (!ScreenshotFile().isEmpty())
        UUrlOpener::Open(QUrl::fromLocalFile(ScreenshotFile()));
}

void TExceptionReportDlg::SendReport()
{
    // A second OK or label click while a send is running is ignored.
    if (m_sending != nullptr)
        return;
    const QString url = UExceptionReport::ReportUrl();
    const QString refusal = UExceptionReport::RefusalOf(url);
    // A non-empty refusal stops before any field is changed or any send starts.
    if (!refusal.isEmpty()) {
        UUserDialogs::ShowMessage(refusal, mtWarning);
        return;
    }
    const QString screenshot = ScreenshotFile();
    // An unchecked box, or a screenshot file that no longer exists, sends an empty screenshot
    // field.
    ReportFields->SetValues(QStringLiteral("screenshot"),
                            m_ui->chkScreenshot->isChecked() && QFileInfo::exists(screenshot) ? screenshot
                                                                                              : QString());
    const bool includesLog = m_ui->chkLog->isChecked();
    ReportFields->SetValues(QStringLiteral("log"),
                            includesLog ? WithoutPasswords(TDebugHelper::GetText()) : QString());
    // Its non-null value marks a send in progress; SendFinished and reject both reset it.
    m_sending = new QObject(this);
    SetSending(true);
    try {
        UExceptionReport::Send(
            url, *ReportFields, m_sending,
            [this, includesLog](const QString &reply, const QString &error) {
                SendFinished(reply, error, includesLog);
            },
            SendTimeoutMs);
    } catch (const Exception &error) {
        // When Send throws at once, the guard is removed and the controls come back, so the dialog
        // stays open for another try.
        delete m_sending;
        m_sending = nullptr;
        SetSending(false);
        UUserDialogs::ShowMessage(error.Message(), mtError);
    }
}

void TExceptionReportDlg::SendFinished(const QString &reply, const QString &error, bool includesLog)
{
    // deleteLater lets the object outlive the callback that is running now.
    m_sending->deleteLater();
    m_sending = nullptr;
    SetSending(false);
    ServerReply = reply;
    if (!error.isEmpty())
        UUserDialogs::ShowMessage(error, mtError);
    else if (includesLog)
        // Sent once is enough; a failed send keeps the log for the next try.
        TDebugHelper::Clear();
    // The dialog closes even after an error; ShowReport then shows a reply only if one came back.
    accept();
}

void TExceptionReportDlg::SetSending(bool sending)
{
    for (QWidget *control :
         {static_cast<QWidget *>(m_ui->OKBtn), static_cast<QWidget *>(m_ui->lblNotify),
          static_cast<QWidget *>(m_ui->chkScreenshot), static_cast<QWidget *>(m_ui->chkLog)})
        control->setEnabled(!sending);
    // The wait cursor lives only while a send runs and is released on either outcome.
    if (sending)
        m_waitCursor = std::make_unique<TWaitCursor>();
    else
        m_waitCursor.reset();
}

void TExceptionReportDlg::reject()
{
    // Closing while the report is on its way stops it; nothing more is shown.
    if (m_sending != nullptr) {
        delete m_sending;
        m_sending = nullptr;
        SetSending(false);
    }
    QDialog::reject();
}
