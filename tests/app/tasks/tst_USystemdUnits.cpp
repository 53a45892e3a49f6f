// The unit files of a task: names escaped as systemd-escape does, every trigger kind as the
// timer expressions systemd-analyze reads and fires at the expected times, and values typed
// by the user reaching systemd exactly, never as a directive or a command of their own.

#include "app/tasks/USystemdUnits.h"
#include "foundation/UException.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

// TZ=UTC makes systemd-analyze print times in UTC, which the regular expression and the expected
// firings rely on. SYSTEMD_COLORS=0 keeps colour escapes out of the output. Stderr is returned
// trimmed through `errors` only when a pointer is given.
QString RunTool(const QString &tool, const QStringList &arguments, QString *errors = nullptr)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    environment.insert(QStringLiteral("SYSTEMD_COLORS"), QStringLiteral("0"));
    process.setProcessEnvironment(environment);
    process.start(tool, arguments);
    process.waitForFinished(20000);
    if (errors)
        *errors = QString::fromUtf8(process.readAllStandardError()).trimmed();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// systemd-analyze where it can run here: installed, and able to verify a plain unit (it
// starts a manager of its own in test mode, which some containers do not allow). Empty
// otherwise, with the reason in `why`.
QString SystemdAnalyze(QString *why)
{
    // These statics make the probe run once per test process. Later calls reuse the found tool or
    // the recorded reason.
    static QString tool;
    static QString reason;
    static bool checked = false;
    if (!checked) {
        checked = true;
        tool = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
        if (tool.isEmpty()) {
            reason = QStringLiteral("systemd-analyze is not installed");
        } else {
            // The probe verifies a minimal service. Any text on stderr counts as systemd-analyze
            // being unusable here, and the tool is cleared so callers skip.
            QTemporaryDir folder;
            QFile unit(folder.filePath(QStringLiteral("probe.service")));
            unit.open(QIODevice::WriteOnly);
            unit.write("[Service]\nExecStart=/bin/sh -c true\n");
            unit.close();
            QString errors;
            RunTool(tool, {QStringLiteral("verify"), unit.fileName()}, &errors);
            if (!errors.isEmpty()) {
                reason = QStringLiteral("systemd-analyze cannot run here: ") + errors;
                tool.clear();
            }
        }
    }
    *why = reason;
    return tool;
}

// Days is a weekday mask: in the data, 34 gives Mon,Fri, 64 Sat and 4 Tue, so bit 0 is Sunday.
// MonthDays holds bit n-1 for day n, and Months holds bit m-1 for month m. Week is the ordinal
// within the month, with 5 meaning the last.
TTaskTrigger Trigger(TTriggerType kind, QDate begin, QTime start, int days = 0, quint32 monthDays = 0,
                     int months = 0, int week = 1)
{
    TTaskTrigger trigger;
    trigger.Kind = kind;
    trigger.BeginDate = begin;
    trigger.StartTime = start;
    trigger.Days = days;
    trigger.MonthDays = monthDays;
    trigger.Months = months;
    trigger.Week = week;
    return trigger;
}

// An empty shell script the owner may run.
bool WriteProgram(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n") < 0)
        return false;
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A valid daily task at 02:30 that each row changes in only the field it tests.
TTaskDefinition Task(const QString &name)
{
    TTaskDefinition task;
    task.Name = name;
    task.ApplicationName = QStringLiteral("/usr/bin/true");
    task.Trigger = Trigger(ttDaily, QDate(2026, 1, 1), QTime(2, 30));
    return task;
}

// Keys a service or timer of ours may hold; anything else would be injected.
const QStringList OwnKeys{"Description",
                          "RefuseManualStart",
                          "ConditionACPower",
                          "StartLimitIntervalSec",
                          "StartLimitBurst",
                          "X-Quillmere-Creator",
                          "X-Quillmere-Comment",
                          "Type",
                          "ExecStart",
                          "WorkingDirectory",
                          "Environment",
                          "RuntimeMaxSec",
                          "Restart",
                          "RestartSec",
                          "OnCalendar",
                          "Persistent",
                          "OnStartupSec",
                          "X-Quillmere-Trigger",
                          "X-Quillmere-BeginDate",
                          "X-Quillmere-StartTime",
                          "X-Quillmere-Days",
                          "X-Quillmere-MonthDays",
                          "X-Quillmere-Months",
                          "X-Quillmere-Week",
                          "WantedBy"};

} // namespace

