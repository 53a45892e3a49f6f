#pragma once
// The command line of a copy between two databases: logs the source and the target on
// (from the arguments, or from the sections "SourceDB" and "TargetDB" of the session
// file), then runs a workspace, one session file, or an SQL script file.

#include "app/cmdline/UCmdLineProcessor.h"

#include <utility>

class TDBConvertObjectFactory;
class TDBObjectFactory;

class TDBConvertCmdLineProcessor final : public TCmdLineProcessor
{
    QM_OBJECT(UDBConvertCmdLineProcessor, TDBConvertCmdLineProcessor)

public:
    // None is owned; either database may be nullptr, and both may be the same object.
    void SetSourceDB(TDBObjectFactory *database) { m_sourceDB = database; }
    void SetTargetDB(TDBObjectFactory *database) { m_targetDB = database; }
    // Kept for the run; the readers and writers reach them through the process-wide references.
    void SetSourceConvertFactory(TDBConvertObjectFactory *factory) { m_sourceConvertFactory = factory; }
    void SetTargetConvertFactory(TDBConvertObjectFactory *factory) { m_targetConvertFactory = factory; }

protected:
    // The logon's answer; with nothing to run it logs an error.
    bool Execute() override;
    QStringList ArgumentNames() const override;
    // Also refuses a log file that is a session, workspace or SQL file of the run or the
    // file of one of its databases: the log would be appended to it.
    QString ArgumentProblem() const override;

private:
    // The file of the first of source_sql, dest_sql and sql that has a value, with its
    // argument's name; empty when none has.
    std::pair<QString, QString> SqlArgument() const;
    bool Logon();
    bool LogonSource(bool fromArguments);
    bool LogonTarget(bool fromArguments);
    bool HasLogonSwitches() const;
    // A regular file of at most UFileUtil::MaxInputFileSize; else logs why ("session file: X
    // not exists.", "... is not a regular file.") and answers false.
    bool CanReadWhole(const QString &kind, const QString &fileName);
    // The file whose section logs a side on: the running workspace session's own, else the
    // "session" argument's; empty when neither has it.
    QString SectionFile(const QString &section) const;
    static bool FileHasSection(const QString &fileName, const QString &section);
    // Names the file and fails when it is missing or cannot be read.
    bool CheckReadable(const QString &fileName, const QString &what);
    void RunWorkspace(const QString &workspaceFile);
    void RunSession(const QString &sessionFile);
    // target: "source", "dest" or "check".
    void RunSqlFile(const QString &sqlFile, const QString &target);

    QString m_workspaceFile;
    QString m_sessionFile;
    QString m_sqlFile;
    QString m_sqlTarget;
    // The workspace's session being run, and the files the two sides are logged on from.
    QString m_workspaceSession;
    QString m_sourceLogonFile;
    QString m_targetLogonFile;
    TDBObjectFactory *m_sourceDB = nullptr;
    TDBObjectFactory *m_targetDB = nullptr;
    TDBConvertObjectFactory *m_sourceConvertFactory = nullptr;
    TDBConvertObjectFactory *m_targetConvertFactory = nullptr;
};
