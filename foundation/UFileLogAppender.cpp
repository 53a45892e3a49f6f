#include "UFileLogAppender.h"

#include "ULogUtil.h"

void TFileLogAppender::Append(const QString &message)
{
    if (!FileName.isEmpty())
        ULogUtil::AppendLogLine(FileName, message);
}
