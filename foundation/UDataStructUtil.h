#pragma once
// Generated names that must fit a database identifier length, and list look-ups.

#include <QString>

class TStringList;

namespace UDataStructUtil {
// The name cut to maximumLength - suffixWidth characters, then "_" and a counter of
// suffixWidth - 1 digits: one more than a counter already standing at the cut point.
QString MakeUniqueName(const QString &name, int maximumLength, int suffixWidth);
// Index of the last item equal to the text (letter case counts), -1 when none.
int IndexOfText(const QString &text, const TStringList &list);
void DequoteAll(TStringList &list, QChar quote);
} // namespace UDataStructUtil
