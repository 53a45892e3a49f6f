#include "foundation/UStopSignals.h"

#include <atomic>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
// The handler may touch only lock-free atomics and make async-signal-safe calls.
std::atomic<int> g_signal{0};
std::atomic<bool> g_watching{false};
std::atomic<unsigned> g_deadlineSeconds{0};
int g_notify[2] = {-1, -1};

#ifdef Q_OS_UNIX
struct sigaction g_previousTerm = {};
struct sigaction g_previousInt = {};

void Handler(int signal)
{
    int expected = 0;
    const bool first = g_signal.compare_exchange_strong(expected, signal);
    const unsigned deadline = g_deadlineSeconds.load();
    if (!first && deadline == 0) {
        // Asked twice: whoever asks again will not wait for the row to end.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    if (deadline > 0)
        ::alarm(deadline);
    if (g_notify[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(g_notify[1], &byte, 1);
    }
}
#endif
} // namespace

void UStopSignals::Watch(unsigned deadlineSeconds)
{
#ifdef Q_OS_UNIX
    g_deadlineSeconds = deadlineSeconds;
    if (g_watching.exchange(true))
        return;
    if (g_notify[0] < 0 && ::pipe(g_notify) == 0) {
        for (int end : g_notify)
            ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
    }
    struct sigaction action = {};
    action.sa_handler = Handler;
    sigemptyset(&action.sa_mask);
    // A database call or a file write the signal lands in goes on: the loop ends after it.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &g_previousTerm);
    sigaction(SIGINT, &action, &g_previousInt);
#else
    Q_UNUSED(deadlineSeconds);
#endif
}

void UStopSignals::Unwatch()
{
#ifdef Q_OS_UNIX
    if (!g_watching.exchange(false))
        return;
    sigaction(SIGTERM, &g_previousTerm, nullptr);
    sigaction(SIGINT, &g_previousInt, nullptr);
    g_deadlineSeconds = 0;
#endif
}

bool UStopSignals::IsWatching()
{
    return g_watching;
}

bool UStopSignals::Requested()
{
    return g_signal.load(std::memory_order_relaxed) != 0;
}

int UStopSignals::Signal()
{
    return g_signal;
}

QString UStopSignals::SignalName()
{
#ifdef Q_OS_UNIX
    switch (g_signal.load()) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGINT:
        return QStringLiteral("SIGINT");
    default:
        break;
    }
#endif
    return g_signal == 0 ? QString() : QStringLiteral("signal ") + QString::number(g_signal);
}

int UStopSignals::ExitCode()
{
    return g_signal == 0 ? 0 : 128 + g_signal;
}

int UStopSignals::NotifyDescriptor()
{
    return g_watching ? g_notify[0] : -1;
}

void UStopSignals::Clear()
{
    g_signal = 0;
#ifdef Q_OS_UNIX
    char bytes[16];
    if (g_notify[0] >= 0)
        while (::read(g_notify[0], bytes, sizeof bytes) > 0) {
        }
#endif
}

UStopSignals::TWatch::TWatch(unsigned deadlineSeconds)
{
    if (IsWatching())
        return;
    Watch(deadlineSeconds);
    m_started = true;
}

UStopSignals::TWatch::~TWatch()
{
    if (m_started)
        Unwatch();
}
