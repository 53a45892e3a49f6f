#include "foundation/USQLTimeStamp.h"

#include <QDateTime>

TSQLTimeStamp::TSQLTimeStamp(const QDate &date, const QTime &time)
    : TSQLTimeStamp(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(),
                    static_cast<std::uint32_t>(time.msec()) * 1000000u)
{}

TSQLTimeStamp::TSQLTimeStamp(const QDateTime &value) : TSQLTimeStamp(value.date(), value.time()) {}
