/*
 * Keeps a single memory appender in a function-local static and attaches it to the global logger
 * between Start and Stop. Every call checks it for null, so Stop, GetText and Clear do nothing
 * before Start.
 */
#include "app/UDebugHelper.h"

#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UMemoryLogAppender.h"

#include <memory>

namespace {
std::unique_ptr<TMemoryLogAppender> &Capture()
{
    static std::unique_ptr<TMemoryLogAppender> capture;
    return capture;
}
} // namespace

void TDebugHelper::Start()
{
    if (Capture())
        return;
    Capture() = std::make_unique<TMemoryLogAppender>();
    Capture()->SetDebugLevel();
    Capture()->MaxLength = MaxLength;
    TLog::Global()->AddAppender(Capture().get());
}

void TDebugHelper::Stop()
{
    if (!Capture())
        return;
    TLog::Global()->RemoveAppender(Capture().get());
    Capture().reset();
}

QString TDebugHelper::GetText()
{
    return Capture() ? Capture()->GetText() : QString();
}

void TDebugHelper::Clear()
{
    if (Capture())
        Capture()->Clear();
}
