#include "platform/dac/UDacReadEpoch.h"

#include <atomic>

namespace {
std::atomic<quint64> Epoch{0};
std::atomic<int> Runs{0};
} // namespace

void UDacReadEpoch::Advance()
{
    ++Epoch;
}

QString UDacReadEpoch::Key()
{
    if (Runs.load() == 0)
        return QString();
    return QString::number(Epoch.load());
}

UDacReadEpoch::TRun::TRun()
{
    // Nothing read before the run began is taken for the run.
    Advance();
    ++Runs;
}

UDacReadEpoch::TRun::~TRun()
{
    --Runs;
    Advance();
}
