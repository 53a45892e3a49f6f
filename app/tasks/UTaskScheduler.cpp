/*
 * Turns task statuses and triggers into the text the forms show, and finds the user the tasks run
 * as and the variables a run takes along. TriggerText builds one sentence from the trigger's kind,
 * and the helpers above it turn the day, month and month-day bit masks into locale names in
 * calendar order. No state is kept: each function reads only its arguments, the locale, the
 * process's user entry or the environment it is given.
 */
#include "app/tasks/UTaskScheduler.h"

#include <QLocale>
#include <pwd.h>
#include <unistd.h>

namespace {

// Qt numbers the days Monday 1 to Sunday 7; the day bits run Sunday 1 to Saturday 64.
int QtDayOfBit(int bit)
{
    // Only Sunday moves: bit 0 becomes Qt's 7, while bits 1 to 6 (Monday to Saturday) already
    // equal Qt's numbers; bit 3, Wednesday, stays 3.
    return bit == 0 ? 7 : bit;
}

// Days 0x41 (Sunday 1 and Saturday 64) are visited as bit 6 and then bit 0, so an English locale
// reads "Sat, Sun"; an empty mask gives an empty string.
QString DayList(int days)
{
    QStringList names;
    // Monday first, as a week reads.
    for (int bit : {1, 2, 3, 4, 5, 6, 0}) {
        if (days & (1 << bit))
            names << QLocale().dayName(QtDayOfBit(bit), QLocale::ShortFormat);
    }
    return names.join(QStringLiteral(", "));
}

QString MonthList(int months)
{
    // All twelve month bits read as one phrase rather than twelve names; bits above December are
    // masked off and never shown.
    if ((months & 0xFFF) == 0xFFF)
        return QStringLiteral("every month");
    QStringList names;
    for (int month = 1; month <= 12; ++month) {
        // Month n is bit n - 1: a mask of 5 (bits 0 and 2) lists January and March.
        if (months & (1 << (month - 1)))
            names << QLocale().monthName(month, QLocale::ShortFormat);
    }
    return names.join(QStringLiteral(", "));
}

QString MonthDayList(quint32 monthDays)
{
    QStringList days;
    for (int day = 1; day <= 31; ++day) {
        // Day 31 is bit 30; bit 31 is never read. A mask of 0x40000001 lists "1, 31".
        if (monthDays & (quint32(1) << (day - 1)))
            days << QString::number(day);
    }
    return days.join(QStringLiteral(", "));
}

} // namespace

namespace UTaskScheduler {

QString StatusText(TTaskStatus status)
{
    // Both status families map to words, so tsDisabled and ts2Disabled, or tsReady and ts2Ready,
    // show alike.
    switch (status) {
    case tsReady:
        return QStringLiteral("Ready");
    case tsRunning:
        return QStringLiteral("Running");
    case tsDisabled:
        return QStringLiteral("Disabled");
    case tsHasNotRun:
        return QStringLiteral("Has not run");
    case tsNoMoreRuns:
        return QStringLiteral("No more runs");
    case tsNotScheduled:
        return QStringLiteral("Not scheduled");
    case tsTerminated:
        return QStringLiteral("Terminated");
    case tsNoValidTriggers:
        return QStringLiteral("No valid triggers");
    case ts2Unknown:
        return QStringLiteral("Unknown");
    case ts2Disabled:
        return QStringLiteral("Disabled");
    case ts2Queued:
        return QStringLiteral("Queued");
    case ts2Ready:
        return QStringLiteral("Ready");
    case ts2Running:
        return QStringLiteral("Running");
    }
    // Reached only for a value outside the enumeration.
    return QStringLiteral("Unknown");
}

QString TriggerText(const TTaskTrigger &trigger)
{
    const QLocale locale;
    // Built for every kind but used only by the time kinds; start-up and log-on triggers have no
    // time of their own.
    const QString at = QStringLiteral("At %1 ").arg(locale.toString(trigger.StartTime, QLocale::ShortFormat));
    const QString begin = locale.toString(trigger.BeginDate, QLocale::ShortFormat);
    // Week is bounded to 1..5 before indexing, so a Week of 0 reads "first" and one of 9 reads
    // "last" instead of reading outside the table.
    static const char *const weeks[] = {"first", "second", "third", "fourth", "last"};
    switch (trigger.Kind) {
    case ttOnce:
        return at + QStringLiteral("on %1").arg(begin);
    case ttDaily:
        return at + QStringLiteral("every day, starting %1").arg(begin);
    case ttWeekly:
        return at + QStringLiteral("every %1 of every week").arg(DayList(trigger.Days));
    case ttMonthlyDate:
        return at + QStringLiteral("on day %1 of %2")
                        .arg(MonthDayList(trigger.MonthDays), MonthList(trigger.Months));
    case ttMonthlyDow:
        return at + QStringLiteral("on the %1 %2 of %3")
                        .arg(QLatin1String(weeks[qBound(1, trigger.Week, 5) - 1]), DayList(trigger.Days),
                             MonthList(trigger.Months));
    case ttAtStartup:
        return QStringLiteral("At system start-up (when the user manager starts)");
    case ttAtLogon:
        return QStringLiteral("At log-on (when the user manager starts)");
    }
    // Only for a Kind outside the enumeration.
    return QString();
}

QString CurrentUserName()
{
    // The effective user's account entry comes first; USER from the environment is the fallback
    // when there is no entry.
    if (const passwd *entry = getpwuid(geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

QStringList RunEnvironment(const QProcessEnvironment &environment)
{
    QStringList values;
    // Only these four names are carried, in this order whatever the environment's order; one set
    // to an empty value counts as unset. With ORACLE_HOME=/opt/oracle and an empty TNS_ADMIN the
    // result is just "ORACLE_HOME=/opt/oracle".
    for (const char *name : {"ORACLE_HOME", "TNS_ADMIN", "LD_LIBRARY_PATH", "QUILLMERE_OCI_LIBRARY"}) {
        const QString key = QLatin1String(name);
        if (environment.contains(key) && !environment.value(key).isEmpty())
            values << key + QLatin1Char('=') + environment.value(key);
    }
    return values;
}

} // namespace UTaskScheduler
