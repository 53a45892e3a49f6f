// Quillmere: copies data from one Oracle database into another.

#include "app/UQuillmere.h"
#include "app/UProgramEntry.h"
#include "app/forms/UWindowEntry.h"
#include "database/forms/UDatabaseFormsClassInit.h"
#include "database/oracle/UOracleDBClassInit.h"
#include "engine/oracle/UOracleConvertClassInit.h"

int main(int argc, char *argv[])
{
    UOracleDBClassInit::RegisterClasses();
    UOracleConvertClassInit::RegisterClasses();
    UDatabaseFormsClassInit::RegisterClasses();
    return UProgramEntry::Run(argc, argv, &TQuillmere::Instance, &UWindowEntry::Start);
}
