#pragma once
// Where the destination items of an N-item destination set go (a schema, a folder), and how
// each item configures the set's destination options.

#include "engine/model/UDataConvertModel.h"

#include <QString>

class TDestOptions;
struct TReferableItems;

class TDestSetContainOptions : public TDataConvertModel
{
    QM_OBJECT(UDestSetContainOptions, TDestSetContainOptions)
public:
    virtual void ConfigDestOptions(TDestOptions &destOptions, const TReferableItems &items) = 0;
    // True when the container does not hold the item yet.
    virtual bool IsNewItem(const QString &name) const { return false; }
    // The name that stands for the whole container: the set's destination text.
    virtual QString GetSchemaName() const = 0;
    // A name that the container can hold: every "\" and "/" becomes "_".
    virtual QString CleanItemName(const QString &name) const;
};
