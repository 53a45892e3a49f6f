#pragma once
// The record loop over one convert item: every column of each row read from the item's
// reader and set into its writer, the row written; rows the writer refuses go to the
// bad-row file. A shared target (several items into one table) is started by the first
// item that reaches it and finished by the last, or after the item loop by the executor
// when the last item never got there.

#include "engine/io/UDataReader.h"
#include "engine/run/UIterativeConverter.h"

#include <deque>

class TBadFileCreator;
class TConvertItem;
class TDataReader;
class TDataWriter;
class TDacValue;
class ECommitError;

class TGridDataConverter final : public TIterativeConverter
{
    QM_OBJECT(UGridDataConverter, TGridDataConverter)
public:
    void Init() override;
    void StartConvert() override;
    // A failed finish of the target fails the item.
    void EndConvert() override;
    void Finish() override;
    bool HasNext() override;
    // A row the reader fails twice to move past ends the rows.
    void Next() override;
    void ConvertOneRecord() override;
    bool IsTotalUnknown() override;
    bool HasRowLimit() override;
    void CalcTotalRows() override;
    int CurrentIndex() override;
    int ProcessedIndex() override;

    // A new run: forgets a shared target of an earlier run.
    void BeginRun();
    // Finishes a shared target that no item finished; raises the writer's failure.
    void FinishSharedTarget();
    bool HasOpenSharedTarget() const { return m_openSharedTarget != nullptr; }

    // The item ended because a commit failed; the status counts only the stored rows.
    bool CommitFailed() const { return m_commitFailed; }
    // Rows of earlier items of a shared target that the failed commit took with it.
    int LostOfEarlierItems() const { return m_lostOfEarlierItems; }

    // What error texts show of a value or a row text; the bad-row file keeps them whole.
    static QString Shown(const QString &text);

    TConvertItem *ConvertItem = nullptr; // not owned

private:
    // Hands the writer a typed cell; set tells whether it took it. False when the writer
    // refused the value: the row is rejected as for a text it cannot set.
    bool SetTypedCell(int column, const TDacValue &value, bool &set);
    // Out of the way of the cells that are set: reports a typed cell the writer refused.
    void TypedCellError(int column, const QString &message);
    void ReadError(const QString &message);
    void SetValueError(int column, const QString &value, const QString &message);
    // A failed write of the current row, or of a kept one (a row the writer held back).
    void WriteFailure(const QString &message, const TKeptRow *kept);
    void WriteError(const QString &message, const TKeptRow *kept);
    // Rows the writer holds: each written row is kept until its outcome is settled, and
    // settled in order, as if each had been written alone at its turn.
    void KeepWrittenRow();
    void SettleSentRows();
    void SpareKeptRow(TKeptRow &&row);
    // Sends what the writer holds and settles it: before any other report, so that every
    // row's report keeps its place, and before the error limit could pass in a block.
    void SendAndSettle();
    // Before a row's failure is logged or reported: settles the rows before it; false when
    // the error limit passed among them, so that row by row this row was never reached.
    bool SettledBeforeReport();
    // The bad-row file's first failure of the item, once, as an error of the run.
    void ReportBadFileFailure();
    bool IsSharedTarget() const;
    // Charges the rows of a failed commit: those of this item first, the rest to earlier
    // items of a shared target. written: the item's rows counted as written before.
    void CommitFailure(const ECommitError &error, int written);

    int m_columnCount = 0;
    TDataReader *m_reader = nullptr;           // not owned
    TDataWriter *m_writer = nullptr;           // not owned
    TBadFileCreator *m_badFile = nullptr;      // not owned
    TDataWriter *m_openSharedTarget = nullptr; // not owned: started, not yet finished
    bool m_rowsEnded = false;
    bool m_badFileFailureReported = false;
    bool m_commitFailed = false;
    int m_lostOfEarlierItems = 0;
    std::deque<TKeptRow> m_keptRows;
    // Settled rows, whose room the next kept rows take.
    std::vector<TKeptRow> m_spareKeptRows;
    // The error limit passed inside a block: the loop's index stays where row by row
    // would have stopped, the row after the one that passed it.
    bool m_limitStop = false;
    // The rows last processed by the loop and last settled.
    int m_processedRow = 0;
    int m_settledRow = 0;

    static constexpr int LoggedWriteFailures = 20;
};
