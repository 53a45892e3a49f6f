// Quillmere: copies data from one Oracle database into another.

#include "app/UProgramEntry.h"
#include "app/UQuillmere.h"
#include "app/forms/UWindowEntry.h"
#include "database/UDatabaseClassInit.h"
#include "database/forms/UDatabaseFormsClassInit.h"
#include "engine/UEngineClassInit.h"

int main(int argc, char *argv[])
{
    UDatabaseClassInit::RegisterClasses();
    UEngineClassInit::RegisterClasses();
    UDatabaseFormsClassInit::RegisterClasses();
    return UProgramEntry::Run(argc, argv, &TQuillmere::Instance, &UWindowEntry::Start);
}
