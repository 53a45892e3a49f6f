/*
 * Converts the program's task definitions to and from the text of two systemd user units: a
 * service that holds the command and its limits, and a timer that holds the calendar events. Task
 * names become unit file names through EscapeName and UnitBaseName, and TaskNameOfUnitFile turns a
 * file name back into a task name. ServiceText and TimerText write the two files. ParseUnitText
 * reads either file into "Section/Key" lists, and TaskFromUnits rebuilds the task from both,
 * undoing the quoting done by Quote, EncodeX and EscapeSpecifiers. The trigger is also stored raw
 * in X-Quillmere- keys, because it is read back from those keys and not from the calendar
 * expressions.
 */
#include "app/tasks/USystemdUnits.h"

#include "foundation/UException.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

namespace {

// Every unit file this code writes starts with this. TaskNameOfUnitFile returns an empty name for
// any file without it.
const QString Prefix = QStringLiteral("quillmere-");
// Keys under this prefix hold the program's own values. systemd ignores unit keys that begin with
// "X-", and TaskFromUnits reads them back.
const QString XKey = QStringLiteral("X-Quillmere-");

// These bytes are kept as they are in an escaped unit name. Because the argument is a char, the
// bytes of non-ASCII UTF-8 characters fall outside every range, so such letters are escaped one
// byte at a time.
bool IsEscapeFree(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':' ||
           c == '_' || c == '.';
}

// Always writes two lowercase hex digits, so a space gives "\x20" and a byte below 16 is
// zero-padded.
QString HexByte(unsigned char byte)
{
    return QStringLiteral("\\x%1").arg(uint(byte), 2, 16, QLatin1Char('0'));
}

// Returns -1 for any non-hex character. Callers test for this and then reject the escape or keep
// it as literal text.
int HexValue(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

// Double-quoted, C-escaped, specifiers ("%") and, where the line expands them, variables
// ("$") doubled. Control characters go as "\xhh": a raw line break would end the directive.
QString Quote(const QString &text, bool expandsVariables)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        // For example, a"b% becomes "a\"b%%". The "%" is doubled in every case because systemd
        // expands specifiers both in ExecStart= and in Environment=.
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            quoted += QLatin1Char('\\') + QString(c);
        else if (c == QLatin1Char('%'))
            quoted += QStringLiteral("%%");
        else if (c == QLatin1Char('$') && expandsVariables)
            quoted += QStringLiteral("$$");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            quoted += HexByte(uchar(c.unicode()));
        else
            quoted += c;
    }
    return quoted + QLatin1Char('"');
}

// Our own values in X- keys, which systemd neither unquotes nor expands: one line, no
// leading or trailing blank (systemd strips them), no backslash that could continue the line.
QString EncodeX(const QString &text)
{
    QString encoded;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A blank is encoded only at the first or last position, so " x " is written as \x20x\x20
        // and the blanks in the middle stay as they are.
        const bool edgeBlank = c.isSpace() && (i == 0 || i == text.size() - 1);
        // A backslash is encoded too, so text that itself reads "\x41" comes back from DecodeX
        // unchanged, as \x5cx41.
        if (c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f || edgeBlank)
            encoded += HexByte(uchar(c.unicode()));
        else
            encoded += c;
    }
    return encoded;
}

