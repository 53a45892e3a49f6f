#pragma once
// How every table of an all-tables copy is loaded: "Replace", "Append" or "Struct Only"
// (the tables are made, no rows copied).

#include "UDataConvertModel.h"

class TDestBatchDBOptions : public TDataConvertModel
{
    QM_OBJECT(UDestBatchDBOptions, TDestBatchDBOptions)
public:
    // "LoadType" as text.
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    // Older files hold numbers: "0" reads as "Replace", "1" as "Append"; any other text is
    // kept as it is.
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    bool SameAs(const TDataConvertModel &other) const override;

    // Empty until set.
    QString LoadType;
};
