// The systemd scheduler against a stand-in for systemctl and loginctl (a script that logs
// its arguments and answers "show" from prepared files): what it writes, which commands it
// gives, how it reads the state back, and what it says when no user manager answers.

#include "app/tasks/USystemdTaskScheduler.h"
#include "app/tasks/USystemdUnits.h"
#include "foundation/UException.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

void WriteFile(const QString &path, const QByteArray &text, bool executable = false)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    if (executable)
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

// Each test slot gets a fresh temporary folder from init(), which Qt Test calls before every test
// function. The scheduler is pointed at that folder, so units, the call log and the prepared
// "show" answers never leak from one test into the next.
class tst_USystemdTaskScheduler : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void savesUnitsAndStartsTimer_data();
    void savesUnitsAndStartsTimer();
    void listsReadsAndDeletesTasks();
    void readsStateFromSystemd_data();
    void readsStateFromSystemd();
    void saysWhatIsMissingWithoutUserManager();
    void lingeringIsRunningWhileLoggedOff();

private:
    // Each run of the script appends one line with its file name and arguments, so the result is
    // the ordered list of calls. It is empty when nothing has run yet, because the log file does
    // not exist then.
    QStringList Commands() const;
    // Replacing the pointer in init() destroys the previous QTemporaryDir, which removes that
    // folder with everything the last test wrote.
    std::unique_ptr<QTemporaryDir> m_folder;
    // A test may change these paths, as saysWhatIsMissingWithoutUserManager does, because init()
    // rebuilds them before the next test.
    TSystemdTaskScheduler::TPaths m_paths;
};

void tst_USystemdTaskScheduler::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    const QString root = m_folder->path();
    // "units" receives the written unit files. "show" holds one file per unit name, which the
    // script prints for a show call. "linger" holds the per-user marker files that
    // RunsWhileLoggedOff looks for.
    QDir(root).mkpath(QStringLiteral("units"));
    QDir(root).mkpath(QStringLiteral("show"));
    QDir(root).mkpath(QStringLiteral("linger"));
    // Logs each call; "show UNIT" prints show/UNIT; FAKE_FAIL makes every call fail as a
    // systemctl without a user bus does.
    WriteFile(root + QStringLiteral("/fakectl"),
              "#!/bin/sh\n"
              "dir=${0%/*}; echo \"${0##*/} $*\" >> \"$dir/log\"\n"
              "if [ -e \"$dir/fail\" ]; then echo 'Failed to connect to bus: No medium found' >&2; "
              "exit 1; fi\n"
              "unit=''; for a; do case $a in *.timer|*.service) unit=$a;; esac; done\n"
              "case \" $* \" in *' show '*) [ -n \"$unit\" ] && cat \"$dir/show/$unit\";; esac\n"
              "exit 0\n",
              true);
    m_paths.UnitFolder = root + QStringLiteral("/units");
    // Both tools point at the same script, so every log line begins with "fakectl", including the
    // loginctl call expected in lingeringIsRunningWhileLoggedOff.
    m_paths.Systemctl = root + QStringLiteral("/fakectl");
    m_paths.Loginctl = root + QStringLiteral("/fakectl");
    m_paths.LingerFolder = root + QStringLiteral("/linger");
}

