/*
 * Registers the engine's classes by hand. RegisterClasses adds two Oracle classes to the RTTI
 * registry. RegisterFrameworkClasses hands two run classes to a session object factory through a
 * plain registrar.
 */
#include "engine/UEngineClassInit.h"

#include "engine/model/UConvertSessionObjectFactory.h"
#include "engine/model/UFrameworkClassRegistrar.h"
#include "engine/oracle/UOracleDateFormatParser.h"
#include "engine/oracle/UOracleWriter.h"
#include "engine/run/UConvertSessionExecutor.h"
#include "engine/run/ULogConvertOutputer.h"
#include "foundation/URttiUtil.h"

void UEngineClassInit::RegisterClasses()
{
    TRttiUtil::RegisterClass<TOracleWriter>();
    TRttiUtil::RegisterClass<TOracleDateFormatParser>();
}

void UEngineClassInit::RegisterFrameworkClasses(TConvertSessionObjectFactory &factory)
{
    TFrameworkClassRegistrar plain(factory);
    plain.Plain<TConvertSessionExecutor>();
    plain.Plain<TLogConvertOutputer>();
}
