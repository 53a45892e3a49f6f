#pragma once
// The bad-row file of one item: the reader's raw values of every row the writer refused,
// in UTF-8 with byte-order mark, comma-separated and double-quoted. The file is made when
// the first bad row arrives and removed again when the item rejected nothing. It never
// fails a run by itself: its failures are logged and the first one of the item is kept in
// Failure, so that the run reports it instead of pointing to a file that lacks rows.

#include "foundation/UObject.h"

#include <QString>
#include <memory>

class TDataReader;
struct TKeptRow;
class TTxtWriter;

class TBadFileCreator final : public TObject
{
    QM_OBJECT(UBadFileCreator, TBadFileCreator)
public:
    TBadFileCreator();
    ~TBadFileCreator() override;

    void StartCreate();
    // After the reader opened: the file name, the column names and whether a header line
    // is written follow the reader.
    void SetDataReader(TDataReader *reader);
    void WriteCurrentRow();
    // A row the reader kept (TDataReader::KeepRow), as WriteCurrentRow wrote it then.
    void WriteKeptRow(const TKeptRow &row);
    // A line of its own (the rows of a failed group).
    void WriteText(const QString &text);
    // Closes the file; a file this item made but filled with nothing is deleted.
    void EndCreate();

    TTxtWriter *Writer() const { return m_writer.get(); }

    QString FileName;
    bool HasRecords = false;
    bool IsOpen = false;
    // The first failure since StartCreate, with its "... bad file error: " prefix; empty
    // while every row reached the file.
    QString Failure;

private:
    void Fail(const QString &prefix, const QString &message);
    template <typename TValueOf> void WriteRow(const TValueOf &valueOf);

    // False when the file could not be made; the failure is logged.
    bool EnsureOpen();
    void CreateFile();

    TDataReader *m_reader = nullptr; // not owned
    std::unique_ptr<TTxtWriter> m_writer;
    int m_columnCount = 0;
    // Only a file this item made is deleted: an earlier run's file of the same name stays.
    bool m_madeThisItem = false;
};
