#pragma once
// Which source items an N-item source set copies, and how each one configures the set's
// source options. The schema choice is the one kind of this product.

#include "engine/model/UDataConvertModel.h"

#include <QString>

class TSourceOptions;
class TStringList;

class TSourceSetChoiceOptions : public TDataConvertModel
{
    QM_OBJECT(USourceSetChoiceOptions, TSourceSetChoiceOptions)
public:
    // The name mappings between a source item and the name the set shows; unchanged here.
    virtual QString ItemNameOf(const QString &sourceName) const { return sourceName; }
    virtual QString SourceNameOf(const QString &itemName) const { return itemName; }
    virtual QString GetFirstItem() const = 0;
    virtual int GetItemCount() const = 0;
    // Points the source options at the item at index.
    virtual void ConfigSourceOptions(TSourceOptions &sourceOptions, int index) = 0;
    // -1 when the name is not chosen.
    virtual int IndexOfItem(const QString &name) const = 0;
    virtual const TStringList &GetItems() const = 0;
    // The name that stands for the whole choice: the set's source text.
    virtual QString GetSchemaName() const = 0;
    // The destination name proposed for a source item.
    virtual QString GetDefaultDestItemName(const QString &sourceName) const { return sourceName; }
    // The items that succeeded in the last run; a hook no choice of this product acts on.
    virtual void RefreshItems(const TStringList &succeededItems) {}
};
