#include "app/UProgramEntry.h"

#include "app/UApp.h"
#include "app/UDebugHelper.h"
#include "app/UExceptionStat.h"
#include "app/UHarrowgate.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"

#include <cstdio>

void UProgramEntry::ReportError(const QString &message)
{
    TLog::Global()->Error(message);
    std::fputs(qPrintable(message + QLatin1Char('\n')), stderr);
}

int UProgramEntry::Run(int &argc, char *argv[], TInstance instance, TWindowStart windowStart)
{
    TDebugHelper::Start();
    std::unique_ptr<QCoreApplication> application;
    if (argc > 1 || windowStart == nullptr) {
        application = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        application = windowStart(argc, argv);
        if (application == nullptr) {
            TDebugHelper::Stop();
            return 1;
        }
    }
    int exitCode = 1;
    try {
        exitCode = instance()->Run();
    } catch (const EAbort &) {
        // Start-up was refused or failed and has been reported.
    } catch (const Exception &error) {
        ReportError(error.Message());
    }
    THarrowgate::SetWindowRunner(nullptr);
    TApp::SetUpdateCheck(nullptr);
    TExceptionStat::SetReportDialog(nullptr);
    TDebugHelper::Stop();
    return exitCode;
}
