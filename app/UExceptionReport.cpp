/*
 * Builds the content of an exception report and posts it. FillFields gathers product, version and
 * machine details, and RemovePasswords masks both the known logon passwords and password-shaped
 * text. RefusalOf vets the address that ReportUrl gives. Send turns the fields into one multipart
 * form and reports the outcome through a callback.
 */
#include "app/UExceptionReport.h"

#include "app/UConvertApp.h"
#include "app/UWebUtil.h"
#include "database/UDBLogonOption.h"
#include "foundation/UException.h"
#include "foundation/UStringList.h"
#include "foundation/USystemUtil.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrl>

namespace {
const QString LineBreak = QStringLiteral("\r\n");
const QString Hidden = QStringLiteral("***");

QString VersionWithArch(const QString &version, const QString &arch)
{
    return QStringLiteral("%1 (%2)").arg(version, arch);
}

QByteArray FileContentType(const QString &fileName)
{
    const QString lower = fileName.toLower();
    if (lower.contains(QLatin1String("jpg")))
        return "mime/jpeg";
    if (lower.contains(QLatin1String("gif")))
        return "mime/gif";
    if (lower.contains(QLatin1String("png")))
        return "mime/png";
    return "application/octet-stream";
}

QHttpPart FilePart(const QString &name, const QString &fileName)
{
    // The whole file is read into the part's body. The filename header carries only the name
    // without its folder.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot open \"%1\": %2").arg(fileName, file.errorString()));
    QHttpPart part;
    part.setHeader(
        QNetworkRequest::ContentDispositionHeader,
        QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"").arg(name, QFileInfo(fileName).fileName()));
    part.setHeader(QNetworkRequest::ContentTypeHeader, FileContentType(fileName));
    part.setBody(file.readAll());
    return part;
}

QHttpPart TextPart(const QString &name, const QString &value)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"").arg(name));
    // The UTF-8 charset and 8bit transfer header match the toUtf8 body.
    part.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("text/plain; charset=UTF-8"));
    part.setRawHeader("Content-Transfer-Encoding", "8bit");
    part.setBody(value.toUtf8());
    return part;
}

// Takes both the database password and the SSH password, skipping empty ones and duplicates, so a
// password shared by source and target is listed once.
void AddPasswords(QStringList &passwords, const TDBLogonOption *option)
{
    if (option == nullptr)
        return;
    for (const QString &password : {option->Password, option->SSHOption().SSHPassword})
        if (!password.isEmpty() && !passwords.contains(password))
            passwords.append(password);
}
} // namespace

QString UExceptionReport::ShortMessage(const QString &message)
{
    // The checks run in order: a message starting with "Assertion failure" is shortened that way
    // even if it also names UniDAC.
    if (message.startsWith(QLatin1String("Assertion failure")))
        return QStringLiteral("Assertion failure");
    if (message.startsWith(QLatin1String("Access violation")))
        return QStringLiteral("Memory Error");
    if (message.contains(QLatin1String("UniDAC")))
        return QStringLiteral("Database Error");
    return message;
}

void UExceptionReport::FillFields(TStringList &fields, const QString &message, const QString &systemInfo)
{
    fields.SetValues(QStringLiteral("app_name"), TApp::ProductName());
    fields.SetValues(QStringLiteral("os_version"), USystemUtil::GetOSDescription());
    fields.SetValues(QStringLiteral("app_version"), USystemUtil::GetAppVersionText());
    fields.SetValues(QStringLiteral("access_version"),
                     VersionWithArch(USystemUtil::GetAccessVersion(), USystemUtil::GetAccessArch()));
    fields.SetValues(QStringLiteral("excel_version"),
                     VersionWithArch(USystemUtil::GetExcelVersion(), USystemUtil::GetExcelArch()));
    fields.SetValues(QStringLiteral("info"), QStringLiteral("Exception: ") + message + LineBreak + LineBreak +
                                                 QStringLiteral("System Info: ") + systemInfo);
    fields.SetValues(QStringLiteral("msg"), message);
}

QStringList UExceptionReport::KnownPasswords()
{
    QStringList passwords;
    // Catching Exception turns a missing application object into an empty list instead of failing
    // the report.
    try {
        const TConvertApp *app = TConvertApp::GetConvertApp();
        AddPasswords(passwords, app->GetLogonOption(true));
        AddPasswords(passwords, app->GetLogonOption(false));
    } catch (const Exception &) {
        // No application object, no logons.
    }
    return passwords;
}

