#pragma once
// SIGTERM and SIGINT (a scheduler's time limit, Ctrl+C) taken as a request to stop, the way
// the Stop button asks it: the signal only sets a flag, and the work in progress (the record
// loop) sees it at its next row and ends as a stop does, its rows committed and its totals
// logged. Unwatched, the signals keep their default action and end the process at once.

#include <QString>

namespace UStopSignals {
// From now on the first SIGTERM or SIGINT is a request. With a deadline (the window, which
// must end even when its thread is held), the signal also arms an alarm of that many seconds
// and a second signal only arms it again; without one (the command line), a second signal
// ends the process at once as the signal does by default.
void Watch(unsigned deadlineSeconds = 0);
// The signals' default action again; a request taken stays asked.
void Unwatch();
bool IsWatching();

bool Requested();
// The signal asked by (SIGTERM, SIGINT); 0 before any.
int Signal();
// "SIGTERM" or "SIGINT"; empty before any.
QString SignalName();
// The exit code a process stopped by the signal gives by convention (128 + its number).
int ExitCode();
// Readable once a signal was taken (one byte per signal): for an event loop to learn of it
// while it waits. -1 while not watching.
int NotifyDescriptor();

// Forgets a request (a test that asks again).
void Clear();

// Watches for its lifetime, unless the signals were watched already.
class TWatch
{
public:
    explicit TWatch(unsigned deadlineSeconds = 0);
    ~TWatch();
    TWatch(const TWatch &) = delete;
    TWatch &operator=(const TWatch &) = delete;

private:
    bool m_started = false;
};
} // namespace UStopSignals
