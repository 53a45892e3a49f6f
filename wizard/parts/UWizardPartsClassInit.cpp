#include "UWizardPartsClassInit.h"

#include "UQuerySourceOptions.h"
#include "URttiUtil.h"
#include "UTableDestOptions.h"
#include "UTableSourceOptions.h"

void UWizardPartsClassInit::RegisterClasses()
{
    TRttiUtil::RegisterClass<TTableSourceOptions>();
    TRttiUtil::RegisterClass<TQuerySourceOptions>();
    TRttiUtil::RegisterClass<TTableDestOptions>();
}