// Reverses EncodeX. Only a complete backslash, "x" and two hex digits are decoded; any other
// backslash is kept as written.
QString DecodeX(const QString &text)
{
    QString decoded;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 3 < text.size() && text[i + 1] == QLatin1Char('x') &&
            HexValue(text[i + 2]) >= 0 && HexValue(text[i + 3]) >= 0) {
            decoded += QChar(HexValue(text[i + 2]) * 16 + HexValue(text[i + 3]));
            i += 3;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// For values systemd takes as they stand (WorkingDirectory=, Description=): "%" doubled.
QString EscapeSpecifiers(QString text)
{
    return text.replace(QLatin1Char('%'), QStringLiteral("%%"));
}

// Works through the systemd span from IsoToTimeSpan: "PT15M" gives "15min" and then 15*60 = 900,
// "PT2H" gives 7200, and "P1D" gives 86400.
qint64 IsoSeconds(const QString &duration)
{
    const QString span = USystemdUnits::IsoToTimeSpan(duration);
    // The count is taken from the digits before the first letter of the span.
    const qint64 count = span.left(span.indexOf(QRegularExpression(QStringLiteral("[a-z]")))).toLongLong();
    if (span.endsWith(QLatin1String("min")))
        return count * 60;
    return count * (span.endsWith(QLatin1Char('h')) ? 3600 : 86400);
}

QString CalendarTime(const QTime &time)
{
    // An unset start time is written as midnight.
    return (time.isValid() ? time : QTime(0, 0)).toString(QStringLiteral("HH:mm:ss"));
}

// Lists each set low bit as a 1-based number padded to the given width. For example, bits 0b101
// with width 2 give "01,03". When all count bits are set the result is "*", and when none are set
// it is empty, so callers check for zero before calling.
QString BitList(int bits, int count, int width)
{
    QStringList items;
    for (int bit = 0; bit < count; ++bit) {
        if (bits & (1 << bit))
            items << QStringLiteral("%1").arg(bit + 1, width, 10, QLatin1Char('0'));
    }
    return items.size() == count ? QStringLiteral("*") : items.join(QLatin1Char(','));
}

QString CalendarDays(int days)
{
    // Bit 0 is Sunday and bit 6 is Saturday.
    static const char *const names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    QStringList items;
    // Days are listed Monday first, so bits 0 and 6 give "Sat,Sun".
    for (int bit : {1, 2, 3, 4, 5, 6, 0}) {
        if (days & (1 << bit))
            items << QLatin1String(names[bit]);
    }
    return items.join(QLatin1Char(','));
}

// Gives the keyword saved in X-Quillmere-Trigger. TriggerOfKeyword searches these same keywords,
// so each listed kind reads back as itself.
const char *TriggerKeyword(TTriggerType kind)
{
    switch (kind) {
    case ttOnce:
        return "once";
    case ttDaily:
        return "daily";
    case ttWeekly:
        return "weekly";
    case ttMonthlyDate:
        return "monthly-date";
    case ttMonthlyDow:
        return "monthly-dow";
    case ttAtStartup:
        return "startup";
    case ttAtLogon:
        return "logon";
    }
    // Reached only for a value outside the listed kinds.
    return "once";
}

TTriggerType TriggerOfKeyword(const QString &keyword)
{
    for (TTriggerType kind :
         {ttOnce, ttDaily, ttWeekly, ttMonthlyDate, ttMonthlyDow, ttAtStartup, ttAtLogon}) {
        if (keyword == QLatin1String(TriggerKeyword(kind)))
            return kind;
    }
    // A timer with no trigger key reaches this throw too, because Last returns an empty string for
    // it.
    throw EArgumentError(QStringLiteral("Unknown trigger kind in the timer unit: %1").arg(keyword));
}

// A repeated key yields its last value. A missing key yields an empty string.
QString Last(const USystemdUnits::TUnitFile &unit, const QString &key)
{
    const QStringList values = unit.value(key);
    return values.isEmpty() ? QString() : values.last();
}

// Control characters become spaces so that the description stays on its one line.
QString UnitDescription(const QString &name)
{
    QString shown;
    for (const QChar c : name)
        shown += (c.unicode() < 0x20 || c.unicode() == 0x7f) ? QLatin1Char(' ') : c;
    // The closing quote keeps a name that ends in "\" from continuing the line.
    return QStringLiteral("Description=Quillmere scheduled task \"%1\"\n").arg(EscapeSpecifiers(shown));
}

void CheckWorkDir(const QString &workDir)
{
    // An empty directory means that no WorkingDirectory= line is written.
    if (workDir.isEmpty())
        return;
    const bool hasControl = std::any_of(workDir.begin(), workDir.end(),
                                        [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    // WorkingDirectory= is written with only "%" escaped. A control character would end the line,
    // outer blanks would be trimmed when the file is read back, and a final backslash would
    // continue the line.
    if (!QDir::isAbsolutePath(workDir) || hasControl || workDir.trimmed() != workDir ||
        workDir.endsWith(QLatin1Char('\\')))
        throw EArgumentError(QStringLiteral("The working directory must be a full path without line breaks, "
                                            "leading or trailing blanks or a final backslash: %1")
                                 .arg(workDir));
}

} // namespace

namespace USystemdUnits {

// "/" becomes "-", and every byte outside IsEscapeFree becomes "\xhh", including "-" itself and a
// leading ".". For example, "a b/c" becomes "a\x20b-c".
QString EscapeName(const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    QString escaped;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '/')
            escaped += QLatin1Char('-');
        else if (!IsEscapeFree(c) || (c == '.' && i == 0))
            escaped += HexByte(uchar(c));
        else
            escaped += QLatin1Char(c);
    }
    return escaped;
}

// Reverses EscapeName. A "\" that is not followed by "x" and two hex digits throws EArgumentError.
QString UnescapeName(const QString &escaped)
{
    QByteArray utf8;
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        const QChar c = escaped[i];
        if (c == QLatin1Char('-')) {
            utf8 += '/';
        } else if (c == QLatin1Char('\\')) {
            if (i + 3 >= escaped.size() || escaped[i + 1] != QLatin1Char('x') ||
                HexValue(escaped[i + 2]) < 0 || HexValue(escaped[i + 3]) < 0)
                throw EArgumentError(QStringLiteral("Invalid escape in the unit name: %1").arg(escaped));
            utf8 += char(HexValue(escaped[i + 2]) * 16 + HexValue(escaped[i + 3]));
            i += 3;
        } else {
            // Other characters are taken as single bytes, which matches EscapeName's output
            // because it is plain ASCII.
            utf8 += c.toLatin1();
        }
    }
    return QString::fromUtf8(utf8);
}

