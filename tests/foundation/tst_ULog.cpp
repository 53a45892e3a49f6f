#include "foundation/UException.h"
#include "foundation/UFileLogAppender.h"
#include "foundation/ULog.h"
#include "foundation/ULogUtil.h"
#include "foundation/ULogger.h"
#include "foundation/UMemoryLogAppender.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

namespace {
class TRecordingAppender : public TLogAppender
{
public:
    void Append(const QString &message) override { Messages.append(message); }
    QStringList Messages;
};

const QRegularExpression LogLine(QStringLiteral(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d:\d{3}\] (.*)$)"));
} // namespace

class TestLog : public QObject
{
    Q_OBJECT

private slots:
    void messageReachesAppendersAtOrBelowItsLevel_data()
    {
        QTest::addColumn<int>("messageLevel");
        QTest::addColumn<int>("appenderLevel");
        QTest::addColumn<bool>("received");
        QTest::newRow("warn to debug") << 2 << 0 << true;
        QTest::newRow("warn to info") << 2 << 1 << true;
        QTest::newRow("warn to warn") << 2 << 2 << true;
        QTest::newRow("warn to error") << 2 << 3 << false;
        QTest::newRow("error to error") << 3 << 3 << true;
        QTest::newRow("debug to info") << 0 << 1 << false;
        QTest::newRow("level 7 to error") << 7 << 3 << true;
    }
    void messageReachesAppendersAtOrBelowItsLevel()
    {
        QFETCH(int, messageLevel);
        QFETCH(int, appenderLevel);
        QFETCH(bool, received);
        TLogger logger;
        TRecordingAppender appender;
        appender.Level = static_cast<std::uint8_t>(appenderLevel);
        logger.AddAppender(&appender);
        logger.Log(static_cast<std::uint8_t>(messageLevel), QStringLiteral("m"));
        QCOMPARE(appender.Messages.size(), received ? 1 : 0);
    }

