#pragma once
// The scheduler behind the task forms: one narrow interface, so that the forms run on
// systemd user timers in the program and on a scheduler in memory in their tests. A task is
// whole in the scheduler; the program keeps nothing of it between two calls.

#include <QDate>
#include <QDateTime>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTime>

// Only the kinds a systemd timer can express; the Windows scheduler's idle, session and
// workstation events have no counterpart there.
enum TTriggerType
{
    ttOnce,
    ttDaily,
    ttWeekly,
    ttMonthlyDate,
    ttMonthlyDow,
    ttAtStartup,
    ttAtLogon
};

// Day bits: Sunday 1, Monday 2, ... Saturday 64. Month bits: January 1 ... December 2048.
// Month-day bits: day n is bit n - 1. Week: 1 to 4, 5 for the last week of the month.
struct TTaskTrigger
{
    TTriggerType Kind = ttOnce;
    QDate BeginDate;
    QTime StartTime;
    int Days = 0;
    quint32 MonthDays = 0;
    int Months = 0;
    int Week = 1;

    bool IsTimeKind() const { return Kind != ttAtStartup && Kind != ttAtLogon; }
    bool operator==(const TTaskTrigger &) const = default;
};

// Everything a task is: what it runs, when, and how.
struct TTaskDefinition
{
    QString Name;
    QString ApplicationName;
    // As typed: blanks separate arguments, double quotes group them (QProcess::splitCommand).
    QString Parameters;
    QString WorkDir;
    QString Creator;
    QString Comment;
    TTaskTrigger Trigger;
    // Variables the run needs from the environment of the user who made the task.
    QStringList Environment;
    bool Enabled = true;
    bool AllowRunOnDemand = true;
    bool StartOnAcPowerOnly = false;
    // A run missed while the computer was off or the user logged off starts as soon as
    // possible.
    bool StartWhenAvailable = false;
    // Durations in ISO 8601 form ("PT15M", "PT1H", "P1D"); empty for none.
    QString StopAfter;
    QString RestartInterval;
    int RestartCount = 0;

    bool operator==(const TTaskDefinition &) const = default;
};

enum TTaskStatus
{
    tsReady,
    tsRunning,
    tsDisabled,
    tsHasNotRun,
    tsNoMoreRuns,
    tsNotScheduled,
    tsTerminated,
    tsNoValidTriggers,
    ts2Unknown,
    ts2Disabled,
    ts2Queued,
    ts2Ready,
    ts2Running
};

struct TTaskRunInfo
{
    TTaskStatus Status = ts2Unknown;
    // Invalid for none.
    QDateTime NextRunTime;
    QDateTime LastRunTime;
    // How the last run ended, empty when it has not run.
    QString LastResult;
};

class ITaskScheduler
{
public:
    virtual ~ITaskScheduler() = default;
    // Empty while the scheduler answers; otherwise what is missing and how to enable it.
    virtual QString UnavailableReason() = 0;
    virtual QString TargetComputer() = 0;
    // The names in the scheduler's order. Every operation raises Exception on failure.
    virtual QStringList TaskNames() = 0;
    virtual bool TaskExists(const QString &name) = 0;
    virtual TTaskDefinition ReadTask(const QString &name) = 0;
    // Makes the task or replaces the one of that name.
    virtual void SaveTask(const TTaskDefinition &task) = 0;
    virtual void DeleteTask(const QString &name) = 0;
    virtual void RunTask(const QString &name) = 0;
    virtual TTaskRunInfo RunInfo(const QString &name) = 0;
    // Whether the user's tasks run while the user is not logged on.
    virtual bool RunsWhileLoggedOff() = 0;
    virtual void SetRunsWhileLoggedOff(bool on) = 0;
};

namespace UTaskScheduler {
QString StatusText(TTaskStatus status);
// A line that says when the trigger fires, in the user's language's date and time forms.
QString TriggerText(const TTaskTrigger &trigger);
// The name of the user the tasks run as.
QString CurrentUserName();
// The variables an Oracle run needs, those of them that are set: "NAME=value".
QStringList RunEnvironment(const QProcessEnvironment &environment);
} // namespace UTaskScheduler
