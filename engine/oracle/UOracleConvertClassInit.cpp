#include "engine/oracle/UOracleConvertClassInit.h"

#include "engine/oracle/UOracleDateFormatParser.h"
#include "engine/oracle/UOracleWriter.h"
#include "foundation/URttiUtil.h"

void UOracleConvertClassInit::RegisterClasses()
{
    TRttiUtil::RegisterClass<TOracleWriter>();
    TRttiUtil::RegisterClass<TOracleDateFormatParser>();
}
