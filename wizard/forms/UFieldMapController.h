#pragma once
// The column-mapping part's controller base, as far as the view configuration drives it: it
// is given the source and destination options of the single item and hears when either end
// changes. The field-map page adds the mapping grid's behaviour on top of it.

#include "UDataConvertController.h"

class TDestOptions;
class TSourceOptions;

class TFieldMapController : public TDataConvertController
{
    QM_OBJECT(UFieldMapController, TFieldMapController)
public:
    void SetSourceOptions(TSourceOptions *sourceOptions) { m_sourceOptions = sourceOptions; }
    virtual void SetDestOptions(TDestOptions *destOptions) { m_destOptions = destOptions; }
    virtual void SourceChanged() = 0;
    virtual void DestChanged() = 0;
    TSourceOptions *SourceOptions() const { return m_sourceOptions; }
    TDestOptions *DestOptions() const { return m_destOptions; }

private:
    TSourceOptions *m_sourceOptions = nullptr;
    TDestOptions *m_destOptions = nullptr;
};

// Set destinations map their columns per item, not on a page.
class TNullFieldMapController : public TFieldMapController
{
    QM_OBJECT(UFieldMapController, TNullFieldMapController)
public:
    void SourceChanged() override {}
    void DestChanged() override {}
};
