#pragma once
// Pairs the source items of a session with its destination items and makes one pair
// current at a time. The item maps of each session shape derive from it.

#include "engine/model/UDataConvertModel.h"

class TConvertSessionObjectFactory;
class TDestSetOptions;
class TSourceSetOptions;

class TItemMapOptions : public TDataConvertModel
{
    QM_OBJECT(UItemMapOptions, TItemMapOptions)
public:
    // The second construction phase; maps that make parts through the factory override it
    // and call the inherited Init first.
    virtual void Init(TConvertSessionObjectFactory &factory) { m_factory = &factory; }

    // The sets are not owned: the session hands over its own.
    virtual void SetSourceSet(TSourceSetOptions *sourceSet) { m_sourceSet = sourceSet; }
    virtual void SetDestSet(TDestSetOptions *destSet) { m_destSet = destSet; }
    virtual int ItemCount() const;
    // Makes item index current on both sets.
    virtual void ConfigItem(int index) = 0;
    virtual void AfterConvertItem(int index) {}
    // Whether the map makes the target items it lacks, and the line that tells what the last
    // ConfigItem made (empty when it made nothing); taking it clears it.
    virtual bool CreatesTargets() const { return false; }
    virtual QString TakeCreatedTarget() { return {}; }

    TSourceSetOptions *SourceSet() const { return m_sourceSet; }
    TDestSetOptions *DestSet() const { return m_destSet; }

protected:
    TConvertSessionObjectFactory &Factory() const;

private:
    TSourceSetOptions *m_sourceSet = nullptr;
    TDestSetOptions *m_destSet = nullptr;
    TConvertSessionObjectFactory *m_factory = nullptr; // not owned
};
