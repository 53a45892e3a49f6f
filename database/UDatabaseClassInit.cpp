#include "database/UDatabaseClassInit.h"

#include "database/oracle/UOracleDBDictionary.h"
#include "database/oracle/UOracleDBHelper.h"
#include "database/oracle/UOracleDBLogonOption.h"
#include "database/oracle/UOracleTableCreator.h"
#include "foundation/URttiUtil.h"
#include "platform/oci/OracleUniProvider.h"

void UDatabaseClassInit::RegisterClasses()
{
    // In the order the kind's units are built; its logon form is the forms library's.
    OracleUniProvider::RegisterProvider();
    TRttiUtil::RegisterClass<TOracleDBLogonOption>();
    TRttiUtil::RegisterClass<TOracleTableCreator>();
    TRttiUtil::RegisterClass<TOracleDBHelper>();
    TRttiUtil::RegisterClass<TOracleDBDictionary>();
}