class tst_USystemdUnits : public QObject
{
    Q_OBJECT

private slots:
    void escapesNamesAsSystemdEscape_data();
    void escapesNamesAsSystemdEscape();
    void listsOnlyTaskUnits();
    void timerPerTriggerKind_data();
    void timerPerTriggerKind();
    void keepsTypedValuesExact_data();
    void keepsTypedValuesExact();
    void refusesWhatUnitsCannotHold_data();
    void refusesWhatUnitsCannotHold();
    void programPathsAsSystemdRunsThem_data();
    void programPathsAsSystemdRunsThem();
    void durationsAsTimeSpans();
};

// Each row's escaped form is what systemd-escape prints. The table also works as a fixed reference
// when that tool is absent.
void tst_USystemdUnits::escapesNamesAsSystemdEscape_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("blank") << "Nightly copy"
                           << "Nightly\\x20copy";
    // A slash becomes a dash, so a literal dash must itself be escaped, as \x2d.
    QTest::newRow("slash and dash") << "a/b-c"
                                    << "a-b\\x2dc";
    // Only a leading dot is escaped, and later dots stay.
    QTest::newRow("leading dot") << ".hidden.x"
                                 << "\\x2ehidden.x";
    QTest::newRow("kept") << "A_z:9.0"
                          << "A_z:9.0";
    // Non-ASCII text is escaped per UTF-8 byte: Ü is the two bytes c3 9c.
    QTest::newRow("non-ASCII") << QString::fromUtf8("Über") << "\\xc3\\x9cber";
    QTest::newRow("specifier, variable, quote, backslash")
        << "100% $HOME \"q\" \\"
        << "100\\x25\\x20\\x24HOME\\x20\\x22q\\x22\\x20\\x5c";
    // A line break becomes \x0a and "=" becomes \x3d, so a name can never open a directive line of
    // its own.
    QTest::newRow("line break") << "a\nExecStart=/bin/sh"
                                << "a\\x0aExecStart\\x3d-bin-sh";
}

void tst_USystemdUnits::escapesNamesAsSystemdEscape()
{
    QFETCH(QString, name);
    QFETCH(QString, escaped);
    // Both directions are checked, so escaping and unescaping must be exact inverses for every
    // row.
    QCOMPARE(USystemdUnits::EscapeName(name), escaped);
    QCOMPARE(USystemdUnits::UnescapeName(escaped), name);

    const QString tool = QStandardPaths::findExecutable(QStringLiteral("systemd-escape"));
    // The skip comes after the table checks, so those still count when the tool is missing.
    if (tool.isEmpty())
        QSKIP("systemd-escape is not installed; compared with the table only");
    // "--" keeps names from being read as options, and chopped(1) drops the tool's trailing
    // newline.
    QCOMPARE(RunTool(tool, {QStringLiteral("--"), name}).chopped(1), escaped);
    QCOMPARE(RunTool(tool, {QStringLiteral("--unescape"), QStringLiteral("--"), escaped}).chopped(1), name);
}

void tst_USystemdUnits::listsOnlyTaskUnits()
{
    QCOMPARE(USystemdUnits::TaskNameOfUnitFile(QStringLiteral("quillmere-Nightly\\x20copy.timer")),
             QStringLiteral("Nightly copy"));
    // A dash unescapes to a slash, so "a-b" names the task "a/b".
    QCOMPARE(USystemdUnits::TaskNameOfUnitFile(QStringLiteral("quillmere-a-b.service")),
             QStringLiteral("a/b"));
    QVERIFY(USystemdUnits::TaskNameOfUnitFile(QStringLiteral("other.timer")).isEmpty());
    // A malformed escape with one hex digit is not read as a task name.
    QVERIFY(USystemdUnits::TaskNameOfUnitFile(QStringLiteral("quillmere-bad\\x2.timer")).isEmpty());
    QCOMPARE(USystemdUnits::UnitBaseName(QStringLiteral("a b")), QStringLiteral("quillmere-a\\x20b"));
}

