#include "engine/oracle/UOracleDateFormatParser.h"

#include "foundation/UStringUtil.h"
#include "platform/dac/UDacTypes.h"

#include <QDateTime>
#include <QLocale>

namespace {
const QString SevenFractions = QStringLiteral("yyyy-mm-dd hh24:mi:ss.fffffff");
const QString SevenFractionsZone = QStringLiteral("yyyy-mm-dd hh24:mi:ss.fffffff TZR");
const QString DateTimeMask = QStringLiteral("YYYY-MM-DD HH24:MI:SS");
const QString TimeStampMask = QStringLiteral("YYYY-MM-DD HH24:MI:SS.FF6");
const QString Zone = QStringLiteral("TZH:TZM");

int RunLength(const QString &format, qsizetype at)
{
    const QChar c = format.at(at).toLower();
    int length = 1;
    while (at + length < format.size() && format.at(at + length).toLower() == c)
        ++length;
    return length;
}

QString TwoDigits(int value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

// The date-time format words the masks of this parser use, read as the platform's
// date-time formatting reads them (letters in any case): y, m (minutes right after an
// hour), d, h, n, s, z, am/pm, and quoted literals.
QString FormatDateTimeText(const QString &format, const QDateTime &value)
{
    const QDate date = value.date();
    const QTime time = value.time();
    const QLocale locale = QLocale::system();
    QString result;
    bool afterHour = false;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        const QChar lower = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = format.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? format.size() : end;
            result += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (format.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            result += time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        const int run = RunLength(format, i);
        if (lower == QLatin1Char('y')) {
            result += run <= 2 ? TwoDigits(date.year() % 100)
                               : QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
        } else if (lower == QLatin1Char('m')) {
            if (run <= 2 && afterHour)
                result += run == 1 ? QString::number(time.minute()) : TwoDigits(time.minute());
            else if (run == 1)
                result += QString::number(date.month());
            else if (run == 2)
                result += TwoDigits(date.month());
            else
                result +=
                    locale.monthName(date.month(), run == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            afterHour = false;
        } else if (lower == QLatin1Char('d')) {
            if (run == 1)
                result += QString::number(date.day());
            else if (run == 2)
                result += TwoDigits(date.day());
            else
                result +=
                    locale.dayName(date.dayOfWeek(), run == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        } else if (lower == QLatin1Char('h')) {
            result += run == 1 ? QString::number(time.hour()) : TwoDigits(time.hour());
            afterHour = true;
            i += run;
            continue;
        } else if (lower == QLatin1Char('n')) {
            result += run == 1 ? QString::number(time.minute()) : TwoDigits(time.minute());
        } else if (lower == QLatin1Char('s')) {
            result += run == 1 ? QString::number(time.second()) : TwoDigits(time.second());
        } else if (lower == QLatin1Char('z')) {
            result += run >= 3 ? QString::number(time.msec()).rightJustified(3, QLatin1Char('0'))
                               : QString::number(time.msec());
        } else {
            result += format.mid(i, run);
            i += run;
            continue;
        }
        if (lower != QLatin1Char('m'))
            afterHour = false;
        i += run;
    }
    return result;
}

// Every run of "f" becomes "FF" and its length; a run longer than twelve is cut into
// twelves from its start, then the rest. A scan, since masks are mapped by the hundred.
QString FractionRunsToDigits(const QString &text)
{
    QString result;
    result.reserve(text.size() + 8);
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) != QLatin1Char('f')) {
            result += text.at(i++);
            continue;
        }
        qsizetype run = 0;
        while (i + run < text.size() && text.at(i + run) == QLatin1Char('f'))
            ++run;
        i += run;
        for (; run > 12; run -= 12)
            result += QLatin1String("FF12");
        result += QLatin1String("FF") + QString::number(run);
    }
    return result;
}
} // namespace

void TOracleDateFormatParser::InitSpecialFormats()
{
    SpecialMasks->Add(SevenFractions);
    SpecialMasks->Add(SevenFractionsZone);
}

void TOracleDateFormatParser::AdjustSpecialValue()
{
    if (ResolvedMask.compare(SevenFractions, Qt::CaseInsensitive) == 0) {
        CurrentValue.chop(1);
        return;
    }
    const qsizetype point = CurrentValue.indexOf(QLatin1Char('.'));
    if (point < 0)
        return;
    const QString fraction = CurrentValue.mid(point + 1);
    CurrentValue = CurrentValue.left(point) + QLatin1Char('.') + fraction.left(6) + QLatin1Char(' ') +
                   UStringUtil::TextAfter(fraction, QStringLiteral(" "));
}

