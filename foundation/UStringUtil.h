#pragma once
// Text helpers shared by every subsystem. Positions count from 1 where the callers count
// so; trimming follows the platform rule (every character up to U+0020 is blank).

#include <QByteArray>
#include <QString>

class TStringList;

namespace UStringUtil {
QString Trim(const QString &text);
// A key under which two texts are equal exactly when QString::compare without regard to
// case finds them equal (the same simple case folding, code unit by code unit), so look-ups
// by hash find what a search through a list would.
QString CaseInsensitiveKey(const QString &text);
QString TrimLeft(const QString &text);
QString TrimRight(const QString &text);

// Splits the trimmed text at each delimiter; the list always gets at least one item.
void Split(const QString &text, QChar delimiter, TStringList &list);
QString Dequote(const QString &text, QChar quote);
// The first step of Dequote alone: one level of enclosing quotes, a doubled quote inside
// counting as one; an unclosed quote leaves the text as it is.
QString RemoveQuoteLevel(const QString &text, QChar quote);
int CountOccurrences(const QString &substring, const QString &text);
QString BytesToHex(const QByteArray &bytes);
QString TextAfter(const QString &text, const QString &marker);
QString TextBefore(const QString &text, const QString &marker);
QString TextBetween(const QString &text, const QString &startMarker, const QString &endMarker);
QString PadLeft(const QString &text, int width, QChar fill);
QString LineBreaksToSpaces(const QString &text);
QString DropLastChars(const QString &text, int count);
QString TrimTrailingChar(const QString &text, QChar character);
QString Abbreviate(const QString &text, int maximumLength, int headLength, int tailLength);
} // namespace UStringUtil
