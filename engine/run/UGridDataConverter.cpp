/*
 * Copies one item's rows from its reader to its writer, one row per call of the iterative loop,
 * and counts converted, failed and unmatched rows in the status. Init prepares the item and opens
 * the reader and the bad-row file, and StartConvert starts the writer and positions the reader.
 * ConvertOneRecord copies a row's cells, and EndConvert settles held rows, finishes the writer and
 * closes the bad file. A writer that holds rows sends them in blocks, and each row is kept until
 * its block settles. A shared target is started by one item and finished by the last item or by
 * FinishSharedTarget.
 */
#include "engine/run/UGridDataConverter.h"

#include "engine/io/UBadFileCreator.h"
#include "engine/io/UDataReader.h"
#include "engine/model/UConvertItem.h"
#include "engine/run/UConvertStatus.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UStringUtil.h"

namespace {
const QString CrLf = QStringLiteral("\r\n");

void Debug(const QString &text)
{
    TLog::Global()->Debug(text);
}
} // namespace

QString TGridDataConverter::Shown(const QString &text)
{
    return UStringUtil::Abbreviate(text, 200, 150, 30);
}

bool TGridDataConverter::IsSharedTarget() const
{
    return ConvertItem->IsSharedTarget();
}

void TGridDataConverter::BeginRun()
{
    m_openSharedTarget = nullptr;
    if (ConvertItem != nullptr)
        ConvertItem->BeginRun();
}

void TGridDataConverter::Init()
{
    if (ConvertItem == nullptr)
        throw Exception(QStringLiteral("TGridDataConverter.Init: no convert item"));
    // Everything from a previous item is reset before Prepare, so a failure there leaves nothing
    // of that item for Finish to close.
    m_reader = nullptr;
    m_writer = nullptr;
    m_badFile = nullptr;
    m_rowsEnded = false;
    m_badFileFailureReported = false;
    m_commitFailed = false;
    m_lostOfEarlierItems = 0;
    m_keptRows.clear();
    m_spareKeptRows.clear();
    m_limitStop = false;
    m_processedRow = 0;
    m_settledRow = 0;
    Debug(QStringLiteral("TGridDataConverter.Init ConvertItem.Prepare"));
    ConvertItem->Prepare();
    Debug(QStringLiteral("TGridDataConverter.Init DataReader"));
    m_reader = ConvertItem->DataReader();
    Debug(QStringLiteral("TGridDataConverter.Init DataWriter"));
    m_writer = ConvertItem->DataWriter();
    Debug(QStringLiteral("TGridDataConverter.Init BadFileCreator"));
    m_badFile = ConvertItem->BadFileCreator();
    // A shared target's writer serves each item in turn: the rows it commits are this item's.
    m_writer->BeforeCommit = [badFile = m_badFile] { badFile->Sync(); };
    // SettleSentRows stops only at a positive maximum and only once errors exceed it: a maximum of
    // 5 stops at the sixth error.
    MaxErrorCount = ConvertItem->ErrorsToAllow();
    Status->SourceText = m_reader->SourceDescription();
    Status->DestText = m_writer->Description();
    Debug(QStringLiteral("TGridDataConverter.SetupNeedDebugOnRecordLevel: -1"));
    Debug(QStringLiteral("TGridDataConverter.Init DataReader.Open"));
    // The reader opens before DoAfterDataReaderOpen and the bad file starts after it; the column
    // count is read only once the reader is open.
    m_reader->Open();
    Debug(QStringLiteral("TGridDataConverter.Init ConvertItem.DoAfterDataReaderOpen"));
    ConvertItem->DoAfterDataReaderOpen();
    Debug(QStringLiteral("TGridDataConverter.Init BadFileCreator.StartCreate"));
    m_badFile->StartCreate();
    m_columnCount = m_reader->FieldCount();
}

void TGridDataConverter::StartConvert()
{
    TIterativeConverter::StartConvert();
    try {
        // A shared target starts once per run, by the first item that gets here.
        if (!IsSharedTarget() || ConvertItem->IsFirstItem() || m_openSharedTarget != m_writer) {
            Debug(QStringLiteral("TGridDataConverter.StartConvert DataWriter.BeforeWork"));
            m_writer->BeforeWork();
            if (IsSharedTarget())
                m_openSharedTarget = m_writer;
        }
        Debug(QStringLiteral("TGridDataConverter.StartConvert DataReader.GotoIndex"));
        // A row window always positions: it skips its rows there, counted or not.
        if (m_reader->HasRowLimit() || (!m_reader->IsTotalUnknown() && m_reader->RecordCount() > 0))
            m_reader->GotoIndex(1);
        Debug(QStringLiteral("TGridDataConverter.StartConvert Done"));
    } catch (const Exception &e) {
        ReportException(e.Message());
        // Rethrown as a plain Exception after the report, so the caller sees only the message.
        throw Exception(e.Message());
    }
}

