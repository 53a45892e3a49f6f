#pragma once
// The destination options of a copy into one file: the file name and encoding half, the
// format-specific half that the file type registers, and the fields to write. Made by the
// session factory for every destination type registered with "FileDestOptions".

#include "engine/model/UDestOptions.h"

#include <QString>
#include <memory>

class TConvertSessionObjectFactory;
class TDataWriterProxy;
class TDestFileOptions;
class TFileExportOptions;

class TFileDestOptions final : public TDestOptions
{
    QM_OBJECT(UFileDestOptions, TFileDestOptions)
public:
    explicit TFileDestOptions(const QString &destType);
    ~TFileDestOptions() override;

    // Makes the writer's stand-in, the two halves (the format-specific one by the factory
    // for the destination type) and the date matcher over that half's structure.
    void Init(TConvertSessionObjectFactory &factory);

    // The file half's keys, the format half's keys, then "Fields": per field name;;format;
    // NULLIF text, joined by "|".
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    // "Fields" is appended to the fields held; an entry of fewer than 4 parts raises
    // "TFileDestOptions.LoadFromFile, Parse Fields Error.".
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    bool SameAs(const TDataConvertModel &other) const override;
    std::unique_ptr<TDataWriter> CreateWriter() override;
    void FreeWriter() override;
    // The format half makes and prepares a writer on the file name and encoding, with the
    // fields, their formats, NULLIF texts and flags in its structure.
    void ConfigWriter() override;
    // "File: " + the file name + " " + the format half's caption detail.
    QString GetDestText() const override;
    // The file name without its folder.
    QString GetItemName() const override;
    // A file has no columns of its own to map.
    void MapAllFields() override {}

    QString GetFileName() const;
    void SetFileName(const QString &fileName);
    const QString &DestType() const { return m_destType; }
    TDestFileOptions *DestFileOptions() const { return m_destFileOptions.get(); }
    TFileExportOptions *FileExportOptions() const { return m_fileExportOptions.get(); }

private:
    TFileExportOptions &Export() const;

    QString m_destType;
    std::unique_ptr<TDestFileOptions> m_destFileOptions;
    std::unique_ptr<TFileExportOptions> m_fileExportOptions;
    TDataWriterProxy *m_writerProxy = nullptr; // owned by the base
};

namespace UFileDestOptions {
// By the lower-cased file-type word ("txt", "csv", "xls (excel)", ...); another word gives
// itself lower-cased as extension and no filter.
QString FileTypeToExt(const QString &fileType);
// As a file dialog's filter of the platform: "Text file (*.txt)|*.txt".
QString FileTypeToFilter(const QString &fileType);
} // namespace UFileDestOptions
