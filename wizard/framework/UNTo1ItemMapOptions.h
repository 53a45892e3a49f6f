#pragma once
// The item map of a copy of several similar source items into one destination item: every
// item writes into the one target, which the run prepares before the first item and
// finishes after the last.

#include "engine/model/UItemMapOptions.h"

class TNTo1ItemMapOptions final : public TItemMapOptions
{
    QM_OBJECT(UNTo1ItemMapOptions, TNTo1ItemMapOptions)
public:
    void SaveToIni(TMyIniFile &ini, const QString &section) const override {}
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override {}
    bool SameAs(const TDataConvertModel &other) const override { return true; }
    // The source set takes item index; the destination learns that it is shared and whether
    // this is its first or last item.
    void ConfigItem(int index) override;
};
