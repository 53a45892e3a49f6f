#pragma once
// The texts of list values inside session-file keys: the comma-delimited lists
// (SelectedItems, FieldsMaps) and the TableMaps entries; the flags of list parts are
// UBoolText's.
//
// The ini reader removes one pair of quotes around a whole value, as the profile-string
// rules do, so a comma-delimited list whose first and last entries are quoted would lose
// those two quotes on the way back. A written list that starts and ends with the same quote
// therefore gets one more pair of double quotes, which the reader takes off again. Files
// that were written without that pair are recognised by the quote left standing without its
// partner and read with the two quotes put back; a value of one entry holding blanks, left
// without any quote, is read as that one entry.

#include <QString>
#include <QStringList>
#include <vector>

class TStringList;

namespace UListValueText {
// The list's comma-delimited text, ready to be written as an ini value.
QString CommaTextValue(const TStringList &list);
// Fills the list from a value read back from an ini file. strictDelimiter: only commas
// separate entries; otherwise blanks outside double quotes separate them as well.
void ReadCommaTextValue(const QString &value, TStringList &list, bool strictDelimiter);

// Older files wrote "#" where the parts of a list entry now have ";".
QString WithCurrentSeparators(const QString &text);
// The checked entries of a TableMaps value ("-1;source;destination" entries joined by "|"),
// each split into its parts. An entry of fewer than minParts parts, or whose flag is no
// boolean, raises EConvertError naming the entry, with tooFew as the reason for the first.
std::vector<QStringList> CheckedTableMapEntries(const QString &value, int minParts, const QString &tooFew);
} // namespace UListValueText
