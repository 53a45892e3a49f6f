/*
 * Converts between the text and byte forms the Oracle client uses and the forms the rest of the
 * program uses. It turns number text into a canonical decimal string, dates into and out of the
 * seven-byte DATE layout, and intervals into and out of text, and it derives a connect string and
 * session mode from settings. NumberText tries a quick scan of plain digits first and falls back
 * to a general path that handles the decimal character, sign, infinity and exponent. Both paths
 * end in the same shape: no leading or trailing zeros and no minus on zero. No function keeps
 * state.
 */
#include "platform/oci/UOciConvert.h"

#include "foundation/UException.h"
#include "foundation/UTimeUtil.h"

#include <QStringList>

namespace {

// Builds the canonical form: leading zeros go but one digit stays, trailing fraction zeros go, and
// the point appears only when a fraction remains. Zero never carries a sign, so ("007", "500",
// true) gives "-7.5" and ("0", "000", true) gives "0".
QString StripFraction(QString integerPart, QString fraction, bool negative)
{
    while (integerPart.size() > 1 && integerPart.startsWith(QLatin1Char('0')))
        integerPart.remove(0, 1);
    if (integerPart.isEmpty())
        integerPart = QStringLiteral("0");
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString result = integerPart;
    if (!fraction.isEmpty())
        result += QLatin1Char('.') + fraction;
    if (negative && result != QLatin1String("0"))
        result.prepend(QLatin1Char('-'));
    return result;
}

// "1.5E+20" to "150000000000000000000": shifts the separator instead of computing, so no
// digit is lost.
QString ExpandExponent(const QString &mantissa, int exponent, bool negative)
{
    QString digits;
    int pointPosition = -1;
    for (const QChar c : mantissa) {
        if (c == QLatin1Char('.'))
            pointPosition = static_cast<int>(digits.size());
        else
            digits += c;
    }
    if (pointPosition < 0)
        pointPosition = static_cast<int>(digits.size());
    // For "1.5" with exponent 20, digits is "15" and the point moves from 1 to 21, so nineteen
    // zeros are appended. With exponent -3 the point lands at -2, so the fraction becomes "00" +
    // "15" and the result is "0.0015".
    const int newPosition = pointPosition + exponent;
    if (newPosition >= digits.size())
        return StripFraction(digits + QString(newPosition - digits.size(), QLatin1Char('0')), QString(),
                             negative);
    if (newPosition <= 0)
        return StripFraction(QStringLiteral("0"), QString(-newPosition, QLatin1Char('0')) + digits, negative);
    return StripFraction(digits.left(newPosition), digits.mid(newPosition), negative);
}

// NumberText for what the client writes for most numbers: an optional minus, digits and at
// most one decimal character, with no blanks, exponent or infinity; else false. Gives the
// same text as the general path, without its intermediate strings.
bool PlainNumberText(const char *text, int length, QString &result)
{
    // The 200-character cap keeps the output within out. The output is at most one character
    // longer than the input, when a "0" is put before a bare fraction.
    if (length <= 0 || length > 200)
        return false;
    int at = 0;
    const bool negative = text[0] == '-';
    if (negative)
        ++at;
    int point = -1;
    for (int i = at; i < length; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            continue;
        // Anything but a digit here is the session's decimal character, as in the general
        // path, except what that path treats otherwise.
        if (point >= 0 || c == '-' || c == '+' || c == 'E' || c == 'e' || c == '~' ||
            static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7F)
            return false;
        point = i;
    }
    const int integerEnd = point >= 0 ? point : length;
    int integerStart = at;
    // Leading zeros are skipped but the last integer digit is kept, so "000" gives "0". For
    // "-007.250" the integer part becomes "7" and the trailing zero goes, giving "-7.25"; "-0.0"
    // gives "0".
    while (integerStart < integerEnd - 1 && text[integerStart] == '0')
        ++integerStart;
    int fractionEnd = length;
    if (point >= 0)
        while (fractionEnd > point + 1 && text[fractionEnd - 1] == '0')
            --fractionEnd;
    char out[204];
    int size = 0;
    if (integerStart == integerEnd)
        out[size++] = '0';
    for (int i = integerStart; i < integerEnd; ++i)
        out[size++] = text[i];
    if (point >= 0 && fractionEnd > point + 1) {
        out[size++] = '.';
        for (int i = point + 1; i < fractionEnd; ++i)
            out[size++] = text[i];
    }
    const bool zero = size == 1 && out[0] == '0';
    if (negative && !zero) {
        result.resize(size + 1);
        result[0] = QLatin1Char('-');
        for (int i = 0; i < size; ++i)
            result[i + 1] = QLatin1Char(out[i]);
    } else {
        result = QString::fromLatin1(out, size);
    }
    return true;
}

} // namespace

