#include "app/UUpdateCheck.h"

#include "app/UApp.h"
#include "app/UWebUtil.h"
#include "foundation/UBoolText.h"
#include "foundation/UException.h"
#include "foundation/UFileUtil.h"
#include "foundation/URegUtil.h"
#include "foundation/UUserDialogs.h"
#include "foundation/UVersionUtil.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace {
// The platform's text-to-boolean rule with false for anything it cannot read.
bool IsTrue(const QString &text)
{
    return UBoolText::ReadOr(text, false);
}

// The parts of a dotted version of whole numbers; empty when the text is none, such as an
// error page that came with status 200.
QList<qulonglong> VersionParts(const QString &text)
{
    static const QRegularExpression dotted(QStringLiteral("^\\d{1,9}(\\.\\d{1,9})*$"));
    const QString trimmed = text.trimmed();
    QList<qulonglong> parts;
    if (!dotted.match(trimmed).hasMatch())
        return parts;
    for (const QString &part : trimmed.split(QLatin1Char('.')))
        parts.append(part.toULongLong());
    return parts;
}
} // namespace

TUpdateCheck::TUpdateCheck(IUpdateNotice &notice, QObject *parent)
    : QObject(parent), TimeoutMs(UWebUtil::DefaultTimeoutMs), m_notice(notice)
{}

QString TUpdateCheck::RegistryKey()
{
    return UWebUtil::ServerSettingKey();
}

QString TUpdateCheck::VersionCheckUrl(const QString &baseUrl, const QString &fileVersion)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("product"), TApp::ProductName());
    query.addQueryItem(QStringLiteral("version"), fileVersion);
    return baseUrl + QStringLiteral("versioncheck.php?") + query.toString(QUrl::FullyEncoded);
}

void TUpdateCheck::RunStartupCheck()
{
    m_baseUrl = UWebUtil::ServerBaseUrl();
    if (m_baseUrl.isEmpty()) {
        Finish();
        return;
    }
    const QString notNotify = URegUtil::ReadRegString(RegistryKey(), NotNotifyUpdateName());
    const bool firstCheck = notNotify.isEmpty();
    if (firstCheck)
        URegUtil::WriteRegString(RegistryKey(), NotNotifyUpdateName(), QStringLiteral("False"));
    if (IsTrue(notNotify) || (!firstCheck && !IsCheckDue())) {
        Finish();
        return;
    }
    CheckVersion(false);
}

void TUpdateCheck::RunManualCheck()
{
    m_baseUrl = UWebUtil::ServerBaseUrl();
    if (m_baseUrl.isEmpty()) {
        UUserDialogs::ShowMessage(
            QStringLiteral("No update server is set. Its address belongs in the value \"") +
                UWebUtil::ServerSettingName() + QStringLiteral("\" of the key \"") +
                UWebUtil::ServerSettingKey() + QStringLiteral("\"."),
            mtInformation);
        Finish();
        return;
    }
    CheckVersion(true);
}

void TUpdateCheck::CheckVersion(bool manual)
{
    ReadCurrentVersion();
    FetchLatestVersion([this, manual] {
        auto completed = [this] {
            WriteCheckDate();
            Finish();
        };
        if (IsNewVersionAvailable())
            m_notice.ShowUpdateAvailable(LatestVersion, m_baseUrl + QStringLiteral("quillmere/"), completed);
        else if (manual)
            m_notice.ShowLatestVersion(
                CurrentVersion, m_baseUrl + QStringLiteral("update_news.php?product=") + TApp::ProductName(),
                completed);
        else
            completed();
    });
}

bool TUpdateCheck::IsCheckDue()
{
    const QString stored = URegUtil::ReadRegString(RegistryKey(), CheckUpdateDateName());
    const QDateTime now = CurrentTime();
    if (stored.isEmpty()) {
        WriteCheckDate();
        return false;
    }
    static const QRegularExpression eightDigits(QStringLiteral("^\\d{8}$"));
    const QDate day = eightDigits.match(stored).hasMatch()
                          ? QDate(stored.left(4).toInt(), stored.mid(4, 2).toInt(), stored.mid(6, 2).toInt())
                          : QDate();
    // A value nobody can read would otherwise switch the check off for good.
    if (!day.isValid())
        return true;
    return now > day.addDays(1).startOfDay();
}

void TUpdateCheck::WriteCheckDate()
{
    URegUtil::WriteRegString(RegistryKey(), CheckUpdateDateName(),
                             CurrentTime().date().toString(QStringLiteral("yyyyMMdd")));
}

void TUpdateCheck::ReadCurrentVersion()
{
    CurrentVersion = UVersionUtil::GetMajorMinorVersion(UFileUtil::GetProgramFileName());
}

void TUpdateCheck::FetchLatestVersion(std::function<void()> fetched)
{
    const QString url =
        VersionCheckUrl(m_baseUrl, UVersionUtil::GetFileVersion(UFileUtil::GetProgramFileName()));
    UWebUtil::GetUrlText(
        url, this, MaxVersionTextBytes,
        [this, fetched](const QString &text, const QString &error) {
            LatestVersion = error.isEmpty() ? text.trimmed() : CurrentVersion;
            fetched();
        },
        TimeoutMs);
}

bool TUpdateCheck::IsNewVersionAvailable() const
{
    return IsNewerVersion(LatestVersion, UVersionUtil::GetFileVersion(UFileUtil::GetProgramFileName()));
}

bool TUpdateCheck::IsNewerVersion(const QString &latest, const QString &installed)
{
    const QList<qulonglong> latestParts = VersionParts(latest);
    if (latestParts.isEmpty())
        return false;
    // The installed version's parts that are no number ("x" of an unreadable file) count 0.
    QList<qulonglong> installedParts;
    for (const QString &part : installed.trimmed().split(QLatin1Char('.')))
        installedParts.append(part.toULongLong());
    const qsizetype count = std::max(latestParts.size(), installedParts.size());
    for (qsizetype i = 0; i < count; ++i) {
        const qulonglong a = i < latestParts.size() ? latestParts.at(i) : 0;
        const qulonglong b = i < installedParts.size() ? installedParts.at(i) : 0;
        if (a != b)
            return a > b;
    }
    return false;
}

void TUpdateCheck::Finish()
{
    emit Finished();
}
