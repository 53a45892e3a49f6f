#include "UOracleDBClassInit.h"

#include "UOracleDBDictionary.h"
#include "UOracleDBHelper.h"
#include "URttiUtil.h"

void UOracleDBClassInit::RegisterClasses()
{
    // In this order, each as it is built: TOracleUniProvider (registered by the Oracle
    // client provider's own registration call once that library links here),
    // TOracleLogonForm, TOracleDBLogonOption, TOracleTableCreator, TOracleDBHelper,
    // TOracleDBDictionary.
    TRttiUtil::RegisterClass<TOracleDBHelper>();
    TRttiUtil::RegisterClass<TOracleDBDictionary>();
}
