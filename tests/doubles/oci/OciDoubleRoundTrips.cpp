// What the double counts as network round trips: each call a client makes that has to reach
// the server (logon and logoff, executions, fetches that find the prefetch buffer empty,
// commits, rollbacks, and the LOB calls that work on the server's copy). A test or a
// benchmark delays each by QUILLMERE_OCI_DOUBLE_LATENCY_MS, as a network between client and
// server would, and reads the count per session from QUILLMERE_OCI_DOUBLE_STATS.

#include "tests/doubles/oci/OciDoubleCore.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace OciDouble {

namespace {

// Read at each call, so a test may change it while the double is loaded.
int LatencyMilliseconds()
{
    const char *text = std::getenv("QUILLMERE_OCI_DOUBLE_LATENCY_MS");
    const int value = text != nullptr ? std::atoi(text) : 0;
    return value > 0 ? value : 0;
}

} // namespace

void CountRoundTrip(TSession *session)
{
    ++Registry().RoundTrips;
    if (session != nullptr)
        ++session->RoundTrips;
    if (session != nullptr && session->LatencyWaited) {
        session->LatencyWaited = false;
        return;
    }
    if (const int latency = LatencyMilliseconds(); latency > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(latency));
}

bool StillExecuting(TSvcCtx &svc, const void *call)
{
    TServer *server = svc.Server;
    const int latency = LatencyMilliseconds();
    if (server == nullptr || !server->NonBlocking || latency == 0)
        return false;
    const auto now = std::chrono::steady_clock::now();
    if (server->PendingCall != call) {
        server->PendingCall = call;
        server->PendingUntil = now + std::chrono::milliseconds(latency);
        return true;
    }
    if (now < server->PendingUntil)
        return true;
    server->PendingCall = nullptr;
    if (svc.Session != nullptr)
        svc.Session->LatencyWaited = true;
    return false;
}

void WriteSessionStatistics(const TSession &session)
{
    const char *file = std::getenv("QUILLMERE_OCI_DOUBLE_STATS");
    if (file == nullptr || *file == 0)
        return;
    // One short append per session: lines of sessions of other processes do not mix.
    if (std::FILE *stats = std::fopen(file, "a")) {
        std::fprintf(stats, "round_trips=%d\n", session.RoundTrips);
        std::fclose(stats);
    }
}

} // namespace OciDouble
