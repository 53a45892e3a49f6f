#pragma once
// Writes each message as a timestamped line to standard error, so that a command-line run
// without a log file still tells what went wrong.

#include "foundation/ULogAppender.h"

class TStdErrLogAppender final : public TLogAppender
{
public:
    void Append(const QString &message) override;
};
