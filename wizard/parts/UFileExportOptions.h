#pragma once
// The format-specific half of a file destination (delimited text, a spreadsheet, ...): its
// settings, the writer it makes for each run and the structure that writer follows. Each
// file type registers its own subclass; the file and folder destinations hold one.

#include "engine/model/UDataConvertModel.h"

#include <QString>
#include <memory>

class TFileWriter;
class TTableStruct;

class TFileExportOptions : public TDataConvertModel
{
    QM_OBJECT(UFileExportOptions, TFileExportOptions)
public:
    TFileExportOptions();
    ~TFileExportOptions() override;

    // A folder destination hands its settings to the options of each item.
    virtual void AssignSettings(const TFileExportOptions &other) = 0;
    // A new writer of the type, not yet prepared.
    virtual std::unique_ptr<TFileWriter> NewFileWriter() = 0;
    // Gives the writer made by MakeFileWriter the type's settings and the structure.
    virtual void PrepareFileWriter() = 0;
    // The source item's title, for a type that writes it into the file.
    virtual void SetItemTitle(const QString &title) {}
    // Words after the file name in the destination text.
    virtual QString GetCaptionDetail() const { return QString(); }
    // A file-type word of the file-type functions; the destination then follows it.
    virtual QString GetFileType() const { return QString(); }
    // Without the dot.
    virtual QString GetFileExt() const { return QString(); }

    // Keeps the writer of NewFileWriter until FreeFileWriter.
    TFileWriter *MakeFileWriter();
    void FreeFileWriter();
    TFileWriter *FileWriter() const { return m_fileWriter.get(); }
    TTableStruct *TableStruct() const { return m_tableStruct.get(); }

    QString FileName;
    // Copied from the destination options before each run.
    bool IsMappedItem = false;

private:
    std::unique_ptr<TFileWriter> m_fileWriter;
    std::unique_ptr<TTableStruct> m_tableStruct;
};
