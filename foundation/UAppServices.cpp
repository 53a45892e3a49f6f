#include "UAppServices.h"

namespace {
bool g_gui = false;
std::function<void()> g_pump;
std::function<void(const QString &)> g_reporter;
} // namespace

bool UAppServices::IsGUI() { return g_gui; }

void UAppServices::SetGUI(bool gui) { g_gui = gui; }

void UAppServices::SetMessagePump(std::function<void()> pump) { g_pump = std::move(pump); }

void UAppServices::ProcessMessages()
{
    if (g_pump)
        g_pump();
}

void UAppServices::SetErrorReporter(std::function<void(const QString &)> reporter)
{
    g_reporter = std::move(reporter);
}

void UAppServices::ReportCapturedErrors(const QString &message)
{
    if (g_reporter)
        g_reporter(message);
}
