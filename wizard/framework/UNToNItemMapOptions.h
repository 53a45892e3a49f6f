#pragma once
// The item map of a copy of several source items into several destination items (all
// tables of a schema): one item per chosen source item with its destination item; only the
// checked items are copied. The two column options share the item list; the table
// subclasses store it and create the targets that are "To Be Created".

#include "engine/model/UItemMapOptions.h"
#include "wizard/framework/UItemMapItem.h"

#include <memory>

class TConvertTypeOptions;
class TItemMapDestColumnOptions;
class TItemMapSourceColumnOptions;

class TNToNItemMapOptions final : public TItemMapOptions
{
    QM_OBJECT(UNToNItemMapOptions, TNToNItemMapOptions)
public:
    explicit TNToNItemMapOptions(const TConvertTypeOptions &typeOptions);
    ~TNToNItemMapOptions() override;

    // The factory makes the source-column options for the source type and the
    // destination-column options for the destination type; both get the item list.
    void Init(TConvertSessionObjectFactory &factory) override;

    // The source-column options' keys, then the destination-column options'.
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    // The same items in the same order (names with case), and the same destination columns.
    bool SameAs(const TDataConvertModel &other) const override;

    void SetSourceSet(TSourceSetOptions *sourceSet) override;
    void SetDestSet(TDestSetOptions *destSet) override;
    // The number of checked items.
    int ItemCount() const override;
    // Prepares both sets for the n-th checked item. A destination that cannot be made fails
    // the item: copying into a table that is not there would only fail row by row.
    void ConfigItem(int n) override;
    // Finishes the destination items made for the item (the new tables' indexes).
    void AfterConvertItem(int index) override;
    bool CreatesTargets() const override;
    QString TakeCreatedTarget() override;

    // The list index of the n-th checked item, from 0; raises when there are fewer.
    int GetOriginIndex(int n) const;

    TItemMapItemList &Items() { return m_items; }
    const TItemMapItemList &Items() const { return m_items; }
    TItemMapSourceColumnOptions *SourceColumnOptions() const { return m_sourceColumnOptions.get(); }
    TItemMapDestColumnOptions *DestColumnOptions() const { return m_destColumnOptions.get(); }

private:
    TItemMapSourceColumnOptions &SourceColumn() const;
    TItemMapDestColumnOptions &DestColumn() const;

    QString m_sourceType;
    QString m_destType;
    TItemMapItemList m_items;
    std::unique_ptr<TItemMapSourceColumnOptions> m_sourceColumnOptions;
    std::unique_ptr<TItemMapDestColumnOptions> m_destColumnOptions;
};
