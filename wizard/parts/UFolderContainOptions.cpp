/*
 * Gathers the settings for copying several items into one folder, with one file per item. A folder
 * half holds the folder and encoding, and a format half is made by the session factory for the
 * destination type. For each item, ConfigDestOptions fills that item's file destination with its
 * file name, the folder's encoding, the container's format settings and the source title. Init
 * must run before saving, loading, comparing or configuring.
 */
#include "wizard/parts/UFolderContainOptions.h"

#include "engine/model/UConvertSessionObjectFactory.h"
#include "engine/model/UDestSetOptions.h"
#include "foundation/UException.h"
#include "foundation/URttiUtil.h"
#include "wizard/parts/UDestFileOptions.h"
#include "wizard/parts/UDestFolderOptions.h"
#include "wizard/parts/UFileDestOptions.h"
#include "wizard/parts/UFileExportOptions.h"

#include <QDir>

TFolderContainOptions::TFolderContainOptions(const QString &destType)
    : m_destType(destType), m_folderOptions(std::make_unique<TDestFolderOptions>())
{}

TFolderContainOptions::~TFolderContainOptions() = default;

void TFolderContainOptions::Init(TConvertSessionObjectFactory &factory)
{
    // Repeated calls keep the format half made first.
    if (m_fileExportOptions == nullptr)
        m_fileExportOptions = factory.NewDestPart<TFileExportOptions>(
            m_destType, UConvertSessionObjectFactory::FileExportOptions);
}

TFileExportOptions &TFolderContainOptions::Export() const
{
    if (m_fileExportOptions == nullptr)
        throw Exception(QStringLiteral("TFolderContainOptions: the options of the file type ") + m_destType +
                        QStringLiteral(" are not made"));
    return *m_fileExportOptions;
}

void TFolderContainOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    m_folderOptions->SaveToIni(ini, section);
    Export().SaveToIni(ini, section);
}

void TFolderContainOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    m_folderOptions->LoadFromIni(ini, section);
    Export().LoadFromIni(ini, section);
}

bool TFolderContainOptions::SameAs(const TDataConvertModel &other) const
{
    const auto *contain = TRttiUtil::Cast<const TFolderContainOptions>(&other);
    // Only the folder half and the format half are compared.
    return m_folderOptions->SameAs(*contain->m_folderOptions) && Export().SameAs(contain->Export());
}

QString TFolderContainOptions::ItemFileName(const QString &destItemName) const
{
    // Folder "/out", item "Orders" and extension "csv" give "/out/Orders.csv", with the platform's
    // separator. The item name is cleaned before use.
    return m_folderOptions->Folder + QDir::separator() + CleanItemName(destItemName) + QLatin1Char('.') +
           Export().GetFileExt();
}

void TFolderContainOptions::ConfigDestOptions(TDestOptions &destOptions, const TReferableItems &items)
{
    auto *fileDest = TRttiUtil::Cast<TFileDestOptions>(&destOptions);
    fileDest->DestFileOptions()->FileName = ItemFileName(items.DestItemName);
    fileDest->DestFileOptions()->Encoding = m_folderOptions->Encoding;
    // The item's own format half must already exist; it takes a copy of the container's settings.
    fileDest->FileExportOptions()->AssignSettings(Export());
    fileDest->FileExportOptions()->SetItemTitle(items.SourceItemTitle);
}

QString TFolderContainOptions::GetSchemaName() const
{
    return m_folderOptions->Folder;
}
