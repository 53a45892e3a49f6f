#pragma once
// The command line's log file. A line that can not be written (a full disk, a file that
// takes no writes) must not end the run nor pass unseen: the first failure goes to the
// global log, which on the command line reaches standard error, and the run counts as
// failed.

#include "foundation/UFileLogAppender.h"

class TCmdLineLogAppender final : public TFileLogAppender
{
public:
    using TFileLogAppender::TFileLogAppender;
    void Append(const QString &message) override;

    bool Failed() const { return m_failed; }

private:
    bool m_failed = false;
};
