#include "app/UExceptionStat.h"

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

std::function<void(const QString &)> &ReportDialog()
{
    static std::function<void(const QString &)> showReport;
    return showReport;
}
} // namespace

void TExceptionStat::Start()
{
    if (Capture())
        return;
    Capture() = std::make_unique<TMemoryLogAppender>();
    Capture()->SetErrorLevel();
    Capture()->MaxLength = MaxLength;
    TLog::Global()->AddAppender(Capture().get());
}

void TExceptionStat::Stop()
{
    if (!Capture())
        return;
    TLog::Global()->RemoveAppender(Capture().get());
    Capture().reset();
}

bool TExceptionStat::HasErrors()
{
    return Capture() && !Capture()->GetText().isEmpty();
}

void TExceptionStat::Clear()
{
    if (Capture())
        Capture()->Clear();
}

void TExceptionStat::ReportIfErrors(const QString &message)
{
    if (!HasErrors())
        return;
    ShowReport(message);
    Clear();
}

void TExceptionStat::SetReportDialog(std::function<void(const QString &)> showReport)
{
    ReportDialog() = std::move(showReport);
}

void TExceptionStat::ShowReport(const QString &message)
{
    if (ReportDialog())
        ReportDialog()(message);
}