void tst_USystemdUnits::timerPerTriggerKind_data()
{
    QTest::addColumn<TTaskTrigger>("trigger");
    QTest::addColumn<QStringList>("expressions");
    // Next times from 2026-12-15 23:00 UTC, the first three.
    QTest::addColumn<QStringList>("firings");
    QTest::newRow("once") << Trigger(ttOnce, QDate(2026, 12, 20), QTime(10, 0))
                          << QStringList{"2026-12-20 10:00:00"} << QStringList{"2026-12-20 10:00:00"};
    // The begin date is already past, so one plain daily expression is enough.
    QTest::newRow("daily, begun") << Trigger(ttDaily, QDate(2026, 12, 1), QTime(2, 30))
                                  << QStringList{"*-*-* 02:30:00"}
                                  << QStringList{"2026-12-16 02:30:00", "2026-12-17 02:30:00",
                                                 "2026-12-18 02:30:00"};
    // The begin date lies after "today", so the expression is split. Days 30..31 cover the rest of
    // January, 02..12-* covers the rest of 2027, and 2028/1 repeats every year from 2028 on.
    // Together they give no firing before the begin date.
    QTest::newRow("daily, beginning next month")
        << Trigger(ttDaily, QDate(2027, 1, 30), QTime(8, 0))
        << QStringList{"2027-01-30..31 08:00:00", "2027-02..12-* 08:00:00", "2028/1-*-* 08:00:00"}
        << QStringList{"2027-01-30 08:00:00", "2027-01-31 08:00:00", "2027-02-01 08:00:00"};
    // The begin date falls in December, so there are no remaining months and only two expressions.
    QTest::newRow("daily, beginning at the year's end")
        << Trigger(ttDaily, QDate(2026, 12, 30), QTime(8, 0))
        << QStringList{"2026-12-30..31 08:00:00", "2027/1-*-* 08:00:00"}
        << QStringList{"2026-12-30 08:00:00", "2026-12-31 08:00:00", "2027-01-01 08:00:00"};
    QTest::newRow("weekly, Monday and Friday")
        << Trigger(ttWeekly, QDate(2026, 12, 15), QTime(10, 0), 34) << QStringList{"Mon,Fri *-*-* 10:00:00"}
        << QStringList{"2026-12-18 10:00:00", "2026-12-21 10:00:00", "2026-12-25 10:00:00"};
    // 1 << 30 is day 31, and 2049 = 1 + 2048 sets bits 0 and 11, which are January and December.
    QTest::newRow("monthly, day 31 of Jan and Dec")
        << Trigger(ttMonthlyDate, QDate(2026, 12, 15), QTime(10, 0), 0, quint32(1) << 30, 2049)
        << QStringList{"*-01,12-31 10:00:00"}
        << QStringList{"2026-12-31 10:00:00", "2027-01-31 10:00:00", "2027-12-31 10:00:00"};
    // 1 | (1 << 14) gives days 1 and 15, and 0xFFF sets all twelve months, written as "*".
    QTest::newRow("monthly, days 1 and 15 of every month")
        << Trigger(ttMonthlyDate, QDate(2026, 12, 15), QTime(6, 5), 0, 1 | (1 << 14), 0xFFF)
        << QStringList{"*-*-01,15 06:05:00"}
        << QStringList{"2027-01-01 06:05:00", "2027-01-15 06:05:00", "2027-02-01 06:05:00"};
    // 64 is Saturday, Months 2 is February and Week 5 is the last. ~07/1 counts from the month's
    // end and covers its last seven days.
    QTest::newRow("monthly, last Saturday of Feb")
        << Trigger(ttMonthlyDow, QDate(2026, 12, 15), QTime(10, 0), 64, 0, 2, 5)
        << QStringList{"Sat *-02~07/1 10:00:00"}
        << QStringList{"2027-02-27 10:00:00", "2028-02-26 10:00:00", "2029-02-24 10:00:00"};
    // Week 2 means the second seven-day span, days 8..14, filtered to Tuesday by Days 4.
    QTest::newRow("monthly, second Tuesday")
        << Trigger(ttMonthlyDow, QDate(2026, 12, 15), QTime(10, 0), 4, 0, 0xFFF, 2)
        << QStringList{"Tue *-*-08..14 10:00:00"}
        << QStringList{"2027-01-12 10:00:00", "2027-02-09 10:00:00", "2027-03-09 10:00:00"};
    // Start-up and log-on triggers have no calendar expressions. The timer uses OnStartupSec=0
    // instead, as the test checks.
    QTest::newRow("at start-up") << Trigger(ttAtStartup, QDate(), QTime()) << QStringList{} << QStringList{};
    QTest::newRow("at log-on") << Trigger(ttAtLogon, QDate(), QTime()) << QStringList{} << QStringList{};
}

