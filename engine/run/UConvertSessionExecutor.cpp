/*
 * Runs a conversion session item by item through one owned grid data converter and reports each
 * item's outcome and the run's totals. Execute checks the session, binds the conversion outputer
 * to the converter's status and calls RunAll. RunAll passes each item through RunItem, which sets
 * it up, copies its rows and runs its after-step. It then commits any shared target still open and
 * says the totals. RunItem catches an item's exceptions and turns them into report lines and a
 * Failed or Partly state; Execute returns false only when an exception reaches it. A set batch
 * outputer gets each item's state, rows and destination.
 */
#include "engine/run/UConvertSessionExecutor.h"

#include "engine/io/UBadFileNames.h"
#include "engine/io/UDataReader.h"
#include "engine/model/UConvertItem.h"
#include "engine/model/UConvertSession.h"
#include "engine/model/UConvertTypeOptions.h"
#include "engine/model/UConvertTypes.h"
#include "engine/model/UItemMapOptions.h"
#include "engine/model/USourceOptions.h"
#include "engine/model/USourceSetOptions.h"
#include "engine/run/UBatchOutputer.h"
#include "engine/run/UConvertOutputer.h"
#include "engine/run/UConvertStatus.h"
#include "engine/run/UGridDataConverter.h"
#include "foundation/UAppServices.h"
#include "foundation/UException.h"
#include "foundation/UFileUtil.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/URttiUtil.h"
#include "foundation/UStopSignals.h"
#include "foundation/UStringList.h"
#include "foundation/USystemUtil.h"

TConvertSessionExecutor::TConvertSessionExecutor() : m_converter(std::make_unique<TGridDataConverter>()) {}

TConvertSessionExecutor::~TConvertSessionExecutor() = default;

void TConvertSessionExecutor::SetSession(TTaskSession *session)
{
    TSessionExecutor::SetSession(session);
    // The converter keeps working on the session's one convert item, which the session refills for
    // each item; with no conversion session it is null.
    ConvertSession = TRttiUtil::Cast<TConvertSession>(session);
    m_converter->ConvertItem = ConvertSession != nullptr ? ConvertSession->ConvertItem() : nullptr;
}

void TConvertSessionExecutor::Stop()
{
    // Stopped ends RunAll's loop after the current item, and the converter stops its own record
    // loop.
    Stopped = true;
    m_converter->Stop();
    if (Outputer != nullptr)
        Outputer->Output(QStringLiteral("Stopped"));
}

bool TConvertSessionExecutor::Execute()
{
    // Reset first, so a run that fails before its totals reports no failed items of the previous
    // run.
    m_failedItemCount = 0;
    // The bad-row files of this run's items, each its own.
    const UBadFileNames::TRun badFileNames;
    DumpRecent();
    bool result = true;
    try {
        if (ConvertSession == nullptr)
            throw Exception(QStringLiteral("TConvertSessionExecutor.Execute: no session"));
        // A session that cannot run raises here, before the batch outputer starts.
        ConvertSession->CheckBeforeRun();
        ItemCount = ConvertSession->ItemCount();
        if (BatchOutputer != nullptr) {
            BatchOutputer->Start();
            BatchOutputer->SetItemCount(ItemCount);
        }
        // The status events can only be bound through a conversion outputer; any other outputer
        // ends the run here, after the batch outputer has started.
        ConvertOutputer = TRttiUtil::Cast<TConvertOutputer>(Outputer);
        if (ConvertOutputer == nullptr)
            throw Exception(QStringLiteral("TConvertSessionExecutor.Execute: no outputer"));
        // Status first, then Attach: Attach binds nothing while the outputer has no status.
        ConvertOutputer->SetStatus(m_converter->Status.get());
        ConvertOutputer->Attach();
        RunAll();
    } catch (const Exception &e) {
        if (Outputer != nullptr)
            Outputer->Output(e.Message());
        TLog::Global()->Error(QStringLiteral("In TConvertSessionExecutor.Execute, ") + e.Message());
        result = false;
    }
    // Captured errors are reported whether the run failed or not.
    UAppServices::ReportCapturedErrors(QStringLiteral("Convert Has Exception."));
    return result;
}

void TConvertSessionExecutor::DumpRecent()
{
    if (!UAppServices::IsGUI() || ConvertSession == nullptr)
        return;
    // A per-user folder that cannot be made ends the run here, before any item.
    const QString path = USystemUtil::GetAppDataDir(QStringLiteral("Quillmere")) + QStringLiteral("recent.") +
                         ConvertSession->DefaultExt();
    try {
        // Writing an empty file first tests the path; a failure is logged and the dump is skipped,
        // but the run goes on.
        UFileUtil::WriteTextFile(QString(), path);
    } catch (const Exception &e) {
        TLog::Global()->Debug(QStringLiteral("Cannot create template session file \"") + path +
                              QStringLiteral("\": ") + e.Message());
        return;
    }
    try {
        ConvertSession->SaveModels(path);
        TLog::Global()->Debug(UFileUtil::LoadTextFile(path));
    } catch (const Exception &e) {
        TLog::Global()->Debug(QStringLiteral("Cannot dump session file: ") + e.Message());
    }
}

