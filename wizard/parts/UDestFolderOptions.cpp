#include "wizard/parts/UDestFolderOptions.h"

#include "foundation/UMyIniFile.h"
#include "foundation/URttiUtil.h"
#include "foundation/USystemUtil.h"
#include "wizard/parts/UDestFileOptions.h"

#include <QDir>

namespace {
const QString DestFolderKey = QStringLiteral("DestFolder");
const QString OldDestFolderKey = QStringLiteral("DataFolder");
const QString EncodingKey = QStringLiteral("Encoding");
} // namespace

TDestFolderOptions::TDestFolderOptions() : Folder(DefaultFolder()) {}

QString TDestFolderOptions::DefaultFolder()
{
    return USystemUtil::GetMyDocumentsDir() + QDir::separator() + QStringLiteral("export_tables");
}

void TDestFolderOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    ini.WriteString(section, DestFolderKey, Folder);
    ini.WriteString(section, EncodingKey, Encoding);
}

void TDestFolderOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    Folder = ini.ReadString(section, DestFolderKey, QString());
    if (Folder.isEmpty())
        Folder = ini.ReadString(section, OldDestFolderKey, QString());
    Encoding = TDestFileOptions::ReadEncoding(ini, section);
}

bool TDestFolderOptions::SameAs(const TDataConvertModel &other) const
{
    const auto *options = TRttiUtil::Cast<const TDestFolderOptions>(&other);
    return Folder == options->Folder && Encoding == options->Encoding;
}
