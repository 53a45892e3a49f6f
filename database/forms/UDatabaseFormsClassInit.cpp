#include "database/forms/UDatabaseFormsClassInit.h"

#include "database/forms/UOracleLogonForm.h"
#include "foundation/forms/UFormClasses.h"

void UDatabaseFormsClassInit::RegisterClasses()
{
    UFormClasses::Register<TOracleLogonForm>();
}
