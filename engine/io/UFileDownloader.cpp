/*
 * Download runs one GET per call inside a local event loop. RequestOf builds the request and
 * FollowAllowedRedirects vets each hop. WriteBodyAsItArrives checks the status on the first chunk
 * through StartBody and streams the rest into a QSaveFile, and TakeFailureOf settles the outcome
 * once the reply finishes. These handlers share the member state, which ResetState clears at the
 * start of each call. m_failure keeps the first reason found: the body handler and TakeFailureOf
 * leave it alone once it is set. Stop aborts the reply from outside and wins over any failure the
 * abort causes.
 */
#include "engine/io/UFileDownloader.h"

#include "engine/io/UProgressMonitor.h"
#include "foundation/UException.h"
#include "foundation/UTimeUtil.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>

namespace {
bool IsWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Qt's error texts name the address as it was given, credentials and all.
QString WithoutCredentials(QString text, const QUrl &url)
{
    if (url.userInfo().isEmpty())
        return text;
    const QString safe = url.toDisplayString(QUrl::RemoveUserInfo);
    // Both the decoded and the encoded form are replaced, since the error text may hold either.
    text.replace(url.toString(), safe);
    text.replace(QString::fromUtf8(url.toEncoded()), safe);
    return text;
}

QString CanNotWriteText(const QSaveFile &file)
{
    return QStringLiteral("Can not write the file ") + file.fileName() + QStringLiteral(": ") +
           file.errorString();
}

QNetworkRequest RequestOf(const QUrl &address)
{
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::UserAgentHeader, TFileDownloader::UserAgent());
    // Under a user-verified policy Qt follows a redirect only after redirectAllowed is emitted,
    // which FollowAllowedRedirects does only for hops that IsRedirectAllowed passes.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setTransferTimeout(TFileDownloader::TransferTimeoutMs);
    return request;
}

// The reply of a download goes with the download, however it ends.
struct TReplyGuard
{
    // A reference to m_reply itself, so the member is cleared when Download leaves and a later
    // Stop does not abort a reply already handed to deleteLater.
    QNetworkReply *&Slot;
    ~TReplyGuard()
    {
        if (Slot)
            Slot->deleteLater();
        Slot = nullptr;
    }
};
} // namespace

TFileDownloader::TFileDownloader() : m_http(std::make_unique<QNetworkAccessManager>()) {}

TFileDownloader::~TFileDownloader() = default;

QString TFileDownloader::UserAgent()
{
    return QStringLiteral("\tMozilla/5.0 (Windows NT 10.0; Win64; x64; rv:60.0) Gecko/20100101 Firefox/60.0");
}

QString TFileDownloader::SafeUrlText(const QString &url)
{
    const QUrl parsed(url);
    if (!parsed.isValid() || parsed.userInfo().isEmpty())
        return url;
    return parsed.toDisplayString(QUrl::RemoveUserInfo);
}

bool TFileDownloader::IsRedirectAllowed(const QUrl &from, const QUrl &to)
{
    if (!IsWebScheme(to))
        return false;
    // http to https and https to https pass; https to http is refused.
    return !(from.scheme().toLower() == QLatin1String("https") &&
             to.scheme().toLower() != QLatin1String("https"));
}

void TFileDownloader::Stop()
{
    m_stopped = true;
    // Only while a download runs; the abort makes the reply finish, which ends the event loop in
    // Download.
    if (m_reply)
        m_reply->abort();
}

void TFileDownloader::StartBody(QNetworkReply *reply)
{
    m_bodyStarted = true;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200) {
        const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        m_failure = QStringLiteral("The server answered %1 %2 for %3")
                        .arg(status)
                        .arg(reason, reply->url().toDisplayString(QUrl::RemoveUserInfo));
        // Qt fails an error status itself; the rest of its page arrives but is not written.
        if (reply->error() == QNetworkReply::NoError)
            reply->abort();
        return;
    }
    const bool chunked = reply->rawHeader("Transfer-Encoding").toLower().contains("chunked");
    const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    // A chunked or unsized answer leaves 0, which switches the monitor to an estimate out of 100.
    m_contentLength = (!chunked && length > 0) ? length : 0;
    if (m_monitor) {
        m_monitor->SetTotal(m_contentLength > 0 ? static_cast<int>(m_contentLength) : 100);
        m_monitor->StartTick = UTimeUtil::Tick();
    }
}

void TFileDownloader::ReportProgress()
{
    if (!m_monitor)
        return;
    if (m_contentLength > 0) {
        m_monitor->Progress(static_cast<int>(m_received));
        return;
    }
    // Without a size the estimate climbs 5, 10, … 95, then cycles 85, 90, 95 until the end, never
    // reaching 100.
    if (m_estimate > 90)
        m_estimate = 80;
    m_estimate += 5;
    m_monitor->Progress(m_estimate);
}

