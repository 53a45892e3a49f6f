#pragma once
// The destination pages' way to SQL windows on the target database: a statement run in a new
// target SQL window of the main window (the page's show-data and row-count buttons), or the
// rows of a statement shown in a modal SQL window (the run page's View). The main window
// installs its runner when it starts; without one (tests, a wizard on its own) nothing opens
// and a log line keeps the request.

#include <QString>

class ITargetSqlRunner
{
public:
    virtual ~ITargetSqlRunner() = default;
    virtual void RunTargetSql(const QString &sql) = 0;
    // Returns when the person closes the window.
    virtual void ShowTargetSqlModal(const QString &sql) = 0;
};

namespace UTargetSqlRunner {
void Install(ITargetSqlRunner *runner);
ITargetSqlRunner *Installed();
// Through the installed runner; with none, each logs at info level "No SQL window to run: "
// and the statement count with the first words (USqlLogText), never the text itself.
void RunTargetSql(const QString &sql);
void ShowTargetSqlModal(const QString &sql);
} // namespace UTargetSqlRunner
