#include "app/tasks/USystemdTaskScheduler.h"

#include "app/tasks/USystemdUnits.h"
#include "foundation/UException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSysInfo>

namespace {

// A manager that does not answer within this time counts as not there.
constexpr int ProcessTimeoutMs = 15000;

void WriteUnitFile(const QString &path, const QString &text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw EInOutError(QStringLiteral("Can not write the unit file %1: %2").arg(path, file.errorString()));
}

QString ReadUnitFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Can not read the unit file %1: %2").arg(path, file.errorString()));
    return QString::fromUtf8(file.readAll());
}

// "@1765852200" as "--timestamp=unix" prints it; a systemctl that prints its own form
// ("Wed 2026-12-16 02:30:00 UTC", local time) is read too. "n/a" and empty are none.
QDateTime UnixTime(const QString &value)
{
    if (!value.startsWith(QLatin1Char('@'))) {
        static const QRegularExpression pretty(QStringLiteral("\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}"));
        const QRegularExpressionMatch match = pretty.match(value);
        return match.hasMatch()
                   ? QDateTime::fromString(match.captured(), QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                   : QDateTime();
    }
    bool ok = false;
    const qint64 seconds = value.mid(1).toLongLong(&ok);
    return ok && seconds > 0 ? QDateTime::fromSecsSinceEpoch(seconds) : QDateTime();
}

QString ResultText(const QString &result, const QString &exitStatus)
{
    if (result == QLatin1String("success"))
        return QStringLiteral("Completed (exit code %1)")
            .arg(exitStatus.isEmpty() ? QStringLiteral("0") : exitStatus);
    if (result == QLatin1String("exit-code"))
        return QStringLiteral("Failed (exit code %1)").arg(exitStatus);
    if (result == QLatin1String("signal") || result == QLatin1String("core-dump"))
        return QStringLiteral("Terminated by a signal");
    if (result == QLatin1String("timeout"))
        return QStringLiteral("Stopped: it ran longer than allowed");
    if (result == QLatin1String("start-limit-hit"))
        return QStringLiteral("Not started: too many restarts");
    return QStringLiteral("Failed (%1)").arg(result);
}

} // namespace

TSystemdTaskScheduler::TSystemdTaskScheduler() : TSystemdTaskScheduler(TPaths()) {}

TSystemdTaskScheduler::TSystemdTaskScheduler(TPaths paths) : m_paths(std::move(paths)) {}

QString TSystemdTaskScheduler::DefaultUnitFolder()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/systemd/user");
}

