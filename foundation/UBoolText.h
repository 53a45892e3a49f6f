#pragma once
// A boolean kept as text is read by the rule of the place that keeps it, and by that rule
// only: a source that two units read would otherwise read two ways. Plain session-file and
// config keys ("1" or "0", any whole number other than 0 true) are TMyIniFile::ReadBool's.

#include <QString>

namespace UBoolText {
// The platform's reading of a value: "True" or "False" in any case, or a number, true unless
// it is 0; blanks around the text do not count. False when the text is neither; `value` then
// keeps what it held.
bool TryRead(const QString &text, bool &value);
// The same, `otherwise` for a text that is neither.
bool ReadOr(const QString &text, bool otherwise);
// The same, for a text that must hold a boolean: one that is neither raises EConvertError
// "'<text>' is not a valid boolean value".
bool Read(const QString &text);

// The flags inside list values (the field-map line, the table maps, the item checks):
// written "-1" or "0" and read as a value that must hold a boolean, so "True" and "False"
// from a hand-written session read too and a typing slip is refused, not taken as false.
QString ListPart(bool value);
bool ReadListPart(const QString &text);

// The flags of a table definition (not null, primary key, auto increment, invisible): written
// "-1" or "0"; "-1" or "true" in any case is true, any other text and a missing entry false.
QString CatalogFlag(bool value);
bool ReadCatalogFlag(const QString &text);
} // namespace UBoolText
