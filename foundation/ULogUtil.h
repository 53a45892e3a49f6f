#pragma once
// Appends timestamped lines to log files. One process-wide lock serialises every append to
// every file, so lines from different threads never interleave.

#include <QString>

namespace ULogUtil {
// "[yyyy-mm-dd hh:mm:ss:zzz] " + text + CR LF; nothing for an empty file name.
// Raises EInOutError when the file cannot be opened or written.
void AppendLogLine(const QString &fileName, const QString &text);
// The timestamp of log lines, "yyyy-mm-dd hh:mm:ss:zzz", of the current local time.
QString LogTimestamp();
} // namespace ULogUtil
