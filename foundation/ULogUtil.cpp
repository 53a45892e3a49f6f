#include "foundation/ULogUtil.h"

#include "foundation/UException.h"
#include "foundation/UFileUtil.h"

#include <QDateTime>
#include <QFile>

#include <mutex>

namespace {
std::mutex &AppendLock()
{
    static std::mutex lock;
    return lock;
}
} // namespace

// Written digit by digit: every log line carries one, and the date-time format of the
// platform parses its pattern anew each time.
QString ULogUtil::LogTimestamp()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    char text[] = "0000-00-00 00:00:00:000";
    const auto put = [&text](int at, int digits, int value) {
        for (int i = at + digits - 1; i >= at; --i, value /= 10)
            text[i] = static_cast<char>('0' + value % 10);
    };
    put(0, 4, date.year());
    put(5, 2, date.month());
    put(8, 2, date.day());
    put(11, 2, time.hour());
    put(14, 2, time.minute());
    put(17, 2, time.second());
    put(20, 3, time.msec());
    return QString::fromLatin1(text, sizeof(text) - 1);
}

void ULogUtil::AppendLogLine(const QString &fileName, const QString &text)
{
    if (fileName.isEmpty())
        return;
    // UTF-8, the platform's text: a code page would turn every character outside it into "?".
    const QByteArray line =
        (QLatin1Char('[') + LogTimestamp() + QStringLiteral("] ") + text + QStringLiteral("\r\n")).toUtf8();
    std::lock_guard<std::mutex> guard(AppendLock());
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw EInOutError(QStringLiteral("Cannot open log file \"%1\": %2")
                              .arg(fileName, file.errorString()));
    // The line reaches the disk only at the flush: a full disk shows there, not in write.
    if (!UFileUtil::WriteWhole(file, line) || !UFileUtil::FlushWhole(file))
        throw EInOutError(
            QStringLiteral("Cannot write log file \"%1\": %2").arg(fileName, file.errorString()));
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw EInOutError(QStringLiteral("Cannot write log file \"%1\": %2")
                              .arg(fileName, file.errorString()));
}
