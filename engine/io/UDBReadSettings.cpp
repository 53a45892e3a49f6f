/*
 * Holds the fetch-row count in one function-local static that is loaded once. ReadBuffer calls
 * Load on first use, Load finds the per-user file and passes it to LoadFromFile, and each path
 * ends in SetReadBuffer, which sets Loaded so later calls skip the file.
 */
#include "engine/io/UDBReadSettings.h"

#include "foundation/UException.h"
#include "foundation/UMyIniFile.h"
#include "foundation/USystemUtil.h"

#include <QFileInfo>

namespace {
const int DefaultReadBuffer = 50;

struct TSetting
{
    bool Loaded = false;
    int Rows = DefaultReadBuffer;
};

TSetting &Setting()
{
    static TSetting setting;
    return setting;
}
} // namespace

int TDBReadSettings::ReadBuffer()
{
    if (!Setting().Loaded)
        Load();
    return Setting().Rows;
}

void TDBReadSettings::Load()
{
    QString fileName;
    try {
        fileName = ConfigFileName();
    } catch (const EInOutError &) {
        // A per-user folder that cannot be made holds no config file either.
    }
    // An empty name from a failed lookup gives 50.
    LoadFromFile(fileName);
}

void TDBReadSettings::LoadFromFile(const QString &fileName)
{
    int rows = DefaultReadBuffer;
    if (!fileName.isEmpty() && QFileInfo::exists(fileName)) {
        const TMyIniFile ini(fileName);
        rows = ini.ReadInteger(QStringLiteral("DBRead"), QStringLiteral("ReadBuffer"), DefaultReadBuffer);
        // Exactly 50 under DBRead counts as unset, so an explicit 50 there still yields Unload's
        // value, for example 200.
        if (rows == DefaultReadBuffer)
            rows = ini.ReadInteger(QStringLiteral("Unload"), QStringLiteral("ReadBuffer"), DefaultReadBuffer);
    }
    SetReadBuffer(rows);
}

void TDBReadSettings::SetReadBuffer(int rows)
{
    Setting().Rows = rows;
    Setting().Loaded = true;
}

QString TDBReadSettings::ConfigFileName()
{
    return USystemUtil::GetAppDataDir(QStringLiteral("Quillmere")) + QStringLiteral("config.ini");
}
