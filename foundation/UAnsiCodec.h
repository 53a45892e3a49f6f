#pragma once
// The "ANSI" code page of the platform the session files, logs and text files were made
// on. It is a setting (Windows-1252 by default) rather than the machine's locale, so files
// read the same on every machine.

#include <QByteArray>
#include <QString>

namespace UAnsiCodec {
// The code page name in use ("windows-1252" unless set).
QString CodePage();
// Raises EArgumentError for a code page the platform does not know.
void SetCodePage(const QString &name);
QString Decode(const QByteArray &bytes);
QByteArray Encode(const QString &text);
// True when every character of the text survives Encode.
bool CanEncode(const QString &text);
} // namespace UAnsiCodec
