#include "TLinesOutputer.h"

#include "UConvertSessionExecutor.h"

void TLinesOutputer::Output(const QString &text)
{
    Lines << text;
    TLogConvertOutputer::Output(text);
}

void TLinesOutputer::HandleProgress()
{
    ++m_progress;
    if (m_progress == StopAtRecord && Executor != nullptr)
        Executor->Stop();
}
