/*
 * Holds the default column type in one process-wide value, loaded from the per-user config file on
 * first use or set directly by a caller. Once Loaded is set, reads return the cached value until a
 * load or set replaces it.
 */
#include "database/UDBImportSettings.h"

#include "foundation/UException.h"
#include "foundation/UMyIniFile.h"
#include "foundation/USystemUtil.h"

#include <QFileInfo>

namespace {
struct TSetting
{
    bool Loaded = false;
    QString Value;
};

TSetting &Setting()
{
    // A function-local static, created on first use and shared by every caller.
    static TSetting setting;
    return setting;
}
} // namespace

QString TDBImportSettings::DefaultFieldType()
{
    if (!Setting().Loaded)
        Load();
    return Setting().Value;
}

void TDBImportSettings::Load()
{
    QString fileName;
    try {
        fileName = ConfigFileName();
    } catch (const EInOutError &) {
        // A per-user folder that cannot be made holds no config file either.
    }
    // An empty name from a failed folder lookup still marks the setting loaded with empty text, so
    // the lookup is not retried on every read.
    LoadFromFile(fileName);
}

void TDBImportSettings::LoadFromFile(const QString &fileName)
{
    QString value;
    if (!fileName.isEmpty() && QFileInfo::exists(fileName))
        value = TMyIniFile(fileName).ReadString(QStringLiteral("DBImport"),
                                                QStringLiteral("DefaultFieldType"), QString());
    SetDefaultFieldType(value);
}

void TDBImportSettings::SetDefaultFieldType(const QString &fieldType)
{
    Setting().Value = fieldType;
    Setting().Loaded = true;
}

QString TDBImportSettings::ConfigFileName()
{
    return USystemUtil::GetAppDataDir(QStringLiteral("Quillmere")) + QStringLiteral("config.ini");
}
