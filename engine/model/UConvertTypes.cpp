/*
 * Classifies type names by whether they contain "Set", case-sensitively, and picks the plural item
 * word for messages.
 */
#include "engine/model/UConvertTypes.h"

#include "foundation/UStringUtil.h"

namespace {
const QString SetWord = QStringLiteral("Set");
}

bool UConvertTypes::IsSetType(const QString &type)
{
    return type.contains(SetWord);
}

QString UConvertTypes::SetTypeToItemType(const QString &type)
{
    return UStringUtil::TextBefore(type, SetWord);
}

QString UConvertTypes::GetItemWord(const QString &setType)
{
    if (setType == QLatin1String("TableSet"))
        return QStringLiteral("tables");
    if (setType == QLatin1String("MongoCollectionSet"))
        return QStringLiteral("collections");
    // Every other set type, and any non-set type, falls back to "files".
    return QStringLiteral("files");
}
