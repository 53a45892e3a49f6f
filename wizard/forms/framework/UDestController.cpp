#include "UDestController.h"

#include "UDestSetOptions.h"

void TDestSetController::SetModel(TDataConvertModel *model)
{
    TDataConvertController::SetModel(model);
    m_destSetOptions = TRttiUtil::Cast<TDestSetOptions>(model);
}
