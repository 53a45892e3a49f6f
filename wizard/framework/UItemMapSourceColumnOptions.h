#pragma once
// The source half of an N-to-N item map: the source items of the shared item list. Stores
// nothing itself; the table subclass reads the chosen source items.

#include "engine/model/UDataConvertModel.h"
#include "wizard/framework/UItemMapItem.h"

#include <memory>

class TSourceSetOptions;
class TStringList;

class TItemMapSourceColumnOptions : public TDataConvertModel
{
    QM_OBJECT(UItemMapSourceColumnOptions, TItemMapSourceColumnOptions)
public:
    void SaveToIni(TMyIniFile &ini, const QString &section) const override {}
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override {}
    bool SameAs(const TDataConvertModel &other) const override { return true; }

    // The source names of all items, in list order.
    std::unique_ptr<TStringList> GetSourceNames() const;
    // One checked item per name, in order, without destination.
    void SetSourceItems(const TStringList &names);

    // Both not owned: the item map holds the list, the session the set.
    void SetItems(TItemMapItemList *items) { m_items = items; }
    void SetSourceSet(TSourceSetOptions *sourceSet) { m_sourceSet = sourceSet; }
    TItemMapItemList &Items() const;
    TSourceSetOptions *SourceSet() const { return m_sourceSet; }

private:
    TItemMapItemList *m_items = nullptr;
    TSourceSetOptions *m_sourceSet = nullptr;
};
