#pragma once
// The source-items page of the set wizards: the person picks a source schema and ticks the
// tables (and, when asked, views) to copy. A new schema offers all its tables ticked; the
// ticks themselves tell nobody until the page is saved on Next.

#include "wizard/forms/framework/UDataConvertController.h"

#include <memory>

class TSchemaChoiceOptions;
class TSchemaChoiceUIPackage;
class TSourceItemsOptions;
class TSourceItemsUIPackage;
class TSourceSchemaController;
class TStringList;

class TSourceItemsView final : public TDataConvertView
{
    QM_OBJECT(USchemaChoiceController, TSourceItemsView)
public:
    explicit TSourceItemsView(TSourceItemsUIPackage &package);
    // "Please select items." when no row is ticked.
    bool Validate() override;
    // One ticked row per name.
    void FillItems(const TStringList &names);
    // Each row ticked exactly when its name is among the names (with case).
    void SetCheckedItems(const TStringList &names);
    std::unique_ptr<TStringList> GetCheckedItems() const;
    void SelectAll(bool checked);
    // The table's rows in a new source SQL window (the "..." of a row).
    void ShowData(int row) const;
    // The schema the rows are tables of.
    QString SchemaName;

private:
    TSourceItemsUIPackage &m_package;
};

class TSourceItemsController final : public TDataConvertController
{
    QM_OBJECT(USchemaChoiceController, TSourceItemsController)
public:
    void DoSaveSessionOptions() override;
    void DoLoadSessionOptions() override;
    void BindUIPackage() override;
    void SetModel(TDataConvertModel *model) override;
    void FillItems(const QString &schemaName, const TStringList &names);
    TSourceItemsView *ItemsView() const { return m_view; }

private:
    TSourceItemsOptions *m_options = nullptr;
    TSourceItemsView *m_view = nullptr;
};

class TSchemaChoiceController final : public TDataConvertController
{
    QM_OBJECT(USchemaChoiceController, TSchemaChoiceController)
public:
    // Schema first, then the items.
    TSchemaChoiceController();
    ~TSchemaChoiceController() override;
    // The grid shows the candidates of the schema just loaded, before the items tick theirs.
    void DoLoadSessionOptions() override;
    void SetModel(TDataConvertModel *model) override;
    void InitUIForSubControllers() override;

    TSchemaChoiceOptions *Options() const { return m_options; }
    TSourceSchemaController *SchemaController() const { return m_schemaController.get(); }
    TSourceItemsController *ItemsController() const { return m_itemsController.get(); }

private:
    // Only once both the package and the model are there.
    void FillItems();
    // The new schema's tables, all ticked; the change goes no further.
    void SchemaChanged();

    TSchemaChoiceOptions *m_options = nullptr;
    TSchemaChoiceUIPackage *m_package = nullptr;
    std::unique_ptr<TSourceSchemaController> m_schemaController;
    std::unique_ptr<TSourceItemsController> m_itemsController;
};
