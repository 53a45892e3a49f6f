#pragma once
// The bare application object: its name, the exception log and error capture of window
// mode, the handler of unhandled exceptions, and the choice between the command-line path
// (any argument) and the window path. Exactly one exists per process.

#include "foundation/UObject.h"

#include <QString>
#include <functional>
#include <memory>

class Exception;
class TFileLogAppender;

class TApp : public TObject
{
    QM_OBJECT(UApp, TApp)

public:
    ~TApp() override;

    // True when the process has at least one argument.
    virtual bool IsCommandLine() const;
    // The application singleton; raises "TApp not create." when there is none.
    static TApp *Instance();
    // The whole run; answers the process's exit code: 0 only when everything asked for ran
    // without error.
    virtual int Run();
    // The command-line path; true when everything asked for ran without error. The base
    // runs nothing and answers false.
    virtual bool RunCommandLine();
    // The window path; answers the exit code of the window loop.
    virtual int RunGUI() = 0;
    // The machine's description for the exception report.
    virtual QString GetSystemInfo() const;

    // True while the singleton exists and runs on the window path.
    static bool IsGUI();
    // Logs the exception at error level; in window mode it opens the exception report. The
    // error capture is cleared afterwards.
    void AppException(const Exception &error);
    // Hands an exception that reached the top of an event to the singleton's handler; only
    // logged when there is none.
    static void HandleException(const Exception &error);
    // In window mode: "exception.log" in the per-user folder "Quillmere", at error level,
    // and the error capture. Raises "Cannot create ..." when the folder can not be made.
    void StartLogs();
    void StopLogs();
    // The start-up update check of the window path; the windows install it, and without
    // one nothing is checked.
    void StartUpdateCheck();
    static void SetUpdateCheck(std::function<void()> startCheck);

    // The product's name: the per-user folder, the exception report and the update check.
    static QString ProductName();
    // The program file's name without folder and its first ".exe" (written in small letters).
    const QString &AppName() const { return m_appName; }
    // AppName of a program file, for a given path.
    static QString AppNameOf(const QString &programFile);
    // Ends the singleton that a class accessor made, as the end of its run does; nothing for
    // an object made otherwise.
    static void FreeSingleton();

protected:
    TApp();

    // Class-level state: the singleton reference, and its owner when it was made by a class
    // accessor (the object then ends with its run).
    static void SetSingleton(TApp *app);
    static TApp *Singleton();
    static void AdoptSingleton(std::unique_ptr<TApp> app);

private:
    bool m_gui = false;
    std::unique_ptr<TFileLogAppender> m_errorLogAppender;
    QString m_appName;
};
