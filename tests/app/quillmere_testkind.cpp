// quillmere-testkind: Quillmere on SQLite database files, so that session files, workspaces,
// SQL files and batch files run end to end on a machine without Oracle.

#include "SQLiteUniProvider.h"
#include "UProgramEntry.h"
#include "USqliteLogonForm.h"
#include "UTestKindEngine.h"
#include "UTestKindQuillmere.h"

int main(int argc, char *argv[])
{
    TSQLiteUniProvider::Register();
    UTestKind::RegisterEngineClasses();
    TSqliteLogonForm::Register();
    return UProgramEntry::Run(argc, argv, &TTestKindQuillmere::Instance);
}