void TGridDataConverter::EndConvert()
{
    // A block never spans two items: the rows of this one are settled before it ends.
    SendAndSettle();
    // The loop ran out of rows before it could see the limit that a block passed.
    if (m_limitStop && !m_limitReported)
        ShouldStop();
    try {
        // Only a shared target's last item finishes the writer; earlier items leave it open for
        // the next.
        if (!IsSharedTarget() || ConvertItem->IsLastItem()) {
            Debug(QStringLiteral("TGridDataConverter.EndConvert DataWriter.AfterWork"));
            // Finished once, even when finishing fails.
            m_openSharedTarget = nullptr;
            m_writer->AfterWork();
        }
        Debug(QStringLiteral("TGridDataConverter.EndConvert Done"));
    } catch (const ECommitError &e) {
        // All rows converted so far count as written, and the commit's lost rows are split between
        // this item and earlier ones.
        CommitFailure(e, Status->Converted);
        ReportException(e.Message());
        throw Exception(e.Message());
    } catch (const Exception &e) {
        // Rows that were never committed are no success.
        ReportException(e.Message());
        throw Exception(e.Message());
    }
    // Closed before it is named: a file whose last rows never reached the disk is reported
    // as the failure it is, not offered to the user.
    m_badFile->EndCreate();
    ReportBadFileFailure();
    // A bad file whose writing failed was reported above and is not named here.
    if (m_badFile->HasRecords && m_badFile->Failure.isEmpty())
        ReportException(QStringLiteral("Please see the Bad File: ") + m_badFile->FileName +
                        QStringLiteral("."));
    TIterativeConverter::EndConvert();
}

void TGridDataConverter::ReportBadFileFailure()
{
    // Reported at most once per item, however many writes to the bad file fail.
    if (m_badFileFailureReported || m_badFile == nullptr || m_badFile->Failure.isEmpty())
        return;
    m_badFileFailureReported = true;
    ReportException(m_badFile->Failure);
}

void TGridDataConverter::FinishSharedTarget()
{
    TDataWriter *writer = m_openSharedTarget;
    // Cleared before AfterWork, so a finish that fails is not tried again.
    m_openSharedTarget = nullptr;
    if (writer == nullptr)
        return;
    Debug(QStringLiteral("TGridDataConverter.FinishSharedTarget DataWriter.AfterWork"));
    writer->AfterWork();
}

void TGridDataConverter::Finish()
{
    // Each member is checked, since Init may have stopped before setting it.
    m_spareKeptRows.clear();
    if (m_badFile != nullptr) {
        m_badFile->EndCreate();
        ReportBadFileFailure();
    }
    if (m_reader != nullptr)
        m_reader->Close();
}

bool TGridDataConverter::HasNext()
{
    // m_rowsEnded ends the rows once Next could not move the reader.
    return !m_rowsEnded && m_reader->HasNext();
}

void TGridDataConverter::Next()
{
    const int row = CurrentIndex();
    // Two tries: each failure is reported as a read error, and the rows end there if the reader
    // never moved. A reader stuck at row 7 gives two read errors, and then the rows stop.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            m_reader->Next();
            return;
        } catch (const Exception &e) {
            ReadError(e.Message());
        }
        // A reader that moved on despite its failure goes on from there.
        if (CurrentIndex() != row)
            return;
    }
    Debug(QStringLiteral("TGridDataConverter.Next: the reader cannot move past") + m_reader->RowText() +
          QStringLiteral(", the rows end there"));
    m_rowsEnded = true;
}

