#pragma once
// What a log may say about SQL that a person typed or a page asked to run: scripts may hold
// passwords (CREATE USER ... IDENTIFIED BY, ALTER USER, CONNECT), so the log gets the number
// of statements and the first plain words only, never the text itself.

#include <QString>

namespace USqlLogText {
// "N statement(s), beginning "<up to three leading plain words> ..."": the words stop at the
// first one that is not plain letters and underscores, or at IDENTIFIED, PASSWORD, BY or
// CONNECT, after which a secret may follow.
QString Summary(const QString &script);
} // namespace USqlLogText
