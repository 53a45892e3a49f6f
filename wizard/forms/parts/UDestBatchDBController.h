#pragma once
// How every table of an all-tables copy is written: the import-type radio group of the
// destination-schema page ("Replace", "Append", "Struct Only").

#include "wizard/forms/framework/UDataConvertController.h"
#include "wizard/forms/framework/UUIPackage.h"

class QGroupBox;
class QRadioButton;
class TDestBatchDBOptions;

class TDestBatchDBUIPackage final : public TPartUIPackage
{
    QM_OBJECT(UDestBatchDBController, TDestBatchDBUIPackage)
public:
    // "rgConvertType" is required.
    void Bind(QWidget *form) override;
    QGroupBox *rgConvertType = nullptr;
};

class TDestBatchDBView final : public TDataConvertView
{
    QM_OBJECT(UDestBatchDBController, TDestBatchDBView)
public:
    explicit TDestBatchDBView(TDestBatchDBUIPackage &package);
    // The text of the chosen item; empty when none is chosen.
    QString GetLoadType() const;
    // Chooses the item of that text; a text no item has leaves none chosen.
    void SetLoadType(const QString &loadType);

private:
    QList<QRadioButton *> Items() const;

    TDestBatchDBUIPackage &m_package;
};

class TDestBatchDBController final : public TDataConvertController
{
    QM_OBJECT(UDestBatchDBController, TDestBatchDBController)
public:
    void DoSaveSessionOptions() override;
    void DoLoadSessionOptions() override;
    void BindUIPackage() override;
    void SetModel(TDataConvertModel *model) override;
    TDestBatchDBView *BatchView() const { return m_view; }

private:
    TDestBatchDBOptions *m_options = nullptr;
    TDestBatchDBView *m_view = nullptr;
};
