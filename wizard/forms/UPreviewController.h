#pragma once
// The preview part's controller base, as far as the view configuration drives it; the
// preview grid comes with the preview page.

#include "UDataConvertController.h"

class TDestOptions;
class TSourceOptions;

class TPreviewController : public TDataConvertController
{
    QM_OBJECT(UPreviewController, TPreviewController)
public:
    void SetSourceOptions(TSourceOptions *sourceOptions) { m_sourceOptions = sourceOptions; }
    void SetDestOptions(TDestOptions *destOptions) { m_destOptions = destOptions; }
    virtual void SelectField(int column) = 0;
    virtual void SourceChanged() = 0;
    virtual void FieldMapChanged(QObject *sender) = 0;
    TSourceOptions *SourceOptions() const { return m_sourceOptions; }
    TDestOptions *DestOptions() const { return m_destOptions; }

private:
    TSourceOptions *m_sourceOptions = nullptr;
    TDestOptions *m_destOptions = nullptr;
};

class TNullPreviewController : public TPreviewController
{
    QM_OBJECT(UPreviewController, TNullPreviewController)
public:
    void SelectField(int column) override {}
    void SourceChanged() override {}
    void FieldMapChanged(QObject *sender) override {}
};
