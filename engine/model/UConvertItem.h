#pragma once
// One job of a session: one source into one target. The session fills it before each item
// of its item map runs; the record loop then asks it to prepare: the reader from the source
// options (in a row window when one is asked for), the writer from the destination options,
// the source's structure and sample for the writer, and, once the reader is open, the
// bad-row file and the column check.

#include "foundation/UObject.h"

#include <memory>

class TBadFileCreator;
class TConvertMiscOptions;
class TConvertRowsSelectOptions;
class TDataReader;
class TDataWriter;
class TDestOptions;
class TPartColumnDataReader;
class TPartRowDataReader;
class TStringList;
class TSourceOptions;

class TConvertItem final : public TObject
{
    QM_OBJECT(UConvertItem, TConvertItem)
public:
    TConvertItem();
    ~TConvertItem() override;

    // Raises what a step raises; the reader and writer stay as far as they came.
    void Prepare();
    // "part" puts the reader into a row window; raises when the counted rows do not reach
    // past the skipped ones.
    void ConfigDataReaderWithConvertRowsSelectOptions();
    // Lets a destination without a stored field list map the reader's columns by name; a
    // later item of a shared target gets its columns in the order of the target's fields.
    void MapSourceColumns(bool fixesFields);
    // Binds the bad-row file to the open reader; raises when the reader has more columns
    // than the writer, or a column the writer's target column can not take.
    void DoAfterDataReaderOpen();
    // A new run: a shared target is prepared again by the first item that gets that far.
    void BeginRun();

    int ErrorsToAllow() const;
    bool DestCopiesData() const;
    bool IsSharedTarget() const;
    bool IsFirstItem() const;
    bool IsLastItem() const;
    TDataReader *DataReader() const { return m_reader; }
    TDataWriter *DataWriter() const { return m_writer; }
    TBadFileCreator *BadFileCreator() const { return m_badFileCreator.get(); }

    // None of the options is owned: the session's models are.
    TSourceOptions *SourceOptions = nullptr;
    TDestOptions *DestOptions = nullptr;
    TConvertRowsSelectOptions *RowsSelectOptions = nullptr;
    TConvertMiscOptions *MiscOptions = nullptr;
    // The session has more than one item: the writer may then learn from the source sample.
    bool NeedsSample = false;

private:
    // Which key gave the writer how many columns, and the reader's columns past them.
    QString ColumnsWithoutDestination(int readColumns, int writeColumns) const;

    TDataReader *m_reader = nullptr; // not owned: the source options' reader or the window
    TDataWriter *m_writer = nullptr; // not owned: the destination options'
    std::unique_ptr<TStringList> m_columnOrder;
    std::unique_ptr<TPartColumnDataReader> m_columnMap;
    std::unique_ptr<TPartRowDataReader> m_rowWindow;
    std::unique_ptr<TBadFileCreator> m_badFileCreator;
    // A shared target whose first item failed before preparing it is prepared by the next.
    bool m_sharedTargetPrepared = false;
};
