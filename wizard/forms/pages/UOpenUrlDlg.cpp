/*
 * The page owns its form, a progress monitor bound to the progress bar and labels, and a
 * downloader that reports through that monitor. Editing the address proposes a local file name;
 * Save File checks the input and downloads, with Stop enabled only during the download.
 * CheckDownload, which the wizard's Next calls, judges completeness by the progress bar reaching
 * its maximum, so it depends on the monitor having driven that bar.
 */
#include "wizard/forms/pages/UOpenUrlDlg.h"

#include "engine/forms/UGUIProgressMonitor.h"
#include "engine/io/UFileDownloader.h"
#include "foundation/UException.h"
#include "foundation/UFileDialogs.h"
#include "foundation/USystemUtil.h"
#include "foundation/UUserDialogs.h"
#include "foundation/forms/UWaitCursor.h"
#include "wizard/forms/pages/UWizardPages.h"
#include "ui_UOpenUrlDlg.h"

#include <QFileInfo>

TOpenUrlDlg::TOpenUrlDlg(QWidget *parent)
    : TWizardDlg(parent), m_form(std::make_unique<Ui::OpenUrlDlg>()),
      m_progressMonitor(std::make_unique<TGUIProgressMonitor>()),
      m_downloader(std::make_unique<TFileDownloader>())
{
    UWizardPages::SetUpWorkForm(this, *m_form);
    // Stop is enabled only while Download runs.
    m_form->btnStopSave->setEnabled(false);
    m_progressMonitor->Bind(m_form->pgSaveFile, m_form->lblMessage, m_form->lblNotify, m_form->lblPercent);
    m_progressMonitor->UnitWord = QStringLiteral("bytes");
    m_downloader->SetProgressMonitor(m_progressMonitor.get());
    // textEdited fires only for user edits, so SetUrl from a loaded session keeps the stored
    // save-to name instead of proposing a new one.
    connect(m_form->edtUrl, &QLineEdit::textEdited, this, &TOpenUrlDlg::UrlChanged);
    connect(m_form->btnSaveFile, &QPushButton::clicked, this, &TOpenUrlDlg::SaveFileClick);
    connect(m_form->btnStopSave, &QPushButton::clicked, this, &TOpenUrlDlg::StopSaveClick);
    connect(m_form->btnBrowseSaveTo, &QToolButton::clicked, this, [this] {
        const QString name =
            UFileDialogs::SaveFileName(QStringLiteral("Save To"), GetSaveToFileName(), QString());
        // A cancelled dialog returns an empty name and keeps the current one.
        if (!name.isEmpty())
            SetSaveToFileName(name);
    });
}

TOpenUrlDlg::~TOpenUrlDlg() = default;

QString TOpenUrlDlg::GetUrl() const
{
    return m_form->edtUrl->text();
}

void TOpenUrlDlg::SetUrl(const QString &url)
{
    m_form->edtUrl->setText(url);
}

QString TOpenUrlDlg::GetSaveToFileName() const
{
    return m_form->edtSaveToFileName->text();
}

void TOpenUrlDlg::SetSaveToFileName(const QString &fileName)
{
    m_form->edtSaveToFileName->setText(fileName);
}

QString TOpenUrlDlg::DefaultSaveToFileName(const QString &url, const QString &fileType)
{
    // The query goes first: a "/" inside it would otherwise pick a part of the query.
    QString name = url;
    // Example: "h/d/data.csv?x=a/b" is cut to "h/d/data.csv", the last segment "data.csv" loses
    // ".csv", and type "Csv" gives "<folder>data.csv".
    if (const qsizetype query = name.indexOf(QLatin1Char('?')); query >= 0)
        name.truncate(query);
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.isEmpty())
        name = QStringLiteral("a");
    // dot > 0 keeps a name that starts with its only dot, such as ".csv", whole instead of
    // emptying it.
    if (const qsizetype dot = name.lastIndexOf(QLatin1Char('.')); dot > 0)
        name.truncate(dot);
    const QString extension = fileType == QLatin1String("Excel") ? QStringLiteral("xls") : fileType.toLower();
    return USystemUtil::GetAppDataDir(QStringLiteral("Quillmere")) + name + QLatin1Char('.') + extension;
}

void TOpenUrlDlg::UrlChanged()
{
    try {
        SetSaveToFileName(DefaultSaveToFileName(GetUrl(), FileType));
    } catch (const Exception &e) {
        UUserDialogs::ShowMessage(e.Message(), mtError);
    }
}

bool TOpenUrlDlg::CheckInput()
{
    if (GetUrl().trimmed().isEmpty()) {
        UUserDialogs::ShowMessage(QStringLiteral("Please enter URL."), mtWarning);
        m_form->edtUrl->setFocus();
        return false;
    }
    if (GetSaveToFileName().isEmpty()) {
        UUserDialogs::ShowMessage(QStringLiteral("Please enter \"Save To\" filename."), mtWarning);
        m_form->edtSaveToFileName->setFocus();
        return false;
    }
    return true;
}

void TOpenUrlDlg::Download()
{
    m_form->btnSaveFile->setEnabled(false);
    m_form->btnStopSave->setEnabled(true);
    // The guard restores the buttons on return and on a thrown exception, which SaveFileClick then
    // reports.
    struct TRestore
    {
        Ui::OpenUrlDlg &Form;
        ~TRestore()
        {
            Form.btnSaveFile->setEnabled(true);
            Form.btnStopSave->setEnabled(false);
        }
    } restore{*m_form};
    TWaitCursor waitCursor;
    // The address is trimmed, as CheckInput checked it.
    m_downloader->Download(GetUrl().trimmed(), GetSaveToFileName());
}

void TOpenUrlDlg::SaveFileClick()
{
    try {
        if (CheckInput())
            Download();
    } catch (const Exception &e) {
        UUserDialogs::ShowMessage(e.Message(), mtError);
    }
}

void TOpenUrlDlg::StopSaveClick()
{
    m_downloader->Stop();
}

bool TOpenUrlDlg::CheckDownload()
{
    if (!CheckInput())
        return false;
    const QString fileName = GetSaveToFileName();
    const QProgressBar *bar = m_form->pgSaveFile;
    // The file must already exist, so Next fails before any first download.
    if (!QFileInfo::exists(fileName)) {
        UUserDialogs::ShowMessage(QStringLiteral("File ") + fileName + QStringLiteral(" not exists."),
                                  mtWarning);
        m_form->edtSaveToFileName->setFocus();
        return false;
    }
    // A bar below its maximum counts as unfinished and starts one more download; the second test
    // tells whether that one completed.
    if (bar->value() < bar->maximum())
        Download();
    if (bar->value() < bar->maximum()) {
        UUserDialogs::ShowMessage(QStringLiteral("Download not complete, please try again."), mtWarning);
        m_form->btnSaveFile->setFocus();
        return false;
    }
    return true;
}