void tst_USystemdUnits::timerPerTriggerKind()
{
    QFETCH(TTaskTrigger, trigger);
    QFETCH(QStringList, expressions);
    QFETCH(QStringList, firings);
    // "Today" decides how a future begin date is split, and it matches the base time given to
    // systemd-analyze below.
    const QDate today(2026, 12, 15);
    QCOMPARE(USystemdUnits::CalendarExpressions(trigger, today), expressions);

    TTaskDefinition task = Task(QStringLiteral("t"));
    task.Trigger = trigger;
    // With StartWhenAvailable set, time-kind timers get Persistent=true.
    task.StartWhenAvailable = true;
    const auto timer = USystemdUnits::ParseUnitText(USystemdUnits::TimerText(task, today));
    QCOMPARE(timer.value(QStringLiteral("Timer/OnCalendar")), expressions);
    QCOMPARE(timer.value(QStringLiteral("Timer/OnStartupSec")),
             trigger.IsTimeKind() ? QStringList{} : QStringList{"0"});
    QCOMPARE(timer.value(QStringLiteral("Timer/Persistent")),
             trigger.IsTimeKind() ? QStringList{"true"} : QStringList{});
    QCOMPARE(timer.value(QStringLiteral("Install/WantedBy")), QStringList{"timers.target"});
    // Reading the written units back must reproduce the trigger field for field.
    QCOMPARE(USystemdUnits::TaskFromUnits(QStringLiteral("t"), USystemdUnits::ServiceText(task),
                                          USystemdUnits::TimerText(task, today))
                 .Trigger,
             trigger);

    QString why;
    const QString tool = SystemdAnalyze(&why);
    if (tool.isEmpty())
        QSKIP(qPrintable(why +
                         QStringLiteral(": neither the units nor the firing times are checked by systemd")));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Both units share one base name in one folder, so verifying the timer also finds its service.
    for (const auto &[suffix, text] :
         {std::pair{QStringLiteral(".service"), USystemdUnits::ServiceText(task)},
          std::pair{QStringLiteral(".timer"), USystemdUnits::TimerText(task, today)}}) {
        QFile unit(folder.filePath(QStringLiteral("quillmere-t") + suffix));
        QVERIFY(unit.open(QIODevice::WriteOnly));
        unit.write(text.toUtf8());
    }
    QString verifyErrors;
    RunTool(tool, {QStringLiteral("verify"), folder.filePath(QStringLiteral("quillmere-t.timer"))},
            &verifyErrors);
    QVERIFY2(verifyErrors.isEmpty(), qPrintable(verifyErrors));
    if (expressions.isEmpty())
        return;
    QStringList fired;
    for (const QString &expression : expressions) {
        QString errors;
        const QString output = RunTool(tool,
                                       {QStringLiteral("calendar"), QStringLiteral("--iterations=3"),
                                        QStringLiteral("--base-time=2026-12-15 23:00:00"), expression},
                                       &errors);
        QVERIFY2(errors.isEmpty(), qPrintable(expression + QStringLiteral(": ") + errors));
        // Matches the first "Next elapse" line and each "Iter. #n" line, capturing the date and
        // time between the weekday and "UTC".
        static const QRegularExpression elapse(
            QStringLiteral("(?:Next elapse|Iter\\. #\\d+): \\w+ (\\S+ \\S+) UTC"));
        for (auto match = elapse.globalMatch(output); match.hasNext();)
            fired << match.next().captured(1);
    }
    // The fixed-width "yyyy-MM-dd HH:mm:ss" form sorts in time order as text.
    std::sort(fired.begin(), fired.end());
    QCOMPARE(fired.mid(0, 3), firings);
}

