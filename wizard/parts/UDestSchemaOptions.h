#pragma once
// The target schema of a table destination.

#include "engine/model/UDataConvertModel.h"

#include <QString>

class TDestSchemaOptions final : public TDataConvertModel
{
    QM_OBJECT(UDestSchemaOptions, TDestSchemaOptions)
public:
    // The current schema of the process-wide target database object: the logged-on user's;
    // none when made for a load (TDataConvertModel::TMadeForLoad), which sets it.
    TDestSchemaOptions();

    // Key "DestSchema".
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    // An empty "DestSchema" reads the older "Schema".
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    // The schemas, with case.
    bool SameAs(const TDataConvertModel &other) const override;

    QString DestSchema;
};