// The base has no suffix. Callers add ".service" or ".timer" to it.
QString UnitBaseName(const QString &taskName)
{
    if (taskName.isEmpty())
        throw EArgumentError(QStringLiteral("A task needs a name."));
    const QString base = Prefix + EscapeName(taskName);
    // systemd's limit on a unit name, counted with the longer of the two suffixes.
    if (base.size() + int(sizeof(".service")) - 1 > 255)
        throw EArgumentError(
            QStringLiteral("The task name is too long for a systemd unit: %1").arg(taskName));
    return base;
}

// Returns an empty string for a file without the prefix, with nothing between the prefix and the
// last dot, or with a bad escape, so that callers can skip such files. For example,
// "quillmere-a\x20b.timer" gives "a b".
QString TaskNameOfUnitFile(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (!fileName.startsWith(Prefix) || dot <= Prefix.size())
        return QString();
    try {
        return UnescapeName(fileName.mid(Prefix.size(), dot - Prefix.size()));
    } catch (const EArgumentError &) {
        return QString();
    }
}

// Used for arguments in ExecStart=, where systemd expands "$", so each "$" is doubled.
QString QuoteExecWord(const QString &word)
{
    return Quote(word, true);
}

// Used for the program path and for Environment= lines, where "$" is written once.
QString QuoteValue(const QString &value)
{
    return Quote(value, false);
}

// Splits a value written by Quote back into words. Quotes group blanks, C escapes and "\xhh" bytes
// are decoded, and for example "a b" c yields "a b" and "c".
QStringList SplitWords(const QString &value, bool expandsVariables)
{
    // Every "%%" is undone before splitting, because Quote doubled "%" in every word.
    const QString text = QString(value).replace(QStringLiteral("%%"), QStringLiteral("%"));
    QStringList words;
    QByteArray word;
    bool inWord = false;
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quote.isNull() && c.isSpace()) {
            if (inWord)
                words << QString::fromUtf8(word);
            word.clear();
            inWord = false;
            continue;
        }
        // This is set before the quote check, so "" on its own still yields one empty word.
        inWord = true;
        // A backslash in the last position is not handled here. It falls through to the final
        // branch and is kept.
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[++i];
            switch (next.unicode()) {
            case 'n':
                word += '\n';
                break;
            case 't':
                word += '\t';
                break;
            case 'r':
                word += '\r';
                break;
            case 's':
                word += ' ';
                break;
            // "\x" without two hex digits after it is dropped. The digits, if any, are then read
            // as ordinary characters.
            case 'x':
                if (i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
                    word += char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
                    i += 2;
                }
                break;
            default:
                word += QString(next).toUtf8();
            }
        } else if (quote.isNull() && (c == QLatin1Char('"') || c == QLatin1Char('\''))) {
            quote = c;
        } else if (c == quote) {
            quote = QChar();
        } else if (expandsVariables && c == QLatin1Char('$') && i + 1 < text.size() && text[i + 1] == c) {
            word += '$';
            ++i;
        } else {
            word += QString(c).toUtf8();
        }
    }
    if (inWord)
        words << QString::fromUtf8(word);
    return words;
}

