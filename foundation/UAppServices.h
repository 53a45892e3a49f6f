#pragma once
// Services of the application object that lower layers reach upward through: whether the
// program runs with windows, the message pump the record loop calls after each row, and
// the error capture's report after a run. The application object installs them; with
// nothing installed (tests, the command line) the program is unattended: no pump, no
// report, no window.

#include <QString>

#include <functional>

namespace UAppServices {
// True only on the window path (the application object's window-mode flag).
bool IsGUI();
void SetGUI(bool gui);

void SetMessagePump(std::function<void()> pump);
// Lets pending window messages run (a Stop click among them); nothing when none installed.
void ProcessMessages();

// Opens the exception report with the message when the error capture holds any text, then
// clears the capture; nothing when no reporter is installed.
void SetErrorReporter(std::function<void(const QString &message)> reporter);
void ReportCapturedErrors(const QString &message);
} // namespace UAppServices
