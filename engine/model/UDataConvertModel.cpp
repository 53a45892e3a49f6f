#include "UDataConvertModel.h"

#include "UMyIniFile.h"

#include <QFileInfo>

void TDataConvertModel::SaveToFile(const QString &fileName, const QString &section) const
{
    TMyIniFile ini(QFileInfo(fileName).absoluteFilePath());
    SaveToIni(ini, section);
    ini.UpdateFile();
}

void TDataConvertModel::LoadFromFile(const QString &fileName, const QString &section)
{
    const TMyIniFile ini(QFileInfo(fileName).absoluteFilePath());
    LoadFromIni(ini, section);
}

QString TDataConvertModel::Description() const
{
    return QStringLiteral("DataConvertModel class ") + ClassName();
}
