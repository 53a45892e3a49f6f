#pragma once
// The preview of the summary page: up to ten sample rows of the current source under the
// destination field names, so the person sees which value goes where before the run.
// Sessions whose destination is not one table have the null preview.

#include "wizard/forms/framework/UDataConvertController.h"
#include "wizard/forms/framework/UUIPackage.h"

class QTableWidget;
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

class TNullPreviewController final : public TPreviewController
{
    QM_OBJECT(UPreviewController, TNullPreviewController)
public:
    void SelectField(int column) override {}
    void SourceChanged() override {}
    void FieldMapChanged(QObject *sender) override {}
};

class TGridPreviewUIPackage final : public TPartUIPackage
{
    QM_OBJECT(UPreviewController, TGridPreviewUIPackage)
public:
    void Bind(QWidget *form) override;
    QTableWidget *grdPreview = nullptr;
};

// Grid column c + 1 shows source column c; a column the map leaves out is shown zero wide.
class TGridPreviewController final : public TPreviewController
{
    QM_OBJECT(UPreviewController, TGridPreviewController)
public:
    void BindUIPackage() override;
    void DoLoadSessionOptions() override;
    void SelectField(int column) override;
    void SourceChanged() override;
    void FieldMapChanged(QObject *sender) override;
    QTableWidget *Grid() const { return m_grid; }

private:
    void FillHeader();
    void FillData();
    void HideUnmapped();
    void SetHeader(int sourceColumn);

    QTableWidget *m_grid = nullptr;
};
