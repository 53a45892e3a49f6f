#include "UOracleConvertClassInit.h"

#include "UOracleDateFormatParser.h"
#include "UOracleWriter.h"
#include "URttiUtil.h"

void UOracleConvertClassInit::RegisterClasses()
{
    TRttiUtil::RegisterClass<TOracleWriter>();
    TRttiUtil::RegisterClass<TOracleDateFormatParser>();
}
