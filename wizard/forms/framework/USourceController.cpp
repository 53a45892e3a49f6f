/*
 * Keeps the source-set controller's typed view of its model and forwards an item choice to its
 * part controller.
 */
#include "wizard/forms/framework/USourceController.h"

#include "engine/model/USourceSetOptions.h"

void TSourceSetController::SetModel(TDataConvertModel *model)
{
    TDataConvertController::SetModel(model);
    m_sourceSetOptions = TRttiUtil::Cast<TSourceSetOptions>(model);
}

void TSourceSetController::SetSourceItem(const QString &itemName)
{
    // With no part controller set, the item name is dropped.
    if (m_sourceController != nullptr)
        m_sourceController->SetSourceItem(itemName);
}
