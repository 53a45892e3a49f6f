#pragma once
// Version texts of four parts separated by points. The program's own version is compiled in
// from the build; other files have no readable version here and give "x.x.x.x".

#include <QString>
#include <QStringList>

namespace UVersionUtil {
// The program's own version for the program's own file, else "x.x.x.x".
QString GetFileVersion(const QString &fileName);
// Always four parts, split at the first three points; the fourth part keeps any further
// points. Missing or empty parts are "x".
QStringList SplitVersion(const QString &version);
// "major.minor" of the file's version ("x.x" when it has none).
QString GetMajorMinorVersion(const QString &fileName);
// The version the program was built as.
QString ProgramVersion();
// True when the name denotes the running program's own file.
bool IsProgramFile(const QString &fileName);
} // namespace UVersionUtil
