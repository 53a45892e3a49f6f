#include "UConvertSessionCmdHandler.h"

#include "UConvertSession.h"
#include "UConvertSessionExecutor.h"
#include "UConvertSessionObjectFactory.h"
#include "UOutputer.h"
#include "URttiUtil.h"

bool TConvertSessionCmdHandler::Execute(const QString &sessionFile, const QString &logFile)
{
    m_factory->CheckSessionFile(sessionFile);
    std::unique_ptr<TTaskSession> session = m_factory->NewSession(sessionFile);
    TRttiUtil::Cast<TConvertSession>(session.get());
    std::unique_ptr<TOutputer> outputer = m_factory->NewOutputer(sessionFile, logFile);
    std::unique_ptr<TSessionExecutor> executor = m_factory->NewSessionExecutor(sessionFile);
    executor->SetSession(session.get());
    executor->SetOutputer(outputer.get());
    const bool ran = executor->Execute();
    // An item that failed or was copied only in part is a failed run for whoever started it.
    const auto *convertExecutor = dynamic_cast<const TConvertSessionExecutor *>(executor.get());
    const bool allItemsWhole = convertExecutor == nullptr || convertExecutor->FailedItemCount() == 0;
    // A run whose log lost lines is not the run the log shows.
    const bool logWhole = !outputer->WriteFailed();
    executor.reset();
    outputer.reset();
    session.reset();
    return ran && allItemsWhole && logWhole;
}
