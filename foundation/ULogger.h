#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class TLogAppender;

// A named list of sinks. It does not own its appenders: their owners detach them before
// freeing them.
class TLogger
{
public:
    void AddAppender(TLogAppender *appender);
    void RemoveAppender(TLogAppender *appender);
    void Debug(const QString &message) { Log(0, message); }
    void Info(const QString &message) { Log(1, message); }
    void Error(const QString &message) { Log(3, message); }
    void Log(std::uint8_t level, const QString &message);
    // True when some appender would receive a message of this level, so callers can skip
    // building texts nobody reads.
    bool IsEnabled(std::uint8_t level) const;
    static QString FormatMessage(std::uint8_t level, const QString &message);

    std::vector<TLogAppender *> Appenders;
};
