#pragma once
// How a reader treats large-object columns. The database reader honours them; no part of
// this product creates them, so large objects are otherwise read as text.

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
class TBlobUnloadOptions : public TLobConvertOptions
{
    QM_OBJECT(ULobConvertOptions, TBlobUnloadOptions)
public:
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    // A file without "FolderFileCount" puts 1000 files into each subfolder.
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    bool SameAs(const TDataConvertModel &other) const override;
    // other must be a TBlobUnloadOptions (EInvalidCast otherwise).
    void Assign(const TLobConvertOptions &other) override;

    // FolderRoot/<group>/<row>, both numbers eight digits wide at least; the group is the
    // row number divided by FolderFileCount (taken as 1 when below 1).
    QString GetFilePath(int rowNumber) const;
    // Makes the root (one level) and the row's group folder when missing; a failure shows
    // up when the value's file is written.
    void EnsureFolder(int rowNumber) const;

    bool ToSeparateFile = false;
    QString FolderRoot;
    int FolderFileCount = 1000;

private:
    QString GroupFolder(int rowNumber) const;
};