void tst_USystemdUnits::keepsTypedValuesExact_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("workDir");
    QTest::addColumn<QString>("comment");
    // Specifiers (%) and variables ($) must reach systemd as plain text. A double-quoted segment
    // becomes one argument without its quotes.
    QTest::newRow("blanks, specifiers, variables")
        << "Nightly 100%"
        << "my prog %n $HOME.sh"
        << "session=\"/data/my %d $HOME.uld\" logfile=/x/y.log"
        << QStringList{"session=/data/my %d $HOME.uld", "logfile=/x/y.log"} << "work dir %h $USER"
        << "Copies %i every night";
    // Single quotes and backslashes are kept as ordinary characters, and a lone ";" is an
    // argument, not a separator.
    QTest::newRow("separators and quotes") << "a;b"
                                           << "run.sh"
                                           << "; \"q\"\"\"uote\" back\\slash 'single'"
                                           << QStringList{";", "q\"uote", "back\\slash", "'single'"} << "wd"
                                           << "";
    // Each typed value embeds a newline followed by directive text. The comment also ends in a
    // backslash, which would join the next line.
    QTest::newRow("lines that would be directives")
        << "x\"\nExecStartPre=/bin/sh -c evil"
        << "run.sh"
        << "\"a\nExecStartPre=/bin/evil\"" << QStringList{"a\nExecStartPre=/bin/evil"} << ""
        << "line\n[Service]\nExecStartPre=/bin/evil\\";
    // Leading and trailing blanks and the tab must survive the round trip.
    QTest::newRow("blanks at the ends of the comment") << "t"
                                                       << "run.sh"
                                                       << "" << QStringList{} << ""
                                                       << "  indented\ttabbed  ";
}

