/*
 * Stores a query's SQL text under one key, with its line breaks encoded so the text fits on one
 * line, and decodes them again on load. Two objects are equal when their texts match after
 * trimming and normalising the line breaks.
 */
#include "wizard/parts/USourceQueryOptions.h"

#include "engine/model/USessionFileText.h"
#include "foundation/UMyIniFile.h"
#include "foundation/URttiUtil.h"
#include "foundation/UStringUtil.h"

namespace {
const QString SqlKey = QStringLiteral("Sql");

// For example, "select 1\n" and " select 1\r\n" both become "select 1" and compare equal.
QString Compared(const QString &sql)
{
    return USessionFileText::NormalizeLineBreaks(UStringUtil::Trim(sql));
}
} // namespace

void TSourceQueryOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    ini.WriteString(section, SqlKey, USessionFileText::EncodeLineBreaks(Sql));
}

void TSourceQueryOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    Sql = USessionFileText::DecodeLineBreaks(ini.ReadString(section, SqlKey, QString()));
}

bool TSourceQueryOptions::SameAs(const TDataConvertModel &other) const
{
    return Compared(Sql) == Compared(TRttiUtil::Cast<const TSourceQueryOptions>(&other)->Sql);
}