QStringList SplitParameters(const QString &parameters)
{
    // Uses Qt's rules: quotes group words, and inside quotes a tripled quote stands for one
    // literal quote.
    return QProcess::splitCommand(parameters);
}

// Writes arguments in the form SplitParameters reads. An empty argument, or one holding a blank or
// a quote, is wrapped in quotes with each quote tripled. For example, say "hi" becomes "say
// """hi"""".
QString JoinParameters(const QStringList &arguments)
{
    QStringList parts;
    for (const QString &argument : arguments) {
        const bool plain = !argument.isEmpty() && std::none_of(argument.begin(), argument.end(), [](QChar c) {
            return c.isSpace() || c == QLatin1Char('"');
        });
        parts << (plain ? argument
                        : QLatin1Char('"') +
                              QString(argument).replace(QStringLiteral("\""), QStringLiteral("\"\"\"")) +
                              QLatin1Char('"'));
    }
    return parts.join(QLatin1Char(' '));
}

// Only whole days, hours or minutes are accepted. "P2D" gives "2d" and "PT30M" gives "30min",
// while combined forms such as "PT1H30M" throw.
QString IsoToTimeSpan(const QString &duration)
{
    static const QRegularExpression form(QStringLiteral("^P(?:(\\d+)D|T(\\d+)([HM]))$"));
    const QRegularExpressionMatch match = form.match(duration);
    if (!match.hasMatch())
        throw EArgumentError(QStringLiteral("Unsupported duration: %1").arg(duration));
    if (!match.captured(1).isEmpty())
        return match.captured(1) + QStringLiteral("d");
    return match.captured(2) +
           (match.captured(3) == QLatin1String("H") ? QStringLiteral("h") : QStringLiteral("min"));
}

// Reverses IsoToTimeSpan, so a span in any other form, such as "90s", throws.
QString TimeSpanToIso(const QString &span)
{
    static const QRegularExpression form(QStringLiteral("^(\\d+)(d|h|min)$"));
    const QRegularExpressionMatch match = form.match(span.trimmed());
    if (!match.hasMatch())
        throw EArgumentError(QStringLiteral("Unsupported time span: %1").arg(span));
    const QString unit = match.captured(2);
    if (unit == QLatin1String("d"))
        return QStringLiteral("P%1D").arg(match.captured(1));
    return QStringLiteral("PT%1%2").arg(match.captured(1), unit == QLatin1String("h") ? QStringLiteral("H")
                                                                                      : QStringLiteral("M"));
}