void TGridDataConverter::ConvertOneRecord()
{
    // Recorded before any cell, so ProcessedIndex names this row even when it fails.
    m_processedRow = CurrentIndex();
    m_writer->BeginRow();
    for (int i = 0; i < m_columnCount; ++i) {
        QString value;
        TCellKind kind = TCellKind::Text;
        try {
            // A typed value that the writer binds as it is needs no text.
            const TDacValue *typed = m_reader->CellValue(i);
            if (typed != nullptr) {
                bool set = false;
                // A refused typed value has been reported as a set-value error; the row goes no
                // further.
                if (!SetTypedCell(i, *typed, set))
                    return;
                if (set)
                    continue;
            }
            value = m_reader->FilteredValue(i);
            // Both are read in the same try, so a failure of either one is a read error.
            kind = m_reader->CellKind(i);
        } catch (const Exception &e) {
            // Rows held before this one settle first; if that stops the loop at the error limit,
            // this row is not reported.
            if (!SettledBeforeReport())
                return;
            Debug(QStringLiteral("TGridDataConverter.ConvertOneRecord DataReader.FilteredValue(") +
                  QString::number(i) + QStringLiteral(")"));
            ReadError(e.Message());
            return;
        }
        try {
            m_writer->SetCell(i, value, kind);
        } catch (const Exception &e) {
            if (!SettledBeforeReport())
                return;
            Debug(QStringLiteral("TGridDataConverter.ConvertOneRecord DataWriter.SetValue(") +
                  QString::number(i) + QStringLiteral(")"));
            // Bytes are named as the grids show them.
            SetValueError(i, kind == TCellKind::Bytes ? UStringUtil::BytesToHex(value.toLatin1()) : value,
                          e.Message());
            return;
        }
    }
    // Kept before Write, so the row is among the kept rows if Write sends the block that ends with
    // it.
    const bool held = m_writer->HoldsRows();
    if (held)
        KeepWrittenRow();
    // A change in the writer's unmatched count during Write means this row matched no target row.
    const int unmatchedBefore = m_writer->UnmatchedRows();
    try {
        m_writer->Write();
    } catch (const ECommitError &e) {
        // The row was written; its commit failed, which no row is to blame for.
        CommitFailure(e, CurrentIndex() - Status->ErrorCount - Status->Unmatched);
        throw;
    } catch (const Exception &e) {
        if (held)
            m_keptRows.pop_back();
        WriteFailure(e.Message(), nullptr);
        return;
    }
    if (m_writer->UnmatchedRows() != unmatchedBefore)
        ++Status->Unmatched;
    if (!held)
        return;
    // Settles as many rows as the writer has sent, and none while the block is still filling.
    SettleSentRows();
}

void TGridDataConverter::KeepWrittenRow()
{
    if (m_spareKeptRows.empty()) {
        m_keptRows.emplace_back();
    } else {
        m_keptRows.push_back(std::move(m_spareKeptRows.back()));
        m_spareKeptRows.pop_back();
    }
    TKeptRow &row = m_keptRows.back();
    row.RowNo = CurrentIndex();
    row.ReaderRowNo = m_reader->RowNo();
    // The reader copies the row's values into the kept row, so a later failure can still show them
    // and write them to the bad file.
    m_reader->KeepRow(row);
}

void TGridDataConverter::SettleSentRows()
{
    // Rows settle oldest first, one for each row sent.
    for (int sent = m_writer->SentRows(); sent > 0 && !m_keptRows.empty(); --sent) {
        if (MaxErrorCount > 0 && Status->ErrorCount > MaxErrorCount) {
            // Row by row the loop stops before this row: neither it nor any row after it
            // is written.
            m_limitStop = true;
            m_keptRows.clear();
            m_writer->DropUnsettledRows();
            CountConverted();
            return;
        }
        TKeptRow row = std::move(m_keptRows.front());
        m_keptRows.pop_front();
        m_settledRow = row.RowNo;
        const int unmatchedBefore = m_writer->UnmatchedRows();
        try {
            m_writer->SettleRow();
        } catch (const ECommitError &e) {
            // As at the row's own write: the row was written, its commit failed.
            CommitFailure(e, CurrentIndex() - Status->ErrorCount - Status->Unmatched);
            throw;
        } catch (const Exception &e) {
            // A settle failure is this row's write error, reported with its kept values; the next
            // sent row still settles.
            WriteFailure(e.Message(), &row);
            SpareKeptRow(std::move(row));
            continue;
        }
        if (m_writer->UnmatchedRows() != unmatchedBefore)
            ++Status->Unmatched;
        SpareKeptRow(std::move(row));
    }
}

void TGridDataConverter::SpareKeptRow(TKeptRow &&row)
{
    // Its room stays for the next row, not its values: a large one would outlive its row.
    row.Cells.clear();
    row.Texts.clear();
    m_spareKeptRows.push_back(std::move(row));
}

void TGridDataConverter::SendAndSettle()
{
    if (m_writer == nullptr || m_keptRows.empty())
        return;
    m_writer->SendHeldRows();
    SettleSentRows();
    CountConverted();
}

bool TGridDataConverter::SettledBeforeReport()
{
    SendAndSettle();
    // False when settling reached the error limit; the caller then drops its own report.
    return !m_limitStop;
}

void TGridDataConverter::WriteFailure(const QString &message, const TKeptRow *kept)
{
    // Only the first LoggedWriteFailures failures are logged with their row; one more line then
    // notes that there are more.
    if (Status->ErrorCount < LoggedWriteFailures)
        Debug(QStringLiteral("TGridDataConverter.ConvertOneRecord DataWriter.Write ") +
              Shown(kept != nullptr ? kept->RowText() : m_reader->RowText()) + QStringLiteral(": ") + message);
    else if (Status->ErrorCount == LoggedWriteFailures)
        Debug(QStringLiteral("TGridDataConverter.ConvertOneRecord DataWriter.Write Error Count>20"));
    WriteError(message, kept);
}

