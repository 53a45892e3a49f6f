// The one-by-one executor's rows sent in blocks: where the driver sends rows in arrays, the
// rows up to each commit go in one call, and each row's outcome is settled afterwards in
// order, exactly as Write would have ended for it alone: the same message, the same log of
// its dates, the same count of unmatched rows, the commit after the same row. The commit
// waits for the settling, so that rows the error limit leaves out can still be undone.

#include "engine/io/UDBWriteExecutor.h"

#include "foundation/UException.h"
#include "platform/dac/UDacConnection.h"
#include "platform/dac/UDacQuery.h"

#include <QtGlobal>

int TOneByOneExecutor::BlockRowsLimit(int commitInterval)
{
    bool ok = false;
    const int limit = qEnvironmentVariableIntValue("QUILLMERE_WRITE_BLOCK_ROWS", &ok);
    // A block never goes past a commit: the rows of a commit are its block.
    return ok && limit >= 1 ? qMin(limit, commitInterval) : commitInterval;
}

void TOneByOneExecutor::HoldRow(int rowIndex)
{
    THeldRow row;
    row.RowIndex = rowIndex;
    row.CommitAfter = m_supportsTransaction && (rowIndex + 1) % CommitInterval == 0;
    if (rowIndex <= LoggedRows)
        row.ValuesLog = ValuesLog;
    ValuesLog.clear();
    if (m_spareValues.empty()) {
        m_heldValues.emplace_back();
    } else {
        m_heldValues.push_back(std::move(m_spareValues.back()));
        m_spareValues.pop_back();
    }
    Query->RowValues(m_heldValues.back());
    bool full = row.CommitAfter || static_cast<int>(m_held.size()) + 1 >= m_blockRows;
    if (m_largeValues) {
        if (const qsizetype bytes = LargeBytes(m_heldValues.back()); bytes >= LargeRowBytes)
            m_heldLargeBytes += bytes;
        if (m_heldLargeBytes >= MaxBlockLargeBytes) {
            m_rowsAlone = !full;
            full = true;
        }
    }
    m_held.push_back(std::move(row));
    if (full)
        SendHeldRows();
}

qsizetype TOneByOneExecutor::LargeBytes(const TRowValues &values)
{
    qsizetype bytes = 0;
    for (const TDacBindValue &value : values) {
        if (value.Value.GetKind() == TDacValue::vkBytes)
            bytes += value.Value.AsBytes().size();
        else if (value.Value.GetKind() != TDacValue::vkString)
            continue;
        else if (const auto utf8 = value.Value.Utf8Bytes())
            bytes += utf8->size();
        else
            bytes += value.Value.AsString().size() * 2;
    }
    return bytes;
}

void TOneByOneExecutor::Recycle(TRowValues &values)
{
    // A spare row keeps its room, not a large value it no longer needs.
    if (m_largeValues)
        for (TDacBindValue &value : values)
            if (value.Value.GetKind() == TDacValue::vkBytes || value.Value.GetKind() == TDacValue::vkString)
                value.Value = TDacValue();
    m_spareValues.push_back(std::move(values));
}

void TOneByOneExecutor::RecycleSinceCommit()
{
    for (TRowValues &values : m_sinceCommit)
        Recycle(values);
    m_sinceCommit.clear();
}

void TOneByOneExecutor::SendHeldRows()
{
    if (m_held.empty())
        return;
    std::vector<TDacRowOutcome> outcomes;
    try {
        Query->ExecRows(m_heldValues, outcomes);
    } catch (const Exception &e) {
        // The call itself failed (the connection was lost): every row of it fails so.
        outcomes.assign(m_held.size(), TDacRowOutcome());
        for (TDacRowOutcome &outcome : outcomes)
            outcome.Error = e.Message();
    }
    for (std::size_t i = 0; i < m_held.size(); ++i) {
        THeldRow &row = m_held[i];
        if (i < outcomes.size())
            row.Outcome = std::move(outcomes[i]);
        if (row.Outcome.Error.isEmpty()) {
            ++m_pendingRows;
            m_sinceCommit.push_back(std::move(m_heldValues[i]));
        } else {
            Recycle(m_heldValues[i]);
        }
        m_sent.push_back(std::move(row));
    }
    m_held.clear();
    m_heldValues.clear();
    m_heldLargeBytes = 0;
}

void TOneByOneExecutor::SettleRow()
{
    if (m_sent.empty())
        throw Exception(QStringLiteral("TOneByOneExecutor.SettleRow: no row was sent"));
    THeldRow row = std::move(m_sent.front());
    m_sent.pop_front();
    // A failed row commits nothing, as Write raises before its commit.
    if (!row.Outcome.Error.isEmpty())
        RaiseWrite(row.RowIndex, row.ValuesLog, row.Outcome.Error);
    if (m_isUpdate && row.Outcome.RowsAffected == 0)
        ++UnmatchedRows;
    if (row.CommitAfter)
        Commit(true);
    // The block its large values cut short is settled: no row of it is written again.
    else if (m_rowsAlone && m_sent.empty())
        RecycleSinceCommit();
}

void TOneByOneExecutor::DropUnsettledRows()
{
    std::size_t written = 0;
    for (const THeldRow &row : m_sent)
        written += row.Outcome.Error.isEmpty() ? 1 : 0;
    m_held.clear();
    for (TRowValues &values : m_heldValues)
        Recycle(values);
    m_heldValues.clear();
    m_heldLargeBytes = 0;
    m_sent.clear();
    if (written == 0)
        return;
    for (std::size_t dropped = qMin(written, m_sinceCommit.size()); dropped > 0; --dropped) {
        Recycle(m_sinceCommit.back());
        m_sinceCommit.pop_back();
    }
    // Nothing was committed since the rows settled last: the transaction is undone and the
    // settled rows are written again, which gives them the outcomes they had.
    TDacConnection *connection = Query->Connection();
    connection->Rollback();
    connection->StartTransaction();
    m_pendingRows = 0;
    if (m_sinceCommit.empty())
        return;
    std::vector<TDacRowOutcome> outcomes;
    Query->ExecRows(m_sinceCommit, outcomes);
    for (const TDacRowOutcome &outcome : outcomes)
        m_pendingRows += outcome.Error.isEmpty() ? 1 : 0;
}
