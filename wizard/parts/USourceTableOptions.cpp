/*
 * Stores the chosen source table name under one key, and reads an older key when that one is
 * empty. Objects are compared by the table name alone; SchemaName and ShowViews are neither saved
 * nor compared.
 */
#include "wizard/parts/USourceTableOptions.h"

#include "foundation/UMyIniFile.h"
#include "foundation/URttiUtil.h"

namespace {
const QString SourceTableKey = QStringLiteral("SourceTable");
const QString OldTableKey = QStringLiteral("Table");
} // namespace

void TSourceTableOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    ini.WriteString(section, SourceTableKey, TableName);
}

void TSourceTableOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    TableName = ini.ReadString(section, SourceTableKey, QString());
    if (TableName.isEmpty())
        TableName = ini.ReadString(section, OldTableKey, QString());
}

bool TSourceTableOptions::SameAs(const TDataConvertModel &other) const
{
    return TableName == TRttiUtil::Cast<const TSourceTableOptions>(&other)->TableName;
}
