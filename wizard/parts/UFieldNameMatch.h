#pragma once
// Matching source columns to target columns by name, as the field-map pages map a new pair
// of tables and as an item without a stored map is copied.

#include <QList>
#include <QString>

class TStringList;

namespace UFieldNameMatch {
// "." ":" and "\" become "_": the forms such names take in a target table.
QString CleanFieldName(const QString &name);
// For each source column, the index of its target column or -1: the trimmed name, else its
// cleaned form, both without case. A run without a stored map goes by these alone: a
// position proposes a column that nobody checks, and its rows would land in it.
QList<int> MatchNames(const TStringList &sourceNames, const TStringList &targetNames);
// MatchNames, then, where both sides have as many columns, the target column at the same
// position for a column no name matched, as a map proposed to a person who can change it.
// onlyFreePositions: a position never takes a target column that a name took, so no target
// column is taken twice.
QList<int> MatchByName(const TStringList &sourceNames, const TStringList &targetNames,
                       bool onlyFreePositions = false);
} // namespace UFieldNameMatch
