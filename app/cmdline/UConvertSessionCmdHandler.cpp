#include "app/cmdline/UConvertSessionCmdHandler.h"

#include "engine/model/UConvertSession.h"
#include "engine/model/UConvertSessionObjectFactory.h"
#include "engine/model/UOutputer.h"
#include "engine/run/UConvertSessionExecutor.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UStopSignals.h"

bool TConvertSessionCmdHandler::Execute(const QString &sessionFile, const QString &logFile)
{
    TSessionFileRun run = m_factory->NewSessionFileRun(sessionFile, logFile);
    for (const QString &warning : std::as_const(run.Warnings))
        TLog::GetLogger(QStringLiteral("cmdline"))->Log(2, warning);
    run.Executor->SetSession(run.Session.get());
    run.Executor->SetOutputer(run.Outputer.get());
    // While the rows are copied, SIGTERM and SIGINT stop the copy after its current row;
    // before and after it they end the process at once, as nothing is half done there.
    bool ran = false;
    {
        UStopSignals::TWatch watch;
        ran = run.Executor->Execute();
    }
    // An item that failed or was copied only in part is a failed run for whoever started it.
    const auto *convertExecutor = dynamic_cast<const TConvertSessionExecutor *>(run.Executor.get());
    const bool allItemsWhole = convertExecutor == nullptr || convertExecutor->FailedItemCount() == 0;
    // A run whose log lost lines is not the run the log shows.
    return ran && allItemsWhole && !run.Outputer->WriteFailed() && !UStopSignals::Requested();
}