void tst_USystemdUnits::keepsTypedValuesExact()
{
    QFETCH(QString, name);
    QFETCH(QString, program);
    QFETCH(QString, parameters);
    QFETCH(QStringList, arguments);
    QFETCH(QString, workDir);
    QFETCH(QString, comment);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The program file has the row's odd name, so ExecStart quoting is tested on a path that
    // really exists.
    const QString programPath = folder.filePath(program);
    QVERIFY(WriteProgram(programPath));

    TTaskDefinition task = Task(name);
    task.ApplicationName = programPath;
    task.Parameters = parameters;
    // An empty workDir leaves the directory unset, and any other value becomes a path inside the
    // temporary folder.
    task.WorkDir = workDir.isEmpty() ? QString() : folder.filePath(workDir);
    task.Comment = comment;
    // Creator, environment values and the ISO durations carry the same hazards, and each must
    // round-trip.
    task.Creator = QStringLiteral("ann %u $x");
    task.Environment = {QStringLiteral("ORACLE_HOME=/opt/oracle %v $O"),
                        QStringLiteral("TNS_ADMIN=/a \"b\"")};
    task.StopAfter = QStringLiteral("PT1H");
    task.RestartInterval = QStringLiteral("PT15M");
    task.RestartCount = 3;
    const QString service = USystemdUnits::ServiceText(task);
    const QString timer = USystemdUnits::TimerText(task, QDate(2026, 12, 15));

    QCOMPARE(USystemdUnits::SplitParameters(parameters), arguments);
    const TTaskDefinition back = USystemdUnits::TaskFromUnits(name, service, timer);
    QCOMPARE(back.ApplicationName, task.ApplicationName);
    QCOMPARE(USystemdUnits::SplitParameters(back.Parameters), arguments);
    QCOMPARE(back.WorkDir, task.WorkDir);
    QCOMPARE(back.Comment, comment);
    QCOMPARE(back.Creator, task.Creator);
    QCOMPARE(back.Environment, task.Environment);
    QCOMPARE(back.StopAfter, task.StopAfter);
    QCOMPARE(back.RestartInterval, task.RestartInterval);
    QCOMPARE(back.RestartCount, 3);

    // Every line is one of ours, and there is exactly one command.
    for (const QString &text : {service, timer}) {
        for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.startsWith(QLatin1Char('[')))
                continue;
            QVERIFY2(OwnKeys.contains(line.section(QLatin1Char('='), 0, 0)), qPrintable(line));
            // A trailing backslash would continue the line and merge the next one into this value.
            QVERIFY2(!line.endsWith(QLatin1Char('\\')), qPrintable(line));
        }
    }
    // Exactly one ExecStart proves that no parameter text became a second command.
    QCOMPARE(USystemdUnits::ParseUnitText(service).value(QStringLiteral("Service/ExecStart")).size(), 1);

    QString why;
    const QString tool = SystemdAnalyze(&why);
    if (tool.isEmpty())
        QSKIP(qPrintable(why + QStringLiteral(": the units are not verified by systemd")));
    const QString base = folder.filePath(USystemdUnits::UnitBaseName(name));
    for (const auto &[suffix, text] :
         {std::pair{QStringLiteral(".service"), service}, std::pair{QStringLiteral(".timer"), timer}}) {
        QFile unit(base + suffix);
        QVERIFY(unit.open(QIODevice::WriteOnly));
        unit.write(text.toUtf8());
    }
    QString errors;
    // systemd-analyze gets the final word on whether the escaped text is valid unit syntax.
    RunTool(tool,
            {QStringLiteral("verify"), base + QStringLiteral(".timer"), base + QStringLiteral(".service")},
            &errors);
    QVERIFY2(errors.isEmpty(), qPrintable(errors));
}

void tst_USystemdUnits::refusesWhatUnitsCannotHold_data()
{
    QTest::addColumn<TTaskDefinition>("task");
    QTest::addColumn<QString>("message");
    TTaskDefinition task = Task(QStringLiteral("t"));
    TTaskDefinition relative = task;
    relative.ApplicationName = QStringLiteral("bin/run");
    QTest::newRow("program without folder")
        << relative << "The program must be given with its full path: bin/run";
    for (const QString &workDir : {QStringLiteral("relative"), QStringLiteral("/a\nb"),
                                   QStringLiteral("/a\\"), QStringLiteral("/a ")}) {
        TTaskDefinition bad = task;
        bad.WorkDir = workDir;
        // Row names are percent-encoded, so the newline and backslash cases print readably.
        QTest::addRow("working directory %s", qPrintable(workDir.toUtf8().toPercentEncoding()))
            << bad << "working directory";
    }
    TTaskDefinition weekly = task;
    weekly.Trigger = Trigger(ttWeekly, QDate(2026, 1, 1), QTime(1, 0), 0);
    QTest::newRow("weekly without day") << weekly << "A weekly task needs at least one day of the week.";
    TTaskDefinition monthly = task;
    monthly.Trigger = Trigger(ttMonthlyDate, QDate(2026, 1, 1), QTime(1, 0), 0, 1, 0);
    QTest::newRow("monthly without month") << monthly << "A monthly task needs at least one month";
    TTaskDefinition empty = task;
    empty.Name.clear();
    QTest::newRow("no name") << empty << "A task needs a name.";
    TTaskDefinition longName = task;
    longName.Name = QString(80, QLatin1Char(' '));
    // 80 blanks escape to 80 × 4 = 320 characters, which is too long for a unit name.
    QTest::newRow("name too long escaped") << longName << "The task name is too long";
}

