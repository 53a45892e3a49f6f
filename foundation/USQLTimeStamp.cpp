#include "foundation/USQLTimeStamp.h"

#include <QDateTime>

TSQLTimeStamp::TSQLTimeStamp(const QDate &date, const QTime &time)
    : TSQLTimeStamp(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(),
                    static_cast<std::uint32_t>(time.msec()) * 1000000u)
{}

TSQLTimeStamp::TSQLTimeStamp(const QDateTime &value)
{
    if (value.timeSpec() != Qt::UTC || !value.isValid()) {
        *this = TSQLTimeStamp(value.date(), value.time());
        return;
    }
    // A calendar reading is kept in UTC: its parts follow from its milliseconds by the
    // proleptic Gregorian calendar QDate counts in, at a fraction of what QDate and QTime
    // cost to make, which a reader pays for every DATE it reads.
    constexpr qint64 MSecsPerDay = 86400000;
    const qint64 msecs = value.toMSecsSinceEpoch();
    qint64 days = msecs / MSecsPerDay;
    qint64 rest = msecs % MSecsPerDay;
    if (rest < 0) {
        rest += MSecsPerDay;
        --days;
    }
    // Days since 0000-03-01, in 400-year eras of 146,097 days, with the leap day at the end
    // of each year.
    days += 719468;
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const qint64 dayOfEra = days - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 shiftedMonth = (5 * dayOfYear + 2) / 153;
    const qint64 month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    qint64 year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    // QDate has no year 0: the year before 1 is -1.
    if (year <= 0)
        --year;
    Year = static_cast<std::int16_t>(year);
    Month = static_cast<std::uint16_t>(month);
    Day = static_cast<std::uint16_t>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    Hour = static_cast<std::uint16_t>(rest / 3600000);
    Minute = static_cast<std::uint16_t>(rest / 60000 % 60);
    Second = static_cast<std::uint16_t>(rest / 1000 % 60);
    Fractions = static_cast<std::uint32_t>(rest % 1000) * 1000000u;
}
