#include "app/cmdline/UDBConvertCmdLineProcessor.h"

#include "app/cmdline/UConvertSessionCmdHandler.h"
#include "database/UDBLogon.h"
#include "database/UDBLogonOption.h"
#include "database/UDBObjectFactory.h"
#include "database/USqlExecutor.h"
#include "engine/io/UBadFileNames.h"
#include "engine/model/UConvertSessionObjectFactory.h"
#include "foundation/UException.h"
#include "foundation/UFileUtil.h"
#include "foundation/UMyIniFile.h"
#include "foundation/UStopSignals.h"
#include "platform/dac/UDacReadEpoch.h"
#include "platform/dac/UDacScript.h"

#include <QFileInfo>
#include <vector>

namespace {
const QString SourceSection = QStringLiteral("SourceDB");
const QString TargetSection = QStringLiteral("TargetDB");

// Lines split at CR LF, CR or LF, decoded as every text file of the program is.
TStringList ReadTextLines(const QString &fileName)
{
    TStringList lines;
    lines.SetText(UFileUtil::ReadTextFile(fileName));
    return lines;
}

QString NothingToRunText()
{
    return QStringLiteral("Nothing to run: give one of the arguments workspace, session, source_sql, dest_sql or "
                          "sql.");
}
} // namespace

bool TDBConvertCmdLineProcessor::CanReadWhole(const QString &kind, const QString &fileName)
{
    const QString problem = UFileUtil::InputFileProblem(fileName);
    if (problem.isEmpty())
        return true;
    if (!QFileInfo::exists(fileName))
        LogError(kind + QStringLiteral(" file: ") + fileName + QStringLiteral(" not exists."));
    else
        LogError(kind + QStringLiteral(" file: ") + fileName + QLatin1Char(' ') + problem + QLatin1Char('.'));
    return false;
}

bool TDBConvertCmdLineProcessor::Execute()
{
    // Every session of a workspace is one run: no two of them write into one bad-row file.
    const UBadFileNames::TRun badFileNames;
    m_sessionFile = ArgumentValue(QStringLiteral("session"));
    m_workspaceFile = ArgumentValue(QStringLiteral("workspace"));
    // A file that is not there, or is a device or a pipe, fails before a logon reads it or
    // blames the missing logons.
    if (!m_workspaceFile.isEmpty() &&
        !(CanReadWhole(QStringLiteral("workspace"), m_workspaceFile) &&
          CheckReadable(m_workspaceFile, QStringLiteral("workspace file: "))))
        return false;
    if (!m_sessionFile.isEmpty() && !(CanReadWhole(QStringLiteral("session"), m_sessionFile) &&
                                      CheckReadable(m_sessionFile, QStringLiteral("session file: "))))
        return false;
    const auto [sqlName, sqlFile] = SqlArgument();
    if (m_workspaceFile.isEmpty() && m_sessionFile.isEmpty() && !sqlFile.isEmpty() &&
        !CanReadWhole(QStringLiteral("sql"), sqlFile))
        return false;
    if (!Logon()) {
        MarkFailed();
        // The logon comes first, but its failure is not the only thing wrong with a command
        // line that names nothing to run.
        if (m_workspaceFile.isEmpty() && m_sessionFile.isEmpty() && sqlFile.isEmpty())
            LogError(NothingToRunText());
        return false;
    }
    if (!m_workspaceFile.isEmpty()) {
        RunWorkspace(m_workspaceFile);
    } else if (!m_sessionFile.isEmpty()) {
        RunSession(m_sessionFile);
    } else if (!sqlFile.isEmpty()) {
        RunSqlFile(sqlFile, sqlName == QLatin1String("source_sql") ? QStringLiteral("source")
                            : sqlName == QLatin1String("dest_sql") ? QStringLiteral("dest")
                                                                   : QStringLiteral("check"));
    } else {
        LogError(NothingToRunText());
    }
    return true;
}

std::pair<QString, QString> TDBConvertCmdLineProcessor::SqlArgument() const
{
    for (const QString &name :
         {QStringLiteral("source_sql"), QStringLiteral("dest_sql"), QStringLiteral("sql")})
        if (const QString file = ArgumentValue(name); !file.isEmpty())
            return {name, file};
    return {};
}

QStringList TDBConvertCmdLineProcessor::ArgumentNames() const
{
    QStringList names = TCmdLineProcessor::ArgumentNames();
    names << QStringLiteral("session") << QStringLiteral("workspace") << QStringLiteral("source_sql")
          << QStringLiteral("dest_sql") << QStringLiteral("sql");
    // The logon arguments are those of the database kind the program was built for.
    for (const TDBObjectFactory *database : {m_sourceDB, m_targetDB})
        if (database != nullptr)
            for (const QString &name : database->GetDBLogon()->GetDBLogonOption()->ParamNames())
                if (!names.contains(name, Qt::CaseInsensitive))
                    names << name;
    return names;
}

