#include "engine/model/UOutputer.h"

#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogUtil.h"
#include "foundation/ULogger.h"

void TOutputer::Output(const QString &text)
{
    if (LogFileName.isEmpty())
        return;
    try {
        ULogUtil::AppendLogLine(LogFileName, text);
    } catch (const Exception &e) {
        // The lines after a failed one fail alike; one report says it.
        if (!m_writeFailed)
            TLog::Global()->Error(e.Message());
        m_writeFailed = true;
    }
}
