#include "UProgramEntry.h"

#include "UApp.h"
#include "UConvertApp.h"
#include "UConvertSessionObjectFactory.h"
#include "UDebugHelper.h"
#include "UException.h"
#include "UExceptionReportDlg.h"
#include "UExceptionStat.h"
#include "UHarrowgate.h"
#include "ULog.h"
#include "ULogger.h"
#include "ULogonBatchFileCreator.h"
#include "UNotifyUpdateDlg.h"
#include "URttiUtil.h"
#include "USessionManager.h"
#include "UWidgetDialogs.h"
#include "UWizardFormsClassInit.h"
#include "UWizardPagesClassInit.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <memory>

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
    TLog::Global()->Error(message);
    std::fputs(qPrintable(message + QLatin1Char('\n')), stderr);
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

int RunMainWindow()
{
    QApplication::setApplicationDisplayName(QStringLiteral("Quillmere"));
    // From here on messages, questions and file choices reach a person.
    UWidgetDialogs::InstallAll();
    // The wizard's windows join the factory the application object made; its session
    // manager hands batch files to the application's creator, which lives above the wizard.
    if (SessionObjectFactory != nullptr) {
        UWizardFormsClassInit::RegisterClasses(*SessionObjectFactory);
        UWizardPagesClassInit::RegisterPages(*SessionObjectFactory);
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
    mainForm->show();
    return QApplication::exec();
}
} // namespace

int UProgramEntry::Run(int &argc, char *argv[], TInstance instance)
{
    TDebugHelper::Start();
    std::unique_ptr<QCoreApplication> application;
    if (argc > 1) {
        application = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        if (!HasDisplay()) {
            ReportError(QStringLiteral("No display for the window: DISPLAY and WAYLAND_DISPLAY are not set. "
                                       "Give arguments to run from the command line, for example "
                                       "session=FILE logfile=FILE."));
            TDebugHelper::Stop();
            return 1;
        }
        application = std::make_unique<TWindowApplication>(argc, argv);
        THarrowgate::SetWindowRunner(&RunMainWindow);
        // Only the window path asks the maker's server and opens the exception report.
        TApp::SetUpdateCheck([] { TNotifyUpdateDlg::NotifyUpdate(); });
        TExceptionStat::SetReportDialog(&TExceptionReportDlg::ShowReport);
    }
    int exitCode = 1;
    try {
        exitCode = instance()->Run();
    } catch (const EAbort &) {
        // Start-up was refused or failed and has been reported.
    } catch (const Exception &error) {
        ReportError(error.Message());
    }
    THarrowgate::SetWindowRunner(nullptr);
    TApp::SetUpdateCheck(nullptr);
    TExceptionStat::SetReportDialog(nullptr);
    TDebugHelper::Stop();
    return exitCode;
}
