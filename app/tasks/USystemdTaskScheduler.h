#pragma once
// The scheduler of the program: the user's own systemd timers, managed with
// "systemctl --user" and read from the unit files in the user's unit folder.

#include "app/tasks/UTaskScheduler.h"

#include <QProcessEnvironment>

class TSystemdTaskScheduler final : public ITaskScheduler
{
public:
    struct TPaths
    {
        // Where user units live: $XDG_CONFIG_HOME/systemd/user, else ~/.config/systemd/user.
        QString UnitFolder = DefaultUnitFolder();
        QString Systemctl = QStringLiteral("systemctl");
        QString Loginctl = QStringLiteral("loginctl");
        // One file per user that lingers, as systemd-logind keeps them.
        QString LingerFolder = QStringLiteral("/var/lib/systemd/linger");
    };

    TSystemdTaskScheduler();
    explicit TSystemdTaskScheduler(TPaths paths);
    static QString DefaultUnitFolder();

    QString UnavailableReason() override;
    QString TargetComputer() override;
    QStringList TaskNames() override;
    bool TaskExists(const QString &name) override;
    TTaskDefinition ReadTask(const QString &name) override;
    void SaveTask(const TTaskDefinition &task) override;
    void DeleteTask(const QString &name) override;
    void RunTask(const QString &name) override;
    TTaskRunInfo RunInfo(const QString &name) override;
    bool RunsWhileLoggedOff() override;
    void SetRunsWhileLoggedOff(bool on) override;

    // The day the timers are written on; a daily trigger beginning later is bounded by it.
    QDate Today = QDate::currentDate();

private:
    struct TResult
    {
        bool Started = false;
        int ExitCode = -1;
        QString Output;
        QString Error;
    };
    TResult Run(const QString &program, const QStringList &arguments);
    // systemctl --user with the arguments; raises Exception with systemctl's own text.
    QString Systemctl(const QStringList &arguments);
    QMap<QString, QString> Show(const QString &unit, const QStringList &properties);
    QString UnitPath(const QString &name, const QString &suffix) const;
    QString WantsLink(const QString &name) const;

    TPaths m_paths;
};
