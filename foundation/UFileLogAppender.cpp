/*
 * Forwards each message to ULogUtil's line append unless no file is named.
 */
#include "foundation/UFileLogAppender.h"

#include "foundation/ULogUtil.h"

void TFileLogAppender::Append(const QString &message)
{
    if (!FileName.isEmpty())
        ULogUtil::AppendLogLine(FileName, message);
}
