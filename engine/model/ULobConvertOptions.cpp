/*
 * Saving, loading, comparing and copying the large-object flags, and for TBlobUnloadOptions the
 * file layout as well under the same section; each derived step calls the base step too, so one
 * section holds every key of both classes.
 */
#include "engine/model/ULobConvertOptions.h"

#include "foundation/UMyIniFile.h"
#include "foundation/URttiUtil.h"

void TLobConvertOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    ini.WriteBool(section, QStringLiteral("ExportBlob"), ExportBlob);
    ini.WriteBool(section, QStringLiteral("ExportClob"), ExportClob);
}

void TLobConvertOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    ExportBlob = ini.ReadBool(section, QStringLiteral("ExportBlob"), false);
    ExportClob = ini.ReadBool(section, QStringLiteral("ExportClob"), false);
}

bool TLobConvertOptions::SameAs(const TDataConvertModel &other) const
{
    // other must be a TLobConvertOptions; the two flags alone decide equality.
    const auto *options = TRttiUtil::Cast<const TLobConvertOptions>(&other);
    return ExportClob == options->ExportClob && ExportBlob == options->ExportBlob;
}

void TLobConvertOptions::Assign(const TLobConvertOptions &other)
{
    ExportClob = other.ExportClob;
    ExportBlob = other.ExportBlob;
}

void TBlobUnloadOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    // The flags go in first under the same section, so one section holds all five keys.
    TLobConvertOptions::SaveToIni(ini, section);
    ini.WriteBool(section, QStringLiteral("ToSeparateFile"), ToSeparateFile);
    ini.WriteString(section, QStringLiteral("FolderRoot"), FolderRoot);
    ini.WriteInteger(section, QStringLiteral("FolderFileCount"), FolderFileCount);
}

void TBlobUnloadOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    TLobConvertOptions::LoadFromIni(ini, section);
    ToSeparateFile = ini.ReadBool(section, QStringLiteral("ToSeparateFile"), false);
    FolderRoot = ini.ReadString(section, QStringLiteral("FolderRoot"), QString());
    FolderFileCount = ini.ReadInteger(section, QStringLiteral("FolderFileCount"), 1000);
}

bool TBlobUnloadOptions::SameAs(const TDataConvertModel &other) const
{
    const auto *options = TRttiUtil::Cast<const TBlobUnloadOptions>(&other);
    // The base comparison casts other as well, so both flags and the three layout values must
    // match.
    return TLobConvertOptions::SameAs(other) && ToSeparateFile == options->ToSeparateFile &&
           FolderRoot == options->FolderRoot && FolderFileCount == options->FolderFileCount;
}

void TBlobUnloadOptions::Assign(const TLobConvertOptions &other)
{
    // The cast comes before the base Assign, so a source of the wrong class leaves this object
    // untouched instead of half copied.
    const auto *options = TRttiUtil::Cast<const TBlobUnloadOptions>(&other);
    TLobConvertOptions::Assign(other);
    ToSeparateFile = options->ToSeparateFile;
    FolderRoot = options->FolderRoot;
    FolderFileCount = options->FolderFileCount;
}
