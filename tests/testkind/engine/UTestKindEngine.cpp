#include "UTestKindEngine.h"

#include "URttiUtil.h"
#include "USqliteDateFormatParser.h"
#include "USqliteWriter.h"
#include "UTestKind.h"

void UTestKind::RegisterEngineClasses()
{
    RegisterDatabaseClasses();
    TRttiUtil::RegisterClass<TSqliteWriter>();
    TRttiUtil::RegisterClass<TSqliteDateFormatParser>();
}
