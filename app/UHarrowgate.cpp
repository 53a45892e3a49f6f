#include "app/UHarrowgate.h"

#include "app/UHarrowgateSessionObjectFactory.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"

#include <cstdio>

namespace {
THarrowgate::TWindowRunner &WindowRunner()
{
    static THarrowgate::TWindowRunner runner;
    return runner;
}
} // namespace

void THarrowgate::SetWindowRunner(TWindowRunner runner)
{
    WindowRunner() = std::move(runner);
}

int THarrowgate::RunGUI()
{
    if (WindowRunner())
        return WindowRunner()();
    const QString message = QStringLiteral("The main window is not available: this program has no windows.");
    TLog::Global()->Error(message);
    std::fputs(qPrintable(message + QLatin1Char('\n')), stderr);
    return 1;
}

void THarrowgate::CreateSessionObjectFactory()
{
    SetSessionObjectFactory(TConvertSessionObjectFactory::Create<THarrowgateSessionObjectFactory>());
}

void THarrowgate::InitSourceDBKind()
{
    SetSourceDBKind(QStringLiteral("Oracle"));
}

void THarrowgate::InitDestDBKind()
{
    SetDestDBKind(QStringLiteral("Oracle"));
}
