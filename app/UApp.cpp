#include "app/UApp.h"

#include "app/UExceptionStat.h"
#include "foundation/UAppServices.h"
#include "foundation/UException.h"
#include "foundation/UFileLogAppender.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UStopSignals.h"
#include "foundation/USystemUtil.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

namespace {
TApp *g_singleton = nullptr;
std::unique_ptr<TApp> g_ownedSingleton;

const QString LineBreak = QStringLiteral("\r\n");

std::function<void()> &UpdateCheck()
{
    static std::function<void()> startCheck;
    return startCheck;
}
} // namespace

QString TApp::ProductName()
{
    return QStringLiteral("Quillmere");
}

TApp::TApp() : m_appName(AppNameOf(QCoreApplication::applicationFilePath())) {}

TApp::~TApp()
{
    StopLogs();
    if (m_gui) {
        UAppServices::SetMessagePump(nullptr);
        UAppServices::SetGUI(false);
    }
}

QString TApp::AppNameOf(const QString &programFile)
{
    QString name = QFileInfo(programFile).fileName();
    const qsizetype extension = name.indexOf(QStringLiteral(".exe"));
    if (extension >= 0)
        name.remove(extension, 4);
    return name;
}

bool TApp::IsCommandLine() const
{
    return QCoreApplication::arguments().size() > 1;
}

TApp *TApp::Instance()
{
    if (g_singleton == nullptr)
        throw Exception(QStringLiteral("TApp not create."));
    return g_singleton;
}

void TApp::SetSingleton(TApp *app)
{
    g_singleton = app;
}

TApp *TApp::Singleton()
{
    return g_singleton;
}

void TApp::AdoptSingleton(std::unique_ptr<TApp> app)
{
    g_ownedSingleton = std::move(app);
}

void TApp::FreeSingleton()
{
    if (g_ownedSingleton && g_ownedSingleton.get() == g_singleton)
        g_ownedSingleton.reset();
}

bool TApp::IsGUI()
{
    return g_singleton != nullptr && g_singleton->m_gui;
}

int TApp::Run()
{
    TLog::Global()->Debug(QStringLiteral("Start ") + m_appName);
    if (IsCommandLine()) {
        try {
            const bool succeeded = RunCommandLine();
            // A run stopped by a signal says so to whoever sent it, as a killed one would.
            if (UStopSignals::Requested())
                return UStopSignals::ExitCode();
            return succeeded ? 0 : 1;
        } catch (const Exception &error) {
            // Nobody watches a command-line run: the failure goes to standard error as well,
            // and the exit code tells scripts and schedulers.
            TLog::Global()->Debug(error.Message());
            std::fputs(qPrintable(error.Message() + QLatin1Char('\n')), stderr);
            return 1;
        }
    }
    StartUpdateCheck();
    m_gui = true;
    UAppServices::SetGUI(true);
    // The record loop lets the window work now and then (a Stop click among it).
    UAppServices::InstallEventLoopPump();
    StartLogs();
    const int exitCode = RunGUI();
    StopLogs();
    return exitCode;
}

bool TApp::RunCommandLine()
{
    return false;
}

QString TApp::GetSystemInfo() const
{
    return USystemUtil::GetOSDescription() + LineBreak + QStringLiteral("System Language: ") +
           USystemUtil::GetSystemLanguage() + LineBreak + QStringLiteral("System Decimal Separator: ") +
           USystemUtil::GetDecimalSeparator();
}

void TApp::AppException(const Exception &error)
{
    TLog::Global()->Error(error.Message());
    if (m_gui)
        TExceptionStat::ShowReport(error.Message());
    TExceptionStat::Clear();
}

void TApp::HandleException(const Exception &error)
{
    if (g_singleton != nullptr)
        g_singleton->AppException(error);
    else
        TLog::Global()->Error(error.Message());
}

void TApp::StartLogs()
{
    if (m_errorLogAppender)
        return;
    // The product's per-user folder, whatever the program file is called: "Open Exception
    // File" and the exception report look there, beside the program's other per-user files.
    auto appender = std::make_unique<TFileLogAppender>(USystemUtil::GetExceptionLogFile(ProductName()));
    appender->SetErrorLevel();
    TLog::Global()->AddAppender(appender.get());
    m_errorLogAppender = std::move(appender);
    TExceptionStat::Start();
    UAppServices::SetErrorReporter([](const QString &message) {
        // A run's errors are reported once it has ended: the status bar no longer tells of it.
        UAppServices::ShowStatus(QString());
        TExceptionStat::ReportIfErrors(message);
    });
    UAppServices::SetErrorForgetter([] { TExceptionStat::Clear(); });
}

void TApp::StopLogs()
{
    if (!m_errorLogAppender)
        return;
    UAppServices::SetErrorReporter(nullptr);
    UAppServices::SetErrorForgetter(nullptr);
    TLog::Global()->RemoveAppender(m_errorLogAppender.get());
    m_errorLogAppender.reset();
    TExceptionStat::Stop();
}

void TApp::SetUpdateCheck(std::function<void()> startCheck)
{
    UpdateCheck() = std::move(startCheck);
}

void TApp::StartUpdateCheck()
{
    if (UpdateCheck())
        UpdateCheck()();
}
