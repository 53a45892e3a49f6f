#pragma once
// A log sink with a level: it receives every message at or above its own level.

#include <QString>

#include <cstdint>

class TLogAppender
{
public:
    virtual ~TLogAppender() = default;
    // Receives the message with its level tag already in front.
    virtual void Append(const QString &message) = 0;

    void SetDebugLevel() { Level = 0; }
    void SetInfoLevel() { Level = 1; }
    void SetErrorLevel() { Level = 3; }

    std::uint8_t Level = 0;
};
