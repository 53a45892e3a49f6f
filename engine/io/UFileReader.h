#pragma once
// Base of the readers of data files: the column names read from the file, and an optional
// last column holding the name of the file every row came from.

#include "engine/io/UDataReader.h"

#include <QString>
#include <memory>

class TFileReader : public TDataReader
{
    QM_OBJECT(UFileReader, TFileReader)
public:
    TFileReader();
    ~TFileReader() override;

    // The column names, plus the file-name column when it is on.
    int FieldCount() const override;
    // "FileName" for the file-name column.
    QString FieldName(int index) const override;
    // The file's name without folder (and without extension when asked) for the file-name
    // column, else the value read from the file.
    QString Value(int index) const override;
    // "From File: " + the file name.
    QString SourceDescription() const override;
    // Beside the data file: its name without extension + "_bad", then ".csv" for a ".txt",
    // ".xls" or ".xlsx" file, else ".txt", so the bad rows never land in a file of the
    // data file's own kind.
    QString BadFileName() const override;
    virtual bool CanReadHeaderRow() const { return true; }
    virtual bool CanSkipRows() const { return true; }
    // Column index of the current row as read from the file.
    virtual QString GetFileValue(int index) const = 0;

    bool AddFileNameColumn = false;
    bool FileNameWithoutExt = false;
    QString FileName;
    std::unique_ptr<TStringList> ColumnNames;

private:
    bool IsFileNameColumn(int index) const;
};
