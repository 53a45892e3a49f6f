#include "app/forms/UWindowEntry.h"

#include "app/UApp.h"
#include "app/UConvertApp.h"
#include "app/UDebugHelper.h"
#include "app/UExceptionStat.h"
#include "app/UHarrowgate.h"
#include "app/UProgramEntry.h"
#include "app/cmdline/ULogonBatchFileCreator.h"
#include "app/forms/UAppFormsClassInit.h"
#include "app/forms/UExceptionReportDlg.h"
#include "app/forms/ULogonBatchFileCreateDlg.h"
#include "app/forms/UMainForm.h"
#include "app/forms/UNotifyUpdateDlg.h"
#include "engine/model/UConvertSessionObjectFactory.h"
#include "foundation/UException.h"
#include "foundation/UFileDialogs.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/URttiUtil.h"
#include "foundation/UStopSignals.h"
#include "foundation/UUserDialogs.h"
#include "foundation/forms/UWidgetDialogs.h"
#include "wizard/forms/UWizardFormsClassInit.h"
#include "wizard/forms/framework/USessionManager.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <cstdio>
#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif

namespace {
// An exception must not leave an event handler into Qt's loop: it goes to the application
// object's handler, and the program goes on.
class TWindowApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const Exception &error) {
            TApp::HandleException(error);
        }
        return false;
    }
};

void ReportError(const QString &message)
{
    UProgramEntry::ReportError(message);
}

// Without a display Qt ends the process from inside the window application's constructor;
// saying what is missing, and how to run without a window, is more use to whoever started it.
bool HasDisplay()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

#ifdef Q_OS_UNIX
// A stop asked of the process (SIGTERM from a session's end or a service manager, SIGINT
// from a terminal) ends the program within a second, with exit code 0, whatever window is
// open: no question is asked (nobody is there to answer it) and no unsaved edit is saved.
// A copy that runs stops after its row as Stop does, so its log tells how far it came.
// Every event loop ends, an open question's among them, so the program still leaves through
// its normal end (logs closed, connections logged off) when it can; a second after the
// signal the process ends anyway, should a copy or a database call hold the window's thread.
constexpr unsigned StopDeadlineSeconds = 1;

void StopDeadlineHandler(int)
{
    ::_exit(0);
}

void Stop()
{
    char byte = 0;
    [[maybe_unused]] const ssize_t read = ::read(UStopSignals::NotifyDescriptor(), &byte, 1);
    TLog::Global()->Info(
        QStringLiteral("Stop requested: ending without questions, unsaved edits are not saved."));
    // From here on the program is unattended: a question that the unwinding code asks is
    // answered No without a window, a message goes to the log, no file is chosen.
    UUserDialogs::Install(nullptr);
    UFileDialogs::Install(nullptr);
    // Ends every running loop (a dialog's, a question's, the main window's) and makes any
    // loop opened later return at once. Nothing is closed: closing asks whether to save.
    QCoreApplication::exit(0);
}

std::unique_ptr<QSocketNotifier> WatchStopSignals()
{
    struct sigaction deadline = {};
    deadline.sa_handler = StopDeadlineHandler;
    sigemptyset(&deadline.sa_mask);
    sigaction(SIGALRM, &deadline, nullptr);
    UStopSignals::Watch(StopDeadlineSeconds);
    if (UStopSignals::NotifyDescriptor() < 0)
        return nullptr;
    auto notifier = std::make_unique<QSocketNotifier>(UStopSignals::NotifyDescriptor(), QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), &Stop);
    return notifier;
}

// The deadline stays set when a stop was asked: the rest of the end must keep to it too.
void StopWatchingStopSignals()
{
    UStopSignals::Unwatch();
}
#endif

int RunMainWindow()
{
    QApplication::setApplicationDisplayName(TApp::ProductName());
    UAppFormsClassInit::RegisterClasses();
    // The wizard's windows join the factory the application object made; its session
    // manager hands batch files to the application's creator, which lives above the wizard.
    if (SessionObjectFactory != nullptr) {
        UWizardFormsClassInit::RegisterClasses(*SessionObjectFactory);
        UWizardFormsClassInit::RegisterPages(*SessionObjectFactory);
    }
    TSessionManager sessionManager;
    sessionManager.BatchFileCreator = [](const QString &sessionFile) {
        TLogonBatchFileCreator *creator = TConvertApp::GetConvertApp()->GetLogonBatchFileCreator();
        return creator != nullptr && creator->CreateForSession(sessionFile);
    };
    SessionManager = &sessionManager;
    struct TClearManager
    {
        ~TClearManager() { SessionManager = nullptr; }
    } clearManager;
    std::unique_ptr<QWidget> mainForm;
    try {
        QObject *component = TRttiUtil::CreateComponent(QStringLiteral("UMainForm.TMainForm"), nullptr);
        mainForm.reset(qobject_cast<QWidget *>(component));
        if (mainForm == nullptr) {
            delete component;
            ReportError(
                QStringLiteral("The main window is not available: UMainForm.TMainForm is no window."));
            return 1;
        }
    } catch (const Exception &error) {
        ReportError(QStringLiteral("The main window is not available: ") + error.Message());
        return 1;
    }
#ifdef Q_OS_UNIX
    std::unique_ptr<QSocketNotifier> stopWatch = WatchStopSignals();
#endif
    mainForm->show();
    const int exitCode = QApplication::exec();
#ifdef Q_OS_UNIX
    stopWatch.reset();
    StopWatchingStopSignals();
#endif
    return exitCode;
}
} // namespace

std::unique_ptr<QCoreApplication> UWindowEntry::Start(int &argc, char *argv[])
{
    if (!HasDisplay()) {
        ReportError(QStringLiteral("No display for the window: DISPLAY and WAYLAND_DISPLAY are not set. "
                                   "Give arguments to run from the command line, for example "
                                   "session=FILE logfile=FILE."));
        return nullptr;
    }
    auto application = std::make_unique<TWindowApplication>(argc, argv);
    // From here on messages, questions and file choices reach a person, also the report
    // of a start-up that fails while the application object is made.
    UWidgetDialogs::InstallAll();
    THarrowgate::SetWindowRunner(&RunMainWindow);
    // Only the window path asks the maker's server and opens the exception report.
    TApp::SetUpdateCheck([] { TNotifyUpdateDlg::NotifyUpdate(); });
    TExceptionStat::SetReportDialog(&TExceptionReportDlg::ShowReport);
    return application;
}
