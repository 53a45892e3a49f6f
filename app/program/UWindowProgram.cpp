// The program's window path, a module of its own beside the executable: the window libraries
// and everything they need come in with it, so a command-line run never loads Qt's widgets,
// its GUI library or the thirty libraries behind them. The module holds the whole program once
// more, with its own registries; the executable only hands it the arguments, so nothing passes
// between the two copies.

#include "app/UProgramEntry.h"
#include "app/UQuillmere.h"
#include "app/forms/UWindowEntry.h"
#include "database/UDatabaseClassInit.h"
#include "database/forms/UDatabaseFormsClassInit.h"
#include "engine/UEngineClassInit.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT int QuillmereWindowMain(int *argc, char **argv)
{
    UDatabaseClassInit::RegisterClasses();
    UEngineClassInit::RegisterClasses();
    UDatabaseFormsClassInit::RegisterClasses();
    return UProgramEntry::Run(*argc, argv, &TQuillmere::Instance, &UWindowEntry::Start);
}
