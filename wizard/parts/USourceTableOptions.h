#pragma once
// The table half of the table source: the chosen table, with copies of the schema half's
// schema and views flag that the page uses to list the tables.

#include "engine/model/UDataConvertModel.h"

#include <QString>

class TSourceTableOptions final : public TDataConvertModel
{
    QM_OBJECT(USourceTableOptions, TSourceTableOptions)
public:
    // Key "SourceTable".
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    // An empty "SourceTable" reads the older "Table".
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    // The table names, with case.
    bool SameAs(const TDataConvertModel &other) const override;

    QString TableName;
    // Not saved: the schema half's values.
    QString SchemaName;
    bool ShowViews = false;
};