namespace UOciConvert {

// Quick path for integer text of at most 18 digits, so the value fits qint64 without overflow
// checks. A plus sign, a leading zero, "-0" or any non-digit returns false for the caller's
// general path. For example, "-42" gives -42, "0" gives 0, and "007" is refused.
bool PlainIntegerText(const char *text, int length, qint64 &value)
{
    const bool negative = length > 0 && text[0] == '-';
    const int start = negative ? 1 : 0;
    const int digits = length - start;
    // A leading zero is only the zero itself, which has no sign.
    if (digits < 1 || digits > 18 || (text[start] == '0' && (digits > 1 || negative)))
        return false;
    qint64 result = 0;
    for (int i = start; i < length; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        result = result * 10 + (c - '0');
    }
    value = negative ? -result : result;
    return true;
}

QString NumberText(const char *text, int length)
{
    QString plain;
    if (PlainNumberText(text, length, plain))
        return plain;
    QString value = QString::fromLatin1(text, length).trimmed();
    // The client writes the session's decimal character; no group separators appear in this
    // form, so any character that is neither digit, sign nor exponent is the separator.
    for (QChar &c : value) {
        if (!c.isDigit() && c != QLatin1Char('-') && c != QLatin1Char('+') && c != QLatin1Char('E') &&
            c != QLatin1Char('e') && c != QLatin1Char('~'))
            c = QLatin1Char('.');
    }
    bool negative = false;
    if (value.startsWith(QLatin1Char('-'))) {
        negative = true;
        value.remove(0, 1);
    } else if (value.startsWith(QLatin1Char('+'))) {
        value.remove(0, 1);
    }
    if (value.contains(QLatin1Char('~'))) // Oracle's infinity has no decimal form
        return negative ? QStringLiteral("-~") : QStringLiteral("~");
    const qsizetype exponentAt = value.indexOf(QLatin1Char('E'), 0, Qt::CaseInsensitive);
    // For example, "-1,5E-3" with ',' as the decimal character becomes "1.5E-3" and negative, and
    // ExpandExponent then gives "-0.0015".
    if (exponentAt >= 0) {
        bool ok = false;
        const int exponent = value.mid(exponentAt + 1).toInt(&ok);
        if (ok)
            return ExpandExponent(value.left(exponentAt), exponent, negative);
    }
    const qsizetype point = value.indexOf(QLatin1Char('.'));
    if (point < 0)
        return StripFraction(value, QString(), negative);
    return StripFraction(value.left(point), value.mid(point + 1), negative);
}

void EncodeDate(const QDate &date, const QTime &time, ub1 *target)
{
    EncodeDate(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(), target);
}

void EncodeDate(int year, int month, int day, int hour, int minute, int second, ub1 *target)
{
    // Both year bytes are offset by 100, so year 1234 is stored as 112 and 134. Year -1234 is
    // stored as 88 and 66, and DecodeDate turns both pairs back.
    if (year > 0) {
        target[0] = static_cast<ub1>(year / 100 + 100);
        target[1] = static_cast<ub1>(year % 100 + 100);
    } else {
        // Years before Christ count down from 100 in both bytes.
        const int before = -year;
        target[0] = static_cast<ub1>(100 - before / 100);
        target[1] = static_cast<ub1>(100 - before % 100);
    }
    target[2] = static_cast<ub1>(month);
    target[3] = static_cast<ub1>(day);
    // The time bytes are one-based, so hour 0 is stored as 1; DecodeDate subtracts the 1 again.
    target[4] = static_cast<ub1>(hour + 1);
    target[5] = static_cast<ub1>(minute + 1);
    target[6] = static_cast<ub1>(second + 1);
}

QDateTime DecodeDate(const ub1 *source)
{
    const int century = source[0];
    const int yearInCentury = source[1];
    // A century byte below 100 marks a year before Christ, mirroring the else branch of
    // EncodeDate.
    const int year = century >= 100 ? (century - 100) * 100 + (yearInCentury - 100)
                                    : -((100 - century) * 100 + (100 - yearInCentury));
    const QDate date(year, source[2], source[3]);
    const QTime time(source[4] - 1, source[5] - 1, source[6] - 1);
    return UTimeUtil::CalendarDateTime(date, time);
}

QString ZoneRegion(const char *name, int length)
{
    // An offset such as "+02:00" starts with a sign and yields an empty string; only region names
    // come through, read as Latin-1.
    if (length <= 0 || name[0] == '+' || name[0] == '-')
        return QString();
    return QString::fromLatin1(name, length);
}

QString IntervalText(const TOciInterval &interval, int leadingDigits, int fractionDigits)
{
    // Any negative field makes the whole text negative, and each field is printed as its absolute
    // value, so the sign appears only once, in front.
    const bool negative = interval.Years < 0 || interval.Months < 0 || interval.Days < 0 || interval.Hours < 0 ||
                          interval.Minutes < 0 || interval.Seconds < 0 || interval.Nanoseconds < 0;
    const auto field = [](sb4 value, int digits) {
        return QStringLiteral("%1").arg(qAbs(static_cast<qint64>(value)), digits, 10, QLatin1Char('0'));
    };
    QString text = negative ? QStringLiteral("-") : QStringLiteral("+");
    if (interval.YearToMonth)
        return text + field(interval.Years, leadingDigits) + QLatin1Char('-') + field(interval.Months, 2);
    text += field(interval.Days, leadingDigits) + QLatin1Char(' ') + field(interval.Hours, 2) + QLatin1Char(':') +
            field(interval.Minutes, 2) + QLatin1Char(':') + field(interval.Seconds, 2);
    QString fraction = field(interval.Nanoseconds, 9);
    // The column's digits, and more only where the value has them: nothing is cut.
    int digits = 9;
    while (digits > qBound(0, fractionDigits, 9) && fraction[digits - 1] == QLatin1Char('0'))
        --digits;
    if (digits > 0)
        text += QLatin1Char('.') + fraction.left(digits);
    return text;
}

bool ParseInterval(QStringView text, TOciInterval &interval)
{
    // Accepts "[sign]Y-M" or "[sign]D HH:MI:SS[.f]" with up to nine leading digits, which keeps
    // the value within sb4. Any other text returns false and leaves interval untouched.
    const QStringView value = text.trimmed();
    qsizetype at = 0;
    const auto number = [&](int most, qint64 &result) {
        const qsizetype start = at;
        result = 0;
        // The check for code points below 128 keeps out other scripts' digits, for which isDigit
        // is true but unicode minus '0' is not the digit's value.
        while (at < value.size() && value[at].isDigit() && value[at].unicode() < 128) {
            result = result * 10 + (value[at].unicode() - '0');
            ++at;
        }
        return at > start && at - start <= most;
    };
    const auto separator = [&](char c) {
        if (at >= value.size() || value[at] != QLatin1Char(c))
            return false;
        ++at;
        return true;
    };
    bool negative = false;
    if (at < value.size() && (value[at] == QLatin1Char('-') || value[at] == QLatin1Char('+')))
        negative = value[at++] == QLatin1Char('-');
    qint64 leading = 0;
    if (!number(9, leading))
        return false;
    const sb4 sign = negative ? -1 : 1;
    TOciInterval result;
    qint64 a = 0, b = 0, c = 0;
    if (separator('-')) {
        // Months above 11 and trailing text are refused.
        if (!number(2, a) || a > 11 || at != value.size())
            return false;
        result.YearToMonth = true;
        result.Years = sign * static_cast<sb4>(leading);
        result.Months = sign * static_cast<sb4>(a);
        interval = result;
        return true;
    }
    if (!separator(' ') || !number(2, a) || a > 23 || !separator(':') || !number(2, b) || b > 59 ||
        !separator(':') || !number(2, c) || c > 59)
        return false;
    qint64 nanoseconds = 0;
    if (separator('.')) {
        const qsizetype start = at;
        if (!number(9, nanoseconds))
            return false;
        // The fraction is scaled to nine digits, so ".5" becomes 500000000 nanoseconds. "-1
        // 02:03:04.5" thus gives -1 day, -2 hours, -3 minutes, -4 seconds and -500000000
        // nanoseconds.
        for (qsizetype digits = at - start; digits < 9; ++digits)
            nanoseconds *= 10;
    }
    if (at != value.size())
        return false;
    result.Days = sign * static_cast<sb4>(leading);
    result.Hours = sign * static_cast<sb4>(a);
    result.Minutes = sign * static_cast<sb4>(b);
    result.Seconds = sign * static_cast<sb4>(c);
    result.Nanoseconds = sign * static_cast<sb4>(nanoseconds);
    interval = result;
    return true;
}

QString ConnectDescriptor(const QString &host, const QString &port, const QString &database,
                          const QString &connectDataKey)
{
    return QStringLiteral("(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=%1)(PORT=%2))(CONNECT_DATA=(%3=%4)))")
        .arg(host, port, connectDataKey, database);
}

QString ConnectString(const QString &server, int port, const QString &database, const QString &connectDataKey)
{
    // Text containing '(' is taken as a full descriptor. "host:port:name" with a numeric port
    // becomes a descriptor, as does a plain host with port above 0 and a database. A plain host
    // with a port but no database becomes "host:port", and anything else, such as "host/service"
    // or empty text, is returned unchanged. For example, "db:1234:X" gives a descriptor with
    // HOST=db, PORT=1234 and connectDataKey set to X.
    const QString text = server.trimmed();
    if (text.contains(QLatin1Char('(')))
        return text;
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() == 3) {
        bool numericPort = false;
        // Only whether the port text parses matters; its value is discarded and the trimmed text
        // is used.
        parts[1].trimmed().toUInt(&numericPort);
        if (numericPort && !parts[0].trimmed().isEmpty() && !parts[2].trimmed().isEmpty())
            return ConnectDescriptor(parts[0].trimmed(), parts[1].trimmed(), parts[2].trimmed(),
                                     connectDataKey);
    }
    const bool plainHost =
        !text.isEmpty() && !text.contains(QLatin1Char(':')) && !text.contains(QLatin1Char('/'));
    if (plainHost && port > 0) {
        const QString sid = database.trimmed();
        if (!sid.isEmpty())
            return ConnectDescriptor(text, QString::number(port), sid, connectDataKey);
        return text + QLatin1Char(':') + QString::number(port);
    }
    return text;
}

ub4 SessionMode(const QString &connectMode)
{
    // Names are matched case-insensitively after trimming, and empty text means normal. Any other
    // name throws, quoting the untrimmed text.
    const QString mode = connectMode.trimmed();
    if (mode.isEmpty() || mode.compare(QLatin1String("cmNormal"), Qt::CaseInsensitive) == 0)
        return UOci::OCI_DEFAULT;
    if (mode.compare(QLatin1String("cmSysDBA"), Qt::CaseInsensitive) == 0)
        return UOci::OCI_SYSDBA;
    if (mode.compare(QLatin1String("cmSysOper"), Qt::CaseInsensitive) == 0)
        return UOci::OCI_SYSOPER;
    throw EDatabaseError(
        QStringLiteral("Unknown connect mode \"%1\" in the option ConnectMode; use cmNormal, "
                       "cmSysDBA or cmSysOper.")
            .arg(connectMode));
}

} // namespace UOciConvert
