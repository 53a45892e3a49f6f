#include "wizard/parts/UDestBatchDBOptions.h"

#include "foundation/UException.h"
#include "foundation/UMyIniFile.h"
#include "foundation/URttiUtil.h"
#include "foundation/UStringUtil.h"

#include <QStringList>

namespace {
const QStringList HonouredLoadTypes{QStringLiteral("Replace"), QStringLiteral("Append"),
                                    QStringLiteral("Struct Only")};
} // namespace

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

void TDestBatchDBOptions::CheckBeforeRun() const
{
    if (UStringUtil::Trim(LoadType).isEmpty() || HonouredLoadTypes.contains(LoadType, Qt::CaseInsensitive))
        return;
    throw EConvertError(
        QStringLiteral("Invalid value of LoadType: \"%1\" (Replace, Append or Struct Only)").arg(LoadType));
}

QString TDestBatchDBOptions::RunLoadType() const
{
    for (const QString &honoured : HonouredLoadTypes)
        if (LoadType.compare(honoured, Qt::CaseInsensitive) == 0)
            return honoured;
    return LoadType;
}
