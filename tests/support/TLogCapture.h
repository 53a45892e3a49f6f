/*
 * Attaches an in-memory appender to the global logger for as long as the object lives, so a test
 * can read, filter or clear what was logged. Copying is deleted because the destructor removes
 * that one appender by its address.
 */
#pragma once
// Collects what reaches the global logger while it lives.

#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UMemoryLogAppender.h"

#include <QStringList>

class TLogCapture
{
public:
    explicit TLogCapture(std::uint8_t level = 0)
    {
        m_appender.Level = level;
        TLog::Global()->AddAppender(&m_appender);
    }
    ~TLogCapture() { TLog::Global()->RemoveAppender(&m_appender); }
    TLogCapture(const TLogCapture &) = delete;
    TLogCapture &operator=(const TLogCapture &) = delete;

    QStringList Lines() const { return m_appender.Lines->ToQStringList(); }
    // Lines holding the text.
    QStringList Matching(const QString &text) const { return Lines().filter(text); }
    void Clear() { m_appender.Clear(); }

private:
    TMemoryLogAppender m_appender;
};
