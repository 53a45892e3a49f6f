#pragma once
// The row source and row sink contracts of the engine. Every value crosses them as text; a
// binary value as one character per byte (code points 0 to 255), so that a writer can
// turn it back into the same bytes. Beside the text each cell has its kind, so that a
// writer binds a NULL as NULL (its text is empty) and writes bytes as the same bytes.

#include "foundation/UException.h"
#include "foundation/UObject.h"
#include "foundation/UStringList.h"
#include "platform/dac/UDacTypes.h"
#include "platform/dac/UDacValue.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TBlobFileLayout;
class TTableStruct;

// A row kept after the reader moved on, for a writer that reports a row's outcome later
// (rows sent in blocks): what the record loop reports of a failed row, as it was.
struct TKeptRow
{
    int RowNo = 0;       // the record loop's index of the row
    int ReaderRowNo = 0; // the reader's RowNo at the row
    // The reader's RowText at the row, made only for a row that is reported.
    QString RowText() const;
    std::vector<QString> Texts;   // the values' texts, for readers that keep them so
    std::vector<TDacValue> Cells; // the values, for readers that make their texts later
};

// What the text of a cell stands for.
enum class TCellKind : std::uint8_t
{
    Text,
    Null,  // no value; the text is empty
    Bytes, // binary data, one character per byte
};

// A source column's type as its database declares it: the data layer's field type and the
// database's own name ("BLOB", "RAW"); ftUnknown and no name where the source declares none.
struct TColumnType
{
    TFieldType FieldType = ftUnknown;
    QString Name;
};

class TDataReader : public TObject
{
    QM_OBJECT(UDataReader, TDataReader)
public:

    virtual int RowNo() const { return m_rowNo; }
    // " Row " + RowNo; every error message about a row uses it.
    virtual QString RowText() const;
    static QString RowTextOf(int rowNo);
    virtual bool HasHeaderRow() const { return m_hasHeaderRow; }
    virtual QString Description() const;
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual void Reopen() { Open(); }
    // Opens for at most count rows (sample rows).
    virtual void OpenFirst(int count) { Open(); }
    // The error a reader's OpenFirst kept to itself (a preview that cannot be opened leaves
    // the reader closed instead of raising); empty after an OpenFirst that opened.
    virtual QString OpenFirstError() const { return QString(); }
    virtual void GotoIndex(int index) = 0;
    virtual bool HasNext() const = 0;
    virtual void Next() = 0;
    virtual QString FieldName(int index) const = 0;
    virtual QString Value(int index) const = 0;
    // The value as it is to be written (a database reader exports large objects here).
    virtual QString FilteredValue(int index) const { return Value(index); }
    // The kind of FilteredValue(index); sources without NULLs or bytes keep the base.
    virtual TCellKind CellKind(int index) const { return TCellKind::Text; }
    // The typed value behind a cell whose FilteredValue is exactly the value's own text
    // (TDacValue::AsString) and whose kind is Null for a NULL, else Text; or the bytes of a
    // binary cell (TDacValue::vkBytes), whatever its text shows of them (hexadecimal for a
    // RAW). nullptr for any other cell. A writer that binds such a value directly skips
    // making and reading its text, and a binary column takes the bytes as they are.
    virtual const TDacValue *CellValue(int index) const { return nullptr; }
    // Known once the reader is open.
    virtual TColumnType ColumnType(int index) const { return {}; }
    // A text that is the same for two reads of the configured source exactly when the
    // second may take the first one's rows (UDacReadEpoch); empty where it may not, as for
    // this base.
    virtual QString RepeatedReadKey() const { return QString(); }
    // -1 when the rows could not be counted.
    virtual int RecordCount() const = 0;
    virtual int FieldCount() const = 0;
    virtual bool IsTotalUnknown() const { return false; }
    // True when the reader delivers a window of its source: only then does the record loop
    // stop at the counted total (a count and a read may see different rows).
    virtual bool HasRowLimit() const { return false; }
    // Keeps the values of the current row (RowText is the caller's) so that KeptValue gives
    // what Value gave for it. This base keeps the texts.
    virtual void KeepRow(TKeptRow &row) const;
    virtual QString KeptValue(const TKeptRow &row, int index) const;
    // Value and KeptValue as a person reads them (the bad-row file, the log): bytes as
    // upper-case hexadecimal, as the grids show them, never as raw bytes in a text.
    virtual QString ShownValue(int index) const;
    virtual QString KeptShownValue(const TKeptRow &row, int index) const { return KeptValue(row, index); }
    virtual QString SourceDescription() const = 0;
    virtual QString BadFileName() const = 0;

