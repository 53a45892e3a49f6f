#pragma once
// The source items chosen on the source-items page: the table names ticked in the grid, in
// grid order.

#include "engine/model/UDataConvertModel.h"

#include <memory>

class TStringList;

class TSourceItemsOptions final : public TDataConvertModel
{
    QM_OBJECT(USourceItemsOptions, TSourceItemsOptions)
public:
    TSourceItemsOptions();
    ~TSourceItemsOptions() override;

    // "SelectedItems": the names as one comma-delimited text.
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    // "SelectedItems"; when it gives no name, the older "Tables", then "Collections", then
    // the checked items of "TableMaps". A "TableMaps" entry that is no boolean and name
    // raises, naming the entry.
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    // The same names in the same order, with case.
    bool SameAs(const TDataConvertModel &other) const override;

    TStringList &SelectedItems() const { return *m_selectedItems; }

private:
    void ReadTableMaps(const QString &text);

    std::unique_ptr<TStringList> m_selectedItems;
};
