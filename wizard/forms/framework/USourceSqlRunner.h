#pragma once
// The pages' way to the main window's SQL windows: a source page asks for a statement to be
// run in a new source SQL window. The main window installs itself when it starts; a wizard
// opened without one (tests, a wizard on its own) opens nothing and leaves a log line, so the
// request is never lost silently.

#include <QString>

class ISourceSqlRunner
{
public:
    virtual ~ISourceSqlRunner() = default;
    virtual void RunSourceSql(const QString &sql) = 0;
};

namespace USourceSqlRunner {
void Install(ISourceSqlRunner *runner);
ISourceSqlRunner *Installed();
// Through the installed runner; with none, logs at info level "No SQL window to run: "
// and the statement count with the first words (USqlLogText), never the text itself.
void RunSourceSql(const QString &sql);
} // namespace USourceSqlRunner
