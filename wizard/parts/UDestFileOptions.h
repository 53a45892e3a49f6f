#pragma once
// The file-name and encoding half of a file destination, with the encoding rule it shares
// with the folder destination.

#include "engine/model/UDataConvertModel.h"

#include <QString>

class TDestFileOptions final : public TDataConvertModel
{
    QM_OBJECT(UDestFileOptions, TDestFileOptions)
public:
    // "DestFile" (else the older "DataFile") and "Encoding".
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    // Equal names and encodings, with case.
    bool SameAs(const TDataConvertModel &other) const override;

    // "Encoding", else the older "UseUnicode" (default "0") read as a boolean text: true gives
    // "Unicode", false "ANSI"; another text raises EConvertError naming the key and the file.
    static QString ReadEncoding(const TMyIniFile &ini, const QString &section);

    QString FileName;
    QString Encoding;
};
