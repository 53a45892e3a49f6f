#pragma once
// The destination half of an N-to-N item map: the destination items of the shared item
// list, and the hooks through which the table subclass stores the map, creates new target
// tables and keeps each item's field map.

#include "engine/model/UDataConvertModel.h"
#include "wizard/framework/UItemMapItem.h"

class TDestSetOptions;
class TSourceSetOptions;

class TItemMapDestColumnOptions : public TDataConvertModel
{
    QM_OBJECT(UItemMapDestColumnOptions, TItemMapDestColumnOptions)
public:
    void SaveToIni(TMyIniFile &ini, const QString &section) const override {}
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override {}
    bool SameAs(const TDataConvertModel &other) const override { return true; }

    // Makes the source and destination options of the item just configured carry its field
    // map.
    virtual void SyncItemFieldMap(const QString &sourceItemName) {}
    // The destination item to copy into; a subclass makes an item that does not exist yet.
    virtual QString ResolveDestItemName(const QString &name) { return name; }
    // Runs after each item: finishes what ResolveDestItemName made.
    virtual void CreateNewDestItems() {}
    // Whether ResolveDestItemName makes items, and what it made last (taking it clears it).
    virtual bool CreatesDestItems() const { return false; }
    virtual QString TakeCreatedDestItem() { return {}; }
    // The destination name of the item at index of the item list.
    virtual QString GetDestItemName(int index) const = 0;

    // All not owned.
    void SetItems(TItemMapItemList *items) { m_items = items; }
    void SetSourceSet(TSourceSetOptions *sourceSet) { m_sourceSet = sourceSet; }
    void SetDestSet(TDestSetOptions *destSet) { m_destSet = destSet; }
    TItemMapItemList &Items() const;
    TSourceSetOptions *SourceSet() const { return m_sourceSet; }
    TDestSetOptions *DestSet() const { return m_destSet; }

private:
    TItemMapItemList *m_items = nullptr;
    TSourceSetOptions *m_sourceSet = nullptr;
    TDestSetOptions *m_destSet = nullptr;
};
