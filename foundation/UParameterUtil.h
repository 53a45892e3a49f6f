#pragma once
// Splitting a text into tokens by the rules of a program's command line: tokens end at a
// blank (any character up to the space), a part in double quotes may hold blanks and loses
// its quotes, and empty quote pairs between tokens are skipped.

#include <QString>

namespace UParameterUtil {
// Reads the token that starts at or after `position`; returns the position after it.
// `token` is empty when the text holds no further token.
qsizetype GetParamStr(const QString &text, qsizetype position, QString &token);
// The number of tokens after the first.
int ParamCount(const QString &text);
// Token number `index`, 0 being the first; empty past the last.
QString ParamStr(const QString &text, int index);
} // namespace UParameterUtil
