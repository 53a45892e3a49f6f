/*
 * Keeps each line before the base outputer writes it, and stops the executor on the progress call
 * numbered StopAtRecord.
 */
#include "tests/support/TLinesOutputer.h"

#include "engine/run/UConvertSessionExecutor.h"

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
