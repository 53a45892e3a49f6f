#pragma once
// Multi-line values in session files. An ini line cannot hold a line break, so every line
// break of a value is stored as "{<br>}" and read back as CR LF. The editors give LF, the
// platform's controls CR LF, and a pasted text may carry a lone CR: all three are encoded,
// so no value is refused by the ini writer or split into lines that read back as keys.

#include <QString>

namespace USessionFileText {
QString EncodeLineBreaks(const QString &text);
QString DecodeLineBreaks(const QString &text);
// CR LF, a lone LF and a lone CR each become CR LF: the form a value has after it was
// stored and read back, so texts compare equal whatever editor typed them.
QString NormalizeLineBreaks(const QString &text);
} // namespace USessionFileText