// Ends with an empty list for the startup and logon kinds. TimerText gives those kinds
// OnStartupSec= instead.
QStringList CalendarExpressions(const TTaskTrigger &trigger, const QDate &today)
{
    const QString time = CalendarTime(trigger.StartTime);
    const QString months = BitList(trigger.Months, 12, 2);
    switch (trigger.Kind) {
    case ttOnce:
        if (!trigger.BeginDate.isValid())
            throw EArgumentError(QStringLiteral("A one-time task needs a start date."));
        return {trigger.BeginDate.toString(QStringLiteral("yyyy-MM-dd ")) + time};
    case ttDaily: {
        const QDate begin = trigger.BeginDate;
        // A begin date that is missing, or on or before today, needs no bound, so a single
        // every-day expression is enough.
        if (!begin.isValid() || begin <= today)
            return {QStringLiteral("*-*-* ") + time};
        // Calendar events have no "from" date: the rest of the first month, the rest of the
        // first year, every later year.
        QStringList expressions{QStringLiteral("%1-%2-%3..31 %4")
                                    .arg(begin.year())
                                    .arg(begin.month(), 2, 10, QLatin1Char('0'))
                                    .arg(begin.day(), 2, 10, QLatin1Char('0'))
                                    .arg(time)};
        // For example, a begin date of the 20th of month 11 in year Y gives "Y-11-20..31", then
        // "Y-12..12-*", then "(Y+1)/1-*-*". The middle expression is left out when the begin date
        // falls in month 12.
        if (begin.month() < 12)
            expressions << QStringLiteral("%1-%2..12-* %3")
                               .arg(begin.year())
                               .arg(begin.month() + 1, 2, 10, QLatin1Char('0'))
                               .arg(time);
        // "/1" repeats every year, starting with the year after the begin date.
        expressions << QStringLiteral("%1/1-*-* %2").arg(begin.year() + 1).arg(time);
        return expressions;
    }
    case ttWeekly:
        // Only bits 0 to 6, Sunday to Saturday, count as days.
        if ((trigger.Days & 0x7F) == 0)
            throw EArgumentError(QStringLiteral("A weekly task needs at least one day of the week."));
        return {CalendarDays(trigger.Days) + QStringLiteral(" *-*-* ") + time};
    case ttMonthlyDate:
        if ((trigger.Months & 0xFFF) == 0 || trigger.MonthDays == 0)
            throw EArgumentError(QStringLiteral("A monthly task needs at least one month and one day."));
        // Bit 31 of MonthDays is masked off, so only days 1 to 31 are listed. All 12 months set
        // gives "*".
        return {QStringLiteral("*-%1-%2 %3")
                    .arg(months, BitList(int(trigger.MonthDays & 0x7FFFFFFF), 31, 2), time)};
    case ttMonthlyDow: {
        if ((trigger.Months & 0xFFF) == 0 || (trigger.Days & 0x7F) == 0)
            throw EArgumentError(
                QStringLiteral("A monthly task needs at least one month and one day of the week."));
        // Weeks 1 to 4 become day ranges. Week 5 becomes "~07/1", the last seven days of the
        // month, and out-of-range weeks are clamped. For example, Monday with week 2 gives "Mon
        // *-*-08..14", the second Monday.
        static const char *const weeks[] = {"-01..07", "-08..14", "-15..21", "-22..28", "~07/1"};
        return {QStringLiteral("%1 *-%2%3 %4")
                    .arg(CalendarDays(trigger.Days), months,
                         QLatin1String(weeks[qBound(1, trigger.Week, 5) - 1]), time)};
    }
    case ttAtStartup:
    case ttAtLogon:
        return {};
    }
    return {};
}

QString ServiceText(const TTaskDefinition &task)
{
    // A path that is not absolute throws before any text is built.
    if (!QDir::isAbsolutePath(task.ApplicationName))
        throw EArgumentError(
            QStringLiteral("The program must be given with its full path: %1").arg(task.ApplicationName));
    // systemd refuses to start a program whose path holds one of these, however it is quoted
    // ("Executable name contains special characters"): the task would never run.
    for (const QChar special : {QLatin1Char('"'), QLatin1Char('\''), QLatin1Char('\\')})
        if (task.ApplicationName.contains(special))
            throw EArgumentError(
                QStringLiteral("The program path holds %1, which systemd does not run a program "
                               "from; move or rename the program: %2")
                    .arg(special)
                    .arg(task.ApplicationName));
    CheckWorkDir(task.WorkDir);

    QString unit = QStringLiteral("[Unit]\n") + UnitDescription(task.Name);
    if (!task.AllowRunOnDemand)
        unit += QStringLiteral("RefuseManualStart=yes\n");
    if (task.StartOnAcPowerOnly)
        unit += QStringLiteral("ConditionACPower=true\n");
    // Restart limits are written only when a restart interval is set, and RestartCount is read
    // back from them.
    const bool restarts = !task.RestartInterval.isEmpty();
    if (restarts) {
        // The first run and its restarts must all fall in one start-limit window, so that
        // the next one is refused and the one after the window (the next scheduled run)
        // is not.
        const int starts = qMax(task.RestartCount, 0) + 1;
        // For example, RestartCount 2 with "PT5M" gives 3 starts, StartLimitIntervalSec=960s
        // (3*300+60) and StartLimitBurst=3.
        unit += QStringLiteral("StartLimitIntervalSec=%1s\nStartLimitBurst=%2\n")
                    .arg(qint64(starts) * IsoSeconds(task.RestartInterval) + 60)
                    .arg(starts);
    }
    // Creator and Comment go in X- keys through EncodeX, because systemd neither unquotes nor
    // expands X- keys.
    if (!task.Creator.isEmpty())
        unit += XKey + QStringLiteral("Creator=") + EncodeX(task.Creator) + QLatin1Char('\n');
    if (!task.Comment.isEmpty())
        unit += XKey + QStringLiteral("Comment=") + EncodeX(task.Comment) + QLatin1Char('\n');

    // systemd expands variables in the arguments only, not in the program's path.
    unit += QStringLiteral("\n[Service]\nType=exec\nExecStart=") + QuoteValue(task.ApplicationName);
    // The parameters are split by the same rules JoinParameters writes, so reading the unit back
    // gives an equal command.
    for (const QString &argument : SplitParameters(task.Parameters))
        unit += QLatin1Char(' ') + QuoteExecWord(argument);
    unit += QLatin1Char('\n');
    if (!task.WorkDir.isEmpty())
        unit += QStringLiteral("WorkingDirectory=") + EscapeSpecifiers(task.WorkDir) + QLatin1Char('\n');
    // Each entry gets its own Environment= line, quoted whole so that blanks inside it stay in one
    // assignment.
    for (const QString &variable : task.Environment)
        unit += QStringLiteral("Environment=") + QuoteValue(variable) + QLatin1Char('\n');
    if (!task.StopAfter.isEmpty())
        unit += QStringLiteral("RuntimeMaxSec=") + IsoToTimeSpan(task.StopAfter) + QLatin1Char('\n');
    // Restarts happen only after a failure. TaskFromUnits detects the restart settings by the
    // on-failure value.
    if (restarts)
        unit += QStringLiteral("Restart=on-failure\nRestartSec=") + IsoToTimeSpan(task.RestartInterval) +
                QLatin1Char('\n');
    return unit;
}

