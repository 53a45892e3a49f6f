#include "app/cmdline/UCmdLineLogAppender.h"

#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"

void TCmdLineLogAppender::Append(const QString &message)
{
    try {
        TFileLogAppender::Append(message);
    } catch (const Exception &e) {
        // The lines after a failed one fail alike; one report says it.
        if (!m_failed)
            TLog::Global()->Error(e.Message());
        m_failed = true;
    }
}
