#pragma once
// The source end of a session: one item or a set of items, each described in turn by the
// set's current source options. The 1-item and N-item sets derive from it.

#include "engine/model/UDataConvertModel.h"

#include <QString>

#include <memory>

class TConvertSessionObjectFactory;
class TSourceOptions;
class TStringList;

class TSourceSetOptions : public TDataConvertModel
{
    QM_OBJECT(USourceSetOptions, TSourceSetOptions)
public:
    explicit TSourceSetOptions(const QString &sourceType);
    ~TSourceSetOptions() override;

    // The second construction phase: the factory makes the current source options for the
    // source type. Overrides call the inherited Init first; the factory calls it on every set
    // it makes.
    virtual void Init(TConvertSessionObjectFactory &factory);

    // The items that succeeded in the last run; a hook, no set of this product acts on it.
    virtual void Refresh(const TStringList &succeededItems) {}
    // Makes item index current.
    virtual void ConfigItem(int index) = 0;
    virtual int ItemCount() const = 0;
    // The source text of the set (of its current item for a 1-item set).
    virtual QString GetSourceText() const = 0;

    const QString &SourceType() const { return m_sourceType; }
    TSourceOptions *SourceOptions() const { return m_sourceOptions.get(); }

protected:
    TConvertSessionObjectFactory &Factory() const;

private:
    QString m_sourceType;
    TConvertSessionObjectFactory *m_factory = nullptr; // not owned
    std::unique_ptr<TSourceOptions> m_sourceOptions;
};
