#include "tests/testkind/TSqliteFixture.h"

#include "platform/sqlite/SQLiteUniProvider.h"
#include "tests/testkind/UTestKind.h"

void TSqliteFixture::Open(const QString &fileName)
{
    TSQLiteUniProvider::Register();
    UTestKind::RegisterDatabaseClasses();
    Connection.ProviderName = QStringLiteral("SQLite");
    Connection.Database = m_folder.filePath(fileName);
    Connection.SpecificOptions.SetValues(QStringLiteral("ForceCreateDatabase"), QStringLiteral("True"));
    Connection.SetTraceHook([this](const TDacTraceEvent &event) {
        if (event.EventKind == TDacTraceEvent::teExecute)
            Statements.push_back(event);
    });
    Connection.Connect();
}