bool TGridDataConverter::SetTypedCell(int column, const TDacValue &value, bool &set)
{
    try {
        // The writer says through set whether it bound the value; if it did not, the cell goes as
        // text.
        set = m_writer->SetCellValue(column, value);
        return true;
    } catch (const Exception &e) {
        TypedCellError(column, e.Message());
        return false;
    }
}

void TGridDataConverter::TypedCellError(int column, const QString &message)
{
    if (!SettledBeforeReport())
        return;
    Debug(QStringLiteral("TGridDataConverter.ConvertOneRecord DataWriter.SetValue(") + QString::number(column) +
          QStringLiteral(")"));
    // The text the cell would have gone as, for the message.
    QString text;
    try {
        // A value that cannot be read leaves the message's value empty.
        text = m_reader->FilteredValue(column);
    } catch (const Exception &) {
    }
    SetValueError(column, text, message);
}

void TGridDataConverter::CommitFailure(const ECommitError &error, int written)
{
    m_commitFailed = true;
    // At most what this item wrote is lost here; the rest belonged to earlier items. With 40 lost
    // and 25 written here, 25 are lost here and 15 earlier, and Converted becomes 0.
    const int lostHere = qBound(0, error.LostRows, qMax(0, written));
    m_lostOfEarlierItems = error.LostRows - lostHere;
    Status->NotWritten = lostHere;
    Status->Converted = qMax(0, written - lostHere);
}

void TGridDataConverter::ReadError(const QString &message)
{
    if (!SettledBeforeReport())
        return;
    // A read error goes to the report only; no bad-file row is written for it.
    ++Status->ErrorCount;
    ReportError(QStringLiteral("Read Data Error, at: ") + Shown(m_reader->RowText()), message);
}

void TGridDataConverter::SetValueError(int column, const QString &value, const QString &message)
{
    if (!SettledBeforeReport())
        return;
    ++Status->ErrorCount;
    // The current row goes to the bad file before the report, so a bad-file failure is reported
    // first.
    m_badFile->WriteCurrentRow();
    ReportBadFileFailure();
    ReportError(QStringLiteral("Set Value Error, at ") + Shown(m_reader->RowText()) +
                    QStringLiteral(", Col: ") + QString::number(column) + QStringLiteral(" [") +
                    m_reader->FieldName(column) + QStringLiteral("]") + QStringLiteral(", Value: ") +
                    Shown(value),
                message);
}

void TGridDataConverter::WriteError(const QString &message, const TKeptRow *kept)
{
    ++Status->ErrorCount;
    QString text = QStringLiteral("Write Data Error, at: ") +
                   Shown(kept != nullptr ? kept->RowText() : m_reader->RowText()) + CrLf;
    for (int i = 0; i < m_columnCount; ++i) {
        const QString value =
            (kept != nullptr ? m_reader->KeptShownValue(*kept, i) : m_reader->ShownValue(i)).trimmed();
        text += QStringLiteral("Col: ") + QString::number(i) + QStringLiteral("  Value: ") + Shown(value) +
                QStringLiteral("  Length: ") + QString::number(value.size()) + CrLf;
    }
    // In batch mode the writer supplies the bad record's text; otherwise the kept row is written,
    // or the reader's current row when there is none.
    if (m_writer->IsBatchMode())
        m_badFile->WriteText(m_writer->BadRecordText());
    else if (kept != nullptr)
        m_badFile->WriteKeptRow(*kept);
    else
        m_badFile->WriteCurrentRow();
    ReportBadFileFailure();
    ReportError(text, message);
}

bool TGridDataConverter::IsTotalUnknown()
{
    return m_reader->IsTotalUnknown();
}

bool TGridDataConverter::HasRowLimit()
{
    return m_reader->HasRowLimit();
}

void TGridDataConverter::CalcTotalRows()
{
    Status->Total = m_reader->RecordCount();
    Debug(QStringLiteral("CalcTotalRows: ") + QString::number(Status->Total));
}

int TGridDataConverter::CurrentIndex()
{
    // Row by row the loop had moved on to the row after the last one it wrote.
    if (m_limitStop)
        return m_settledRow + 1;
    return m_reader != nullptr ? m_reader->RowNo() : 0;
}

int TGridDataConverter::ProcessedIndex()
{
    // After a stop at the error limit, the last settled row counts as the last processed.
    return m_limitStop ? m_settledRow : m_processedRow;
}