QStringList tst_USystemdTaskScheduler::Commands() const
{
    QFile log(m_folder->filePath(QStringLiteral("log")));
    // No log means no call was made, which counts as an empty command list.
    if (!log.open(QIODevice::ReadOnly))
        return {};
    // SkipEmptyParts drops the empty piece after the final newline, so the list holds only real
    // calls.
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void tst_USystemdTaskScheduler::savesUnitsAndStartsTimer_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("commands");
    // The unit name is the prefix plus the escaped task name, with the blank in "Nightly copy"
    // written as \x20.
    const QString timer = QStringLiteral("quillmere-Nightly\\x20copy.timer");
    // An enabled calendar timer is reloaded, enabled and then restarted. The reload comes first so
    // the manager sees the rewritten files before they are enabled or restarted.
    QTest::newRow("calendar timer") << int(ttDaily) << true
                                    << QStringList{"fakectl --user daemon-reload",
                                                   "fakectl --user enable " + timer,
                                                   "fakectl --user restart " + timer};
    // Started now, a start-up timer would fire at once.
    QTest::newRow("start-up timer waits for the next start")
        << int(ttAtLogon) << true
        << QStringList{"fakectl --user daemon-reload", "fakectl --user enable " + timer,
                       "fakectl --user stop " + timer};
    // A disabled task gets a single "disable --now", which both unlinks and stops the timer. No
    // enable or restart follows.
    QTest::newRow("disabled") << int(ttWeekly) << false
                              << QStringList{"fakectl --user daemon-reload",
                                             "fakectl --user disable --now " + timer};
}

void tst_USystemdTaskScheduler::savesUnitsAndStartsTimer()
{
    QFETCH(int, kind);
    QFETCH(bool, enabled);
    QFETCH(QStringList, commands);
    TSystemdTaskScheduler scheduler(m_paths);
    TTaskDefinition task;
    task.Name = QStringLiteral("Nightly copy");
    task.ApplicationName = QStringLiteral("/usr/bin/true");
    task.Trigger.Kind = TTriggerType(kind);
    task.Trigger.StartTime = QTime(3, 0);
    task.Trigger.BeginDate = QDate(2026, 1, 1);
    // Days = 2 gives the weekly row a day of the week. Without it, saving is refused, as
    // refusesWhatUnitsCannotHold shows.
    task.Trigger.Days = 2;
    task.Enabled = enabled;
    scheduler.SaveTask(task);
    // The whole sequence is compared, so an extra, missing or reordered call fails the row.
    QCOMPARE(Commands(), commands);
    const QString base = m_paths.UnitFolder + QStringLiteral("/quillmere-Nightly\\x20copy");
    QVERIFY(QFile::exists(base + QStringLiteral(".service")));
    QVERIFY(QFile::exists(base + QStringLiteral(".timer")));
    // TaskNames reports the unescaped name, recovered from the unit file name.
    QCOMPARE(scheduler.TaskNames(), QStringList{"Nightly copy"});
}

