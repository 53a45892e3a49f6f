#include "UOutputer.h"

#include "ULogUtil.h"

void TOutputer::Output(const QString &text)
{
    if (!LogFileName.isEmpty())
        ULogUtil::AppendLogLine(LogFileName, text);
}
