#pragma once
// The alias names of the Oracle client's tnsnames.ora for the logon form's alias box.

#include <QString>

class TStringList;

namespace UGetOCIAliases {
// folder + separator + fileName, unless the folder is empty or already ends in a separator.
QString JoinPath(const QString &folder, const QString &fileName);
// Replaces the list by the aliases of the client's tnsnames.ora; leaves it untouched when
// no client folder is known. Never raises: a faulty file yields the aliases before the fault.
void GetOCIAliases(TStringList &list);
// The aliases of a tnsnames.ora text: every name before an "=" outside parentheses, with
// a ".WORLD" domain dropped. Lines starting with "#" are comments.
void ParseAliases(const QString &text, TStringList &list);
} // namespace UGetOCIAliases