void tst_USystemdTaskScheduler::listsReadsAndDeletesTasks()
{
    TSystemdTaskScheduler scheduler(m_paths);
    // "b/2" escapes its slash to a dash (quillmere-b-2), and "A 1" escapes its blank to \x20. Both
    // are saved as one-time tasks with quoted parameters and a two-line comment.
    for (const QString &name : {QStringLiteral("b/2"), QStringLiteral("A 1")}) {
        TTaskDefinition task;
        task.Name = name;
        task.ApplicationName = QStringLiteral("/opt/my tools/run.sh");
        task.Parameters = QStringLiteral("session=\"/data/a b.uld\"");
        task.Comment = QStringLiteral("two\nlines");
        task.Trigger.Kind = ttOnce;
        task.Trigger.BeginDate = QDate(2027, 3, 4);
        task.Trigger.StartTime = QTime(5, 6);
        scheduler.SaveTask(task);
    }
    // A unit of someone else's, and a timer without its service, are no tasks.
    WriteFile(m_paths.UnitFolder + QStringLiteral("/backup.timer"), "[Timer]\n");
    WriteFile(m_paths.UnitFolder + QStringLiteral("/quillmere-lone.timer"), "[Timer]\n");
    // The names come back sorted, not in the order they were saved. The foreign timer and the
    // timer without a service are left out.
    QCOMPARE(scheduler.TaskNames(), (QStringList{"A 1", "b/2"}));
    QVERIFY(scheduler.TaskExists(QStringLiteral("b/2")));
    QVERIFY(!scheduler.TaskExists(QStringLiteral("lone")));

    // Enabled is the timer's link in timers.target.wants, which systemctl enable makes.
    QDir(m_paths.UnitFolder).mkpath(QStringLiteral("timers.target.wants"));
    // The script's "enable" creates nothing, so the test makes the link itself. Only "A 1" gets
    // it, which is why "b/2" reads as disabled below.
    QFile::link(m_paths.UnitFolder + QStringLiteral("/quillmere-A\\x201.timer"),
                m_paths.UnitFolder + QStringLiteral("/timers.target.wants/quillmere-A\\x201.timer"));
    const TTaskDefinition read = scheduler.ReadTask(QStringLiteral("A 1"));
    QCOMPARE(read.ApplicationName, QStringLiteral("/opt/my tools/run.sh"));
    // The parameters return in normalised form. The quotes now wrap the whole argument,
    // session=/data/a b.uld, which still splits into the same single argument.
    QCOMPARE(read.Parameters, QStringLiteral("\"session=/data/a b.uld\""));
    QCOMPARE(read.Comment, QStringLiteral("two\nlines"));
    QCOMPARE(read.Trigger.BeginDate, QDate(2027, 3, 4));
    QVERIFY(read.Enabled);
    QVERIFY(!scheduler.ReadTask(QStringLiteral("b/2")).Enabled);

    // Clearing the log leaves only the calls made by DeleteTask.
    QFile::remove(m_folder->filePath(QStringLiteral("log")));
    scheduler.DeleteTask(QStringLiteral("b/2"));
    // The timer is disabled and stopped first, and the manager is reloaded once the files are
    // gone.
    QCOMPARE(Commands(), (QStringList{"fakectl --user disable --now quillmere-b-2.timer",
                                      "fakectl --user daemon-reload"}));
    QCOMPARE(scheduler.TaskNames(), QStringList{"A 1"});

    QFile::remove(m_folder->filePath(QStringLiteral("log")));
    scheduler.RunTask(QStringLiteral("A 1"));
    // The service is started directly, and --no-block lets the call return without waiting for the
    // program.
    QCOMPARE(Commands(), QStringList{"fakectl --user start --no-block quillmere-A\\x201.service"});
}

