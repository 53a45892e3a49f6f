#include "engine/run/UIterativeConverter.h"

#include "engine/run/UConvertStatus.h"
#include "foundation/UAppServices.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UStopSignals.h"

#include <QScopeGuard>

TIterativeConverter::TIterativeConverter() : Status(std::make_unique<TConvertStatus>()) {}

TIterativeConverter::~TIterativeConverter()
{
    Stop();
}

void TIterativeConverter::StartConvert()
{
    Stopped = false;
    m_errorLogCount = 0;
    m_limitReported = false;
    CalcTotalRows();
    Status->Start();
}

void TIterativeConverter::EndConvert()
{
    // A stopped item keeps its total, so its display shows how far it came.
    if (!Stopped)
        Status->FixTotal();
    Status->End();
}

bool TIterativeConverter::Execute()
{
    // After a failed step the failure goes on to the caller; one of finishing then is only
    // logged, since the first failure is the one to report.
    auto finishOnFailure = qScopeGuard([this] {
        try {
            Finish();
        } catch (const Exception &e) {
            TLog::Global()->Error(QStringLiteral("TIterativeConverter.Finish: ") + e.Message());
        }
    });
    Init();
    StartConvert();
    Loop();
    EndConvert();
    finishOnFailure.dismiss();
    Finish();
    return true;
}

void TIterativeConverter::Loop()
{
    m_recordCount = 0;
    StepName = QStringLiteral("HasNext");
    while (HasNext() && !ShouldStop()) {
        StepName = QStringLiteral("ConvertOneRecord");
        ConvertOneRecord();
        StepName = QStringLiteral("DoAfterConvertOneRecord");
        DoAfterConvertOneRecord();
        StepName = QStringLiteral("Next");
        Next();
        ++m_recordCount;
    }
}

bool TIterativeConverter::ShouldStop()
{
    // A stop asked of the process ends the loop as the Stop button does.
    if (UStopSignals::Requested())
        Stopped = true;
    if (Stopped)
        return true;
    if (MaxErrorCount > 0 && Status->ErrorCount > MaxErrorCount) {
        Status->Message = QStringLiteral("Maxinum error count (") + QString::number(MaxErrorCount) +
                          QStringLiteral(") exceeded. ");
        TLog::Global()->Info(Status->Message);
        Status->FireMessage();
        m_limitReported = true;
        return true;
    }
    return !IsTotalUnknown() && HasRowLimit() && Status->IsTotalKnown() && CurrentIndex() > Status->Total;
}

void TIterativeConverter::CountConverted()
{
    const int converted = ProcessedIndex() - Status->ErrorCount - Status->Unmatched - Status->NotWritten;
    Status->Converted = converted < 0 ? 0 : converted;
}

void TIterativeConverter::DoAfterConvertOneRecord()
{
    CountConverted();
    Status->FireProgress();
    UAppServices::ProcessMessages();
}

void TIterativeConverter::ReportException(const QString &message)
{
    Status->ErrorText =
        QStringLiteral("On record index ") + QString::number(CurrentIndex()) + QStringLiteral(", ") + message;
    Status->FireError();
    TLog::Global()->Error(message);
}

void TIterativeConverter::ReportError(const QString &text, const QString &message)
{
    Status->ErrorText = text + QStringLiteral("\r\n") + message;
    Status->FireError();
    if (m_errorLogCount < LoggedErrors) {
        TLog::Global()->Error(message);
        ++m_errorLogCount;
    }
}