QString TDBConvertCmdLineProcessor::ArgumentProblem() const
{
    if (const QString problem = TCmdLineProcessor::ArgumentProblem(); !problem.isEmpty())
        return problem;
    const QString logFile = ArgumentValue(QStringLiteral("logfile"));
    if (logFile.isEmpty())
        return QString();
    // What the run reads besides its log, each with the word the message uses.
    std::vector<std::pair<QString, QString>> files;
    QStringList sessionFiles{ArgumentValue(QStringLiteral("session"))};
    const QString workspaceFile = ArgumentValue(QStringLiteral("workspace"));
    files.emplace_back(QStringLiteral("workspace"), workspaceFile);
    try {
        if (!workspaceFile.isEmpty() && UFileUtil::InputFileProblem(workspaceFile).isEmpty())
            sessionFiles += ReadTextLines(workspaceFile).ToQStringList();
    } catch (const Exception &) {
    }
    for (const QString &name :
         {QStringLiteral("source_sql"), QStringLiteral("dest_sql"), QStringLiteral("sql")})
        files.emplace_back(QStringLiteral("sql"), ArgumentValue(name));
    for (int i = 0; i < Arguments().Count(); ++i)
        if (Arguments().Names(i).toLower().contains(QLatin1String("database")))
            files.emplace_back(QStringLiteral("database"), Arguments().ValueFromIndex(i).trimmed());
    for (const QString &sessionFile : std::as_const(sessionFiles)) {
        files.emplace_back(QStringLiteral("session"), sessionFile);
        if (sessionFile.isEmpty() || !UFileUtil::InputFileProblem(sessionFile).isEmpty())
            continue;
        // A file that can not be read is named by the run's own checks.
        try {
            const TMyIniFile ini(sessionFile);
            for (const QString &section : {SourceSection, TargetSection})
                files.emplace_back(QStringLiteral("database"),
                                   ini.ReadString(section, QStringLiteral("Database"), QString()).trimmed());
        } catch (const Exception &) {
        }
    }
    for (const auto &[what, file] : files)
        if (!file.isEmpty() && UFileUtil::IsSameFile(logFile, file))
            return QStringLiteral("The log file can not be the %1 file: %2").arg(what, file);
    return QString();
}

bool TDBConvertCmdLineProcessor::CheckReadable(const QString &fileName, const QString &what)
{
    if (!QFileInfo(fileName).isFile()) {
        LogError(what + fileName + QStringLiteral(" not exists."));
        return false;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        LogError(what + fileName + QStringLiteral(" can not be read: ") + file.errorString());
        return false;
    }
    return true;
}

bool TDBConvertCmdLineProcessor::Logon()
{
    if (m_sourceDB == nullptr && m_targetDB == nullptr)
        return true;
    const bool fromArguments = HasLogonSwitches();
    // The logon layer's message names the database, not the side; with both sides on one
    // kind the side is what tells the user which logon to mend.
    const auto logOn = [this, fromArguments](bool source) {
        try {
            return source ? LogonSource(fromArguments) : LogonTarget(fromArguments);
        } catch (const Exception &error) {
            LogError((source ? QStringLiteral("Source DB: ") : QStringLiteral("Target DB: ")) + error.Message());
            return false;
        }
    };
    if (m_sourceDB != nullptr && !logOn(true))
        return false;
    if (m_targetDB != nullptr && m_targetDB != m_sourceDB)
        return logOn(false);
    return true;
}

bool TDBConvertCmdLineProcessor::LogonSource(bool fromArguments)
{
    TDBLogon &logon = *m_sourceDB->GetDBLogon();
    bool connected = false;
    if (fromArguments) {
        connected = logon.LoginFromParams(Arguments());
    } else if (const QString file = SectionFile(SourceSection); !file.isEmpty()) {
        m_sourceLogonFile = file;
        connected = logon.LoginFromIni(file, SourceSection);
    } else if (const QString targetFile = SectionFile(TargetSection);
               m_targetDB == m_sourceDB && !targetFile.isEmpty()) {
        m_sourceLogonFile = targetFile;
        connected = logon.LoginFromIni(targetFile, TargetSection);
    } else {
        LogError(QStringLiteral("Can not logon Source DB, no cmd params, no ini values."));
        return false;
    }
    if (!connected)
        LogError(QStringLiteral("Can not logon Source DB."));
    return connected;
}

bool TDBConvertCmdLineProcessor::LogonTarget(bool fromArguments)
{
    TDBLogon &logon = *m_targetDB->GetDBLogon();
    bool connected = false;
    if (fromArguments) {
        connected = logon.LoginFromParams(Arguments());
    } else if (const QString file = SectionFile(TargetSection); !file.isEmpty()) {
        m_targetLogonFile = file;
        connected = logon.LoginFromIni(file, TargetSection);
    } else {
        LogError(QStringLiteral("Can not logon Target DB, no cmd params, no ini values."));
        return false;
    }
    if (!connected)
        LogError(QStringLiteral("Can not logon Target DB."));
    return connected;
}

bool TDBConvertCmdLineProcessor::HasLogonSwitches() const
{
    for (int i = 0; i < Arguments().Count(); ++i) {
        const QString name = Arguments().Names(i).toLower();
        if (name.contains(QLatin1String("database")) || name.contains(QLatin1String("server")))
            return true;
    }
    return false;
}

