#pragma once
// The folder and encoding half of a folder destination.

#include "engine/model/UDataConvertModel.h"

#include <QString>

class TDestFolderOptions final : public TDataConvertModel
{
    QM_OBJECT(UDestFolderOptions, TDestFolderOptions)
public:
    // The folder starts as DefaultFolder.
    TDestFolderOptions();

    // "DestFolder" (else the older "DataFolder") and "Encoding" (as the file destination
    // reads it).
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    // Equal folders and encodings, with case.
    bool SameAs(const TDataConvertModel &other) const override;

    // "export_tables" in the user's documents folder.
    static QString DefaultFolder();

    QString Folder;
    QString Encoding;
};
