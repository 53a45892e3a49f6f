#pragma once
// Services of the application object that lower layers reach upward through: whether the
// program runs with windows, the message pump the record loop calls after each row, the
// error capture's report after a run, and its emptying once an error has been shown. The
// application object installs them; with nothing installed (tests, the command line) the
// program is unattended: no pump, no report, no window.

#include <QString>

#include <functional>

namespace UAppServices {
// True only on the window path (the application object's window-mode flag).
bool IsGUI();
void SetGUI(bool gui);

// Long work on the GUI thread (a copy, row by row) lets the window's events run this often at
// most: enough for Stop and repaints, without spending the work's time on them.
constexpr int MessagePumpIntervalMs = 50;
// A pump with an interval runs at most once per interval however often it is asked.
void SetMessagePump(std::function<void()> pump, int minIntervalMs = 0);
// The window path's pump: the event loop's pending events, at most every
// MessagePumpIntervalMs.
void InstallEventLoopPump();
// Lets pending window messages run (a Stop click among them); nothing when none installed.
void ProcessMessages();

// Opens the exception report with the message when the error capture holds any text, then
// clears the capture; nothing when no reporter is installed.
void SetErrorReporter(std::function<void(const QString &message)> reporter);
void ReportCapturedErrors(const QString &message);
// Empties the error capture: what it holds has been shown to the person, and the work goes
// on, so it is no fault of the next run. Nothing when none installed.
void SetErrorForgetter(std::function<void()> forgetter);
void ForgetCapturedErrors();

// A short note in the main window's status bar (a refused close, say); nothing when no window
// installed one.
void SetStatusShower(std::function<void(const QString &text)> shower);
void ShowStatus(const QString &text);
} // namespace UAppServices
