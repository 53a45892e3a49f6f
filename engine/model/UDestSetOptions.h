#pragma once
// The destination end of a session: one item or a set of items; the set configures its
// current destination options for each item the item map hands it.

#include "engine/model/UDataConvertModel.h"

#include <QString>

#include <memory>

class TConvertSessionObjectFactory;
class TDestOptions;

// What a destination set is told to configure one item with.
struct TReferableItems
{
    QString DestItemName;
    // The source options' title of the item.
    QString SourceItemTitle;
};

class TDestSetOptions : public TDataConvertModel
{
    QM_OBJECT(UDestSetOptions, TDestSetOptions)
public:
    explicit TDestSetOptions(const QString &destType);
    ~TDestSetOptions() override;

    // The second construction phase: the factory makes the current destination options for
    // the destination type. Overrides call the inherited Init first.
    virtual void Init(TConvertSessionObjectFactory &factory);

    virtual void ConfigItem(const TReferableItems &items) = 0;
    virtual QString GetDestText() const = 0;

    const QString &DestType() const { return m_destType; }
    TDestOptions *DestOptions() const { return m_destOptions.get(); }

protected:
    TConvertSessionObjectFactory &Factory() const;

private:
    QString m_destType;
    TConvertSessionObjectFactory *m_factory = nullptr; // not owned
    std::unique_ptr<TDestOptions> m_destOptions;
};
