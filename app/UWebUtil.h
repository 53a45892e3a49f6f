#pragma once
// HTTP to the maker's web server: the version check, the update pages and the exception
// report. Requests run asynchronously on the calling thread's event loop, so a window never
// blocks on the network, and each has a time limit. The server's base address is a setting
// of the installation with no built-in value: nothing is asked of any server until someone
// has named one.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class QHttpMultiPart;
class QUrl;

namespace UWebUtil {
constexpr int DefaultTimeoutMs = 15000;

// What came back from a request. Error is empty when the server answered at all, whatever
// its status; otherwise it says what failed (refused, timed out, ...).
struct TWebReply
{
    int StatusCode = 0;
    QString ReasonPhrase;
    QByteArray Body;
    QString Error;
};
using TWebReplyHandler = std::function<void(const TWebReply &reply)>;

// A redirect is followed only to the same host over https; any other fails the request
// with a message naming where it was sent.
//
// The body is read in pieces as it arrives and never held beyond maxBodyBytes: a longer
// answer (announced or sent) is aborted and fails with a message saying so, so that a
// server can neither fill the memory nor hold the time limit off with an endless body.

// The text-returning GET: `done` gets the body as UTF-8 when the status is 200, else the
// empty text; `error` is empty unless the request itself failed. Nothing is called once
// `context` is gone.
void GetUrlText(const QString &url, QObject *context, qint64 maxBodyBytes,
                std::function<void(const QString &text, const QString &error)> done,
                int timeoutMs = DefaultTimeoutMs);
// Posts the form (taking it over) and hands the whole answer to `done`.
void PostMultipart(const QString &url, QHttpMultiPart *form, QObject *context, qint64 maxBodyBytes,
                   TWebReplyHandler done, int timeoutMs = DefaultTimeoutMs);
// The failure of an answer longer than maxBodyBytes.
QString TooLongText(const QUrl &url, qint64 maxBodyBytes);

// The text after the last "/", the whole text when it has none.
QString GetUrlFileName(const QString &url);

// The registry value under the program's key that holds the server's base address.
QString ServerSettingKey();
QString ServerSettingName();
// The base address with a trailing "/", or empty when none is set.
QString ServerBaseUrl();
// The base address followed by the page path; empty when no base address is set.
QString ServerPageUrl(const QString &page);

// True for https, and for http to this machine's loopback addresses (a test server);
// what leaves the machine in the clear could be read on the way.
bool IsPrivateTransport(const QUrl &url);
} // namespace UWebUtil
