#include "UOutputer.h"

#include "UException.h"
#include "ULog.h"
#include "ULogUtil.h"
#include "ULogger.h"

void TOutputer::Output(const QString &text)
{
    if (LogFileName.isEmpty())
        return;
    try {
        ULogUtil::AppendLogLine(LogFileName, text);
    } catch (const Exception &e) {
        TLog::Global()->Error(e.Message());
    }
}