void TConvertSessionExecutor::RunAll()
{
    // The word names the items in the summary and depends on the source type.
    const QString word = UConvertTypes::GetItemWord(ConvertSession->ConvertTypeOptions()->SourceType);
    TRunTotals totals;
    m_converter->BeginRun();

    Say(QStringLiteral("Start Convert"));
    // A stop ends the loop after the item that saw it; later items are neither processed nor
    // counted.
    for (int i = 0; i < ItemCount && !Stopped; ++i) {
        RunItem(i, totals);
        // An external stop signal becomes a stop between items, through the same Stop as the
        // user's.
        if (UStopSignals::Requested() && !Stopped)
            Stop();
    }
    // Before the totals, so rows lost in the shared target's last commit leave the total.
    FinishOpenSharedTarget(totals);
    Stopped = false;

    SayTotals(totals, word);
    // Whoever sent the signal reads here how far the run came.
    if (UStopSignals::Requested())
        Say(QStringLiteral("Ended by ") + UStopSignals::SignalName() + QStringLiteral(": ") +
            QString::number(totals.Total) + QStringLiteral(" records committed."));
    if (BatchOutputer != nullptr)
        BatchOutputer->Finish(totals.Total);
    // The source set is given only the items that fully succeeded.
    ConvertSession->SourceSetOptions()->Refresh(totals.SucceededItems);
}

QString TConvertSessionExecutor::SetUpItemName(int i) const
{
    QString name;
    try {
        const TSourceOptions *source = ConvertSession->SourceSetOptions()->SourceOptions();
        if (source != nullptr)
            name = source->GetSourceText().trimmed();
    } catch (const Exception &) {
        // the set-up failed before the source had an item
    }
    // With no source text, item 3 is named "Item on index: 3".
    return name.isEmpty() ? QStringLiteral("Item on index: ") + QString::number(i) : name;
}

void TConvertSessionExecutor::RunItem(int i, TRunTotals &totals)
{
    // Processed counts every item reached, failed ones included; the summary subtracts the failed
    // items from it.
    ++totals.Processed;
    QString name;
    TConvertStatus &status = *m_converter->Status;
    // The status of an item that copies nothing or fails early shows no earlier item's rows.
    status.Converted = 0;
    status.ErrorCount = 0;
    try {
        // ConfigOne refills the session's convert item for item i; a failure here skips both the
        // copy and the after-step.
        ConvertSession->ConfigOne(i);
        name = ConvertSession->ConvertItem()->SourceOptions->GetSourceText();
    } catch (const Exception &e) {
        // A table made before the set-up failed is in the target all the same.
        SayCreatedTarget(totals);
        ReportItemFailure(e, QStringLiteral("ConvertSession.ConfigOne(") + QString::number(i) + QStringLiteral(")"));
        // The batch state is already Failed, with no row count; the item is listed under the
        // source the set-up had reached.
        totals.FailedItems.Add(SetUpItemName(i));
        return;
    }
    SayCreatedTarget(totals);
    // An item the session cannot copy still runs its after-step and can end as a success with no
    // rows.
    const bool copies = ConvertSession->CanConvertCurrent();
    if (copies) {
        try {
            m_converter->Execute();
        } catch (const Exception &e) {
            const QString reason = m_converter->StepName.isEmpty() ? e.Message() : m_converter->StepName;
            TLog::Global()->Debug(QString::asprintf("MaybeExceptReason: %s , DataIndex: %d. ", qPrintable(reason),
                                                    m_converter->RecordCount()));
            ReportItemFailure(e, QStringLiteral("GridDataConverter.Execute"));
            // Rows committed before a failed commit are in the target: the totals say so.
            if (m_converter->CommitFailed()) {
                Outputer->Output(TConvertOutputer::LogEndText(status));
                // Rows of earlier items lost in this commit were counted with those items, so they
                // leave the total here: 50 converted here with 30 lost of earlier items add 20.
                totals.Total += status.Converted - m_converter->LostOfEarlierItems();
                totals.Unmatched += status.Unmatched;
            }
            // A failed copy skips the after-step and is listed by its source name.
            totals.FailedItems.Add(name);
            return;
        }
    }
    // What runs after the rows (the indexes of a table made for them) keeps the rows, but
    // an item whose table lacks them is only partly done.
    bool finished = true;
    try {
        ConvertSession->AfterConvertOne(i);
    } catch (const Exception &e) {
        finished = false;
        const QString message = QStringLiteral("ConvertSession.AfterConvertOne(") + QString::number(i) +
                                QStringLiteral("): ") + e.Message();
        Outputer->Output(message);
        TLog::Global()->Error(message);
    }
    totals.Total += copies ? status.Converted : 0;
    totals.Unmatched += copies ? status.Unmatched : 0;
    QString state = QStringLiteral("Success");
    // Partly when the after-step failed, or when the copy stopped early or had row errors; the
    // batch still shows the rows converted so far.
    if (!finished || (copies && (m_converter->IsStopped() || status.ErrorCount > 0))) {
        state = QStringLiteral("Partly");
        totals.FailedItems.Add(name);
    } else {
        totals.SucceededItems.Add(name);
    }
    SetBatchState(state);
}

