#include "app/UWebUtil.h"

#include "foundation/URegUtil.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <memory>

namespace {
QNetworkAccessManager &Manager()
{
    // Made on first use and ended with the application object, whose thread it serves.
    static QPointer<QNetworkAccessManager> manager;
    if (manager.isNull())
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

QString TimeoutText(const QUrl &url, int timeoutMs)
{
    return QStringLiteral("No answer from %1 within %2 seconds.")
        .arg(url.host(), QString::number(timeoutMs / 1000.0));
}

// What a request meets on its way, shared by the handlers of its reply's signals.
struct TTracking
{
    qint64 MaxBodyBytes = 0;
    bool TimedOut = false;
    bool TooLong = false;
    QUrl RefusedRedirect;
    QByteArray Body;
};
using TTrackingPtr = std::shared_ptr<TTracking>;

void RefuseRedirectsElsewhere(QNetworkReply *reply, const QUrl &asked, const TTrackingPtr &tracking)
{
    // A redirect could carry the request, a report's whole text among them, to another host
    // or into the clear: only one to the same host over https is followed.
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, asked, tracking](const QUrl &target) {
        const QUrl resolved = asked.resolved(target);
        if (resolved.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
            resolved.host().compare(asked.host(), Qt::CaseInsensitive) == 0) {
            emit reply->redirectAllowed();
            return;
        }
        tracking->RefusedRedirect = resolved;
        reply->abort();
    });
}

void TakeBody(QNetworkReply *reply, TTracking &tracking)
{
    if (tracking.TooLong)
        return;
    tracking.Body.append(reply->read(tracking.MaxBodyBytes + 1 - tracking.Body.size()));
    if (tracking.Body.size() > tracking.MaxBodyBytes) {
        tracking.TooLong = true;
        tracking.Body.clear();
        reply->abort();
    }
}

void LimitBody(QNetworkReply *reply, const TTrackingPtr &tracking)
{
    // Bytes wait in the socket, not in the reply, until they are taken here.
    reply->setReadBufferSize(std::min<qint64>(tracking->MaxBodyBytes + 1, 64 * 1024));
    QObject::connect(reply, &QNetworkReply::readyRead, reply,
                     [reply, tracking] { TakeBody(reply, *tracking); });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, tracking] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!tracking->TooLong && length.isValid() && length.toLongLong() > tracking->MaxBodyBytes) {
            tracking->TooLong = true;
            reply->abort();
        }
    });
}

void AbortAfter(QNetworkReply *reply, int timeoutMs, const TTrackingPtr &tracking)
{
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, tracking] {
        tracking->TimedOut = true;
        reply->abort();
    });
    timer->start(timeoutMs);
}

UWebUtil::TWebReply ResultOf(QNetworkReply *reply, const QUrl &asked, int timeoutMs, TTracking &tracking)
{
    UWebUtil::TWebReply result;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!tracking.TooLong && !tracking.TimedOut)
        TakeBody(reply, tracking);
    if (!tracking.RefusedRedirect.isEmpty()) {
        result.Error = QStringLiteral("%1 sent the request on to %2; only the same server over https is "
                                      "followed.")
                           .arg(asked.host(), tracking.RefusedRedirect.toDisplayString(QUrl::RemoveUserInfo));
    } else if (tracking.TooLong) {
        result.Error = UWebUtil::TooLongText(reply->url(), tracking.MaxBodyBytes);
    } else if (tracking.TimedOut) {
        result.Error = TimeoutText(reply->url(), timeoutMs);
    } else if (status.isValid() && status.toInt() > 0) {
        result.StatusCode = status.toInt();
        result.ReasonPhrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        result.Body = tracking.Body;
    } else {
        result.Error = reply->error() == QNetworkReply::NoError
                           ? QStringLiteral("No answer from ") + reply->url().host() + QLatin1Char('.')
                           : reply->errorString();
    }
    return result;
}

// An abort announces the end before it closes the connection, and the caller's handler may
// run a loop of its own (a message box): it hears of the end only once the abort is through,
// so that nothing is read on while it shows it.
void HandOver(const QPointer<QObject> &guard, bool hasContext, const UWebUtil::TWebReplyHandler &done,
              const UWebUtil::TWebReply &result)
{
    QObject *receiver = hasContext ? guard.data() : QCoreApplication::instance();
    QMetaObject::invokeMethod(
        receiver,
        [guard, hasContext, done, result] {
            if (!hasContext || !guard.isNull())
                done(result);
        },
        Qt::QueuedConnection);
}

// Every request ends in `done` exactly once, unless `context` has gone, and the reply is
// always released. A request still running when its context ends is aborted. `done` is
// called from the event loop after the request's connection is given up, never from
// inside the reply's own signals.
void Track(QNetworkReply *reply, QObject *context, qint64 maxBodyBytes, int timeoutMs,
           UWebUtil::TWebReplyHandler done)
{
    auto tracking = std::make_shared<TTracking>();
    tracking->MaxBodyBytes = maxBodyBytes;
    const QUrl asked = reply->request().url();
    RefuseRedirectsElsewhere(reply, asked, tracking);
    LimitBody(reply, tracking);
    AbortAfter(reply, timeoutMs, tracking);
    if (context != nullptr)
        QObject::connect(context, &QObject::destroyed, reply, &QNetworkReply::abort);
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    QObject::connect(reply, &QNetworkReply::finished, reply, [=] {
        reply->deleteLater();
        if (hasContext && guard.isNull())
            return;
        HandOver(guard, hasContext, done, ResultOf(reply, asked, timeoutMs, *tracking));
    });
}

QNetworkRequest RequestOf(const QString &url)
{
    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    return request;
}
} // namespace

void UWebUtil::GetUrlText(const QString &url, QObject *context, qint64 maxBodyBytes,
                          std::function<void(const QString &, const QString &)> done, int timeoutMs)
{
    QNetworkReply *reply = Manager().get(RequestOf(url));
    Track(reply, context, maxBodyBytes, timeoutMs, [done](const TWebReply &result) {
        if (!result.Error.isEmpty())
            done(QString(), result.Error);
        else
            done(result.StatusCode == 200 ? QString::fromUtf8(result.Body) : QString(), QString());
    });
}

void UWebUtil::PostMultipart(const QString &url, QHttpMultiPart *form, QObject *context, qint64 maxBodyBytes,
                             TWebReplyHandler done, int timeoutMs)
{
    QNetworkReply *reply = Manager().post(RequestOf(url), form);
    form->setParent(reply);
    Track(reply, context, maxBodyBytes, timeoutMs, std::move(done));
}

QString UWebUtil::TooLongText(const QUrl &url, qint64 maxBodyBytes)
{
    return QStringLiteral(
               "The answer from %1 is longer than the %2 bytes this request takes; it was not read.")
        .arg(url.host(), QString::number(maxBodyBytes));
}

QString UWebUtil::GetUrlFileName(const QString &url)
{
    const qsizetype slash = url.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? url : url.mid(slash + 1);
}

QString UWebUtil::ServerSettingKey()
{
    return QStringLiteral("Software\\Larkspan\\Quillmere");
}

QString UWebUtil::ServerSettingName()
{
    return QStringLiteral("WebServerUrl");
}

QString UWebUtil::ServerBaseUrl()
{
    QString base = URegUtil::ReadRegString(ServerSettingKey(), ServerSettingName()).trimmed();
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base;
}

QString UWebUtil::ServerPageUrl(const QString &page)
{
    const QString base = ServerBaseUrl();
    return base.isEmpty() ? QString() : base + page;
}

bool UWebUtil::IsPrivateTransport(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}
