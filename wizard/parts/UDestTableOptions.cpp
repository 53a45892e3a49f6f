#include "wizard/parts/UDestTableOptions.h"

#include "foundation/UMyIniFile.h"
#include "foundation/URttiUtil.h"

#include <QStringList>

#include <algorithm>

namespace {
const QString DestTableKey = QStringLiteral("DestTable");
const QString OldTableKey = QStringLiteral("Table");
const QString LoadTypeKey = QStringLiteral("LoadType");
const QString UpdateKeyKey = QStringLiteral("UpdateKey");
const QString SaveToSqlFileKey = QStringLiteral("SaveToSqlFile");
const QString SqlToSqlEncodingKey = QStringLiteral("SqlToSqlEncoding");

// The stored number of a load type is its position here.
const QStringList LoadTypes = {QStringLiteral("Append"), QStringLiteral("Replace"), QStringLiteral("Update"),
                               QStringLiteral("Upsert")};
} // namespace

void TDestTableOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    ini.WriteString(section, DestTableKey, DestTable);
    if (LoadType.isEmpty())
        LoadType = QStringLiteral("Replace");
    const qsizetype loadTypeNumber = LoadTypes.indexOf(LoadType);
    if (loadTypeNumber >= 0)
        ini.WriteInteger(section, LoadTypeKey, static_cast<int>(loadTypeNumber));
    if (UsesUpdateKey())
        ini.WriteString(section, UpdateKeyKey, UpdateKey);
    ini.WriteString(section, SaveToSqlFileKey, SaveToSqlFile);
    ini.WriteString(section, SqlToSqlEncodingKey, SqlToSqlEncoding);
}

void TDestTableOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    DestTable = ini.ReadString(section, DestTableKey, QString());
    if (DestTable.isEmpty())
        DestTable = ini.ReadString(section, OldTableKey, QString());
    // Another load type must not quietly become an append.
    const QString loadType = ini.ReadString(section, LoadTypeKey, QString()).trimmed();
    InvalidLoadType.clear();
    bool isNumber = false;
    const int loadTypeNumber = loadType.toInt(&isNumber);
    if (loadType.isEmpty())
        LoadType = LoadTypes.first();
    else if (isNumber && loadTypeNumber >= 0 && loadTypeNumber < LoadTypes.size())
        LoadType = LoadTypes.at(loadTypeNumber);
    else if (const auto found = std::find_if(LoadTypes.cbegin(), LoadTypes.cend(),
                                             [&](const QString &name) {
                                                 return name.compare(loadType, Qt::CaseInsensitive) == 0;
                                             });
             found != LoadTypes.cend())
        LoadType = *found;
    else
        InvalidLoadType = loadType;
    UpdateKey = ini.ReadString(section, UpdateKeyKey, QString());
    SaveToSqlFile = ini.ReadString(section, SaveToSqlFileKey, QString());
    SqlToSqlEncoding = ini.ReadString(section, SqlToSqlEncodingKey, QString());
}

bool TDestTableOptions::SameAs(const TDataConvertModel &other) const
{
    const auto *options = TRttiUtil::Cast<const TDestTableOptions>(&other);
    return DestTable == options->DestTable && LoadType == options->LoadType &&
           UpdateKey == options->UpdateKey && SaveToSqlFile == options->SaveToSqlFile &&
           SqlToSqlEncoding == options->SqlToSqlEncoding;
}

bool TDestTableOptions::UsesUpdateKey() const
{
    return LoadType == QLatin1String("Update") || LoadType == QLatin1String("Upsert");
}
