#include "wizard/parts/UDestSchemaOptions.h"

#include "database/UDBDictionary.h"
#include "database/UDBObjectFactory.h"
#include "foundation/UMyIniFile.h"
#include "foundation/URttiUtil.h"
#include "wizard/parts/UPartObjects.h"

namespace {
const QString DestSchemaKey = QStringLiteral("DestSchema");
const QString OldSchemaKey = QStringLiteral("Schema");
} // namespace

TDestSchemaOptions::TDestSchemaOptions()
{
    if (!MadeForLoad())
        DestSchema = UPartObjects::TargetDB().GetDBDictionary()->GetCurrentSchema();
}

void TDestSchemaOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    ini.WriteString(section, DestSchemaKey, DestSchema);
}

void TDestSchemaOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    DestSchema = ini.ReadString(section, DestSchemaKey, QString());
    if (DestSchema.isEmpty())
        DestSchema = ini.ReadString(section, OldSchemaKey, QString());
}

bool TDestSchemaOptions::SameAs(const TDataConvertModel &other) const
{
    return DestSchema == TRttiUtil::Cast<const TDestSchemaOptions>(&other)->DestSchema;
}
