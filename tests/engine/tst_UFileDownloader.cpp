#include "engine/io/UFileDownloader.h"
#include "engine/io/UProgressMonitor.h"
#include "foundation/UException.h"
#include "tests/support/THttpTestServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

namespace {
// Records every call, so a test sees what a display would have shown.
class TRecordingMonitor : public TProgressMonitor
{
public:
    void SetTotal(int total) override { Totals.append(total); }
    void Progress(int done) override
    {
        Progresses.append(done);
        if (OnProgress)
            OnProgress(done);
    }
    void Done(int done) override { Dones.append(done); }
    void Reset() override { ++Resets; }
    void Notify(const QString &text) override {}
    void ShowMessage(const QString &text) override { Messages.append(text); }

    QList<int> Totals;
    QList<int> Progresses;
    QList<int> Dones;
    int Resets = 0;
    QStringList Messages;
    std::function<void(int)> OnProgress;
};

QByteArray Head(const QByteArray &statusLine, const QByteArray &headers)
{
    return "HTTP/1.1 " + statusLine + "\r\n" + headers + "Connection: close\r\n\r\n";
}

QByteArray ReadAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString &fileName, const QByteArray &data)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}
} // namespace

class tst_UFileDownloader : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    THttpTestServer m_server;
    std::unique_ptr<TRecordingMonitor> m_monitorHolder;
    TFileDownloader m_downloader;

    TRecordingMonitor &Monitor() const { return *m_monitorHolder; }
    QString Target() const { return m_dir.filePath(QStringLiteral("data.csv")); }
    QStringList FolderEntries() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }

