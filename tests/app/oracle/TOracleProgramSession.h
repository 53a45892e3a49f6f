#pragma once
// The program on databases of the client-library double kept in one folder: a home for the
// program whose folder of databases the test's own connections share, session files whose
// logon sections are written as the batch-file dialog writes them, runs of the launcher that
// dialog makes, and every value of a statement as text for comparing source and target.

#include "app/cmdline/UBatchOptions.h"
#include "database/UDBUtil.h"
#include "database/oracle/UOracleDBLogonOption.h"
#include "foundation/UStringUtil.h"
#include "platform/dac/UDacConnection.h"
#include "platform/dac/UDacQuery.h"
#include "platform/oci/OracleUniProvider.h"
#include "tests/app/TProgramFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <sys/resource.h>

// Every row of the statement, each cell as the text of its typed value: bytes in hex,
// dates and timestamps in their fixed texts (fractions and zone included), NULL as <null>.
inline QStringList ProgramCells(TDacConnection &connection, const QString &sql)
{
    TDacQuery query(&connection);
    query.SetSQL(sql);
    query.Open();
    QStringList rows;
    for (; !query.Eof(); query.Next()) {
        QStringList cells;
        for (int i = 0; i < query.FieldCount(); ++i) {
            const TDacField &field = query.Fields(i);
            if (field.IsNull())
                cells << QStringLiteral("<null>");
            else if (UDBUtil::IsBlobFieldType(field.DataType()))
                cells << UStringUtil::BytesToHex(field.AsBytes());
            else
                cells << UDBUtil::FieldToText(field);
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The largest peak resident size of the children waited for so far, in bytes: what the
// memory tests read of the program's runs.
inline qint64 ChildrenPeak()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<qint64>(usage.ru_maxrss) * 1024;
}

// Brings the test's own peak resident size down to what it holds now (false where the system
// cannot): a child starts out in the test's memory, and its peak counts the test's peak, so
// a test that made large values before a run says so first.
inline bool ForgetOwnPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

class TOracleProgramSession
{
public:
    struct TRun
    {
        int ExitCode = -1;
        QString Log;
    };

    // The double's library comes from the test's environment; without one there is nothing
    // to run against.
    static bool DoubleConfigured() { return !qEnvironmentVariableIsEmpty("QUILLMERE_OCI_LIBRARY"); }

    // While the session lives, the test's own connections (QUILLMERE_OCI_DOUBLE_DIR) keep their
    // databases in the program's folder, as clients of one server.
    TOracleProgramSession()
        : m_fixture(std::make_unique<TProgramFixture>()),
          m_databaseFolder(m_fixture->FilePath(QStringLiteral("databases")))
    {
        OracleUniProvider::RegisterProvider();
        if (!QDir().mkpath(m_databaseFolder))
            qFatal("cannot make %s", qPrintable(m_databaseFolder));
        qputenv("QUILLMERE_OCI_DOUBLE_DIR", m_databaseFolder.toLocal8Bit());
    }

    ~TOracleProgramSession() { qunsetenv("QUILLMERE_OCI_DOUBLE_DIR"); }

    TOracleProgramSession(const TOracleProgramSession &) = delete;
    TOracleProgramSession &operator=(const TOracleProgramSession &) = delete;

    TProgramFixture &Fixture() const { return *m_fixture; }

    // The session file: the section "Load" with these lines, then both logons written by the
    // batch-file dialog's own options, which also make the launcher. Returns the launcher.
    QString Write(const QString &name, const QStringList &loadLines, const QString &sourceDatabase,
                  const QString &targetDatabase) const
    {
        const QString session = m_fixture->WriteText(
            name, (QStringList{QStringLiteral("[Load]")} + loadLines).join(QStringLiteral("\r\n")) +
                      QStringLiteral("\r\n"));
        const std::unique_ptr<TOracleDBLogonOption> source = Logon(sourceDatabase);
        const std::unique_ptr<TOracleDBLogonOption> target = Logon(targetDatabase);
        TLogonBatchOptions batch;
        batch.SourceLogonOption = source.get();
        batch.TargetLogonOption = target.get();
        batch.ProgramFile = TProgramFixture::Program();
        batch.SessionFile = session;
        batch.LogFile = m_fixture->FilePath(name + QStringLiteral(".log"));
        batch.BatchFile = m_fixture->FilePath(name + TBatchOptions::BatchFileExtension());
        if (!batch.Validate())
            qFatal("the batch options are refused: %s", qPrintable(batch.Message));
        batch.CreateBatchFile();
        return batch.BatchFile;
    }

    // The program's environment: the fixture's home, the double's library and databases, and
    // these variables.
    QProcessEnvironment Environment(const QList<std::pair<QString, QString>> &variables = {}) const
    {
        QProcessEnvironment environment = m_fixture->Environment();
        environment.insert(QStringLiteral("QUILLMERE_OCI_LIBRARY"),
                           qEnvironmentVariable("QUILLMERE_OCI_LIBRARY"));
        environment.insert(QStringLiteral("QUILLMERE_OCI_DOUBLE_DIR"), m_databaseFolder);
        for (const auto &[name, value] : variables)
            environment.insert(name, value);
        return environment;
    }

    // Runs the launcher with these variables added to the environment: its exit code and
    // the program's log (standard error after it).
    TRun Run(const QString &launcher, const QList<std::pair<QString, QString>> &variables = {}) const
    {
        const TProgramResult result =
            m_fixture->Run(QStringLiteral("/bin/sh"), {launcher}, Environment(variables));
        TRun run;
        run.ExitCode = result.Finished ? result.ExitCode : -1;
        run.Log = m_fixture->ReadText(QFileInfo(launcher).completeBaseName() + QStringLiteral(".log")) +
                  result.StdErr;
        return run;
    }

    // Starts the launcher's program without waiting: the launcher's shell gives way to the
    // program (exec), so a signal sent to the process reaches the program.
    bool Start(QProcess &process, const QString &launcher) const
    {
        QFile script(launcher);
        if (!script.open(QIODevice::ReadOnly))
            return false;
        const QString line = QString::fromUtf8(script.readAll()).section(QLatin1Char('\n'), 1, 1);
        process.setWorkingDirectory(m_fixture->Folder.path());
        process.setProcessEnvironment(Environment());
        process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec ") + line});
        return process.waitForStarted();
    }

private:
    static std::unique_ptr<TOracleDBLogonOption> Logon(const QString &database)
    {
        auto option = std::make_unique<TOracleDBLogonOption>();
        option->Protocol = TOracleDBLogonOption::OCIConnect();
        option->Database = database;
        option->Username = QStringLiteral("scott");
        option->Password = QStringLiteral("tiger");
        option->SavePassword = true;
        option->UseUnicode = QStringLiteral("True");
        return option;
    }

    std::unique_ptr<TProgramFixture> m_fixture;
    QString m_databaseFolder;
};

// The lines of a session that appends the whole of SCOTT's table into SCOTT's namesake.
inline QStringList TableAppendLines(const QString &table)
{
    return {QStringLiteral("ConvertType=TableToTable"), QStringLiteral("SourceType=Table"),
            QStringLiteral("DestType=Table"),           QStringLiteral("SourceSchema=SCOTT"),
            QStringLiteral("SourceTable=") + table,     QStringLiteral("DestSchema=SCOTT"),
            QStringLiteral("DestTable=") + table,       QStringLiteral("LoadType=Append"),
            QStringLiteral("LoadRowsType=All")};
}

// Why the program's memory cannot be measured here, or nothing: without the double there is
// nothing to run, and a sanitized program's resident size is the sanitizer's shadow memory.
inline QString MemoryNotMeasurable()
{
    if (!TOracleProgramSession::DoubleConfigured())
        return QStringLiteral("the client-library double is not configured");
    if (QFileInfo(TProgramFixture::Program()).fileName().contains(QStringLiteral("sanitized")))
        return QStringLiteral("the sanitized program's resident size is the sanitizer's");
    return QString();
}
