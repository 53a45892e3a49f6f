#pragma once
// How a reader treats large-object columns. The database reader honours the file layout of
// TBlobUnloadOptions; no part of this product creates them, so large objects are otherwise
// read as text.

#include "engine/io/UBlobFileLayout.h"
#include "engine/model/UDataConvertModel.h"

class TLobConvertOptions : public TDataConvertModel
{
    QM_OBJECT(ULobConvertOptions, TLobConvertOptions)
public:
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    bool SameAs(const TDataConvertModel &other) const override;
    virtual void Assign(const TLobConvertOptions &other);

    bool ExportClob = false;
    bool ExportBlob = false;
};

// Large objects written one file each, the path passed on instead of the value.
class TBlobUnloadOptions final : public TLobConvertOptions, public TBlobFileLayout
{
    QM_OBJECT(ULobConvertOptions, TBlobUnloadOptions)
public:
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    // A file without "FolderFileCount" puts 1000 files into each subfolder.
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    bool SameAs(const TDataConvertModel &other) const override;
    // other must be a TBlobUnloadOptions (EInvalidCast otherwise).
    void Assign(const TLobConvertOptions &other) override;
};
