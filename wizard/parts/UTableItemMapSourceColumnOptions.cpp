#include "UTableItemMapSourceColumnOptions.h"

#include "UDBDictionary.h"
#include "UDBObjectFactory.h"
#include "UListValueText.h"
#include "UMyIniFile.h"
#include "UNItemSourceSetOptions.h"
#include "UPartObjects.h"
#include "URttiUtil.h"
#include "USchemaChoiceOptions.h"
#include "UStringList.h"

void TTableItemMapSourceColumnOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    TStringList names;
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
