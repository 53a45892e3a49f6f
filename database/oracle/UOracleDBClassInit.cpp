#include "UOracleDBClassInit.h"

void UOracleDBClassInit::RegisterClasses()
{
    // In this order, each as it is built: TOracleUniProvider (registered by the Oracle
    // client provider's own registration call once that library links here),
    // TOracleLogonForm, TOracleDBLogonOption, TOracleTableCreator, TOracleDBHelper,
    // TOracleDBDictionary.
}
