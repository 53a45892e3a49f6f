#pragma once
// The first page of a copy from a file on the web: the address, the local file it is saved
// to, and the download with its progress and Stop. Next moves on only with the whole file.

#include "wizard/forms/framework/UWizardDlg.h"

#include <QString>
#include <memory>

class TFileDownloader;
class TGUIProgressMonitor;

namespace Ui {
class OpenUrlDlg;
}

class TOpenUrlDlg final : public TWizardDlg
{
    Q_OBJECT
public:
    explicit TOpenUrlDlg(QWidget *parent = nullptr);
    ~TOpenUrlDlg() override;

    // The session's source type ("Csv", "Excel", ...): the saved file's extension.
    QString FileType;

    QString GetUrl() const;
    void SetUrl(const QString &url);
    QString GetSaveToFileName() const;
    void SetSaveToFileName(const QString &fileName);

    // The input check, then the file must be there and whole; an unfinished download is
    // started again first. Shows what is wrong and focuses the control at fault.
    bool CheckDownload();
    // "Save File": the input check, then the download.
    void SaveFileClick();
    void StopSaveClick();

    // The per-user Quillmere folder, the address's last segment (no query, "a" when empty)
    // without its extension, and the extension of the file type ("xls" for "Excel").
    static QString DefaultSaveToFileName(const QString &url, const QString &fileType);

    TFileDownloader *Downloader() const { return m_downloader.get(); }

private:
    bool CheckInput();
    void Download();
    void UrlChanged();

    std::unique_ptr<Ui::OpenUrlDlg> m_form;
    std::unique_ptr<TGUIProgressMonitor> m_progressMonitor;
    std::unique_ptr<TFileDownloader> m_downloader;
};