    void SetHasHeaderRow(bool value) { m_hasHeaderRow = value; }

protected:
    bool m_hasHeaderRow = false;
    int m_rowNo = 0;
};

// Common base of readers over a database: what a table or query source sets, and the
// source description and bad-row file name that follow from it.
class TDBReader : public TDataReader
{
    QM_OBJECT(UDataReader, TDBReader)
public:
    TDBReader();

    int RecordCount() const override { return m_recordCount; }
    int FieldCount() const override { return FieldNames->Count(); }
    QString SourceDescription() const override;
    // <documents>/Quillmere/<table name in lower case>_bad.csv; the folder is made when
    // missing (a failure shows up only when the file is created).
    QString BadFileName() const override;
    virtual void SetFetchRows(int count) = 0;
    virtual int FetchRows() const = 0;

    QString Kind; // "Table" or "Query"
    const TBlobFileLayout *LobOptions = nullptr; // not owned
    QString SqlText;
    QString SchemaName;
    QString TableName;
    std::unique_ptr<TStringList> FieldNames;

protected:
    int m_recordCount = 0;
};

// A commit of written rows failed. No row is at fault: the rows written since the last
// commit are not stored (the transaction is rolled back), and the item cannot go on.
class ECommitError final : public Exception
{
public:
    ECommitError(const QString &message, int lostRows) : Exception(message), LostRows(lostRows) {}
    // Rows written since the last good commit, now rolled back.
    int LostRows;
};

// A sample row: the values of one row in column order.
using TSampleRows = std::vector<TStringList>;

class TDataWriter : public TObject
{
    QM_OBJECT(UDataWriter, TDataWriter)
public:

    // The target's column names, owned by the writer.
    virtual const TStringList &FieldNames() const = 0;
    virtual void BeforeWork() {}
    // A failed commit raises ECommitError, before and after the rows.
    virtual void AfterWork() {}
    virtual void BeginRow() {}
    virtual void SetValue(int index, const QString &value) {}
    // The record loop's entry: a writer that tells a NULL from an empty text, or bytes from
    // a text, overrides it; the base passes the text on.
    virtual void SetCell(int index, const QString &value, TCellKind kind) { SetValue(index, value); }
    // A reader's typed value (TDataReader::CellValue): a writer that stores it exactly as it
    // would store the value's text sets it and answers true; false sets nothing, and the cell
    // then goes through SetCell as text.
    virtual bool SetCellValue(int index, const TDacValue &value) { return false; }
    // Raises ECommitError when the commit that follows the row fails (the row was written).
    virtual void Write() {}
    // Writers that send rows in groups report a failed group through BadRecordText.
    virtual bool IsBatchMode() const { return false; }
    virtual QString BadRecordText() const { return QString(); }
    // Rows written so far that changed no target row (an update whose key matched none).
    virtual int UnmatchedRows() const { return 0; }
    // A writer that sends rows in blocks keeps rows back in Write (HoldsRows), so that a
    // row's outcome comes later: HeldRows counts the rows written whose outcome is not yet
    // settled. A block goes when it is full (a commit follows it) or on SendHeldRows; then
    // SentRows outcomes wait, and each SettleRow settles the oldest of them: it does what
    // Write would have done for that row alone, returning or raising the row's failure.
    virtual bool HoldsRows() const { return false; }
    virtual int HeldRows() const { return 0; }
    virtual void SendHeldRows() {}
    virtual int SentRows() const { return 0; }
    virtual void SettleRow() {}
    // The rows not yet settled are given up as never written (the error limit passed
    // before them); the rows settled stay as they are.
    virtual void DropUnsettledRows() {}
    virtual QString Description() const { return QString(); }
    virtual bool NeedsSourceTableStruct() const { return true; }
    virtual void InitBySourceTableStruct(TTableStruct *tableStruct) {}
    virtual bool NeedsSourceSample() const { return false; }
    virtual void ReadSourceSample(const TSampleRows &rows) {}
    // Before the first row, once the reader is open: raises, naming both columns and their
    // types, where a source column's values can not go into its target column at all.
    virtual void CheckSourceColumns(const TDataReader &reader) const {}

    QString FullDescription() const;
    int FieldCount() const { return FieldNames().Count(); }

    // Runs just before each commit of the target: what belongs with the rows committed (the
    // bad-row file) reaches the disk first. A writer without commits never calls it.
    std::function<void()> BeforeCommit;
};
