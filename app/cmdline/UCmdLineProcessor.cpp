#include "app/cmdline/UCmdLineProcessor.h"

#include "app/cmdline/UCmdLineLogAppender.h"
#include "app/cmdline/UStdErrLogAppender.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"

namespace {
constexpr quint8 WarnLevel = 2;
} // namespace

TCmdLineProcessor::TCmdLineProcessor() : m_logger(TLog::GetLogger(QStringLiteral("cmdline"))) {}

TCmdLineProcessor::~TCmdLineProcessor()
{
    if (m_logAppender)
        m_logger->RemoveAppender(m_logAppender.get());
    if (m_stdErrAppender) {
        m_logger->RemoveAppender(m_stdErrAppender.get());
        TLog::Global()->RemoveAppender(m_stdErrAppender.get());
    }
}

bool TCmdLineProcessor::Run()
{
    if (!Prepare())
        return false;
    bool executed = false;
    try {
        executed = Execute();
    } catch (const Exception &error) {
        LogError(error.Message());
        return false;
    }
    return executed && !Failed();
}

bool TCmdLineProcessor::Failed() const
{
    return m_failed || (m_logAppender != nullptr && m_logAppender->Failed());
}

bool TCmdLineProcessor::Execute()
{
    return false;
}

bool TCmdLineProcessor::Prepare()
{
    if (m_givenArguments.isEmpty())
        return false;
    for (const QString &argument : m_givenArguments)
        m_arguments.Add(argument);
    m_logFileName = ArgumentValue(QStringLiteral("logfile"));
    // Standard error first: when the log file can not be written, the error is still seen.
    m_stdErrAppender = std::make_unique<TStdErrLogAppender>();
    m_stdErrAppender->Level = WarnLevel;
    m_logger->AddAppender(m_stdErrAppender.get());
    if (const QString problem = ArgumentProblem(); !problem.isEmpty()) {
        LogError(problem);
        return false;
    }
    m_logAppender = std::make_unique<TCmdLineLogAppender>(m_logFileName);
    m_logAppender->SetInfoLevel();
    m_logger->AddAppender(m_logAppender.get());
    WarnOfUnknownArguments();
    // Errors that the run's layers log on "Global" (a failed item among them) would reach no
    // one on the command line otherwise.
    TLog::Global()->AddAppender(m_stdErrAppender.get());
    return true;
}

void TCmdLineProcessor::WarnOfUnknownArguments() const
{
    const QStringList known = ArgumentNames();
    for (int i = 0; i < m_arguments.Count(); ++i) {
        const QString name = m_arguments.Names(i).trimmed();
        // A misspelt name would leave its setting at the default unseen ("logfle" runs
        // without a log).
        if (!known.contains(name, Qt::CaseInsensitive))
            m_logger->Log(WarnLevel, QStringLiteral("The argument \"%1\" is not known and is ignored; the names "
                                                    "are %2.")
                                         .arg(name, known.join(QStringLiteral(", "))));
    }
}

QStringList TCmdLineProcessor::ArgumentNames() const
{
    return {QStringLiteral("logfile")};
}

QString TCmdLineProcessor::ArgumentProblem() const
{
    for (const QString &argument : m_givenArguments)
        if (!argument.contains(QLatin1Char('=')))
            return QStringLiteral(
                       "The argument \"%1\" has no \"=\": arguments are name=value, with the names %2.")
                .arg(argument, ArgumentNames().join(QStringLiteral(", ")));
    return QString();
}

QString TCmdLineProcessor::ArgumentValue(const QString &name) const
{
    return m_arguments.Values(name).trimmed();
}

void TCmdLineProcessor::LogInfo(const QString &message) const
{
    m_logger->Info(message);
}

void TCmdLineProcessor::LogError(const QString &message)
{
    m_failed = true;
    m_logger->Error(message);
}
