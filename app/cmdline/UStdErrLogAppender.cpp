/*
 * Writes one log message to standard error as a line "[timestamp] message", in the local 8-bit
 * encoding.
 */
#include "app/cmdline/UStdErrLogAppender.h"

#include "foundation/ULogUtil.h"

#include <cstdio>

void TStdErrLogAppender::Append(const QString &message)
{
    const QByteArray line =
        (QLatin1Char('[') + ULogUtil::LogTimestamp() + QStringLiteral("] ") + message + QLatin1Char('\n'))
            .toLocal8Bit();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    // Flushed at once, so each line is out before the run goes on.
    std::fflush(stderr);
}