// A shared target that a stop or a failure kept its last item from finishing still gets its
// rows committed.
void TConvertSessionExecutor::FinishOpenSharedTarget(TRunTotals &totals)
{
    if (!m_converter->HasOpenSharedTarget())
        return;
    try {
        m_converter->FinishSharedTarget();
    } catch (const ECommitError &e) {
        // Every row of that transaction was counted with an earlier item.
        totals.Total -= e.LostRows;
        ReportItemFailure(e, QStringLiteral("GridDataConverter.FinishSharedTarget"));
        // The failure is listed under the destination's name, not under an item.
        totals.FailedItems.Add(ConvertSession->CurrentDestName());
    } catch (const Exception &e) {
        ReportItemFailure(e, QStringLiteral("GridDataConverter.FinishSharedTarget"));
        totals.FailedItems.Add(ConvertSession->CurrentDestName());
    }
}

void TConvertSessionExecutor::SayTotals(const TRunTotals &totals, const QString &word)
{
    Say(QStringLiteral("Total Convert Records: ") + QString::number(totals.Total));
    if (totals.Unmatched > 0)
        Say(QStringLiteral("Total: ") + QString::number(totals.Unmatched) +
            QStringLiteral(" rows matched no target row"));
    Say(QStringLiteral("End Convert"));
    const int failed = totals.FailedItems.Count();
    m_failedItemCount = failed;
    // With 5 items of which 4 were processed and 1 failed, this says Total 5, Converted 4,
    // Succeeded 3 and Failed (partly) 1.
    if (ItemCount > 1) {
        Say(QStringLiteral("Total ") + QString::number(ItemCount) + QLatin1Char(' ') + word);
        Say(QStringLiteral("Converted ") + QString::number(totals.Processed) + QLatin1Char(' ') + word);
        Say(QStringLiteral("Succeeded ") + QString::number(totals.Processed - failed) + QLatin1Char(' ') + word);
        Say(QStringLiteral("Failed (partly) ") + QString::number(failed) + QLatin1Char(' ') + word);
        if (failed > 0) {
            Say(QStringLiteral("Failed (partly) ") + word + QStringLiteral(":"));
            for (const QString &item : totals.FailedItems)
                Say(item);
        }
    }
    // The created count is said whenever the item map makes targets, even when it is 0.
    if (totals.Created > 0 || ConvertSession->ItemMapOptions()->CreatesTargets())
        Say(QStringLiteral("Created ") + QString::number(totals.Created) + QStringLiteral(" tables"));
}

void TConvertSessionExecutor::SayCreatedTarget(TRunTotals &totals)
{
    const QString created = ConvertSession->ItemMapOptions()->TakeCreatedTarget();
    if (created.isEmpty())
        return;
    ++totals.Created;
    Say(created);
}

void TConvertSessionExecutor::Say(const QString &text)
{
    // Needs an outputer; Execute has checked for a conversion outputer before any item runs.
    Outputer->Output(text);
    TLog::Global()->Debug(text);
}

void TConvertSessionExecutor::ReportItemFailure(const Exception &e, const QString &where)
{
    Outputer->Output(QStringLiteral("Convert Failed"));
    Outputer->Output(QStringLiteral("ConvertSessionExecutor.Convert ") + where +
                     QStringLiteral(" Exception"));
    Outputer->Output(e.Message());
    if (e.Message().trimmed() == QLatin1String("I/O error 32"))
        Outputer->Output(QStringLiteral("Please close data file if it is opened in other application."));
    SetBatchState(QStringLiteral("Failed"));
    TLog::Global()->Error(QStringLiteral("In ") + where + QStringLiteral(", ") + e.Message());
}

void TConvertSessionExecutor::SetBatchState(const QString &state)
{
    if (BatchOutputer == nullptr)
        return;
    BatchOutputer->SetCurrentItem(ConvertSession->CurrentSourceName());
    BatchOutputer->SetState(state);
    // A failed item's rows are left unset; Partly and Success show the converter's current count.
    if (state != QLatin1String("Failed"))
        BatchOutputer->SetRows(m_converter->Status->Converted);
    BatchOutputer->SetDest(ConvertSession->CurrentDestName());
}
