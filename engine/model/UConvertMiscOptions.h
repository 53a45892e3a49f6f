#pragma once
// How many errors a run tolerates and where its log goes.

#include "engine/model/UDataConvertModel.h"

class TConvertMiscOptions final : public TDataConvertModel
{
    QM_OBJECT(UConvertMiscOptions, TConvertMiscOptions)
public:
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    // A file without "ErrorsToAllow" allows 50 errors.
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    bool SameAs(const TDataConvertModel &other) const override;

    int ErrorsToAllow = 0;
    // Empty for the default run log.
    QString LogFile;
};
