#pragma once
// The source set of a copy with one source item: the source options are the item.

#include "engine/model/USourceSetOptions.h"

class T1ItemSourceSetOptions final : public TSourceSetOptions
{
    QM_OBJECT(U1ItemSourceSetOptions, T1ItemSourceSetOptions)
public:
    using TSourceSetOptions::TSourceSetOptions;

    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    // Loads the source options, then reads their sample.
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    bool SameAs(const TDataConvertModel &other) const override;

    void ConfigItem(int index) override {}
    int ItemCount() const override { return 1; }
    QString GetSourceText() const override;
};
