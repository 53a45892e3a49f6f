#pragma once
// The row reader over a database: runs a table or query source's statement (a script whose
// last statement returns the rows) on the source connection and delivers the rows as text,
// forward only, in blocks of FetchRows.
//
// Values as text: bytes columns as upper-case hexadecimal; dates and times in the fixed
// texts when FixedDateTimeText is on; binary large objects one character per byte (code
// points 0 to 255), which the database writer turns back into the same bytes; anything
// else as the data-access layer writes it.

#include "engine/io/UDataReader.h"
#include "platform/dac/UDacValue.h"

#include <memory>
#include <vector>

class TDacConnection;
class TDacField;
class TDacQuery;
class TDacScript;
class TDBHelper;

// The process-wide fixed date-time text switch, set by the application object while it is
// made; everything else only reads it.
extern bool FixedDateTimeText;

class TUniDBReader : public TDBReader
{
    QM_OBJECT(UUniDBReader, TUniDBReader)
public:
    TUniDBReader();
    ~TUniDBReader() override;

    void Open() override;
    void Close() override;
    // A table source reads its first rows through the dialect's row limit, which stays in
    // SqlText; a failure leaves the reader closed, its message kept for OpenFirstError.
    void OpenFirst(int count) override;
    QString OpenFirstError() const override { return m_openFirstError; }
    void GotoIndex(int index) override;
    bool HasNext() const override;
    void Next() override;
    QString FieldName(int index) const override;
    QString Value(int index) const override;
    // Exports large objects to files when the large-object options ask for it.
    QString FilteredValue(int index) const override;
    // NULL for a NULL; bytes for a binary value delivered as its bytes (not as hexadecimal
    // or as the path of its exported file).
    TCellKind CellKind(int index) const override;
    // The value of a column delivered as the value's own text, and the bytes of a RAW or a
    // binary large object read as bytes; not date-times or character large objects, whose
    // texts the reader makes its own way, nor a large object exported to its file.
    const TDacValue *CellValue(int index) const override;
    // The result column's field type and the server's name of its type.
    TColumnType ColumnType(int index) const override;
    // Keeps the row's values; their texts are made only when asked for.
    void KeepRow(TKeptRow &row) const override;
    QString KeptValue(const TKeptRow &row, int index) const override;
    // The read epoch, the connection, the kind and the statement, while a run remembers.
    QString RepeatedReadKey() const override;
    QString ShownValue(int index) const override;
    QString KeptShownValue(const TKeptRow &row, int index) const override;
    void SetFetchRows(int count) override;
    int FetchRows() const override;

    // The query's own count when the dialect allows it, else a count statement; -1 when
    // neither works.
    virtual void CountRecords();
    virtual void SetConnection(TDacConnection *connection);

    TDacQuery *Query() const { return m_query.get(); }

private:
    enum TValueKind
    {
        vtPlain,
        vtBytes,
        vtDateTime,
        vtLob
    };

    void RenewQuery();
    void FillFieldNames();
    void ReadColumnKinds();
    void CheckConnection() const;
    QString ColumnText(int index, bool exportLob) const;
    // Value's text of a value of column index.
    QString ValueText(int index, const TDacValue &value) const;
    QString ShownText(int index, const TDacValue &value) const;
    QString ExportLob(const TDacField &field) const;
    bool ExportsLobs() const;
    void CountWithStatement();

    TDacConnection *m_connection = nullptr; // not owned
    std::unique_ptr<TDacQuery> m_query;
    std::unique_ptr<TDacScript> m_script;
    std::unique_ptr<TDBHelper> m_dbHelper;
    // Per result column, taken once when the result opens: the row loop asks for every cell.
    std::vector<TValueKind> m_kinds;
    // Per date column, the value kind whose fixed date text is its own text (date-times in a
    // date-time column, timestamps in a timestamp column); vkNull where none is.
    std::vector<TDacValue::Kind> m_fixedTextKinds;
    QString m_openFirstError;
};
