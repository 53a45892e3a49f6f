#pragma once
// What the exception report shows and sends, apart from its window: the short message, the
// form fields in the server's order, the removal of passwords, and the multipart post to the
// maker's server. A report leaves the machine only when a person sends it, only to the
// address the installation names, and only over https (or to a test server on loopback).

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class TStringList;

namespace UExceptionReport {
constexpr int SendTimeoutMs = 60000;
// The server's answer is a page shown to the user: some kilobytes.
constexpr qint64 MaxReplyBytes = 256 * 1024;

// "Assertion failure", "Memory Error" or "Database Error" for the messages they stand for,
// otherwise the message itself.
QString ShortMessage(const QString &message);
// "app_name" to "msg", in the server's order; `systemInfo` is the application's description
// of the machine.
void FillFields(TStringList &fields, const QString &message, const QString &systemInfo);

// The passwords of the current logons (database and SSH), when an application object exists.
QStringList KnownPasswords();
// The text with password values replaced by "***": those after "IDENTIFIED BY" (also
// "IDENTIFIED BY VALUES" and the old one after "REPLACE"), "password=" and "PWD=" (any letter
// case), the password of a connect text user/password@database or CONNECT user/password, and
// every occurrence of the given passwords.
QString RemovePasswords(const QString &text, const QStringList &passwords);

// "report_exception.php" under the server's base address; empty when none is set.
QString ReportUrl();
// Why nothing may be sent to the address, or empty when it may.
QString RefusalOf(const QString &url);
// Posts the fields as one multipart form: a field whose name contains "screenshot" is the
// file its value names, every other a UTF-8 text part. `done` gets the answer's body, or
// the failure's text (a refused connection, no answer in time, a status other than 2xx).
// Raises EInOutError when the screenshot file cannot be read.
void Send(const QString &url, const TStringList &fields, QObject *context,
          std::function<void(const QString &reply, const QString &error)> done,
          int timeoutMs = SendTimeoutMs);
} // namespace UExceptionReport
