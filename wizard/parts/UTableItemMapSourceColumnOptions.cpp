/*
 * Loads the chosen source tables as the map's items and builds a select statement for one of them.
 * LoadFromIni tries three keys in turn; GetSelectSql asks the source database's dictionary, using
 * the schema chosen on the source set.
 */
#include "wizard/parts/UTableItemMapSourceColumnOptions.h"

#include "database/UDBDictionary.h"
#include "database/UDBObjectFactory.h"
#include "foundation/UMyIniFile.h"
#include "foundation/URttiUtil.h"
#include "foundation/UStringList.h"
#include "wizard/framework/UListValueText.h"
#include "wizard/framework/UNItemSourceSetOptions.h"
#include "wizard/parts/UPartObjects.h"
#include "wizard/parts/USchemaChoiceOptions.h"

void TTableItemMapSourceColumnOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    TStringList names;
    // The first key that gives names wins; a file with only "Tables" reads the two newer keys as
    // empty. When all three are empty, SetSourceItems gets an empty list.
    for (const QString &key :
         {QStringLiteral("SelectedItems"), QStringLiteral("SelectedTables"), QStringLiteral("Tables")}) {
        UListValueText::ReadCommaTextValue(ini.ReadString(section, key, QString()), names, false);
        if (!names.IsEmpty())
            break;
    }
    SetSourceItems(names);
}

QString TTableItemMapSourceColumnOptions::GetSelectSql(const QString &sourceItemName) const
{
    const auto *sourceSet = TRttiUtil::Cast<TNItemSourceSetOptions>(SourceSet());
    const auto *choice = TRttiUtil::Cast<TSchemaChoiceOptions>(sourceSet->ChoiceOptions());
    return UPartObjects::SourceDB().GetDBDictionary()->GetSelectSql(choice->GetSourceSchema(),
                                                                    sourceItemName);
}
