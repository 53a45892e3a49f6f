#include "database/oracle/UOracleDBClassInit.h"

#include "database/oracle/UOracleDBDictionary.h"
#include "database/oracle/UOracleDBHelper.h"
#include "database/oracle/UOracleDBLogonOption.h"
#include "database/oracle/UOracleTableCreator.h"
#include "foundation/URttiUtil.h"
#include "platform/oci/OracleUniProvider.h"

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
