#include "engine/io/UProgressMonitor.h"

#include "foundation/UTimeUtil.h"

int TProgressMonitor::StepForTotal(int total)
{
    if (total < 100)
        return 1;
    if (total <= 10000)
        return (total + 99) / 100;
    return 100;
}

QString TProgressMonitor::ProgressLine(int done, int total, const QString &unitWord, double elapsed)
{
    const QString totalText =
        total <= 0 ? QStringLiteral("> ") + QString::number(done) : QString::number(total);
    // An uncounted total has nothing to estimate against.
    const double remaining = total > 0 ? UTimeUtil::EstimateRemaining(elapsed, done, total) : 0.0;
    return QString::number(done) + QLatin1Char(' ') + unitWord + QStringLiteral(" / ") + totalText +
           QLatin1Char(' ') + unitWord + QStringLiteral("    Elapsed: ") + UTimeUtil::FormatElapsed(elapsed) +
           QStringLiteral("    Remaining: ") + UTimeUtil::FormatElapsed(remaining);
}

QString TProgressMonitor::PercentText(int done, int total)
{
    return QString::asprintf("%.0f %%", static_cast<double>(done) * 100.0 / static_cast<double>(total));
}
