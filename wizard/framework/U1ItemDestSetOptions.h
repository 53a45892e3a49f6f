#pragma once
// The destination set of a copy into one destination item: the destination options are
// the item.

#include "engine/model/UDestSetOptions.h"

class T1ItemDestSetOptions final : public TDestSetOptions
{
    QM_OBJECT(U1ItemDestSetOptions, T1ItemDestSetOptions)
public:
    using TDestSetOptions::TDestSetOptions;

    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    // Loads the destination options, then lets them read their target.
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    bool SameAs(const TDataConvertModel &other) const override;

    void ConfigItem(const TReferableItems &items) override {}
    QString GetDestText() const override;
};
