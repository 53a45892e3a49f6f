/*
 * Registers the kind's writer and date parser after its database classes, so one call readies
 * everything the engine tests of the kind need.
 */
#include "tests/testkind/engine/UTestKindEngine.h"

#include "foundation/URttiUtil.h"
#include "tests/testkind/UTestKind.h"
#include "tests/testkind/engine/USqliteDateFormatParser.h"
#include "tests/testkind/engine/USqliteWriter.h"

void UTestKind::RegisterEngineClasses()
{
    RegisterDatabaseClasses();
    TRttiUtil::RegisterClass<TSqliteWriter>();
    TRttiUtil::RegisterClass<TSqliteDateFormatParser>();
}