void tst_USystemdTaskScheduler::readsStateFromSystemd_data()
{
    // The columns are: what show prints for the timer and for the service, the expected status
    // text, the next and last run in seconds since the epoch (0 for an invalid time), and the last
    // result text.
    QTest::addColumn<QByteArray>("timer");
    QTest::addColumn<QByteArray>("service");
    QTest::addColumn<QString>("status");
    QTest::addColumn<qint64>("next");
    QTest::addColumn<qint64>("last");
    QTest::addColumn<QString>("result");
    // The "@" form is what systemctl prints under --timestamp=unix, which the scheduler requests.
    const QByteArray ready =
        "ActiveState=active\nUnitFileState=enabled\nNextElapseUSecRealtime=@1800000000\n";
    // "n/a" and an empty start timestamp mean no run, so the last time is 0 and the result is
    // empty.
    QTest::newRow("has not run") << ready + "LastTriggerUSec=n/a\n"
                                 << QByteArray("ActiveState=inactive\nResult=success\nExecMainStatus=0\n"
                                               "ExecMainStartTimestamp=\n")
                                 << "Has not run" << qint64(1800000000) << qint64(0) << "";
    // The last run time is the service's ExecMainStartTimestamp, 1700000001, not the timer's
    // LastTriggerUSec, 1700000000. The one-second gap shows which value is used.
    QTest::newRow("ready after a run")
        << ready + "LastTriggerUSec=@1700000000\n"
        << QByteArray("ActiveState=inactive\nResult=success\nExecMainStatus=0\n"
                      "ExecMainStartTimestamp=@1700000001\n")
        << "Ready" << qint64(1800000000) << qint64(1700000001) << "Completed (exit code 0)";
    // A failed service does not change the status, which stays Ready while the timer is still
    // active. The failure shows only in the result text.
    QTest::newRow("failed run") << ready + "LastTriggerUSec=@1700000000\n"
                                << QByteArray("ActiveState=failed\nResult=exit-code\nExecMainStatus=1\n"
                                              "ExecMainStartTimestamp=@1700000000\n")
                                << "Ready" << qint64(1800000000) << qint64(1700000000)
                                << "Failed (exit code 1)";
    // An active service reads as Running. With no ExecMainStatus, the result reads as exit code 0.
    QTest::newRow("running")
        << ready + "LastTriggerUSec=@1700000000\n"
        << QByteArray("ActiveState=active\nResult=success\nExecMainStartTimestamp=@1700000000\n") << "Running"
        << qint64(1800000000) << qint64(1700000000) << "Completed (exit code 0)";
    // Result=timeout maps to Terminated, with its own message in place of an exit code.
    QTest::newRow("stopped for running too long")
        << ready + "LastTriggerUSec=@1700000000\n"
        << QByteArray("ActiveState=failed\nResult=timeout\nExecMainStartTimestamp=@1700000000\n")
        << "Terminated" << qint64(1800000000) << qint64(1700000000) << "Stopped: it ran longer than allowed";
    // This row uses systemctl's default form (weekday, date, time, zone abbreviation) in the local
    // zone. The value must still parse to 1800000000.
    QTest::newRow("timestamps in systemctl's own form")
        << QByteArray("ActiveState=active\nUnitFileState=enabled\nNextElapseUSecRealtime=") +
               QDateTime::fromSecsSinceEpoch(1800000000)
                   .toString(QStringLiteral("ddd yyyy-MM-dd HH:mm:ss t"))
                   .toUtf8() +
               "\nLastTriggerUSec=n/a\n"
        << QByteArray("ActiveState=inactive\nResult=success\n") << "Has not run" << qint64(1800000000)
        << qint64(0) << "";
    QTest::newRow("timestamps in systemctl's own form")
        << QByteArray("ActiveState=active\nUnitFileState=enabled\nNextElapseUSecRealtime=") +
               QDateTime::fromSecsSinceEpoch(1800000000)
                   .toString(QStringLiteral("ddd yyyy-MM-dd HH:mm:ss t"))
                   .toUtf8() +
               "\nLastTriggerUSec=n/a\n"
        << QByteArray("ActiveState=inactive\nResult=success\n") << "Has not run" << qint64(1800000000)
        << qint64(0) << "";
    // UnitFileState=disabled decides the status. The empty next elapse gives an invalid time, read
    // here as 0.
    QTest::newRow("disabled") << QByteArray(
                                     "ActiveState=inactive\nUnitFileState=disabled\nNextElapseUSecRealtime=\n"
                                     "LastTriggerUSec=n/a\n")
                              << QByteArray("ActiveState=inactive\nResult=success\n") << "Disabled"
                              << qint64(0) << qint64(0) << "";
    // The timer is still active, but with no next elapse and a past trigger, the status is No more
    // runs.
    QTest::newRow("once, elapsed")
        << QByteArray("ActiveState=active\nUnitFileState=enabled\nNextElapseUSecRealtime=\n"
                      "LastTriggerUSec=@1700000000\n")
        << QByteArray("ActiveState=inactive\nResult=success\nExecMainStatus=0\n") << "No more runs"
        << qint64(0) << qint64(1700000000) << "Completed (exit code 0)";
}

