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

QString ULogUtil::LogTimestamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz"));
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
