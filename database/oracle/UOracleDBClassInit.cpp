#include "UOracleDBClassInit.h"

#include "OracleUniProvider.h"

void UOracleDBClassInit::RegisterClasses()
{
    // In this order, each as it is built: TOracleUniProvider, TOracleLogonForm,
    // TOracleDBLogonOption, TOracleTableCreator, TOracleDBHelper, TOracleDBDictionary.
    OracleUniProvider::RegisterProvider();
}
