#pragma once
// Column selections and row windows applied over a reader without touching it.

#include "engine/io/UDataReader.h"

#include <memory>
#include <vector>

class TFilterDataReader : public TDataReader
{
    QM_OBJECT(UFilterDataReader, TFilterDataReader)
public:
    explicit TFilterDataReader(TDataReader *inner) : Inner(inner) {}

    int RowNo() const override { return Inner->RowNo(); }
    QString RowText() const override { return Inner->RowText(); }
    bool HasHeaderRow() const override { return Inner->HasHeaderRow(); }
    QString Description() const override;
    void Open() override { Inner->Open(); }
    void Close() override { Inner->Close(); }
    void GotoIndex(int index) override { Inner->GotoIndex(index); }
    bool HasNext() const override { return Inner->HasNext(); }
    void Next() override { Inner->Next(); }
    QString FieldName(int index) const override { return Inner->FieldName(index); }
    QString Value(int index) const override { return Inner->Value(index); }
    QString FilteredValue(int index) const override { return Inner->FilteredValue(index); }
    TCellKind CellKind(int index) const override { return Inner->CellKind(index); }
    const TDacValue *CellValue(int index) const override { return Inner->CellValue(index); }
    TColumnType ColumnType(int index) const override { return Inner->ColumnType(index); }
    int RecordCount() const override { return Inner->RecordCount(); }
    int FieldCount() const override { return Inner->FieldCount(); }
    QString SourceDescription() const override { return Inner->SourceDescription(); }
    QString BadFileName() const override { return Inner->BadFileName(); }
    bool HasRowLimit() const override { return Inner->HasRowLimit(); }
    void KeepRow(TKeptRow &row) const override { Inner->KeepRow(row); }
    QString KeptValue(const TKeptRow &row, int index) const override { return Inner->KeptValue(row, index); }
    QString ShownValue(int index) const override { return Inner->ShownValue(index); }
    QString KeptShownValue(const TKeptRow &row, int index) const override { return Inner->KeptShownValue(row, index); }

    TDataReader *Inner; // not owned
};

// Delivers the source columns that Columns names (0-based indexes as text), in that order;
// -1 delivers an empty text.
class TPartColumnDataReader final : public TFilterDataReader
{
    QM_OBJECT(UFilterDataReader, TPartColumnDataReader)
public:
    TPartColumnDataReader(TDataReader *inner, const TStringList *columns);

    QString FieldName(int index) const override;
    QString Value(int index) const override;
    QString FilteredValue(int index) const override;
    TCellKind CellKind(int index) const override;
    const TDacValue *CellValue(int index) const override;
    TColumnType ColumnType(int index) const override;
    QString KeptValue(const TKeptRow &row, int index) const override;
    QString ShownValue(int index) const override;
    QString KeptShownValue(const TKeptRow &row, int index) const override;
    int FieldCount() const override { return static_cast<int>(m_indexes.size()); }

    const TStringList *Columns; // not owned

private:
    // The inner column of column i; raises EConvertError for an entry that is no integer.
    int InnerIndex(int index) const;
    // Parsed once: the row loop asks for every cell.
    std::vector<int> m_indexes;
    std::vector<bool> m_invalid;
};

class TPartColumnDataReaderAdapter
{
public:
    TPartColumnDataReader *Wrap(TDataReader *reader, const TStringList *columns);
    TPartColumnDataReader *Current() const { return m_reader.get(); }

private:
    std::unique_ptr<TPartColumnDataReader> m_reader;
};

// A row window: source row StartRow is delivered as row 1, at most RowCount rows (0: every
// row from StartRow on). StartRow is 64-bit: a skip of the largest count plus one must not
// wrap around.
class TPartRowDataReader final : public TFilterDataReader
{
    QM_OBJECT(UFilterDataReader, TPartRowDataReader)
public:
    TPartRowDataReader(TDataReader *inner, qint64 startRow, int rowCount)
        : TFilterDataReader(inner), StartRow(startRow), RowCount(rowCount)
    {
    }

    int RowNo() const override;
    // Moves the inner reader to its row index + StartRow - 1. A source that could not be
    // counted is counted here, row by row: when it ends before the window starts the skip
    // fails as it would have on a counted source.
    void GotoIndex(int index) override;
    // The window's size, cut to the rows the source holds beyond the skipped ones. When the
    // source could not be counted the window's own size stands, so the row limit still
    // holds and nothing is dropped; without a size the total is not known (-1).
    int RecordCount() const override;
    bool HasRowLimit() const override { return true; }

    qint64 SkipRows() const { return StartRow - 1; }
    // Raises "Error: Skip rows (…) >= Total rows (…)" when the source's rows do not reach
    // past the skipped ones (a source of unknown count is checked by GotoIndex).
    void CheckSkip() const;

    qint64 StartRow;
    int RowCount;
};
