#pragma once
// Facts about the machine, the user and this build: texts for the exception report,
// per-user folders, locale facts, environment variables, running a program for its output,
// and whether a local port is taken. Paths use the platform's separators; where a folder is
// returned "with a trailing separator" the caller appends a file name directly.

#include <QChar>
#include <QString>
#include <QStringList>

namespace USystemUtil {
// Name, then " (Version major.minor, Build n, 32-bit Edition)" or "64-bit Edition".
QString GetOSDescription();
// "x64" when the operating-system description contains "64", else "x86".
QString GetOSArch();
// The program's version, then " (x64)" or " (x86)" for this build.
QString GetAppVersionText();
// "x64" in a 64-bit build, else "x86".
QString GetBuildArch();

// Paths stored (and created empty when missing) under "Software\Larkspan\<program name>".
QString GetAccessPath();
QString GetExcelPath();
// The version text of the stored path; empty when none is stored.
QString GetAccessVersion();
QString GetExcelVersion();
QString GetAccessArch();
QString GetExcelArch();
// "x64" for a 64-bit Windows program, else (also for a missing or unreadable file) "x86".
QString GetExeArch(const QString &fileName);
// "v%d.%d.%d build %d" of the program's own file; for another file, whose version this build
// cannot read, "GetFileVersionInfo failed: (%d) %s" with the system's error code and text.
QString GetFileVersionText(const QString &fileName);

// The per-user application-data root, made when missing, without a trailing separator.
QString GetAppDataRoot();
// The user's documents folder, without a trailing separator.
QString GetMyDocumentsDir();
// The root, the name and a trailing separator; the folder is made when missing. Raises
// EInOutError "Cannot create \"<folder>\"" when it can be neither found nor made.
QString GetAppDataDir(const QString &name);
QString GetExceptionLogFile(const QString &name);

// The display name of the system locale's language, such as "English (United States)".
QString GetSystemLanguage();
QChar GetDecimalSeparator();

// The process environment's value, whole; empty when not set.
QString GetEnvVar(const QString &name);
// The value under the user's registry key "Environment"; the key is never created.
QString GetUserEnvVar(const QString &name);

// Starts the program (never through a shell) with standard output and standard error
// joined, waits for it to end and returns its output decoded from the "ANSI" code page;
// empty when it cannot be started. An empty working folder keeps the current one.
QString RunCommandCapture(const QString &program, const QStringList &arguments, const QString &workingFolder);

// True when the port cannot be bound on 127.0.0.1, which is what the SSH tunnel needs to
// know before it listens there itself. Raises EArgumentError outside 1..65535.
bool IsPortListening(int port);
} // namespace USystemUtil
