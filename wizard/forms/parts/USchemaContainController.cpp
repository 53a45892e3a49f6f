/*
 * Joins a destination-schema sub-controller and a batch sub-controller under one destination-set
 * page. Each is bound to its slice of the options in SetModel and to its package part in
 * InitUIForSubControllers. Only the schema controller's changes are passed up, through
 * ViewChanged.
 */
#include "wizard/forms/parts/USchemaContainController.h"

#include "wizard/forms/parts/UDestBatchDBController.h"
#include "wizard/forms/parts/USchemaContainUIPackage.h"
#include "wizard/forms/parts/UTableDestController.h"
#include "wizard/forms/parts/UTableDestUIPackage.h"
#include "wizard/parts/UDestBatchDBOptions.h"
#include "wizard/parts/UDestSchemaOptions.h"
#include "wizard/parts/USchemaContainOptions.h"

TSchemaContainController::TSchemaContainController()
    : m_schemaController(std::make_unique<TDestSchemaController>()),
      m_batchController(std::make_unique<TDestBatchDBController>())
{
    // No OnChange is set here for the batch controller, so only schema edits reach ViewChanged
    // from this constructor.
    m_schemaController->OnChange = [this](QObject *sender) { ViewChanged(sender); };
    AddSubController(m_schemaController.get());
    AddSubController(m_batchController.get());
}

TSchemaContainController::~TSchemaContainController() = default;

void TSchemaContainController::SetModel(TDataConvertModel *model)
{
    // The base stores the model first; the cast options are then split between the two
    // sub-controllers.
    TDestSetContainController::SetModel(model);
    m_options = TRttiUtil::Cast<TSchemaContainOptions>(model);
    BindSubControllers({{m_schemaController.get(), m_options->DestSchemaOptions()},
                        {m_batchController.get(), m_options->BatchOptions()}});
}

void TSchemaContainController::InitUIForSubControllers()
{
    auto *package = PackageAs<TSchemaContainUIPackage>();
    BindSubControllers({{m_schemaController.get(), package->SchemaPackage()},
                        {m_batchController.get(), package->BatchPackage()}});
}
