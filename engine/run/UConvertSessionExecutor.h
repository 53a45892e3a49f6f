#pragma once
// Runs every item of a conversion session in turn through one record loop. An item's
// failure is reported and the next item runs; the totals and, for a set, a summary close
// the run. In window mode the session's settings are first kept as the "recent." file and
// captured errors open the exception report afterwards.

#include "engine/model/USessionExecutor.h"
#include "foundation/UStringList.h"

#include <QString>

#include <memory>

class Exception;
class TBatchOutputer;
class TConvertOutputer;
class TConvertSession;
class TGridDataConverter;

class TConvertSessionExecutor : public TSessionExecutor
{
    QM_OBJECT(UConvertSessionExecutor, TConvertSessionExecutor)
public:
    TConvertSessionExecutor();
    ~TConvertSessionExecutor() override;

    // Raises EInvalidCast for a session that is no conversion session.
    void SetSession(TTaskSession *session) override;
    // False when the run failed outside the items (FailedItemCount tells about the items).
    bool Execute() override;
    void Stop() override;
    virtual void RunAll();

    void SetBatchOutputer(TBatchOutputer *batchOutputer) { BatchOutputer = batchOutputer; }
    // Items of the last run that failed or were converted only in part; the command line
    // exits with failure when it is not 0.
    int FailedItemCount() const { return m_failedItemCount; }
    TGridDataConverter *Converter() const { return m_converter.get(); }

    bool Stopped = false;
    int ItemCount = 0;
    TConvertSession *ConvertSession = nullptr;   // not owned
    TConvertOutputer *ConvertOutputer = nullptr; // not owned
    TBatchOutputer *BatchOutputer = nullptr;     // not owned

private:
    // What the items of one run added up to.
    struct TRunTotals
    {
        int Total = 0;
        int Unmatched = 0;
        int Processed = 0;
        // Target tables the run made.
        int Created = 0;
        TStringList FailedItems;
        TStringList SucceededItems;
    };

    void DumpRecent();
    // Sets up, copies and finishes item i, adding its rows and its outcome to the totals.
    void RunItem(int i, TRunTotals &totals);
    void FinishOpenSharedTarget(TRunTotals &totals);
    void SayTotals(const TRunTotals &totals, const QString &word);
    // The line of a target table the last set-up made, counted in the totals.
    void SayCreatedTarget(TRunTotals &totals);
    // The item's name for the summary while it is set up: the source the set-up had reached.
    QString SetUpItemName(int i) const;
    void Say(const QString &text);
    void ReportItemFailure(const Exception &e, const QString &where);
    void SetBatchState(const QString &state);

    std::unique_ptr<TGridDataConverter> m_converter;
    int m_failedItemCount = 0;
};
