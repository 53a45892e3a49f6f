#pragma once
// Whether the maker's server has a newer version: the start-up check (once a day, unless
// the user asked not to be reminded) and the manual "Check Update". The request runs
// asynchronously on the GUI thread's event loop; the notice window, which lives with the
// windows, is reached through IUpdateNotice.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>

class IUpdateNotice
{
public:
    virtual ~IUpdateNotice() = default;
    // Shows the notice of a newer version with a link to the product page; `closed` runs once
    // the user has closed it.
    virtual void ShowUpdateAvailable(const QString &latestVersion, const QString &productPageUrl,
                                     std::function<void()> closed) = 0;
    // Shows that the installed version is the latest, with a link to the update news.
    virtual void ShowLatestVersion(const QString &currentVersion, const QString &newsPageUrl,
                                   std::function<void()> closed) = 0;
};

class TUpdateCheck final : public QObject
{
    Q_OBJECT

public:
    explicit TUpdateCheck(IUpdateNotice &notice, QObject *parent = nullptr);

    // Registry key and values of the check.
    static QString RegistryKey();
    static QString NotNotifyUpdateName() { return QStringLiteral("NotNotifyUpdate"); }
    static QString CheckUpdateDateName() { return QStringLiteral("CheckUpdateDate"); }

    // Each ends with Finished, also when it stops at once.
    void RunStartupCheck();
    void RunManualCheck();

    // Reads "CheckUpdateDate"; a missing value is written as today and is not due, a value
    // that is no "yyyymmdd" date is due (and replaced when the check completes).
    bool IsCheckDue();
    void WriteCheckDate();
    void ReadCurrentVersion();
    // Sets LatestVersion from the server's answer, CurrentVersion when the request fails, and
    // then calls `fetched`.
    void FetchLatestVersion(std::function<void()> fetched);
    bool IsNewVersionAvailable() const;

    // True when `latest` is a dotted version of whole numbers above `installed`, compared
    // part by part (a missing part counts 0). Anything else, a text that is no version
    // included, is no newer version.
    static bool IsNewerVersion(const QString &latest, const QString &installed);
    // The version request: "versioncheck.php?product=Quillmere&version=" and the program's
    // full version, under the base address.
    static QString VersionCheckUrl(const QString &baseUrl, const QString &fileVersion);
    // The answer is a version text of a few bytes; anything longer is no version.
    static constexpr qint64 MaxVersionTextBytes = 256;

    // The program's "major.minor", and the server's answer.
    QString CurrentVersion;
    QString LatestVersion;

    // Seams for tests: the clock of the due test and the request's time limit.
    std::function<QDateTime()> CurrentTime = [] { return QDateTime::currentDateTime(); };
    int TimeoutMs;

signals:
    void Finished();

private:
    void CheckVersion(bool manual);
    void Finish();

    IUpdateNotice &m_notice;
    QString m_baseUrl;
};
