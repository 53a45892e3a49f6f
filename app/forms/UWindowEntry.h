#pragma once
// The window half of the program's entry: the window application object, the dialogs that
// reach a person, the main window's run and the stop signals while it is open.

#include <QCoreApplication>

#include <memory>

namespace UWindowEntry {
// The window application with everything the window path needs installed, or nullptr when
// there is no display (already reported).
std::unique_ptr<QCoreApplication> Start(int &argc, char *argv[]);
} // namespace UWindowEntry
