#pragma once
// The program's entry: the Qt application object of the path the arguments choose (a
// QCoreApplication with any argument, so a command-line run needs no display and no window
// code; the window application, which the forms layer makes, without), the debug capture,
// the application object and its run.

#include <QCoreApplication>
#include <QString>

#include <memory>

class TApp;

namespace UProgramEntry {
// The class accessor of the program's application class, such as TQuillmere::Instance.
using TInstance = TApp *(*)();
// Makes the window application, or answers nullptr when it cannot (already reported).
using TWindowStart = std::unique_ptr<QCoreApplication> (*)(int &argc, char *argv[]);
// Answers the process's exit code: the run's, or 1 when start-up failed (already reported).
int Run(int &argc, char *argv[], TInstance instance, TWindowStart windowStart);
// Into the log and onto standard error, so that a run without a log file still shows it.
void ReportError(const QString &message);
} // namespace UProgramEntry
