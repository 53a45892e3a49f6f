/*
 * Binds the set controller's model and keeps it cast as destination set options.
 */
#include "wizard/forms/framework/UDestController.h"

#include "engine/model/UDestSetOptions.h"

void TDestSetController::SetModel(TDataConvertModel *model)
{
    TDataConvertController::SetModel(model);
    m_destSetOptions = TRttiUtil::Cast<TDestSetOptions>(model);
}