QString TimerText(const TTaskDefinition &task, const QDate &today)
{
    const TTaskTrigger &trigger = task.Trigger;
    QString unit = QStringLiteral("[Unit]\n") + UnitDescription(task.Name) + QStringLiteral("\n[Timer]\n");
    // Only the kinds IsTimeKind accepts get calendar expressions.
    if (trigger.IsTimeKind()) {
        for (const QString &expression : CalendarExpressions(trigger, today))
            unit += QStringLiteral("OnCalendar=") + expression + QLatin1Char('\n');
        // Persistent=true makes systemd start a run that was missed while the timer was inactive.
        if (task.StartWhenAvailable)
            unit += QStringLiteral("Persistent=true\n");
    } else {
        // Both fire when the user's service manager starts: at the user's first log-on, or
        // at boot when lingering is on.
        unit += QStringLiteral("OnStartupSec=0\n");
    }
    // The trigger is also stored field by field, because TaskFromUnits reads the trigger from
    // these keys and not from the calendar expressions.
    unit +=
        XKey + QStringLiteral("Trigger=") + QLatin1String(TriggerKeyword(trigger.Kind)) + QLatin1Char('\n');
    if (trigger.BeginDate.isValid())
        unit +=
            XKey + QStringLiteral("BeginDate=") + trigger.BeginDate.toString(Qt::ISODate) + QLatin1Char('\n');
    if (trigger.StartTime.isValid())
        unit += XKey + QStringLiteral("StartTime=") + trigger.StartTime.toString(QStringLiteral("HH:mm:ss")) +
                QLatin1Char('\n');
    unit += XKey + QStringLiteral("Days=%1\n").arg(trigger.Days);
    unit += XKey + QStringLiteral("MonthDays=%1\n").arg(trigger.MonthDays);
    unit += XKey + QStringLiteral("Months=%1\n").arg(trigger.Months);
    unit += XKey + QStringLiteral("Week=%1\n").arg(trigger.Week);
    // WantedBy= is what makes enabling the timer link it under timers.target.
    unit += QStringLiteral("\n[Install]\nWantedBy=timers.target\n");
    return unit;
}

