#include "UDestBatchDBOptions.h"

#include "UMyIniFile.h"
#include "URttiUtil.h"

void TDestBatchDBOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    ini.WriteString(section, QStringLiteral("LoadType"), LoadType);
}

void TDestBatchDBOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    LoadType = ini.ReadString(section, QStringLiteral("LoadType"), QString());
    if (LoadType == QLatin1String("0"))
        LoadType = QStringLiteral("Replace");
    else if (LoadType == QLatin1String("1"))
        LoadType = QStringLiteral("Append");
}

bool TDestBatchDBOptions::SameAs(const TDataConvertModel &other) const
{
    return LoadType == TRttiUtil::Cast<const TDestBatchDBOptions>(&other)->LoadType;
}
