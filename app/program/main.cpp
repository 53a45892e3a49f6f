// Quillmere: copies data from one Oracle database into another.

#include "UDatabaseFormsClassInit.h"
#include "UOracleConvertClassInit.h"
#include "UOracleDBClassInit.h"
#include "UProgramEntry.h"
#include "UQuillmere.h"

int main(int argc, char *argv[])
{
    UOracleDBClassInit::RegisterClasses();
    UOracleConvertClassInit::RegisterClasses();
    UDatabaseFormsClassInit::RegisterClasses();
    return UProgramEntry::Run(argc, argv, &TQuillmere::Instance);
}