void TFileDownloader::ResetState()
{
    m_stopped = false;
    m_estimate = 0;
    m_contentLength = 0;
    m_received = 0;
    m_bodyStarted = false;
    m_failure.clear();
    if (m_monitor)
        m_monitor->Reset();
}

void TFileDownloader::FollowAllowedRedirects(QNetworkReply *reply, QUrl &current)
{
    // Each hop is resolved against `current`, so a relative target is taken from the address
    // reached so far.
    QObject::connect(reply, &QNetworkReply::redirected, reply, [this, reply, &current](const QUrl &target) {
        const QUrl next = current.resolved(target);
        if (!IsRedirectAllowed(current, next)) {
            m_failure = QStringLiteral("Redirect refused from ") +
                        current.toDisplayString(QUrl::RemoveUserInfo) + QStringLiteral(" to ") +
                        next.toDisplayString(QUrl::RemoveUserInfo);
            reply->abort();
            return;
        }
        current = next;
        emit reply->redirectAllowed();
    });
}

void TFileDownloader::WriteBodyAsItArrives(QNetworkReply *reply, QSaveFile &file, QElapsedTimer &sinceReport)
{
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [this, reply, &file, &sinceReport] {
        if (!m_failure.isEmpty())
            return;
        if (!m_bodyStarted) {
            StartBody(reply);
            // A non-200 status leaves its body unread, so an error page never reaches the file.
            if (!m_failure.isEmpty())
                return;
        }
        const QByteArray data = reply->readAll();
        if (file.write(data) != data.size()) {
            m_failure = CanNotWriteText(file);
            reply->abort();
            return;
        }
        m_received += data.size();
        // The timer starts invalid, so the first chunk always reports.
        if (!sinceReport.isValid() || sinceReport.elapsed() >= ProgressIntervalMs) {
            sinceReport.start();
            ReportProgress();
        }
    });
}

void TFileDownloader::TakeFailureOf(QNetworkReply *reply, const QUrl &address)
{
    // An answer without a body: its status still decides.
    if (m_failure.isEmpty() && !m_bodyStarted &&
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        StartBody(reply);
    // Runs after the status check and after any refused redirect or failed write already recorded,
    // so those messages are kept over Qt's generic error text.
    if (m_failure.isEmpty() && reply->error() != QNetworkReply::NoError)
        m_failure = WithoutCredentials(reply->errorString(), address);
}

void TFileDownloader::ReportEnded(const QString &message)
{
    if (!m_monitor)
        return;
    m_monitor->Progress(0);
    m_monitor->ShowMessage(message);
}

void TFileDownloader::Download(const QString &url, const QString &fileName)
{
    ResetState();
    const QUrl address(url);
    try {
        if (!address.isValid() || !IsWebScheme(address) || address.host().isEmpty())
            throw Exception(QStringLiteral("Not a web address (http or https): ") + SafeUrlText(url));
        QSaveFile file(fileName);
        // The target is opened before the request is sent, so an unwritable path fails without
        // touching the network.
        if (!file.open(QIODevice::WriteOnly))
            throw EInOutError(CanNotWriteText(file));

        QEventLoop loop;
        QElapsedTimer sinceReport;
        QUrl current = address;
        m_reply = m_http->get(RequestOf(address));
        TReplyGuard guard{m_reply};
        QNetworkReply *reply = m_reply;
        FollowAllowedRedirects(reply, current);
        WriteBodyAsItArrives(reply, file, sinceReport);
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Skips the loop for a reply that has already finished, since it would not emit finished
        // again.
        if (!reply->isFinished())
            loop.exec();

        // Checked before the failure, since Stop's abort also leaves an error on the reply.
        if (m_stopped) {
            file.cancelWriting();
            ReportEnded(QStringLiteral("Download Stopped."));
            return;
        }
        TakeFailureOf(reply, address);
        if (!m_failure.isEmpty()) {
            file.cancelWriting();
            throw Exception(m_failure);
        }
        if (!file.commit())
            throw EInOutError(CanNotWriteText(file));
        if (m_monitor) {
            m_monitor->Done(m_contentLength > 0 ? static_cast<int>(m_contentLength) : 100);
            m_monitor->ShowMessage(QStringLiteral("Download Complete."));
        }
    } catch (const Exception &e) {
        ReportEnded(QStringLiteral("Download Failed."));
        throw Exception(e.Message());
    }
}
