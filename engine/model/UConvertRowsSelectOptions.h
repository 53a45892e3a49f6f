#pragma once
// Which rows a run copies: all of them, or a window of rows after skipped ones.

#include "engine/model/UDataConvertModel.h"

class TConvertRowsSelectOptions final : public TDataConvertModel
{
    QM_OBJECT(UConvertRowsSelectOptions, TConvertRowsSelectOptions)
public:
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    bool SameAs(const TDataConvertModel &other) const override;

    // LoadRowsType "part" in any letter case asks for a window.
    bool IsRowWindow() const;

    // "part" or what the page writes for all rows ("All").
    QString LoadRowsType;
    // 0: every row after the skipped ones.
    int LoadRows = 0;
    int SkipRows = 0;
};
