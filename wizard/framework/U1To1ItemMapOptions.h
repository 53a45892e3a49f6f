#pragma once
// The item map of a copy of one source item into one destination item: there is nothing to
// pair, so it stores and does nothing.

#include "engine/model/UItemMapOptions.h"

class T1To1ItemMapOptions final : public TItemMapOptions
{
    QM_OBJECT(U1To1ItemMapOptions, T1To1ItemMapOptions)
public:
    void SaveToIni(TMyIniFile &ini, const QString &section) const override {}
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override {}
    bool SameAs(const TDataConvertModel &other) const override { return true; }
    void ConfigItem(int index) override {}
};
