#pragma once
// A task as the two user units that hold it: "quillmere-<name>.service" runs the program,
// "quillmere-<name>.timer" starts it. Every value typed by the user is quoted for the unit
// file's own rules (specifiers, variables, C escapes, line continuation), so a task name, a
// path or an argument reaches systemd exactly and can never add a directive or a command.
// No shell stands between systemd and the program. Values without a systemd counterpart of
// their own (creator, comment, the trigger as the user chose it) are kept in "X-Quillmere-"
// keys, which systemd ignores.

#include "app/tasks/UTaskScheduler.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace USystemdUnits {

// As "systemd-escape" does: "/" becomes "-", every byte outside [A-Za-z0-9:_.] (and a
// leading ".") becomes "\xhh" of its UTF-8.
QString EscapeName(const QString &name);
// The reverse, as "systemd-escape --unescape"; raises EArgumentError for a broken escape.
QString UnescapeName(const QString &escaped);
// "quillmere-" + the escaped name; raises EArgumentError when systemd would refuse the unit
// name (empty or longer than 255 characters with its suffix).
QString UnitBaseName(const QString &taskName);
// The task name of a unit file name ("quillmere-My\x20Task.timer"), empty when the file is not
// a task's.
QString TaskNameOfUnitFile(const QString &fileName);

// One argument of an ExecStart= line: in double quotes, with "\", "\"", control characters,
// "%" and "$" escaped.
QString QuoteExecWord(const QString &word);
// One value of a line with quoted words that expands no variables (Environment=, the
// program's path on ExecStart=): as QuoteExecWord without "$".
QString QuoteValue(const QString &value);
// The words of an ExecStart= or Environment= value, unquoted and unescaped.
QStringList SplitWords(const QString &value, bool expandsVariables);
// Parameters as typed and back: double quotes group, three in a row stand for one.
QStringList SplitParameters(const QString &parameters);
QString JoinParameters(const QStringList &arguments);

// The durations the forms offer, ISO 8601 ("PT15M", "PT1H", "P1D") to a systemd time span
// ("15min", "1h", "1d") and back; raises EArgumentError for another form.
QString IsoToTimeSpan(const QString &duration);
QString TimeSpanToIso(const QString &span);

// The OnCalendar= values of a time trigger. A daily trigger that begins after today is
// bounded by its begin date.
QStringList CalendarExpressions(const TTaskTrigger &trigger, const QDate &today);

// The unit files' texts. Raise EArgumentError naming the value that cannot be written.
QString ServiceText(const TTaskDefinition &task);
QString TimerText(const TTaskDefinition &task, const QDate &today);

// A unit file read as systemd reads it: sections of "key=value" lines, comments and
// continued lines understood; a key given several times keeps every value in order.
using TUnitFile = QMap<QString, QStringList>;
TUnitFile ParseUnitText(const QString &text);

// The task back from its two unit files. Enabled is not in them (it is the timer's link in
// timers.target.wants) and stays true.
TTaskDefinition TaskFromUnits(const QString &name, const QString &serviceText, const QString &timerText);

} // namespace USystemdUnits
