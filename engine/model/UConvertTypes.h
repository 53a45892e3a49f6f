#pragma once
// Rules on source and destination type names that the factory, the wizards and the run
// share: a type that holds "Set" is a set of items of the type before it.

#include <QString>

namespace UConvertTypes {
// Case-sensitive: "TableSet" is a set, "tableset" is not.
bool IsSetType(const QString &type);
// "TableSet" gives "Table"; a type without "Set" gives the empty text.
QString SetTypeToItemType(const QString &type);
// The plural word of a set type in messages and summaries: "tables", "collections" or
// "files".
QString GetItemWord(const QString &setType);
} // namespace UConvertTypes
