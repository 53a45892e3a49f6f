// quillmere-testkind: Quillmere on SQLite database files, so that session files, workspaces,
// SQL files and batch files run end to end on a machine without Oracle.

#include "app/UProgramEntry.h"
#include "app/forms/UWindowEntry.h"
#include "platform/sqlite/SQLiteUniProvider.h"
#include "tests/app/UTestKindQuillmere.h"
#include "tests/testkind/engine/UTestKindEngine.h"
#include "tests/testkind/forms/USqliteLogonForm.h"

int main(int argc, char *argv[])
{
    TSQLiteUniProvider::Register();
    UTestKind::RegisterEngineClasses();
    TSqliteLogonForm::Register();
    return UProgramEntry::Run(argc, argv, &TTestKindQuillmere::Instance, &UWindowEntry::Start);
}
