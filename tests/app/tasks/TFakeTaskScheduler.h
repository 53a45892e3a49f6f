#pragma once
// A scheduler in memory for the task forms' tests: tasks by name, their run state as the
// test sets it, and a record of every run, delete and lingering change asked for.

#include "app/tasks/UTaskScheduler.h"
#include "foundation/UException.h"

#include <QMap>
#include <QSet>

class TFakeTaskScheduler : public ITaskScheduler
{
public:
    QString UnavailableReason() override { return Unavailable; }
    QString TargetComputer() override { return QStringLiteral("testhost"); }
    QStringList TaskNames() override { return Tasks.keys(); }
    bool TaskExists(const QString &name) override { return Tasks.contains(name); }
    TTaskDefinition ReadTask(const QString &name) override
    {
        if (!Tasks.contains(name))
            throw Exception(QStringLiteral("No task %1").arg(name));
        return Tasks.value(name);
    }
    void SaveTask(const TTaskDefinition &task) override
    {
        if (!SaveFailure.isEmpty())
            throw Exception(SaveFailure);
        Tasks.insert(task.Name, task);
        Saved << task.Name;
    }
    void DeleteTask(const QString &name) override
    {
        Deleted << name;
        if (Undeletable.contains(name))
            throw Exception(QStringLiteral("Can not delete %1").arg(name));
        Tasks.remove(name);
    }
    void RunTask(const QString &name) override
    {
        if (!Tasks.value(name).AllowRunOnDemand)
            throw Exception(
                QStringLiteral("Operation refused, unit %1 may be requested by dependency only").arg(name));
        Runs << name;
    }
    TTaskRunInfo RunInfo(const QString &name) override { return Infos.value(name); }
    bool RunsWhileLoggedOff() override { return Lingering; }
    void SetRunsWhileLoggedOff(bool on) override
    {
        if (!LingerFailure.isEmpty())
            throw Exception(LingerFailure);
        Lingering = on;
        ++LingerChanges;
    }

    QString Unavailable;
    QMap<QString, TTaskDefinition> Tasks;
    QMap<QString, TTaskRunInfo> Infos;
    QSet<QString> Undeletable;
    QString SaveFailure;
    QString LingerFailure;
    QStringList Saved;
    QStringList Deleted;
    QStringList Runs;
    bool Lingering = false;
    int LingerChanges = 0;
};
