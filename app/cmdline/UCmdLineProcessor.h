#pragma once
// The generic part of a command-line run: the name=value arguments, the log "cmdline" on
// the file of the argument "logfile", and the run frame. Nothing here shows a window.
// Errors also go to standard error, and every error marks the run as failed, so that the
// process's exit code tells whether everything asked for ran.

#include "foundation/UObject.h"
#include "foundation/UStringList.h"

#include <QString>
#include <QStringList>
#include <memory>

class TConvertSessionObjectFactory;
class TCmdLineLogAppender;
class TLogger;
class TStdErrLogAppender;

class TCmdLineProcessor : public TObject
{
    QM_OBJECT(UCmdLineProcessor, TCmdLineProcessor)

public:
    TCmdLineProcessor();
    // Detaches the log appenders and frees them.
    ~TCmdLineProcessor() override;

    // The process's arguments without the program, as the platform split them.
    void SetArguments(const QStringList &arguments) { m_givenArguments = arguments; }
    // Not owned.
    void SetSessionObjectFactory(TConvertSessionObjectFactory *factory) { m_sessionObjectFactory = factory; }

    // Prepare, then Execute; an exception is logged at error level on "cmdline". True only
    // when there were arguments, Execute answered true, no error was logged and the log
    // file took every line.
    bool Run();

    const TStringList &Arguments() const { return m_arguments; }
    const QString &LogFileName() const { return m_logFileName; }
    bool Failed() const;

protected:
    // The base runs nothing and answers false.
    virtual bool Execute();
    // The names the arguments may have: an argument of another name is warned of (standard
    // error and the log) and ignored; the message about an argument without "=" lists them.
    virtual QStringList ArgumentNames() const;
    // Why the arguments can not run, or an empty text; called before the log file is opened,
    // so that a refused log file is not written to. The base refuses an argument without "=".
    virtual QString ArgumentProblem() const;
    // False without arguments and when ArgumentProblem refuses them (logged as an error);
    // otherwise fills the list and attaches the logs.
    bool Prepare();
    // The trimmed value of an argument; names without regard to case.
    QString ArgumentValue(const QString &name) const;

    void LogInfo(const QString &message) const;
    void WarnOfUnknownArguments() const;
    // Also marks the run as failed.
    void LogError(const QString &message);
    void MarkFailed() { m_failed = true; }

    TConvertSessionObjectFactory *GetSessionObjectFactory() const { return m_sessionObjectFactory; }

private:
    QStringList m_givenArguments;
    TStringList m_arguments;
    QString m_logFileName;
    TConvertSessionObjectFactory *m_sessionObjectFactory = nullptr;
    TLogger *m_logger = nullptr;
    std::unique_ptr<TCmdLineLogAppender> m_logAppender;
    // Errors of "cmdline" and of "Global" during the run.
    std::unique_ptr<TStdErrLogAppender> m_stdErrAppender;
    bool m_failed = false;
};