// The three calls run in order, and the first EArgumentError ends the try. The row passes if its
// message holds the expected text, and reaching QFAIL means nothing was refused.
void tst_USystemdUnits::refusesWhatUnitsCannotHold()
{
    QFETCH(TTaskDefinition, task);
    QFETCH(QString, message);
    try {
        USystemdUnits::ServiceText(task);
        USystemdUnits::TimerText(task, QDate(2026, 12, 15));
        USystemdUnits::UnitBaseName(task.Name);
        QFAIL("no error");
    } catch (const EArgumentError &error) {
        QVERIFY2(error.Message().contains(message), qPrintable(error.Message()));
    }
}

void tst_USystemdUnits::programPathsAsSystemdRunsThem_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("refused");
    // Quotes and backslashes are refused, while blanks, %, $, separators and non-ASCII letters are
    // accepted.
    QTest::newRow("double quote") << "say \"hi\".sh" << true;
    QTest::newRow("single quote") << "it's.sh" << true;
    QTest::newRow("backslash") << "back\\slash.sh" << true;
    QTest::newRow("blanks") << "my prog.sh" << false;
    QTest::newRow("specifier and variable signs") << "100% $HOME.sh" << false;
    QTest::newRow("separators") << "a;b,c.sh" << false;
    QTest::newRow("letters beyond ASCII") << "k\u00F6pi\u00E4.sh" << false;
}

// A path is refused exactly when systemd would not start the program it names.
void tst_USystemdUnits::programPathsAsSystemdRunsThem()
{
    QFETCH(QString, program);
    QFETCH(bool, refused);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString programPath = folder.filePath(program);
    QVERIFY(WriteProgram(programPath));
    TTaskDefinition task = Task(QStringLiteral("t"));
    task.ApplicationName = programPath;
    QString service;
    try {
        service = USystemdUnits::ServiceText(task);
        // On success the generated service text itself is verified below.
        QVERIFY2(!refused, "the path was taken");
    } catch (const EArgumentError &error) {
        QVERIFY2(refused, qPrintable(error.Message()));
        QVERIFY2(error.Message().contains(QStringLiteral("systemd does not run a program")) &&
                     error.Message().endsWith(programPath),
                 qPrintable(error.Message()));
        // What systemd says of the unit the path would have made.
        service = QStringLiteral("[Service]\nType=exec\nExecStart=") +
                  USystemdUnits::QuoteValue(programPath) + QLatin1Char('\n');
    }

    QString why;
    const QString tool = SystemdAnalyze(&why);
    if (tool.isEmpty())
        QSKIP(qPrintable(why + QStringLiteral(": the paths are not verified by systemd")));
    QFile unit(folder.filePath(QStringLiteral("probe.service")));
    QVERIFY(unit.open(QIODevice::WriteOnly));
    unit.write(service.toUtf8());
    unit.close();
    QString errors;
    RunTool(tool, {QStringLiteral("verify"), unit.fileName()}, &errors);
    // A refused path must fail verification with the "special characters" complaint, and an
    // accepted one must verify silently.
    if (refused)
        QVERIFY2(errors.contains(QStringLiteral("special characters")), qPrintable(errors));
    else
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
}

void tst_USystemdUnits::durationsAsTimeSpans()
{
    // ISO 8601 durations map to systemd time spans and back. Text that is not a duration throws.
    QCOMPARE(USystemdUnits::IsoToTimeSpan(QStringLiteral("PT15M")), QStringLiteral("15min"));
    QCOMPARE(USystemdUnits::IsoToTimeSpan(QStringLiteral("PT1H")), QStringLiteral("1h"));
    QCOMPARE(USystemdUnits::IsoToTimeSpan(QStringLiteral("P30D")), QStringLiteral("30d"));
    QCOMPARE(USystemdUnits::TimeSpanToIso(QStringLiteral("12h")), QStringLiteral("PT12H"));
    QVERIFY_THROWS_EXCEPTION(EArgumentError, USystemdUnits::IsoToTimeSpan(QStringLiteral("Immediately")));
}

QTEST_GUILESS_MAIN(tst_USystemdUnits)
#include "tst_USystemdUnits.moc"