void TOracleDateFormatParser::NormalizeValue()
{
    TranslateAmPm();
    TranslateMonthNames();
    StripIsoDateWrapper();
    if (CurrentValue.compare(QLatin1String("sysdate"), Qt::CaseInsensitive) != 0)
        return;
    QString format = QStringLiteral("YYYY-MM-DD HH:NN:SS");
    const bool maskGiven = !GivenMask.isEmpty() &&
                           GivenMask.compare(AutoDetect(), Qt::CaseInsensitive) != 0 &&
                           GivenMask.compare(DetectPerRecord(), Qt::CaseInsensitive) != 0;
    if (maskGiven) {
        format = GivenMask;
        format.replace(QStringLiteral("MI"), QStringLiteral("NN"));
        format.replace(QStringLiteral("mi"), QStringLiteral("NN"));
        format.remove(QStringLiteral("24"));
        format.replace(QStringLiteral("FF6"), QStringLiteral("\"000000\""));
    }
    CurrentValue = FormatDateTimeText(format, QDateTime::currentDateTime());
}

bool TOracleDateFormatParser::NormalizesFixedTexts(const QString &resolvedMask) const
{
    // As TranslateAmPm, TranslateMonthNames and StripIsoDateWrapper choose their masks.
    return resolvedMask.contains(QLatin1String("AM")) || resolvedMask.toUpper().contains(QLatin1String("MON")) ||
           resolvedMask.contains(QLatin1String("ISODate"));
}

QString TOracleDateFormatParser::ToDBFormat(const QString &mask) const
{
    QString result = FractionRunsToDigits(QString(mask).replace(QStringLiteral("TZR"), Zone));
    // Lower-cased for now so that the T of a zone is not quoted below.
    result.replace(QStringLiteral("TZ"), QStringLiteral("tz"));
    result.replace(QStringLiteral("Time"), QStringLiteral("time"));
    if (mask.compare(QLatin1String("CANNOT DETECT"), Qt::CaseInsensitive) != 0)
        result.replace(QStringLiteral("T"), QStringLiteral("\"T\""));
    result.replace(QStringLiteral("\"\"T\"\""), QStringLiteral("\"T\""));
    if (result.endsWith(QLatin1Char('Z')))
        result.replace(QStringLiteral("Z"), QStringLiteral("\"Z\""));
    return result.toUpper();
}

QString TOracleDateFormatParser::GetConvertExpression(const QString &mask, int fieldType) const
{
    QString result = mask;
    if (!mask.toUpper().contains(QLatin1String("EXCEL")))
        result = MaskToDBFormat(mask);
    result.replace(QStringLiteral("EXCEL DATETIME"), DateTimeMask);
    result.replace(QStringLiteral("EXCEL DATE"), QStringLiteral("YYYY-MM-DD"));
    result.replace(QStringLiteral("EXCEL TIME"), QStringLiteral("HH24:MI:SS"));
    // The mask comes from the session file: inside the literal its quotes are doubled.
    const auto convert = [](const QString &outer, const QString &inner, QString innerMask,
                            const QString &text) {
        innerMask.replace(QLatin1Char('\''), QStringLiteral("''"));
        return outer + QStringLiteral("(to_char(") + inner + QStringLiteral("(ParamName,'") + innerMask +
               QStringLiteral("')") + QStringLiteral(",'") + text + QStringLiteral("'),'") + text +
               QStringLiteral("')");
    };
    if (!result.contains(Zone)) {
        if (result.contains(QLatin1String("FF")) && fieldType != ftTimeStamp)
            return convert(QStringLiteral("TO_DATE"), QStringLiteral("TO_TIMESTAMP"), result, DateTimeMask);
        return result;
    }
    if (fieldType == ftTimeStampOffset)
        return result;
    if (fieldType == ftTimeStamp)
        return convert(QStringLiteral("TO_TIMESTAMP"), QStringLiteral("TO_TIMESTAMP_TZ"), result,
                       TimeStampMask);
    return convert(QStringLiteral("TO_DATE"), QStringLiteral("TO_TIMESTAMP_TZ"), result, DateTimeMask);
}
