#pragma once
// The bad-row file of one item: the reader's raw values of every row the writer refused
// (bytes as upper-case hexadecimal), in UTF-8 with byte-order mark, comma-separated and
// double-quoted. The file is made when the first bad row arrives and removed again when the
// item rejected nothing. Its name is the reader's, or that name numbered when another item
// of the run or another run is writing it (UBadFileNames). It never
// fails a run by itself: its failures are logged and the first one of the item is kept in
// Failure, so that the run reports it instead of pointing to a file that lacks rows.

#include "engine/io/UBadFileNames.h"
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
    // Before each commit of the target: the rows rejected so far reach the disk first, so
    // that after a crash the target and this file together hold every row up to the last
    // commit. Each row is handed to the system as it is written (a killed process loses
    // none); this waits for the disk as well.
    void Sync();
    // Closes the file; a file this item made but filled with nothing is deleted, and an
    // earlier run's file of the name is kept as ".bak", as a run that rejects rows keeps
    // it: no file of the name is left to suggest that this run rejected rows.
    void EndCreate();

    TTxtWriter *Writer() const { return m_writer.get(); }

    QString FileName;
    bool HasRecords = false;
    bool IsOpen = false;
    // The first failure since StartCreate: the file is incomplete from that row on, the
    // message names the row and the system's reason; empty while every row reached the
    // file. After it no row is written, so that the file lacks exactly the rows from there.
    QString Failure;

private:
    void Fail(const QString &prefix, const QString &message, const QString &rowText);
    template <typename TValueOf> void WriteRow(const TValueOf &valueOf, const QString &rowText);

    // False when the file could not be made; the failure is logged.
    bool EnsureOpen(const QString &rowText);
    void CreateFile();

    TDataReader *m_reader = nullptr; // not owned
    std::unique_ptr<TTxtWriter> m_writer;
    int m_columnCount = 0;
    // Only a file this item made is deleted: an earlier run's file of the same name is kept.
    bool m_madeThisItem = false;
    // Rows written since the last Sync.
    bool m_unsynced = false;
    // An item converted outside a run is a run of its own, from its file's making to its end.
    std::unique_ptr<UBadFileNames::TRun> m_ownRun;
};
