#pragma once
// The one reader of SQL text the layer has: parameters, statement ends and macros are
// found only in code, never inside string literals (also Oracle's q'[...]'), quoted
// identifiers or comments, so all three share the skipping rules here.

#include <QString>
#include <QStringList>

#include <vector>

class TStringList;

namespace UDacSqlText {
// Characters of parameter and macro names (Oracle also allows "$" and "#").
bool IsNameChar(QChar c);
// Length of the literal, quoted identifier or comment that starts at pos; 0 when none
// does. An unterminated one runs to the end of the text.
qsizetype SkippedLength(const QString &sql, qsizetype pos);

// A literal, quoted identifier or block comment that runs to the end of the text: the
// statements after it would be swallowed into it, so a script holding one is not run.
struct TUnclosedRun
{
    qsizetype Position = -1; // -1 when every run is closed
    int Line = 0;            // 1-based
    QString What;            // "comment \"/*\" has no \"*/\"", ...
};
TUnclosedRun FindUnclosedRun(const QString &text);

// See UDacSql::ParamNames.
std::vector<QString> ParamNames(const QString &sql);

// Statements of a script, without their terminators: ";" ends an ordinary statement; a
// PL/SQL block runs to a line holding only "/" (or the end of the text) and keeps its
// final ";". A "DEFINE" line is a client command of the SQL window and is not sent.
QStringList SplitStatements(const QString &text);

// "&name" and "&&name" in code, each name once (compared without case), in order.
QStringList MacroNames(const QString &text);
// Replaces every "&name" / "&&name" in code whose name the list holds (name=value).
QString ReplaceMacros(const QString &text, const TStringList &macros);
} // namespace UDacSqlText
