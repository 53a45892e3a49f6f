#include "tests/testkind/TSqliteFixture.h"

#include "platform/sqlite/SQLiteUniProvider.h"
#include "tests/support/TSqliteFile.h"
#include "tests/testkind/UTestKind.h"

void TSqliteFixture::Open(const QString &fileName)
{
    TSQLiteUniProvider::Register();
    UTestKind::RegisterDatabaseClasses();
    Connection.SetTraceHook([this](const TDacTraceEvent &event) {
        if (event.EventKind == TDacTraceEvent::teExecute)
            Statements.push_back(event);
    });
    TSqliteFile::Open(Connection, m_folder.filePath(fileName));
}
