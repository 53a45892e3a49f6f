#pragma once
// How every table of an all-tables copy is loaded: "Replace", "Append" or "Struct Only"
// (the tables are made, no rows copied).

#include "engine/model/UDataConvertModel.h"

class TDestBatchDBOptions final : public TDataConvertModel
{
    QM_OBJECT(UDestBatchDBOptions, TDestBatchDBOptions)
public:
    // "LoadType" as text.
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    // Older files hold numbers: "0" reads as "Replace", "1" as "Append"; any other text is
    // kept as it is.
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    bool SameAs(const TDataConvertModel &other) const override;
    // Raises EConvertError naming the key and the value unless the load type is empty or one
    // of the three texts the page writes: a run by another rule (appending) would look like
    // success.
    void CheckBeforeRun() const override;

    // The load type a run passes on: one of the three texts the page writes, whatever the
    // letter case in the file; any other text as it is.
    QString RunLoadType() const;

    // Empty until set.
    QString LoadType;
};
