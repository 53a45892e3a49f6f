#pragma once
// The error capture of window mode: the error-level lines of the "Global" logger, kept in
// memory between the application's log start and log stop. After each session run it
// decides whether the exception report opens; on the command line it does not exist.

#include <QString>
#include <functional>

class TExceptionStat
{
public:
    static constexpr int MaxLength = 1024;

    // Attaches the capture to "Global"; a second call keeps the one there is.
    static void Start();
    // Detaches and frees it.
    static void Stop();
    // True when the capture exists and holds any text.
    static bool HasErrors();
    static void Clear();
    // Opens the report with the message when the capture holds errors, then clears it.
    static void ReportIfErrors(const QString &message);

    // The exception report lives with the windows, which install how it opens. Without one
    // (the command line, tests) nothing opens.
    static void SetReportDialog(std::function<void(const QString &message)> showReport);
    static void ShowReport(const QString &message);
};
