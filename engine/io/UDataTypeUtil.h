#pragma once
// Tests over one column of sample rows, used to guess a column's type. Each answers false
// for no rows or a column the first row does not reach; empty cells and "N/A" are not
// tested (HasLongText tests every cell), and a column without a tested cell answers false.

#include "engine/io/UDataReader.h"

#include <QString>

namespace UDataTypeUtil {
// A decimal number with "." as separator, in full.
bool IsNumberText(const QString &text);
bool IsNumberColumn(const TSampleRows &rows, int column);
// 32-bit integers.
bool IsIntegerColumn(const TSampleRows &rows, int column);
// Numbers in the user's locale, or 64-bit integers.
bool IsFloatColumn(const TSampleRows &rows, int column);
// Some cell is longer than 255 characters.
bool HasLongText(const TSampleRows &rows, int column);
} // namespace UDataTypeUtil