QString UExceptionReport::RemovePasswords(const QString &text, const QStringList &passwords)
{
    QString result = text;
    // Longer first, so that a password holding a shorter one is hidden whole.
    QStringList byLength = passwords;
    // With "abc" and "abcdef" listed, "abcdef" is replaced first. The other order would leave
    // "***def".
    std::sort(byLength.begin(), byLength.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &password : byLength)
        if (!password.isEmpty())
            result.replace(password, Hidden);
    // A value in quotes may hold blanks; a bare one ends at a blank or a list separator.
    // IDENTIFIED BY takes the password, or VALUES and the stored hash, and ALTER USER may
    // name the old password after REPLACE.
    static const QRegularExpression identified(
        QStringLiteral("(IDENTIFIED\\s+BY\\s+(?:VALUES\\s+)?)(\"[^\"]*\"?|'[^']*'?|\\S+)"
                       "(?:(\\s+REPLACE\\s+)(\"[^\"]*\"?|'[^']*'?|\\S+))?"),
        QRegularExpression::CaseInsensitiveOption);
    // The text is rebuilt piece by piece. Each match keeps the text before it and group 1, then
    // adds the mask, plus group 3 and a second mask when REPLACE is present. "IDENTIFIED BY secret
    // REPLACE old" becomes "IDENTIFIED BY *** REPLACE ***".
    QString masked;
    qsizetype done = 0;
    for (QRegularExpressionMatchIterator it = identified.globalMatch(result); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        masked += result.mid(done, match.capturedStart() - done) + match.captured(1) + Hidden;
        if (match.capturedLength(3) > 0)
            masked += match.captured(3) + Hidden;
        // done moves past the whole match, so the text after the last match is appended once,
        // below.
        done = match.capturedEnd();
    }
    result = masked + result.mid(done);
    // For "user=a;password=x;db=b", group 1 keeps "password=" and the bare value stops at ";",
    // which gives "password=***;db=b".
    static const QRegularExpression assigned(
        QStringLiteral("((?:password|pwd)\\s*=\\s*)(\"[^\"]*\"?|'[^']*'?|[^;&,\\s]+)"),
        QRegularExpression::CaseInsensitiveOption);
    // A connect text user/password@database, and SQL*Plus's CONNECT user/password without one.
    static const QRegularExpression connectText(
        QStringLiteral("((?:^|[\\s'\"(=])(?:\"[^\"/@]+\"|[\\w$#.]+)/)(\"[^\"]*\"|[^\\s/@\"]+)(?=@)"));
    static const QRegularExpression connectCommand(
        QStringLiteral("(\\bCONN(?:ECT)?\\s+[^\\s/]+/)(\"[^\"]*\"|[^\\s@]+)"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QRegularExpression *pattern : {&assigned, &connectText, &connectCommand})
        result.replace(*pattern, QStringLiteral("\\1") + Hidden);
    return result;
}

QString UExceptionReport::ReportUrl()
{
    return UWebUtil::ServerPageUrl(QStringLiteral("report_exception.php"));
}

QString UExceptionReport::RefusalOf(const QString &url)
{
    // The plainest failure is checked first: an empty address names the setting to fill, and an
    // address without a host is invalid. One that IsPrivateTransport rejects is refused, and only
    // a passing address yields the empty string.
    if (url.isEmpty())
        return QStringLiteral("No report server is set. Its address belongs in the value \"") +
               UWebUtil::ServerSettingName() + QStringLiteral("\" of the key \"") +
               UWebUtil::ServerSettingKey() + QStringLiteral("\".");
    const QUrl address(url);
    if (!address.isValid() || address.host().isEmpty())
        return QStringLiteral("The report server's address is not valid: ") + url;
    if (!UWebUtil::IsPrivateTransport(address))
        return QStringLiteral("The report is sent only over https; the address ") + url +
               QStringLiteral(" is refused.");
    return QString();
}

void UExceptionReport::Send(const QString &url, const TStringList &fields, QObject *context,
                            std::function<void(const QString &, const QString &)> done, int timeoutMs)
{
    // The unique_ptr guards the form while the parts are built, so a FilePart that throws
    // EInOutError frees it. It is released only on the hand-off.
    auto form = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    // Parts follow the list's order, which FillFields sets to the server's order.
    for (int i = 0; i < fields.Count(); ++i) {
        const QString name = fields.Names(i);
        const QString value = fields.ValueFromIndex(i);
        form->append(name.contains(QLatin1String("screenshot"), Qt::CaseInsensitive) ? FilePart(name, value)
                                                                                     : TextPart(name, value));
    }
    UWebUtil::PostMultipart(
        url, form.release(), context, MaxReplyBytes,
        [done](const UWebUtil::TWebReply &reply) {
            // At most one string given to done is non-empty. A transport error comes first; then
            // any status outside 200 to 299, such as 404 with its reason phrase; otherwise the
            // body as UTF-8.
            if (!reply.Error.isEmpty())
                done(QString(), reply.Error);
            else if (reply.StatusCode < 200 || reply.StatusCode > 299)
                done(QString(), QStringLiteral("The report server answered %1 %2.")
                                    .arg(QString::number(reply.StatusCode), reply.ReasonPhrase));
            else
                done(QString::fromUtf8(reply.Body), QString());
        },
        timeoutMs);
}