QString TDBConvertCmdLineProcessor::SectionFile(const QString &section) const
{
    if (!m_workspaceSession.isEmpty() && FileHasSection(m_workspaceSession, section))
        return m_workspaceSession;
    return FileHasSection(m_sessionFile, section) ? m_sessionFile : QString();
}

bool TDBConvertCmdLineProcessor::FileHasSection(const QString &fileName, const QString &section)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return false;
    TMyIniFile file(fileName);
    TStringList sections;
    file.ReadSections(sections);
    for (const QString &name : sections)
        if (name.compare(section, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TDBConvertCmdLineProcessor::RunWorkspace(const QString &workspaceFile)
{
    if (!CanReadWhole(QStringLiteral("workspace"), workspaceFile))
        return;
    LogInfo(workspaceFile);
    // Lines are taken as they are, but a line break written on Windows (CR LF) is no part
    // of the name.
    const TStringList lines = ReadTextLines(workspaceFile);
    const bool fromArguments = HasLogonSwitches();
    for (int i = 0; i < lines.Count(); ++i) {
        const QString &line = lines[i];
        // A stopped run starts no further session.
        if (UStopSignals::Requested())
            break;
        // A blank line names no session: failing on it would report a night that copied
        // everything as failed.
        if (line.trimmed().isEmpty()) {
            LogInfo(QStringLiteral("workspace file: %1, line %2 is empty and is skipped.")
                        .arg(workspaceFile, QString::number(i + 1)));
            continue;
        }
        // Without logon arguments a session logs on from its own sections, and a side it
        // has none for from the "session" argument's.
        if (!fromArguments) {
            m_workspaceSession = line;
            if ((SectionFile(SourceSection) != m_sourceLogonFile || SectionFile(TargetSection) != m_targetLogonFile) &&
                !Logon()) {
                MarkFailed();
                continue;
            }
        }
        RunSession(line);
    }
    m_workspaceSession.clear();
}

void TDBConvertCmdLineProcessor::RunSession(const QString &sessionFile)
{
    if (!CanReadWhole(QStringLiteral("session"), sessionFile))
        return;
    LogInfo(sessionFile);
    if (!GetSessionObjectFactory()->IsConvertTypeSupported(sessionFile)) {
        LogError(QStringLiteral("invalid session file: ") + sessionFile);
        return;
    }
    // The set-up reads of a run from a session file (catalog, structures, sample rows) are
    // read once while nothing the run does could change their answers.
    const UDacReadEpoch::TRun run;
    TConvertSessionCmdHandler handler(GetSessionObjectFactory());
    if (!handler.Execute(sessionFile, LogFileName()))
        MarkFailed();
}

void TDBConvertCmdLineProcessor::RunSqlFile(const QString &sqlFile, const QString &target)
{
    m_sqlFile = sqlFile;
    m_sqlTarget = target;
    TDBObjectFactory *database = nullptr;
    if (target == QLatin1String("source"))
        database = m_sourceDB;
    else if (target == QLatin1String("dest"))
        database = m_targetDB;
    else
        database = m_sourceDB != nullptr ? m_sourceDB : m_targetDB;
    if (database == nullptr) {
        LogError(QStringLiteral("can not execute sql file, check your parameter sql/source_sql/dest_sql."));
        return;
    }
    if (!CanReadWhole(QStringLiteral("sql"), sqlFile))
        return;
    LogInfo(QStringLiteral("start execute sql."));
    std::unique_ptr<TUniSqlExecutor> executor;
    QString script;
    try {
        executor = TDBObjectFactory::CreateSqlExecutor(*database->GetConnection());
        // As the file holds it: a line break inside a literal is data.
        script = UFileUtil::ReadTextFile(sqlFile);
        // Scripts may hold passwords (CREATE USER ... IDENTIFIED BY): the log names the file only.
        LogInfo(QStringLiteral("sql file: ") + sqlFile + QStringLiteral(", statements: ") +
                QString::number(TDacScript::SplitStatements(script).size()));
        executor->Execute(script);
    } catch (const Exception &error) {
        if (executor && executor->FailedStatementNumber() > 0)
            LogError(QStringLiteral("exception: statement %1, at line %2 of %3: %4")
                         .arg(QString::number(executor->FailedStatementNumber()),
                              QString::number(TDacScript::StatementLine(script, executor->FailedStatementNumber())),
                              sqlFile, error.Message()));
        else
            LogError(QStringLiteral("exception: ") + error.Message());
    }
    // The server ran these and the script went on, but they left invalid units behind.
    if (executor)
        for (const TUniSqlExecutor::TCompilationFailure &failure : executor->CompilationFailures())
            LogError(QStringLiteral("statement %1, at line %2 of %3: %4")
                         .arg(QString::number(failure.StatementNumber),
                              QString::number(TDacScript::StatementLine(script, failure.StatementNumber)), sqlFile,
                              failure.Text));
    LogInfo(QStringLiteral("end execute sql."));
}
