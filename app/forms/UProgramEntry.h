#pragma once
// The program's entry: the Qt application object of the path the arguments choose (a
// QCoreApplication with any argument, so a command-line run needs no display; the window
// application without), the debug capture, the application object and its run.

class TApp;

namespace UProgramEntry {
// The class accessor of the program's application class, such as TQuillmere::Instance.
using TInstance = TApp *(*)();
// Answers the process's exit code: the run's, or 1 when start-up failed (already reported).
int Run(int &argc, char *argv[], TInstance instance);
} // namespace UProgramEntry