// Gathers every value under "Section/Key", in file order. Blank lines, comment lines, and lines
// without a key before "=" are skipped.
TUnitFile ParseUnitText(const QString &text)
{
    TUnitFile unit;
    QString section;
    QString pending;
    for (const QString &rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        // A blank line is skipped only when no continuation is pending.
        if (pending.isEmpty() && line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        QString joined = pending.isEmpty() ? line : pending + QLatin1Char(' ') + line;
        // An odd number of final backslashes continues the line.
        qsizetype slashes = 0;
        while (slashes < joined.size() && joined[joined.size() - 1 - slashes] == QLatin1Char('\\'))
            ++slashes;
        // For example, a line ending in one backslash continues: the backslash is dropped and the
        // next line is joined after a space. Two backslashes do not continue the line.
        if (slashes % 2 == 1) {
            pending = joined.chopped(1);
            continue;
        }
        pending.clear();
        if (joined.startsWith(QLatin1Char('[')) && joined.endsWith(QLatin1Char(']'))) {
            section = joined.mid(1, joined.size() - 2);
            continue;
        }
        const qsizetype equals = joined.indexOf(QLatin1Char('='));
        // A line with no "=", or with "=" first, has no key and is skipped.
        if (equals <= 0)
            continue;
        unit[section + QLatin1Char('/') + joined.left(equals).trimmed()] << joined.mid(equals + 1).trimmed();
    }
    return unit;
}

TTaskDefinition TaskFromUnits(const QString &name, const QString &serviceText, const QString &timerText)
{
    const TUnitFile service = ParseUnitText(serviceText);
    const TUnitFile timer = ParseUnitText(timerText);
    TTaskDefinition task;
    task.Name = name;

    // The command is split without collapsing "$$", because QuoteValue wrote the program path with
    // single "$" and only the arguments went through QuoteExecWord.
    QStringList command = SplitWords(Last(service, QStringLiteral("Service/ExecStart")), false);
    for (qsizetype i = 1; i < command.size(); ++i)
        command[i].replace(QStringLiteral("$$"), QStringLiteral("$"));
    if (!command.isEmpty()) {
        QString program = command.first();
        // Strips the prefix characters systemd allows in front of an ExecStart= path.
        while (!program.isEmpty() && QStringLiteral("-@:+!").contains(program.front()))
            program.remove(0, 1);
        task.ApplicationName = program;
        task.Parameters = JoinParameters(command.mid(1));
    }
    // Undoes EscapeSpecifiers.
    task.WorkDir = Last(service, QStringLiteral("Service/WorkingDirectory"))
                       .replace(QStringLiteral("%%"), QStringLiteral("%"));
    for (const QString &line : service.value(QStringLiteral("Service/Environment")))
        task.Environment << SplitWords(line, false);
    task.Creator = DecodeX(Last(service, QStringLiteral("Unit/X-Quillmere-Creator")));
    task.Comment = DecodeX(Last(service, QStringLiteral("Unit/X-Quillmere-Comment")));
    // A service without RefuseManualStart=yes allows manual runs.
    task.AllowRunOnDemand = Last(service, QStringLiteral("Unit/RefuseManualStart")) != QLatin1String("yes");
    task.StartOnAcPowerOnly = Last(service, QStringLiteral("Unit/ConditionACPower")) == QLatin1String("true");
    task.StartWhenAvailable = Last(timer, QStringLiteral("Timer/Persistent")) == QLatin1String("true");
    const QString stopAfter = Last(service, QStringLiteral("Service/RuntimeMaxSec"));
    if (!stopAfter.isEmpty())
        task.StopAfter = TimeSpanToIso(stopAfter);
    // Restart fields are read only when Restart=on-failure. The burst counts the first run, so a
    // burst of 3 gives RestartCount 2.
    if (Last(service, QStringLiteral("Service/Restart")) == QLatin1String("on-failure")) {
        task.RestartInterval = TimeSpanToIso(Last(service, QStringLiteral("Service/RestartSec")));
        task.RestartCount = qMax(Last(service, QStringLiteral("Unit/StartLimitBurst")).toInt() - 1, 0);
    }

    TTaskTrigger &trigger = task.Trigger;
    // Throws EArgumentError when the timer has no known trigger keyword.
    trigger.Kind = TriggerOfKeyword(Last(timer, QStringLiteral("Timer/X-Quillmere-Trigger")));
    trigger.BeginDate =
        QDate::fromString(Last(timer, QStringLiteral("Timer/X-Quillmere-BeginDate")), Qt::ISODate);
    trigger.StartTime = QTime::fromString(Last(timer, QStringLiteral("Timer/X-Quillmere-StartTime")),
                                          QStringLiteral("HH:mm:ss"));
    trigger.Days = Last(timer, QStringLiteral("Timer/X-Quillmere-Days")).toInt();
    trigger.MonthDays = Last(timer, QStringLiteral("Timer/X-Quillmere-MonthDays")).toUInt();
    trigger.Months = Last(timer, QStringLiteral("Timer/X-Quillmere-Months")).toInt();
    // Clamped to 1 to 5, the same range CalendarExpressions uses.
    trigger.Week = qBound(1, Last(timer, QStringLiteral("Timer/X-Quillmere-Week")).toInt(), 5);
    return task;
}

} // namespace USystemdUnits