    void levelTags_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("tagged");
        QTest::newRow("debug") << 0 << QStringLiteral("[debug]\tx");
        QTest::newRow("info") << 1 << QStringLiteral("[info]\tx");
        QTest::newRow("warn") << 2 << QStringLiteral("[warn]\tx");
        QTest::newRow("error") << 3 << QStringLiteral("[error]\tx");
        QTest::newRow("fatal") << 4 << QStringLiteral("[fatal]\tx");
        QTest::newRow("beyond fatal") << 5 << QStringLiteral("[debug]\tx");
    }
    void levelTags()
    {
        QFETCH(int, level);
        QFETCH(QString, tagged);
        QCOMPARE(TLogger::FormatMessage(static_cast<std::uint8_t>(level), QStringLiteral("x")), tagged);
    }

    void sameAppenderTwiceReceivesTwiceAndRemoveDetaches()
    {
        TLogger logger;
        TRecordingAppender appender;
        logger.Info(QStringLiteral("nobody listens"));
        logger.AddAppender(&appender);
        logger.AddAppender(&appender);
        logger.Error(QStringLiteral("e"));
        QCOMPARE(appender.Messages, QStringList({QStringLiteral("[error]\te"), QStringLiteral("[error]\te")}));
        logger.RemoveAppender(&appender);
        logger.RemoveAppender(&appender);
        logger.RemoveAppender(&appender);
        logger.Debug(QStringLiteral("d"));
        QCOMPARE(appender.Messages.size(), 2);
    }

    void registryIgnoresCase()
    {
        QCOMPARE(TLog::GetLogger(QStringLiteral("GLOBAL")), TLog::Global());
        QCOMPARE(TLog::GetLogger(QStringLiteral("cmdline")), TLog::GetLogger(QStringLiteral("CmdLine")));
        QVERIFY(TLog::GetLogger(QStringLiteral("cmdline")) != TLog::Global());
    }

    void fileLineFormat()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("run.log"));
        TFileLogAppender appender(name);
        appender.SetInfoLevel();
        TLogger logger;
        logger.AddAppender(&appender);
        logger.Debug(QStringLiteral("hidden"));
        logger.Error(QStringLiteral("broken \u00e9 \u65e5\u672c"));
        logger.Info(QStringLiteral("second"));
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        const QList<QByteArray> lines = content.split('\n');
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].endsWith('\r'));
        // The file is UTF-8: characters of no code page survive.
        const QRegularExpressionMatch match = LogLine.match(QString::fromUtf8(lines[0].chopped(1)));
        QVERIFY2(match.hasMatch(), lines[0].constData());
        QCOMPARE(match.captured(1), QStringLiteral("[error]\tbroken \u00e9 \u65e5\u672c"));
        QVERIFY(lines[1].endsWith("] [info]\tsecond\r"));
    }

    // Files, memory and standard error stamp lines with the local time to the millisecond.
    void timestampIsTheLocalTime()
    {
        const QDateTime before = QDateTime::currentDateTime();
        const QString stamp = ULogUtil::LogTimestamp();
        const QDateTime after = QDateTime::currentDateTime();
        const QDateTime read = QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz"));
        QVERIFY2(read.isValid() && before <= read && read <= after, qPrintable(stamp));
        QCOMPARE(stamp.size(), 23);

        TMemoryLogAppender memory;
        memory.Append(QStringLiteral("m"));
        const QString line = memory.GetText();
        const QDateTime logged = QDateTime::fromString(line.left(23), QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz"));
        QVERIFY2(logged.isValid() && after <= logged && line.mid(23) == QStringLiteral("\tm") + memory.Lines->LineBreak,
                 qPrintable(line));
    }

    void emptyFileNameWritesNothing()
    {
        TFileLogAppender appender{QString()};
        appender.Append(QStringLiteral("x"));
        ULogUtil::AppendLogLine(QString(), QStringLiteral("x"));
    }

    void unwritableFileRaises()
    {
        QVERIFY_THROWS_EXCEPTION(Exception,
                                 ULogUtil::AppendLogLine(QStringLiteral("/nonexistent/dir/x.log"),
                                                         QStringLiteral("x")));
    }

    void twoThreadsWriteWholeLines()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("shared.log"));
        auto writer = [&name](QChar c) {
            const QString text(200, c);
            for (int i = 0; i < 1000; ++i)
                ULogUtil::AppendLogLine(name, text);
        };
        std::thread first(writer, QLatin1Char('a'));
        std::thread second(writer, QLatin1Char('b'));
        first.join();
        second.join();
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.size(), 2001);
        for (int i = 0; i < 2000; ++i) {
            const QString line = QString::fromLatin1(lines[i]);
            QVERIFY(line.endsWith(QLatin1Char('\r')));
            const QString body = LogLine.match(line.chopped(1)).captured(1);
            QVERIFY2(body == QString(200, QLatin1Char('a')) || body == QString(200, QLatin1Char('b')),
                     qPrintable(line));
        }
    }

    void memoryCapKeepsThousandThenCuts()
    {
        TMemoryLogAppender appender;
        appender.MaxLength = 1024;
        const QString line(100, QLatin1Char('x'));
        for (int i = 0; i < 1000; ++i)
            appender.Append(line);
        QCOMPARE(appender.Lines->Count(), 1000);
        QVERIFY(appender.GetText().size() > 1024);
        appender.Append(QStringLiteral("last"));
        const QString text = appender.GetText();
        QVERIFY(text.startsWith(QStringLiteral("......")));
        QVERIFY(text.endsWith(QStringLiteral("last\r\n")));
        QCOMPARE(text.size(), 1024);
        QCOMPARE(appender.AppendCount, 0);
    }

    void memoryWithoutCapNeverTrims()
    {
        TMemoryLogAppender appender;
        for (int i = 0; i < 2500; ++i)
            appender.Append(QStringLiteral("[error]\tline"));
        QCOMPARE(appender.Lines->Count(), 2500);
        QCOMPARE(appender.AppendCount, 0);
        QVERIFY(appender.Lines->Strings(0).endsWith(QStringLiteral("\t[error]\tline")));
        appender.Clear();
        QCOMPARE(appender.GetText(), QString());
    }
};

QTEST_GUILESS_MAIN(TestLog)
#include "tst_ULog.moc"
