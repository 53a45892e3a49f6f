#include "foundation/UAppServices.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {
bool g_gui = false;
std::function<void()> g_pump;
int g_pumpInterval = 0;
QElapsedTimer g_sincePump;
std::function<void(const QString &)> g_reporter;
std::function<void()> g_forgetter;
std::function<void(const QString &)> g_statusShower;
} // namespace

bool UAppServices::IsGUI() { return g_gui; }

void UAppServices::SetGUI(bool gui) { g_gui = gui; }

void UAppServices::SetMessagePump(std::function<void()> pump, int minIntervalMs)
{
    g_pump = std::move(pump);
    g_pumpInterval = minIntervalMs;
    g_sincePump.invalidate();
}

void UAppServices::InstallEventLoopPump()
{
    SetMessagePump([] { QCoreApplication::processEvents(); }, MessagePumpIntervalMs);
}

void UAppServices::ProcessMessages()
{
    if (!g_pump)
        return;
    if (g_pumpInterval > 0 && g_sincePump.isValid() && g_sincePump.elapsed() < g_pumpInterval)
        return;
    g_pump();
    // Counted from the pump's end, so a slow repaint still leaves the work its share.
    g_sincePump.start();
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

void UAppServices::SetErrorForgetter(std::function<void()> forgetter)
{
    g_forgetter = std::move(forgetter);
}

void UAppServices::ForgetCapturedErrors()
{
    if (g_forgetter)
        g_forgetter();
}

void UAppServices::SetStatusShower(std::function<void(const QString &)> shower)
{
    g_statusShower = std::move(shower);
}

void UAppServices::ShowStatus(const QString &text)
{
    if (g_statusShower)
        g_statusShower(text);
}
