/*
 * Writes the row selection (type text, rows to load, rows to skip) as three keys of one section
 * and reads it back with an empty type and zero counts as defaults. SameAs compares all three
 * fields. IsRowWindow is the only place here that reads the type text.
 */
#include "engine/model/UConvertRowsSelectOptions.h"

#include "foundation/UMyIniFile.h"
#include "foundation/URttiUtil.h"

void TConvertRowsSelectOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    ini.WriteString(section, QStringLiteral("LoadRowsType"), LoadRowsType);
    ini.WriteInteger(section, QStringLiteral("LoadRows"), LoadRows);
    ini.WriteInteger(section, QStringLiteral("SkipRows"), SkipRows);
}

void TConvertRowsSelectOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    LoadRowsType = ini.ReadString(section, QStringLiteral("LoadRowsType"), QString());
    LoadRows = ReadCount(ini, section, QStringLiteral("LoadRows"), 0);
    SkipRows = ReadCount(ini, section, QStringLiteral("SkipRows"), 0);
}

bool TConvertRowsSelectOptions::SameAs(const TDataConvertModel &other) const
{
    const auto *options = TRttiUtil::Cast<const TConvertRowsSelectOptions>(&other);
    return LoadRowsType == options->LoadRowsType && LoadRows == options->LoadRows &&
           SkipRows == options->SkipRows;
}

bool TConvertRowsSelectOptions::IsRowWindow() const
{
    // "part", "Part" and "PART" all give true; "All", an empty text or any other text gives false,
    // so no window is used.
    return LoadRowsType.compare(QLatin1String("part"), Qt::CaseInsensitive) == 0;
}