TSystemdTaskScheduler::TResult TSystemdTaskScheduler::Run(const QString &program,
                                                          const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    TResult result;
    if (!process.waitForStarted(ProcessTimeoutMs)) {
        result.Error = process.errorString();
        return result;
    }
    result.Started = true;
    process.closeWriteChannel();
    if (!process.waitForFinished(ProcessTimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        result.Error = QStringLiteral("no answer within %1 seconds").arg(ProcessTimeoutMs / 1000);
        return result;
    }
    result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.Output = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.Error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return result;
}

QString TSystemdTaskScheduler::Systemctl(const QStringList &arguments)
{
    const TResult result = Run(m_paths.Systemctl, QStringList{QStringLiteral("--user")} + arguments);
    if (!result.Started || result.ExitCode != 0)
        throw Exception(QStringLiteral("systemctl --user %1 failed: %2")
                            .arg(arguments.join(QLatin1Char(' ')),
                                 result.Error.isEmpty() ? QStringLiteral("exit code %1").arg(result.ExitCode)
                                                        : result.Error));
    return result.Output;
}

QString TSystemdTaskScheduler::UnavailableReason()
{
    const TResult result = Run(m_paths.Systemctl, {QStringLiteral("--user"), QStringLiteral("show"),
                                                   QStringLiteral("--property=Version")});
    if (!result.Started)
        return QStringLiteral(
                   "Scheduled tasks run as systemd user timers, and systemctl could not be started (%1). "
                   "Install systemd (Debian package \"systemd\") and log on to a session it manages.")
            .arg(result.Error);
    if (result.ExitCode == 0)
        return QString();
    return QStringLiteral(
               "Scheduled tasks run as systemd user timers, but no systemd user manager answers "
               "(systemctl --user: %1).\n\n"
               "The user manager runs while you are logged on to a session that systemd-logind "
               "manages (pam_systemd), with XDG_RUNTIME_DIR set. To let it run, and your tasks with "
               "it, while you are not logged on, enable lingering:\n    loginctl enable-linger %2\n"
               "then log on again and reopen the Task Scheduler.")
        .arg(result.Error.isEmpty() ? QStringLiteral("exit code %1").arg(result.ExitCode) : result.Error,
             UTaskScheduler::CurrentUserName());
}

QString TSystemdTaskScheduler::TargetComputer()
{
    return QSysInfo::machineHostName();
}

QString TSystemdTaskScheduler::UnitPath(const QString &name, const QString &suffix) const
{
    return m_paths.UnitFolder + QLatin1Char('/') + USystemdUnits::UnitBaseName(name) + suffix;
}

QString TSystemdTaskScheduler::WantsLink(const QString &name) const
{
    return m_paths.UnitFolder + QStringLiteral("/timers.target.wants/") + USystemdUnits::UnitBaseName(name) +
           QStringLiteral(".timer");
}

QStringList TSystemdTaskScheduler::TaskNames()
{
    QStringList names;
    const QDir folder(m_paths.UnitFolder);
    for (const QString &file :
         folder.entryList({QStringLiteral("quillmere-*.timer")}, QDir::Files, QDir::Name)) {
        const QString name = USystemdUnits::TaskNameOfUnitFile(file);
        if (!name.isEmpty() && QFileInfo::exists(UnitPath(name, QStringLiteral(".service"))))
            names << name;
    }
    return names;
}

bool TSystemdTaskScheduler::TaskExists(const QString &name)
{
    return QFileInfo::exists(UnitPath(name, QStringLiteral(".timer"))) &&
           QFileInfo::exists(UnitPath(name, QStringLiteral(".service")));
}

TTaskDefinition TSystemdTaskScheduler::ReadTask(const QString &name)
{
    TTaskDefinition task =
        USystemdUnits::TaskFromUnits(name, ReadUnitFile(UnitPath(name, QStringLiteral(".service"))),
                                     ReadUnitFile(UnitPath(name, QStringLiteral(".timer"))));
    task.Enabled = QFileInfo(WantsLink(name)).isSymLink() || QFileInfo::exists(WantsLink(name));
    return task;
}

void TSystemdTaskScheduler::SaveTask(const TTaskDefinition &task)
{
    // Both texts first: a value that cannot be written leaves the old units as they were.
    const QString service = USystemdUnits::ServiceText(task);
    const QString timer = USystemdUnits::TimerText(task, Today);
    const QString timerUnit = USystemdUnits::UnitBaseName(task.Name) + QStringLiteral(".timer");
    if (!QDir().mkpath(m_paths.UnitFolder))
        throw EInOutError(QStringLiteral("Can not create the unit folder %1").arg(m_paths.UnitFolder));
    WriteUnitFile(UnitPath(task.Name, QStringLiteral(".service")), service);
    WriteUnitFile(UnitPath(task.Name, QStringLiteral(".timer")), timer);
    Systemctl({QStringLiteral("daemon-reload")});
    if (!task.Enabled) {
        Systemctl({QStringLiteral("disable"), QStringLiteral("--now"), timerUnit});
        return;
    }
    Systemctl({QStringLiteral("enable"), timerUnit});
    // A start-up timer started now would fire at once (its time lies in the past); it waits
    // for the next start of the user manager.
    Systemctl({task.Trigger.IsTimeKind() ? QStringLiteral("restart") : QStringLiteral("stop"), timerUnit});
}

void TSystemdTaskScheduler::DeleteTask(const QString &name)
{
    const QString timerUnit = USystemdUnits::UnitBaseName(name) + QStringLiteral(".timer");
    Systemctl({QStringLiteral("disable"), QStringLiteral("--now"), timerUnit});
    for (const QString &suffix : {QStringLiteral(".timer"), QStringLiteral(".service")}) {
        QFile file(UnitPath(name, suffix));
        if (file.exists() && !file.remove())
            throw EInOutError(QStringLiteral("Can not delete the unit file %1: %2")
                                  .arg(file.fileName(), file.errorString()));
    }
    Systemctl({QStringLiteral("daemon-reload")});
}

void TSystemdTaskScheduler::RunTask(const QString &name)
{
    Systemctl({QStringLiteral("start"), QStringLiteral("--no-block"),
               USystemdUnits::UnitBaseName(name) + QStringLiteral(".service")});
}

QMap<QString, QString> TSystemdTaskScheduler::Show(const QString &unit, const QStringList &properties)
{
    QStringList arguments{QStringLiteral("--timestamp=unix"), QStringLiteral("show"), unit};
    for (const QString &property : properties)
        arguments << QStringLiteral("--property=") + property;
    QMap<QString, QString> values;
    for (const QString &line : Systemctl(arguments).split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            values.insert(line.left(equals), line.mid(equals + 1).trimmed());
    }
    return values;
}

TTaskRunInfo TSystemdTaskScheduler::RunInfo(const QString &name)
{
    const QString base = USystemdUnits::UnitBaseName(name);
    const auto timer = Show(base + QStringLiteral(".timer"),
                            {QStringLiteral("ActiveState"), QStringLiteral("UnitFileState"),
                             QStringLiteral("NextElapseUSecRealtime"), QStringLiteral("LastTriggerUSec")});
    const auto service = Show(base + QStringLiteral(".service"),
                              {QStringLiteral("ActiveState"), QStringLiteral("Result"),
                               QStringLiteral("ExecMainStatus"), QStringLiteral("ExecMainStartTimestamp")});
    TTaskRunInfo info;
    info.NextRunTime = UnixTime(timer.value(QStringLiteral("NextElapseUSecRealtime")));
    info.LastRunTime = UnixTime(timer.value(QStringLiteral("LastTriggerUSec")));
    // A run started by hand is later than the timer's last trigger.
    const QDateTime started = UnixTime(service.value(QStringLiteral("ExecMainStartTimestamp")));
    if (started.isValid() && (!info.LastRunTime.isValid() || started > info.LastRunTime))
        info.LastRunTime = started;
    if (info.LastRunTime.isValid())
        info.LastResult = ResultText(service.value(QStringLiteral("Result")),
                                     service.value(QStringLiteral("ExecMainStatus")));

    const QString serviceState = service.value(QStringLiteral("ActiveState"));
    const QString fileState = timer.value(QStringLiteral("UnitFileState"));
    const bool timerActive = timer.value(QStringLiteral("ActiveState")) == QLatin1String("active");
    const QString result = service.value(QStringLiteral("Result"));
    const bool calendarTimer =
        !USystemdUnits::ParseUnitText(ReadUnitFile(UnitPath(name, QStringLiteral(".timer"))))
             .value(QStringLiteral("Timer/OnCalendar"))
             .isEmpty();
    if (serviceState == QLatin1String("active") || serviceState == QLatin1String("activating") ||
        serviceState == QLatin1String("deactivating") || serviceState == QLatin1String("reloading"))
        info.Status = tsRunning;
    else if (!fileState.startsWith(QLatin1String("enabled")) && fileState != QLatin1String("linked"))
        info.Status = tsDisabled;
    else if (calendarTimer && timerActive && !info.NextRunTime.isValid())
        info.Status = tsNoMoreRuns;
    else if (!info.LastRunTime.isValid())
        info.Status = tsHasNotRun;
    else if (result == QLatin1String("signal") || result == QLatin1String("core-dump") ||
             result == QLatin1String("timeout"))
        info.Status = tsTerminated;
    else
        info.Status = tsReady;
    return info;
}

bool TSystemdTaskScheduler::RunsWhileLoggedOff()
{
    return QFileInfo::exists(m_paths.LingerFolder + QLatin1Char('/') + UTaskScheduler::CurrentUserName());
}

void TSystemdTaskScheduler::SetRunsWhileLoggedOff(bool on)
{
    const QStringList arguments{on ? QStringLiteral("enable-linger") : QStringLiteral("disable-linger"),
                                UTaskScheduler::CurrentUserName()};
    const TResult result = Run(m_paths.Loginctl, arguments);
    if (!result.Started || result.ExitCode != 0)
        throw Exception(QStringLiteral("loginctl %1 failed: %2")
                            .arg(arguments.join(QLatin1Char(' ')),
                                 result.Error.isEmpty() ? QStringLiteral("exit code %1").arg(result.ExitCode)
                                                        : result.Error));
}
