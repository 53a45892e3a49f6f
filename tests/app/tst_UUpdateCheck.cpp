// The update check against a real HTTP server on loopback: the answers a server can give,
// the once-a-day rule, the user's "do not remind me", and a base address nobody has set.

#include "app/UUpdateCheck.h"
#include "app/UWebUtil.h"
#include "foundation/URegUtil.h"
#include "foundation/URegistryUtil.h"
#include "foundation/UVersionUtil.h"
#include "tests/support/THttpTestServer.h"

#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Records which notice the check asked for and closes it at once.
class TRecordingNotice : public IUpdateNotice
{
public:
    QStringList Shown;
    QString Version;
    QString Link;

    void ShowUpdateAvailable(const QString &latestVersion, const QString &productPageUrl,
                             std::function<void()> closed) override
    {
        Shown.append(QStringLiteral("available"));
        Version = latestVersion;
        Link = productPageUrl;
        closed();
    }
    void ShowLatestVersion(const QString &currentVersion, const QString &newsPageUrl,
                           std::function<void()> closed) override
    {
        Shown.append(QStringLiteral("latest"));
        Version = currentVersion;
        Link = newsPageUrl;
        closed();
    }
};

const QString Key = QStringLiteral("Software\\Larkspan\\Quillmere");

QString Reg(const QString &name)
{
    return TRegistryFacade::ReadString(Key, name);
}

QString Today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

// The program's own version with its last part raised or lowered by one step.
QString ProgramVersionPlus(int majorStep, int minorStep)
{
    const QStringList parts = UVersionUtil::ProgramVersion().split(QLatin1Char('.'));
    return QStringLiteral("%1.%2").arg(parts.at(0).toInt() + majorStep).arg(parts.at(1).toInt() + minorStep);
}
} // namespace

