#pragma once
// The destination-schema page of the all-tables wizard: the target schema, whose change is
// a change of the destination set (the item map matches its tables again), and how its
// tables are written.

#include "wizard/forms/framework/UDestSetControllers.h"

#include <memory>

class TDestBatchDBController;
class TDestSchemaController;
class TSchemaContainOptions;

class TSchemaContainController final : public TDestSetContainController
{
    QM_OBJECT(USchemaContainController, TSchemaContainController)
public:
    TSchemaContainController();
    ~TSchemaContainController() override;
    void SetModel(TDataConvertModel *model) override;
    void InitUIForSubControllers() override;

    TSchemaContainOptions *Options() const { return m_options; }
    TDestSchemaController *SchemaController() const { return m_schemaController.get(); }
    TDestBatchDBController *BatchController() const { return m_batchController.get(); }

private:
    TSchemaContainOptions *m_options = nullptr;
    std::unique_ptr<TDestSchemaController> m_schemaController;
    std::unique_ptr<TDestBatchDBController> m_batchController;
};