void tst_USystemdTaskScheduler::readsStateFromSystemd()
{
    QFETCH(QByteArray, timer);
    QFETCH(QByteArray, service);
    QFETCH(QString, status);
    QFETCH(qint64, next);
    QFETCH(qint64, last);
    QFETCH(QString, result);
    TSystemdTaskScheduler scheduler(m_paths);
    TTaskDefinition task;
    task.Name = QStringLiteral("t");
    task.ApplicationName = QStringLiteral("/usr/bin/true");
    task.Trigger.Kind = ttOnce;
    task.Trigger.BeginDate = QDate(2027, 1, 1);
    // Saving a one-time task named t creates the units that RunInfo looks up.
    scheduler.SaveTask(task);
    // The script takes the last argument ending in .timer or .service as the unit and prints the
    // file of that name from show/.
    WriteFile(m_folder->filePath(QStringLiteral("show/quillmere-t.timer")), timer);
    WriteFile(m_folder->filePath(QStringLiteral("show/quillmere-t.service")), service);
    const TTaskRunInfo info = scheduler.RunInfo(QStringLiteral("t"));
    QCOMPARE(UTaskScheduler::StatusText(info.Status), status);
    QCOMPARE(info.NextRunTime.isValid() ? info.NextRunTime.toSecsSinceEpoch() : 0, next);
    QCOMPARE(info.LastRunTime.isValid() ? info.LastRunTime.toSecsSinceEpoch() : 0, last);
    QCOMPARE(info.LastResult, result);
    // This fixes the exact argument order of the timer query: the options, then show, then the
    // unit, then the four properties.
    QVERIFY(
        Commands().contains(QStringLiteral("fakectl --user --timestamp=unix show quillmere-t.timer "
                                           "--property=ActiveState --property=UnitFileState "
                                           "--property=NextElapseUSecRealtime --property=LastTriggerUSec")));
}

void tst_USystemdTaskScheduler::saysWhatIsMissingWithoutUserManager()
{
    TSystemdTaskScheduler scheduler(m_paths);
    // While every call succeeds, there is no reason to report.
    QCOMPARE(scheduler.UnavailableReason(), QString());
    // The "fail" file makes every later call print the bus error on stderr and exit 1.
    WriteFile(m_folder->filePath(QStringLiteral("fail")), "");
    const QString reason = scheduler.UnavailableReason();
    QVERIFY2(reason.contains(QStringLiteral("no systemd user manager answers")), qPrintable(reason));
    QVERIFY2(reason.contains(QStringLiteral("Failed to connect to bus: No medium found")),
             qPrintable(reason));
    // The reason quotes systemctl's own error and names the enable-linger command for the current
    // user.
    QVERIFY2(reason.contains(QStringLiteral("loginctl enable-linger ") + UTaskScheduler::CurrentUserName()),
             qPrintable(reason));
    // Running a task fails with an exception while no user manager answers.
    QVERIFY_THROWS_EXCEPTION(Exception, scheduler.RunTask(QStringLiteral("t")));

    // A systemctl that does not exist gives a different reason, one that names the package to
    // install.
    m_paths.Systemctl = m_folder->filePath(QStringLiteral("no-such-systemctl"));
    const QString missing = TSystemdTaskScheduler(m_paths).UnavailableReason();
    QVERIFY2(missing.contains(QStringLiteral("Debian package \"systemd\"")), qPrintable(missing));
}

void tst_USystemdTaskScheduler::lingeringIsRunningWhileLoggedOff()
{
    TSystemdTaskScheduler scheduler(m_paths);
    // Lingering is read from a file named after the current user in the linger folder, and there
    // is none yet.
    QVERIFY(!scheduler.RunsWhileLoggedOff());
    WriteFile(m_paths.LingerFolder + QLatin1Char('/') + UTaskScheduler::CurrentUserName(), "");
    QVERIFY(scheduler.RunsWhileLoggedOff());
    // The command is issued even though the marker file already exists. It goes through Loginctl
    // with no --user.
    scheduler.SetRunsWhileLoggedOff(true);
    QCOMPARE(Commands(), QStringList{"fakectl enable-linger " + UTaskScheduler::CurrentUserName()});
}

QTEST_GUILESS_MAIN(tst_USystemdTaskScheduler)
#include "tst_USystemdTaskScheduler.moc"
