#pragma once
// The container of a copy of several items into files: every item is written into its own
// file of one folder, in the format of the destination type. Made by the session factory for
// every destination type registered with "FolderContainOptions".

#include "wizard/framework/UDestSetContainOptions.h"

#include <QString>
#include <memory>

class TConvertSessionObjectFactory;
class TDestFolderOptions;
class TFileExportOptions;

class TFolderContainOptions final : public TDestSetContainOptions
{
    QM_OBJECT(UFolderContainOptions, TFolderContainOptions)
public:
    explicit TFolderContainOptions(const QString &destType);
    ~TFolderContainOptions() override;

    // The factory makes the format half for the destination type.
    void Init(TConvertSessionObjectFactory &factory);

    // The folder half's keys, then the format half's.
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    bool SameAs(const TDataConvertModel &other) const override;
    // The destination options must be file destination options: they write the item into
    // folder/<cleaned item name>.<extension> in the folder's encoding, with the container's
    // format settings and the item's source title.
    void ConfigDestOptions(TDestOptions &destOptions, const TReferableItems &items) override;
    // The folder.
    QString GetSchemaName() const override;

    // The file of an item.
    QString ItemFileName(const QString &destItemName) const;
    const QString &DestType() const { return m_destType; }
    TDestFolderOptions *FolderOptions() const { return m_folderOptions.get(); }
    TFileExportOptions *FileExportOptions() const { return m_fileExportOptions.get(); }

private:
    TFileExportOptions &Export() const;

    QString m_destType;
    std::unique_ptr<TDestFolderOptions> m_folderOptions;
    std::unique_ptr<TFileExportOptions> m_fileExportOptions;
};
