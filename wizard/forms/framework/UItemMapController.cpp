/*
 * The composite item-map controller for two sets makes its three column controllers through the
 * factory, registers them as sub-controllers, and gives each the same package and model. Init must
 * run before the UI and model binding, because those calls dereference the columns. Source and
 * destination changes fan out to the columns, and each ends with the field maps rebuilt.
 */
#include "wizard/forms/framework/UItemMapController.h"

#include "engine/model/UConvertSessionObjectFactory.h"
#include "engine/model/UConvertTypeOptions.h"
#include "wizard/forms/framework/UFormsObjects.h"
#include "wizard/forms/framework/UItemMapColumnConfig.h"
#include "wizard/forms/framework/UItemMapColumnControllers.h"
#include "wizard/forms/framework/UItemMapUIPackage.h"
#include "wizard/framework/UNToNItemMapOptions.h"

using UFormsObjects::Take;

TNToNItemMapController::TNToNItemMapController(const TConvertTypeOptions &typeOptions)
    : m_typeOptions(typeOptions)
{}

// The columns go before the base's list of them.
TNToNItemMapController::~TNToNItemMapController() = default;

// Once: the factory completes what it is asked for as that class, after its creator did.
void TNToNItemMapController::Init(TConvertSessionObjectFactory &factory)
{
    // A second Init keeps the first columns; only the source column is checked.
    if (m_sourceColumn != nullptr)
        return;
    m_sourceColumn = Take<TItemMapSourceColumnController>(
        factory.NewItemMapSourceColumnController(m_typeOptions.SourceType));
    m_destColumn =
        Take<TItemMapDestColumnController>(factory.NewItemMapDestColumnController(m_typeOptions.DestType));
    m_fieldsConfigColumn = Take<TItemMapFiledsConfigColumnController>(
        factory.NewItemMapFiledsConfigColumnController(m_typeOptions.DestType));
    AddSubController(m_sourceColumn.get());
    AddSubController(m_destColumn.get());
    AddSubController(m_fieldsConfigColumn.get());
}

void TNToNItemMapController::InitUIForSubControllers()
{
    m_package = PackageAs<TItemMapUIPackage>();
    BindSubControllers({{m_sourceColumn.get(), m_package},
                        {m_destColumn.get(), m_package},
                        {m_fieldsConfigColumn.get(), m_package}});
    // The numbers come from the destination controller, so the run page's grid output writes into
    // the columns this kind uses.
    TItemMapColumnConfig *config = m_package->ColumnConfig();
    config->SourceColumn = m_destColumn->SourceItemColumn();
    config->StateColumn = m_destColumn->StateColumn();
    config->RowsColumn = m_destColumn->RowsColumn();
    config->DestColumn = m_destColumn->DestItemColumn();
}

void TNToNItemMapController::SetModel(TDataConvertModel *model)
{
    TItemMapController::SetModel(model);
    m_itemMapOptions = TRttiUtil::Cast<TNToNItemMapOptions>(model);
    BindSubControllers(
        {{m_sourceColumn.get(), model}, {m_destColumn.get(), model}, {m_fieldsConfigColumn.get(), model}});
}

void TNToNItemMapController::SourceChanged()
{
    // The destination refresh and the field-map rebuild come after the refill, so both see the new
    // rows.
    m_sourceColumn->FillFromSourceSet();
    m_destColumn->RefreshDestView();
    m_fieldsConfigColumn->BuildDefaultFieldMaps();
}

void TNToNItemMapController::DestChanged(QObject *sender)
{
    m_destColumn->DestSetChanged(sender);
    m_fieldsConfigColumn->BuildDefaultFieldMaps();
}

void TNToNItemMapController::AfterConvert()
{
    // After a run, only the destination column acts.
    m_destColumn->ResolveNewItems();
}
