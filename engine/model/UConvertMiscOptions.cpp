/*
 * Writes the run's error tolerance and log file name as two keys of one ini section, reads them
 * back with 50 errors and an empty log name as defaults, and compares two such option sets key by
 * key.
 */
#include "engine/model/UConvertMiscOptions.h"

#include "foundation/UMyIniFile.h"
#include "foundation/URttiUtil.h"

void TConvertMiscOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    ini.WriteInteger(section, QStringLiteral("ErrorsToAllow"), ErrorsToAllow);
    ini.WriteString(section, QStringLiteral("LogFile"), LogFile);
}

void TConvertMiscOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    ErrorsToAllow = ReadCount(ini, section, QStringLiteral("ErrorsToAllow"), 50);
    LogFile = ini.ReadString(section, QStringLiteral("LogFile"), QString());
}

bool TConvertMiscOptions::SameAs(const TDataConvertModel &other) const
{
    // The other model is taken as the same class; the session compares its models pairwise in
    // matching positions.
    const auto *options = TRttiUtil::Cast<const TConvertMiscOptions>(&other);
    return ErrorsToAllow == options->ErrorsToAllow && LogFile == options->LogFile;
}
