#pragma once
// Replacement that searches once and builds the result at its final length: the statement
// builder replaces many placeholders in long texts.

#include <QString>

namespace StrUtilsEx {
enum TReplaceFlag
{
    rfReplaceAll = 1,
    rfIgnoreCase = 2
};

QString FastStringReplace(const QString &text, const QString &oldText, const QString &newText, int flags);
} // namespace StrUtilsEx