class TestUpdateCheck : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;
    std::unique_ptr<THttpTestServer> m_server;
    TRecordingNotice m_notice;

    // Runs one check to its end; false when it did not finish in time.
    bool Run(TUpdateCheck &check, bool manual)
    {
        QSignalSpy finished(&check, &TUpdateCheck::Finished);
        if (manual)
            check.RunManualCheck();
        else
            check.RunStartupCheck();
        return !finished.isEmpty() || finished.wait(5000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
        QStandardPaths::setTestModeEnabled(true);
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }

    void init()
    {
        TRegistryFacade::DeleteKey(Key);
        m_server = std::make_unique<THttpTestServer>();
        QVERIFY(m_server->IsListening());
        URegUtil::WriteRegString(Key, QStringLiteral("WebServerUrl"), m_server->BaseUrl());
        m_notice = TRecordingNotice();
    }

    void answersOfTheServer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("version");

        const QString current = ProgramVersionPlus(0, 0);
        const QString newer = ProgramVersionPlus(0, 1);
        QTest::newRow("newer") << 200 << newer << false << "available" << newer;
        QTest::newRow("newer with a line break")
            << 200 << newer + QStringLiteral("\r\n") << false << "available" << newer;
        QTest::newRow("same") << 200 << current << false << "latest" << current;
        QTest::newRow("older") << 200 << ProgramVersionPlus(-1, 5) << false << "latest" << current;
        QTest::newRow("error page with 200")
            << 200 << "<html><body>Server error</body></html>" << false << "latest" << current;
        QTest::newRow("comma") << 200 << ProgramVersionPlus(1, 0).replace(QLatin1Char('.'), QLatin1Char(','))
                               << false << "latest" << current;
        QTest::newRow("404 with a version")
            << 404 << ProgramVersionPlus(1, 0) << false << "latest" << current;
        QTest::newRow("no answer") << 200 << ProgramVersionPlus(1, 0) << true << "latest" << current;
    }

    // The manual check always tells the person something; only a newer version on the
    // server offers the product page.
    void answersOfTheServer()
    {
        QFETCH(int, status);
        QFETCH(QString, answer);
        QFETCH(bool, silent);
        QFETCH(QString, notice);
        QFETCH(QString, version);
        m_server->StatusCode = status;
        m_server->ReasonPhrase = status == 200 ? "OK" : "Not Found";
        m_server->Body = answer.toUtf8();
        m_server->Silent = silent;

        TUpdateCheck check(m_notice);
        // Only the server that never answers waits out a short limit; the others answer.
        check.TimeoutMs = silent ? 300 : 5000;
        QVERIFY(Run(check, true));
        QCOMPARE(m_notice.Shown, QStringList{notice});
        QCOMPARE(m_notice.Version, version);
        QCOMPARE(m_notice.Link,
                 m_server->BaseUrl() + (notice == QLatin1String("available")
                                            ? QStringLiteral("quillmere/")
                                            : QStringLiteral("update_news.php?product=Quillmere")));
        QCOMPARE(m_server->Requests.size(), 1);
        QCOMPARE(m_server->Requests.first().Method, QByteArray("GET"));
        QCOMPARE(QString::fromLatin1(m_server->Requests.first().Target),
                 QStringLiteral("/versioncheck.php?product=Quillmere&version=") +
                     UVersionUtil::ProgramVersion());
        QCOMPARE(Reg(QStringLiteral("CheckUpdateDate")), Today());
    }

    void newerVersion_data()
    {
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QString>("installed");
        QTest::addColumn<bool>("newer");
        QTest::newRow("2.10 after 2.9") << "2.10"
                                        << "2.9.0.0" << true;
        QTest::newRow("2.9 before 2.10") << "2.9"
                                         << "2.10.0.0" << false;
        QTest::newRow("major.minor of the installed") << "1.9"
                                                      << "1.9.1.0" << false;
        QTest::newRow("a later build") << "1.9.1.1"
                                       << "1.9.1.0" << true;
        QTest::newRow("same, four parts") << "1.9.1.0"
                                          << "1.9.1.0" << false;
        QTest::newRow("older major") << "0.99"
                                     << "1.0.0.0" << false;
        QTest::newRow("comma") << "2,1"
                               << "1.0.0.0" << false;
        QTest::newRow("empty") << ""
                               << "1.0.0.0" << false;
        QTest::newRow("words") << "new"
                               << "1.0.0.0" << false;
        QTest::newRow("negative part") << "1.-1"
                                       << "1.0.0.0" << false;
        QTest::newRow("blanks around") << " 1.1 \n"
                                       << "1.0.0.0" << true;
    }

    void newerVersion()
    {
        QFETCH(QString, latest);
        QFETCH(QString, installed);
        QFETCH(bool, newer);
        QCOMPARE(TUpdateCheck::IsNewerVersion(latest, installed), newer);
    }

    void dueRule_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("due");
        const QDate day(2026, 12, 14);
        QTest::newRow("same day, late") << "20261214" << QDateTime(day, QTime(23, 59, 59)) << false;
        QTest::newRow("just after midnight")
            << "20261214" << QDateTime(day.addDays(1), QTime(0, 0, 1)) << true;
        QTest::newRow("days later") << "20261201" << QDateTime(day, QTime(9, 0)) << true;
        QTest::newRow("letters") << "yesterday" << QDateTime(day, QTime(9, 0)) << true;
        QTest::newRow("no such month") << "20261314" << QDateTime(day, QTime(9, 0)) << true;
        QTest::newRow("seven digits") << "2026121" << QDateTime(day, QTime(9, 0)) << true;
    }

    void dueRule()
    {
        QFETCH(QString, stored);
        QFETCH(QDateTime, now);
        QFETCH(bool, due);
        URegUtil::WriteRegString(Key, QStringLiteral("CheckUpdateDate"), stored);
        TUpdateCheck check(m_notice);
        check.CurrentTime = [now] { return now; };
        QCOMPARE(check.IsCheckDue(), due);
        QCOMPARE(Reg(QStringLiteral("CheckUpdateDate")), stored);
    }

    void missingDateIsWrittenAndNotDue()
    {
        TUpdateCheck check(m_notice);
        QVERIFY(!check.IsCheckDue());
        QCOMPARE(Reg(QStringLiteral("CheckUpdateDate")), Today());
    }

    // First start, then the same day again: one request only, and the values a person can
    // find in the registry afterwards.
    void startupChecksOnceADay()
    {
        m_server->Body = ProgramVersionPlus(1, 0).toUtf8();
        {
            TUpdateCheck first(m_notice);
            QVERIFY(Run(first, false));
        }
        QCOMPARE(Reg(QStringLiteral("NotNotifyUpdate")), QStringLiteral("False"));
        QCOMPARE(Reg(QStringLiteral("CheckUpdateDate")), Today());
        QCOMPARE(m_server->Requests.size(), 1);
        QCOMPARE(m_notice.Shown, QStringList{QStringLiteral("available")});

        TUpdateCheck second(m_notice);
        QVERIFY(Run(second, false));
        QCOMPARE(m_server->Requests.size(), 1);
        QCOMPARE(m_notice.Shown.size(), 1);
    }

    void startupShowsNothingWithoutNewerVersion_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("same version") << false;
        QTest::newRow("no answer") << true;
    }

    void startupShowsNothingWithoutNewerVersion()
    {
        QFETCH(bool, silent);
        m_server->Body = ProgramVersionPlus(0, 0).toUtf8();
        m_server->Silent = silent;
        TUpdateCheck check(m_notice);
        // Only the server that never answers waits out a short limit; the others answer.
        check.TimeoutMs = silent ? 300 : 5000;
        QVERIFY(Run(check, false));
        QCOMPARE(m_server->Requests.size(), 1);
        QVERIFY(m_notice.Shown.isEmpty());
        QCOMPARE(Reg(QStringLiteral("CheckUpdateDate")), Today());
    }

    void malformedDateIsDueAndRepaired()
    {
        URegUtil::WriteRegString(Key, QStringLiteral("NotNotifyUpdate"), QStringLiteral("False"));
        URegUtil::WriteRegString(Key, QStringLiteral("CheckUpdateDate"), QStringLiteral("2026-12-01"));
        m_server->Body = ProgramVersionPlus(0, 0).toUtf8();
        TUpdateCheck check(m_notice);
        QVERIFY(Run(check, false));
        QCOMPARE(m_server->Requests.size(), 1);
        QCOMPARE(Reg(QStringLiteral("CheckUpdateDate")), Today());
    }

    void notNotifyStopsOnlyTheStartupCheck_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("-1") << "-1";
        QTest::newRow("True") << "True";
        QTest::newRow("true") << "true";
    }

    void notNotifyStopsOnlyTheStartupCheck()
    {
        QFETCH(QString, value);
        URegUtil::WriteRegString(Key, QStringLiteral("NotNotifyUpdate"), value);
        URegUtil::WriteRegString(Key, QStringLiteral("CheckUpdateDate"), QStringLiteral("20200101"));
        m_server->Body = ProgramVersionPlus(1, 0).toUtf8();
        {
            TUpdateCheck startup(m_notice);
            QVERIFY(Run(startup, false));
        }
        QVERIFY(m_server->Requests.isEmpty());
        QCOMPARE(Reg(QStringLiteral("CheckUpdateDate")), QStringLiteral("20200101"));

        TUpdateCheck manual(m_notice);
        QVERIFY(Run(manual, true));
        QCOMPARE(m_server->Requests.size(), 1);
        QCOMPARE(m_notice.Shown, QStringList{QStringLiteral("available")});
    }

    void emptyBaseAddressAsksNobody()
    {
        URegUtil::WriteRegString(Key, QStringLiteral("WebServerUrl"), QString());
        TUpdateCheck check(m_notice);
        QVERIFY(Run(check, false));
        QVERIFY(m_server->Requests.isEmpty());
        QVERIFY(m_notice.Shown.isEmpty());
        QCOMPARE(Reg(QStringLiteral("NotNotifyUpdate")), QString());
        QCOMPARE(Reg(QStringLiteral("CheckUpdateDate")), QString());
    }

    void baseAddressGetsItsSlash()
    {
        URegUtil::WriteRegString(Key, QStringLiteral("WebServerUrl"),
                                 QStringLiteral(" https://example.org/app "));
        QCOMPARE(UWebUtil::ServerPageUrl(QStringLiteral("report_exception.php")),
                 QStringLiteral("https://example.org/app/report_exception.php"));
        URegUtil::WriteRegString(Key, QStringLiteral("WebServerUrl"), QString());
        QCOMPARE(UWebUtil::ServerPageUrl(QStringLiteral("report_exception.php")), QString());
    }

    void getUrlText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("200") << 200 << "héllo";
        QTest::newRow("404") << 404 << "";
        QTest::newRow("500") << 500 << "";
    }

    void getUrlText()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        m_server->StatusCode = status;
        m_server->Body = QStringLiteral("héllo").toUtf8();
        QString received = QStringLiteral("unset");
        QString error = QStringLiteral("unset");
        UWebUtil::GetUrlText(m_server->BaseUrl() + QStringLiteral("page"), this, 1024,
                             [&](const QString &body, const QString &failure) {
                                 received = body;
                                 error = failure;
                             });
        QTRY_COMPARE(received, text);
        QCOMPARE(error, QString());
    }

    void getUrlTextReportsTransportFailures()
    {
        const QString url = m_server->BaseUrl() + QStringLiteral("page");
        m_server.reset(); // nobody listens on that port any more
        QString error;
        bool called = false;
        UWebUtil::GetUrlText(url, this, 1024, [&](const QString &, const QString &failure) {
            called = true;
            error = failure;
        });
        QTRY_VERIFY(called);
        QVERIFY2(!error.isEmpty(), "a refused connection is a failure, not an empty page");
    }

    // The version request follows the report's rule: no redirect to another host or to http.
    void redirectElsewhereIsNotFollowed()
    {
        THttpTestServer elsewhere;
        const QString location = QStringLiteral("http://localhost:%1/versioncheck.php").arg(elsewhere.Port());
        m_server->Responder = THttpTestServer::Redirect(location.toUtf8());
        QString error;
        QString received = QStringLiteral("unset");
        UWebUtil::GetUrlText(m_server->BaseUrl() + QStringLiteral("versioncheck.php"), this, 1024,
                             [&](const QString &text, const QString &failure) {
                                 received = text;
                                 error = failure;
                             });
        QTRY_VERIFY(received != QStringLiteral("unset"));
        QCOMPARE(received, QString());
        QCOMPARE(error, QStringLiteral("127.0.0.1 sent the request on to %1; only the same server over https is "
                                       "followed.")
                            .arg(location));
        QVERIFY(elsewhere.Requests.isEmpty());
    }

    // A server that sends and sends is cut off at the limit, long before the time limit,
    // and the check then offers no version; one that announces too much is not read at all.
    void answerLongerThanAVersionTextIsRefused_data()
    {
        QTest::addColumn<qint64>("announcedLength");
        QTest::newRow("endless body") << qint64(-1);
        QTest::newRow("announced length too long") << qint64(5) * 1024 * 1024 * 1024;
    }
    void answerLongerThanAVersionTextIsRefused()
    {
        QFETCH(qint64, announcedLength);
        m_server->Responder = m_server->EndlessBody(announcedLength);
        QString error;
        QString received = QStringLiteral("unset");
        QElapsedTimer timer;
        timer.start();
        UWebUtil::GetUrlText(
            m_server->BaseUrl() + QStringLiteral("versioncheck.php"), this, TUpdateCheck::MaxVersionTextBytes,
            [&](const QString &text, const QString &failure) {
                received = text;
                error = failure;
            },
            30000);
        QTRY_VERIFY_WITH_TIMEOUT(received != QStringLiteral("unset"), 20000);
        QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(received, QString());
        QCOMPARE(error, QStringLiteral("The answer from 127.0.0.1 is longer than the 256 bytes this request "
                                       "takes; it was not read."));
        // What the program let in is bounded by its buffers, not by the server's flood.
        QVERIFY2(m_server->SentBytes < 64 * 1024 * 1024, qPrintable(QString::number(m_server->SentBytes)));
    }

    void urlFileName_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::newRow("path") << "https://example.org/files/data.csv"
                              << "data.csv";
        QTest::newRow("trailing slash") << "https://example.org/files/"
                                        << "";
        QTest::newRow("no slash") << "data.csv"
                                  << "data.csv";
    }

    void urlFileName()
    {
        QFETCH(QString, url);
        QFETCH(QString, name);
        QCOMPARE(UWebUtil::GetUrlFileName(url), name);
    }

    void privateTransport_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://example.org/report_exception.php" << true;
        QTest::newRow("http outside") << "http://example.org/report_exception.php" << false;
        QTest::newRow("http loopback") << "http://127.0.0.1:8080/report_exception.php" << true;
        QTest::newRow("http loopback range") << "http://127.5.6.7/x" << true;
        QTest::newRow("http localhost") << "http://localhost/x" << true;
        QTest::newRow("http IPv6 loopback") << "http://[::1]/x" << true;
        QTest::newRow("http private net") << "http://192.168.1.2/x" << false;
        QTest::newRow("ftp") << "ftp://example.org/x" << false;
    }

    void privateTransport()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(UWebUtil::IsPrivateTransport(QUrl(url)), allowed);
    }
};

QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "tst_UUpdateCheck.moc"