private slots:
    void init()
    {
        QVERIFY(m_server.IsListening());
        m_server.Responder = nullptr;
        m_server.StatusCode = 200;
        m_server.ReasonPhrase = "OK";
        m_server.Requests.clear();
        m_monitorHolder = std::make_unique<TRecordingMonitor>();
        m_downloader.SetProgressMonitor(m_monitorHolder.get());
        for (const QString &name : FolderEntries())
            QFile::remove(m_dir.filePath(name));
    }

    void answerIsSavedWithProgressOverItsLength()
    {
        m_server.Body = QByteArray(300000, 'x') + "end";
        Write(Target(), "an older file");
        Monitor().StartTick = -1;
        m_downloader.Download(m_server.BaseUrl() + QStringLiteral("data.csv"), Target());
        QCOMPARE(ReadAll(Target()), m_server.Body);
        QCOMPARE(FolderEntries(), QStringList{QStringLiteral("data.csv")});
        QCOMPARE(Monitor().Resets, 1);
        QCOMPARE(Monitor().Totals, QList<int>{int(m_server.Body.size())});
        QCOMPARE(Monitor().Dones, QList<int>{int(m_server.Body.size())});
        QVERIFY(!Monitor().Progresses.isEmpty());
        QVERIFY(Monitor().Progresses.last() <= m_server.Body.size());
        QCOMPARE(Monitor().Messages, QStringList{QStringLiteral("Download Complete.")});
        QVERIFY(Monitor().StartTick >= 0);
        QCOMPARE(m_server.Requests.size(), 1);
        QCOMPARE(m_server.Requests[0].Method, QByteArray("GET"));
        QCOMPARE(m_server.Requests[0].Target, QByteArray("/data.csv"));
        QVERIFY(m_server.Requests[0].Headers.value("user-agent").startsWith("Mozilla/5.0 (Windows NT 10.0"));
    }

    void failuresKeepTheOlderFile_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("reason");
        QTest::newRow("404 page") << Head("404 Not Found", "Content-Length: 9\r\n") + "not found"
                                  << QStringLiteral(
                                         "The server answered 404 Not Found for http://127.0.0.1:");
        QTest::newRow("500 page") << Head("500 Internal Server Error", "Content-Length: 4\r\n") + "oops"
                                  << QStringLiteral("The server answered 500 Internal Server Error");
        QTest::newRow("redirect to a local file")
            << Head("302 Found", "Location: file:///etc/passwd\r\nContent-Length: 0\r\n") << QString();
        QTest::newRow("body cut short")
            << Head("200 OK", "Content-Length: 1000\r\n") + "only a part" << QString();
    }

    void failuresKeepTheOlderFile()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, reason);
        m_server.Responder = [answer](QTcpSocket *socket, const THttpRequest &) {
            socket->write(answer);
            socket->disconnectFromHost();
        };
        Write(Target(), "an older file");
        QString message;
        try {
            m_downloader.Download(m_server.BaseUrl() + QStringLiteral("data.csv"), Target());
        } catch (const Exception &e) {
            message = e.Message();
        }
        QVERIFY2(!message.isEmpty(), "the download did not fail");
        QVERIFY2(message.startsWith(reason), qPrintable(message));
        QCOMPARE(ReadAll(Target()), QByteArray("an older file"));
        QCOMPARE(FolderEntries(), QStringList{QStringLiteral("data.csv")});
        QCOMPARE(Monitor().Messages, QStringList{QStringLiteral("Download Failed.")});
        QCOMPARE(Monitor().Progresses.last(), 0);
        QVERIFY(Monitor().Dones.isEmpty());
    }

    void redirectWithinTheWebIsFollowed()
    {
        m_server.Responder = [](QTcpSocket *socket, const THttpRequest &request) {
            if (request.Target == "/old")
                socket->write(Head("301 Moved Permanently", "Location: /new\r\nContent-Length: 0\r\n"));
            else
                socket->write(Head("200 OK", "Content-Length: 5\r\n") + "moved");
            socket->disconnectFromHost();
        };
        m_downloader.Download(m_server.BaseUrl() + QStringLiteral("old"), Target());
        QCOMPARE(ReadAll(Target()), QByteArray("moved"));
        QCOMPARE(m_server.Requests.size(), 2);
        QCOMPARE(m_server.Requests[1].Target, QByteArray("/new"));
    }

    void redirectRule_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https to http") << "https://a.example/x"
                                       << "http://a.example/x" << false;
        QTest::newRow("HTTPS in capitals to http") << "HTTPS://a.example/x"
                                                   << "http://b.example/x" << false;
        QTest::newRow("https to https") << "https://a.example/x"
                                        << "https://b.example/y" << true;
        QTest::newRow("http to https") << "http://a.example/x"
                                       << "https://a.example/x" << true;
        QTest::newRow("http to http") << "http://a.example/x"
                                      << "http://b.example/x" << true;
        QTest::newRow("http to ftp") << "http://a.example/x"
                                     << "ftp://a.example/x" << false;
        QTest::newRow("https to file") << "https://a.example/x"
                                       << "file:///etc/passwd" << false;
    }

    void redirectRule()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, allowed);
        QCOMPARE(TFileDownloader::IsRedirectAllowed(QUrl(from), QUrl(to)), allowed);
    }

    void notAWebAddressFailsBeforeAnyRequest_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("ftp") << "ftp://127.0.0.1/data.csv";
        QTest::newRow("no scheme") << "data.csv";
    }

    void notAWebAddressFailsBeforeAnyRequest()
    {
        QFETCH(QString, url);
        QVERIFY_THROWS_EXCEPTION(Exception, m_downloader.Download(url, Target()));
        QVERIFY(!QFile::exists(Target()));
        QVERIFY(m_server.Requests.isEmpty());
    }

    void stopMidBodyLeavesNoFile()
    {
        m_server.Responder = [](QTcpSocket *socket, const THttpRequest &) {
            // A large answer of which only the start ever comes.
            socket->write(Head("200 OK", "Content-Length: 10000000\r\n") + QByteArray(65536, 'y'));
        };
        Monitor().OnProgress = [this](int done) {
            if (done > 0)
                m_downloader.Stop();
        };
        m_downloader.Download(m_server.BaseUrl() + QStringLiteral("big.csv"), Target());
        QVERIFY(m_downloader.Stopped());
        QVERIFY(FolderEntries().isEmpty());
        QCOMPARE(Monitor().Progresses.last(), 0);
        QCOMPARE(Monitor().Messages, QStringList{QStringLiteral("Download Stopped.")});
        QVERIFY(Monitor().Dones.isEmpty());
    }

    // Without a length the bar walks up in steps of 5 and falls back from 95 to 85.
    void chunkedAnswerReportsEstimates()
    {
        constexpr int chunkCount = 24;
        m_server.Responder = [](QTcpSocket *socket, const THttpRequest &) {
            socket->write(Head("200 OK", "Transfer-Encoding: chunked\r\n"));
            auto *timer = new QTimer(socket);
            auto sent = std::make_shared<int>(0);
            QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, sent] {
                if (++*sent > chunkCount) {
                    timer->stop();
                    socket->write("0\r\n\r\n");
                    socket->disconnectFromHost();
                    return;
                }
                socket->write("5\r\nchunk\r\n");
            });
            timer->start(TFileDownloader::ProgressIntervalMs + 15);
        };
        m_downloader.Download(m_server.BaseUrl() + QStringLiteral("stream"), Target());
        QCOMPARE(ReadAll(Target()), QByteArray("chunk").repeated(chunkCount));
        QCOMPARE(Monitor().Totals, QList<int>{100});
        QCOMPARE(Monitor().Dones, QList<int>{100});
        const QList<int> &estimates = Monitor().Progresses;
        QVERIFY2(estimates.size() > 19, qPrintable(QString::number(estimates.size())));
        int expected = 0;
        for (int estimate : estimates) {
            expected = (expected > 90 ? 80 : expected) + 5;
            QCOMPARE(estimate, expected);
        }
        QVERIFY(estimates.mid(19).startsWith(85));
    }

    void addressIsShownWithoutCredentials()
    {
        QCOMPARE(TFileDownloader::SafeUrlText(QStringLiteral("https://user:secret@host.example/a.csv")),
                 QStringLiteral("https://host.example/a.csv"));
        QCOMPARE(TFileDownloader::SafeUrlText(QStringLiteral("http://host.example/a.csv")),
                 QStringLiteral("http://host.example/a.csv"));
    }
};

QTEST_GUILESS_MAIN(tst_UFileDownloader)
#include "tst_UFileDownloader.moc"
