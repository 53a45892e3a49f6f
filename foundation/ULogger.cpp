#include "foundation/ULogger.h"

#include "foundation/ULogAppender.h"

#include <algorithm>

void TLogger::AddAppender(TLogAppender *appender) { Appenders.push_back(appender); }

void TLogger::RemoveAppender(TLogAppender *appender)
{
    const auto it = std::find(Appenders.begin(), Appenders.end(), appender);
    if (it != Appenders.end())
        Appenders.erase(it);
}

void TLogger::Log(std::uint8_t level, const QString &message)
{
    // An appender may detach others while it runs; the count taken at the start bounds the
    // walk and the index check keeps it inside the list.
    const std::size_t count = Appenders.size();
    for (std::size_t i = 0; i < count && i < Appenders.size(); ++i) {
        TLogAppender *appender = Appenders[i];
        if (level >= appender->Level)
            appender->Append(FormatMessage(level, message));
    }
}

bool TLogger::IsEnabled(std::uint8_t level) const
{
    return std::any_of(Appenders.begin(), Appenders.end(),
                       [level](const TLogAppender *appender) { return level >= appender->Level; });
}

QString TLogger::FormatMessage(std::uint8_t level, const QString &message)
{
    static const QString tags[] = {QStringLiteral("[debug]\t"), QStringLiteral("[info]\t"),
                                   QStringLiteral("[warn]\t"), QStringLiteral("[error]\t"),
                                   QStringLiteral("[fatal]\t")};
    return (level <= 4 ? tags[level] : tags[0]) + message;
}
