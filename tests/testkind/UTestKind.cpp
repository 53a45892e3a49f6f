/*
 * Registers the four database classes of the Sqlite test kind with the class registry; the
 * engine's registration calls this first, so either entry point readies them.
 */
#include "tests/testkind/UTestKind.h"

#include "foundation/URttiUtil.h"
#include "tests/testkind/USqliteDBDictionary.h"
#include "tests/testkind/USqliteDBHelper.h"
#include "tests/testkind/USqliteDBLogonOption.h"
#include "tests/testkind/USqliteTableCreator.h"

void UTestKind::RegisterDatabaseClasses()
{
    TRttiUtil::RegisterClass<TSqliteDBHelper>();
    TRttiUtil::RegisterClass<TSqliteDBDictionary>();
    TRttiUtil::RegisterClass<TSqliteDBLogonOption>();
    TRttiUtil::RegisterClass<TSqliteTableCreator>();
}
