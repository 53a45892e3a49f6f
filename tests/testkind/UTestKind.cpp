#include "UTestKind.h"

#include "URttiUtil.h"
#include "USqliteDBDictionary.h"
#include "USqliteDBHelper.h"
#include "USqliteDBLogonOption.h"
#include "USqliteTableCreator.h"

void UTestKind::RegisterDatabaseClasses()
{
    TRttiUtil::RegisterClass<TSqliteDBHelper>();
    TRttiUtil::RegisterClass<TSqliteDBDictionary>();
    TRttiUtil::RegisterClass<TSqliteDBLogonOption>();
    TRttiUtil::RegisterClass<TSqliteTableCreator>();
}
