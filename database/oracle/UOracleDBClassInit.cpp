#include "UOracleDBClassInit.h"

#include "OracleUniProvider.h"
#include "UOracleDBDictionary.h"
#include "UOracleDBHelper.h"
#include "UOracleDBLogonOption.h"
#include "UOracleTableCreator.h"
#include "URttiUtil.h"

void UOracleDBClassInit::RegisterClasses()
{
    // In this order, each as it is built: TOracleUniProvider, TOracleLogonForm,
    // TOracleDBLogonOption, TOracleTableCreator, TOracleDBHelper, TOracleDBDictionary.
    OracleUniProvider::RegisterProvider();
    TRttiUtil::RegisterClass<TOracleDBLogonOption>();
    TRttiUtil::RegisterClass<TOracleTableCreator>();
    TRttiUtil::RegisterClass<TOracleDBHelper>();
    TRttiUtil::RegisterClass<TOracleDBDictionary>();
}
