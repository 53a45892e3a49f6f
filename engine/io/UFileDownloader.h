#pragma once
// Fetches a web address into a local file over HTTP or HTTPS, reporting progress to a
// monitor. The call returns when the transfer has ended; meanwhile the event loop runs, so
// a window repaints and its Stop button reaches Stop.
//
// The body streams into a temporary file beside the target, renamed over it only when the
// whole answer arrived with status 200: a stopped or failed download leaves the old file
// (or none) behind, never a part of an answer or an error page. Qt's TLS defaults stay as
// they are, and a redirect is followed only to http or https and never from https to http.

#include "foundation/UObject.h"

#include <QString>
#include <memory>

class QNetworkAccessManager;
class QElapsedTimer;
class QNetworkReply;
class QSaveFile;
class QUrl;
class TProgressMonitor;

class TFileDownloader final : public TObject
{
    QM_OBJECT(UFileDownloader, TFileDownloader)
public:
    // At most one progress report (and event-loop pass for it) per this many milliseconds.
    static constexpr int ProgressIntervalMs = 50;
    // A transfer that receives nothing for this long fails instead of hanging a run.
    static constexpr int TransferTimeoutMs = 60000;

    TFileDownloader();
    ~TFileDownloader() override;

    // Not owned; none reports nothing.
    void SetProgressMonitor(TProgressMonitor *monitor) { m_monitor = monitor; }
    // Raises Exception with the reason when the address cannot be fetched or the file not
    // written; returns normally after Stop, with Stopped() true and no file written.
    void Download(const QString &url, const QString &fileName);
    void Stop();
    bool Stopped() const { return m_stopped; }

    static bool IsRedirectAllowed(const QUrl &from, const QUrl &to);
    // The address without user name and password, for logs and messages.
    static QString SafeUrlText(const QString &url);
    static QString UserAgent();

private:
    void ResetState();
    // `current` is the address the reply has reached, moved on by each redirect followed.
    void FollowAllowedRedirects(QNetworkReply *reply, QUrl &current);
    void WriteBodyAsItArrives(QNetworkReply *reply, QSaveFile &file, QElapsedTimer &sinceReport);
    void StartBody(QNetworkReply *reply);
    void ReportProgress();
    // Once the reply has finished: what failed, if anything, in m_failure.
    void TakeFailureOf(QNetworkReply *reply, const QUrl &address);
    // A stopped or failed download: the monitor back at nothing, with the message.
    void ReportEnded(const QString &message);

    std::unique_ptr<QNetworkAccessManager> m_http;
    TProgressMonitor *m_monitor = nullptr; // not owned
    QNetworkReply *m_reply = nullptr;      // of the running download
    qint64 m_contentLength = 0;
    qint64 m_received = 0;
    int m_estimate = 0;
    bool m_stopped = false;
    bool m_bodyStarted = false;
    QString m_failure;
};
