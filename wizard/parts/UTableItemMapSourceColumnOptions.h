#pragma once
// The "Source Item" column of an all-tables item map: the source tables chosen on the
// source-items page become the items of the map.

#include "wizard/framework/UItemMapSourceColumnOptions.h"

class TTableItemMapSourceColumnOptions final : public TItemMapSourceColumnOptions
{
    QM_OBJECT(UTableItemMapSourceColumnOptions, TTableItemMapSourceColumnOptions)
public:
    // "SelectedItems" (else the older "SelectedTables", then "Tables"), comma-delimited;
    // the item list becomes one checked item per name.
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;

    // The select statement of a source item in the chosen source schema: the item's data
    // as "View Data" shows it.
    QString GetSelectSql(const QString &sourceItemName) const;
};
