#pragma once
// What the program tests share: a temporary home for the child processes (per-user folder,
// settings, documents), a source and a target SQLite database with a connection of the
// test's own to each, session files written as a person would, and the programs run as
// processes without a display.

#include "platform/sqlite/SQLiteUniProvider.h"
#include "tests/support/TSqliteFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

struct TProgramResult
{
    int ExitCode = -1;
    QString StdOut;
    QString StdErr;
    bool Finished = false;
};

class TProgramDatabase
{
public:
    explicit TProgramDatabase(const QString &path) : Path(path) { TSqliteFile::Open(Connection, path); }

    void Exec(const QString &sql) { Connection.ExecSQL(sql); }

    // Every row as text; NULL as "<null>".
    std::vector<QStringList> Rows(const QString &sql) { return TSqliteFile::Rows(Connection, sql); }

    bool HasTable(const QString &name)
    {
        return !Rows(QStringLiteral("select name from sqlite_master where type = 'table' and name = '%1'")
                         .arg(name))
                    .empty();
    }

    QString Path;
    TDacConnection Connection;
};

class TProgramFixture
{
public:
    TProgramFixture()
    {
        TSQLiteUniProvider::Register();
        Source = std::make_unique<TProgramDatabase>(FilePath(QStringLiteral("source.db")));
        Target = std::make_unique<TProgramDatabase>(FilePath(QStringLiteral("target.db")));
        Source->Exec(QStringLiteral("create table ORDERS (ID integer, CODE varchar(10), PRICE real)"));
        Source->Exec(
            QStringLiteral("insert into ORDERS values (1, 'A1', 2.5), (2, 'B''2', 4), (3, 'C3', null)"));
    }

    static QString TestKindProgram() { return qEnvironmentVariable("QM_TESTKIND_PROGRAM"); }
    static QString Program() { return qEnvironmentVariable("QM_PROGRAM"); }

    QString FilePath(const QString &name) const { return Folder.filePath(name); }

    // A target table of the copy, empty.
    void MakeTargetTable(const QString &name)
    {
        Target->Exec(QStringLiteral("drop table if exists ") + name);
        Target->Exec(QStringLiteral("create table %1 (ID integer primary key, CODE varchar(10), PRICE real)")
                         .arg(name));
    }

    std::vector<QStringList> TargetRows(const QString &table)
    {
        return Target->Rows(QStringLiteral("select ID, CODE, PRICE from %1 order by ID").arg(table));
    }

    // The lines of a table-to-table session from ORDERS into the table, in the section "Load".
    static QStringList TableSessionLines(const QString &destTable)
    {
        return {QStringLiteral("ConvertType=TableToTable"),
                QStringLiteral("SourceType=Table"),
                QStringLiteral("DestType=Table"),
                QStringLiteral("SourceSchema=main"),
                QStringLiteral("SourceTable=ORDERS"),
                QStringLiteral("DestSchema=main"),
                QStringLiteral("DestTable=") + destTable,
                QStringLiteral("DestFields=ID;integer;;|CODE;varchar(10);;|PRICE;real;;"),
                QStringLiteral("LoadType=1"),
                QStringLiteral("LoadRowsType=All"),
                QStringLiteral("ErrorsToAllow=0")};
    }

    // The logon sections of both databases, as a batch file writes them.
    QStringList LogonSections() const
    {
        return {QStringLiteral("[SourceDB]"), QStringLiteral("Database=") + Source->Path,
                QStringLiteral("[TargetDB]"), QStringLiteral("Database=") + Target->Path};
    }

    // A table ID, NAME of rows 1 to count, NAME "n" + ID.
    static void MakeNumbers(TProgramDatabase &database, const QString &table, int count)
    {
        database.Exec(QStringLiteral("drop table if exists ") + table);
        database.Exec(QStringLiteral("create table %1 (ID integer primary key, NAME varchar(20))").arg(table));
        if (count > 0)
            database.Exec(QStringLiteral("insert into %1 with recursive n(x) as (select 1 union all select x + 1 "
                                         "from n where x < %2) select x, 'n' || x from n")
                              .arg(table)
                              .arg(count));
    }

    // A session file of the section "Load" with these lines, then both logons.
    QString WriteSessionLines(const QString &path, const QStringList &loadLines, bool withLogons = true) const
    {
        QStringList lines = QStringList{QStringLiteral("[Load]")} + loadLines;
        if (withLogons)
            lines += LogonSections();
        return WriteText(path, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }

    // The bad-row file of a source table, in the child's documents folder.
    QString BadFilePath(const QString &sourceTable) const
    {
        return FilePath(QStringLiteral("Documents/Quillmere/") + sourceTable.toLower() + QStringLiteral("_bad.csv"));
    }

    // The bad-row file's lines, without the byte-order mark; none when there is no file.
    QStringList BadRows(const QString &sourceTable) const { return BadRowsOf(BadFilePath(sourceTable)); }

    // The lines of the bad-row file of that path, as BadRows gives them.
    static QStringList BadRowsOf(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QString text = QString::fromUtf8(file.readAll());
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        QStringList lines = text.split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    // A session file copying ORDERS into the table, with both logons unless told otherwise.
    QString WriteSession(const QString &path, const QString &destTable, bool withLogons = true) const
    {
        QStringList lines = QStringList{QStringLiteral("[Load]")} + TableSessionLines(destTable);
        if (withLogons)
            lines += LogonSections();
        return WriteText(path, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }

    // path relative to the folder unless absolute.
    QString WriteText(const QString &path, const QString &text) const
    {
        const QString fullPath = QDir(Folder.path()).filePath(path);
        QFile file(fullPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(fullPath));
        file.write(text.toUtf8());
        return fullPath;
    }

    QString ReadText(const QString &path) const
    {
        QFile file(QDir(Folder.path()).filePath(path));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll());
    }

    // The child's environment: this folder as its home, no display of any kind.
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("HOME"), Folder.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), FilePath(QStringLiteral(".config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), FilePath(QStringLiteral(".local/share")));
        return environment;
    }

    // Runs a program in the folder and waits for its end.
    TProgramResult Run(const QString &program, const QStringList &arguments,
                       const QProcessEnvironment &environment, int timeoutMs = 60000) const
    {
        QProcess process;
        process.setWorkingDirectory(Folder.path());
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        TProgramResult result;
        result.Finished = process.waitForFinished(timeoutMs);
        if (!result.Finished)
            process.kill();
        result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.StdOut = QString::fromLocal8Bit(process.readAllStandardOutput());
        result.StdErr = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }

    TProgramResult RunTestKind(const QStringList &arguments, int timeoutMs = 60000) const
    {
        return Run(TestKindProgram(), arguments, Environment(), timeoutMs);
    }

    QTemporaryDir Folder;
    std::unique_ptr<TProgramDatabase> Source;
    std::unique_ptr<TProgramDatabase> Target;
};
