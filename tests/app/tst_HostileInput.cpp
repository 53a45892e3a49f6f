// Bad input end to end: hostile names from a source catalog, statements that fail after the
// rows, files that can not be written, files that are no files, very long field lists and
// the modes of files that hold passwords. quillmere-testkind runs as a process on SQLite
// files; each case checks the target, the log, standard error and the exit code.

#include "tests/app/TProgramFixture.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Processor time, user and system, of every child process this test has waited for.
qint64 ChildrenCpuMilliseconds()
{
    rusage usage = {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

const QString InjectingIndex = QStringLiteral("ixv\ton\tBONUS(JOB);drop\ttable\tVICTIM;--");

QString AllTablesSession(const QString &table, const QString &loadType = QStringLiteral("Append"))
{
    return QStringList{QStringLiteral("[Load]"),
                       QStringLiteral("ConvertType=TableSetToTableSet"),
                       QStringLiteral("SourceType=TableSet"),
                       QStringLiteral("DestType=TableSet"),
                       QStringLiteral("SourceSchema=main"),
                       QStringLiteral("SelectedItems=") + table,
                       QStringLiteral("DestSchema=main"),
                       QStringLiteral("LoadType=") + loadType,
                       QStringLiteral("TableMaps=-1;") + table + QStringLiteral(";To Be Created")}
        .join(QStringLiteral("\r\n"));
}
} // namespace

class TestHostileInput : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TProgramFixture> m_fixture;
    QStringList m_mounts;

    QString WriteAllTablesSession(const QString &path, const QString &table,
                                  const QString &loadType = QStringLiteral("Append"))
    {
        return m_fixture->WriteText(path, AllTablesSession(table, loadType) + QStringLiteral("\r\n") +
                                              m_fixture->LogonSections().join(QStringLiteral("\r\n")) +
                                              QStringLiteral("\r\n"));
    }

    // Runs an all-tables session of the load type over the source tables, with a target
    // ORDERS that holds one row (9, 'Z9', 1).
    TProgramResult RunAllTablesIntoOneRow(const QString &loadType, const QStringList &tables,
                                          const QString &tableMapsLine)
    {
        m_fixture->MakeTargetTable(QStringLiteral("ORDERS"));
        m_fixture->Target->Exec(QStringLiteral("insert into ORDERS values (9, 'Z9', 1)"));
        QStringList lines = AllTablesSession(tables.join(QLatin1Char(',')), loadType).split(QStringLiteral("\r\n"));
        lines.replaceInStrings(QRegularExpression(QStringLiteral("^TableMaps=.*")), tableMapsLine);
        m_fixture->WriteText(QStringLiteral("all.ula"),
                             (lines + m_fixture->LogonSections()).join(QStringLiteral("\r\n")));
        return m_fixture->RunTestKind({QStringLiteral("session=all.ula"), QStringLiteral("logfile=l.log")});
    }

    void MakeBonus()
    {
        m_fixture->Source->Exec(QStringLiteral(
            "create table BONUS (ENAME text, JOB text, \"x\"\"; drop table VICTIM; --\" text)"));
        m_fixture->Source->Exec(QStringLiteral("insert into BONUS values ('KING', 'PRESIDENT', 'a;b')"));
        m_fixture->Target->Exec(QStringLiteral("create table VICTIM (ID integer)"));
        m_fixture->Target->Exec(QStringLiteral("insert into VICTIM values (7)"));
    }

    QStringList TargetIndexes()
    {
        QStringList names;
        for (const QStringList &row : m_fixture->Target->Rows(
                 QStringLiteral("select name from sqlite_master where type = 'index' order by name")))
            names << row.first();
        return names;
    }

    // A disk of 64 KB mounted on the folder and filled to its last byte, or up to the free
    // bytes asked for; false where this machine allows no mounting.
    bool MountFullDisk(const QString &folder, qint64 freeBytes = 0)
    {
        QDir().mkpath(folder);
        if (::geteuid() != 0)
            return false;
        QProcess mount;
        mount.start(QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                     QStringLiteral("size=64k"), QStringLiteral("tmpfs"), folder});
        if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit ||
            mount.exitCode() != 0)
            return false;
        m_mounts << folder;
        QFile filler(folder + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray block(4096, 'x');
        qint64 left = 64 * 1024 - freeBytes;
        while ((freeBytes == 0 || left > 0) && filler.write(block) == block.size() && filler.flush())
            left -= block.size();
        return true;
    }

private:
    // Runs the copy whose bad rows meet the full disk; the run fails and names the disk's cause.
    void RunIntoAFullDisk(TProgramResult &result)
    {
        m_fixture->WriteSession(QStringLiteral("s.uld"), QStringLiteral("ORDERS_COPY"));
        result = m_fixture->RunTestKind({QStringLiteral("session=s.uld"), QStringLiteral("logfile=l.log")});
        QVERIFY(result.Finished);
        QCOMPARE(result.ExitCode, 1);
        QVERIFY2(result.StdErr.contains(QStringLiteral("bad file error: ")) &&
                     result.StdErr.contains(QStringLiteral("No space left on device")),
                 qPrintable(result.StdErr));
    }

private slots:
    void init() { m_fixture = std::make_unique<TProgramFixture>(); }
    void cleanup()
    {
        for (const QString &folder : std::as_const(m_mounts))
            QProcess::execute(QStringLiteral("umount"), {folder});
        m_mounts.clear();
        m_fixture.reset();
    }

    // Names from the source's catalog reach the made table's statements only as names.
    void hostileNamesInTheSourceCatalogStayNames()
    {
        MakeBonus();
        m_fixture->Source->Exec(QStringLiteral("create index \"%1\" on BONUS (JOB)").arg(InjectingIndex));
        WriteAllTablesSession(QStringLiteral("all.ula"), QStringLiteral("BONUS"));
        const TProgramResult result =
            m_fixture->RunTestKind({QStringLiteral("session=all.ula"), QStringLiteral("logfile=l.log")});
        QVERIFY(result.Finished);
        QCOMPARE(result.StdErr, QString());
        QCOMPARE(result.ExitCode, 0);
        QCOMPARE(m_fixture->Target->Rows(QStringLiteral("select ID from VICTIM")),
                 std::vector<QStringList>{{QStringLiteral("7")}});
        QCOMPARE(m_fixture->Target->Rows(QStringLiteral("select * from BONUS")),
                 (std::vector<QStringList>{{"KING", "PRESIDENT", "a;b"}}));
        QCOMPARE(TargetIndexes(), QStringList{QStringLiteral("ixv_on_BONUSJOB_drop_table_VICTIM____BONUS")});
        QVERIFY(m_fixture->ReadText(QStringLiteral("l.log"))
                    .contains(QStringLiteral("Total Convert Records: 1")));
    }

    // The rows stay, but a table without its index is no whole copy.
    void failingIndexIsAnErrorAndTheItemPartial()
    {
        MakeBonus();
        m_fixture->Source->Exec(QStringLiteral("create index IX_JOB on BONUS (JOB)"));
        // Index names are the schema's: the made one is taken already.
        m_fixture->Target->Exec(QStringLiteral("create index IX_JOB_BONUS on VICTIM (ID)"));
        WriteAllTablesSession(QStringLiteral("all.ula"), QStringLiteral("BONUS"));
        const TProgramResult result =
            m_fixture->RunTestKind({QStringLiteral("session=all.ula"), QStringLiteral("logfile=l.log")});
        QVERIFY(result.Finished);
        QCOMPARE(result.ExitCode, 1);
        QCOMPARE(m_fixture->Target->Rows(QStringLiteral("select ENAME from BONUS")),
                 std::vector<QStringList>{{QStringLiteral("KING")}});
        const QString statement = QStringLiteral("create index \"IX_JOB_BONUS\" on \"BONUS\" (\"JOB\")");
        QVERIFY2(result.StdErr.contains(QStringLiteral("[error]\t")) && result.StdErr.contains(statement),
                 qPrintable(result.StdErr));
        QVERIFY(result.StdErr.contains(QStringLiteral("already exists")));
        const QString log = m_fixture->ReadText(QStringLiteral("l.log"));
        QVERIFY2(log.contains(statement), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("Total Convert Records: 1")), qPrintable(log));
    }

    // The copy itself is whole, but a run whose log lost its lines did not tell what it did.
    void logThatTakesNoWritesFailsTheRun()
    {
        const QString disk = m_fixture->FilePath(QStringLiteral("disk"));
        // Without mounting, a device that refuses every write for want of space.
        const QString log =
            MountFullDisk(disk) ? disk + QStringLiteral("/l.log") : QStringLiteral("/dev/full");
        m_fixture->MakeTargetTable(QStringLiteral("ORDERS_COPY"));
        m_fixture->WriteSession(QStringLiteral("s.uld"), QStringLiteral("ORDERS_COPY"));
        const TProgramResult result =
            m_fixture->RunTestKind({QStringLiteral("session=s.uld"), QStringLiteral("logfile=") + log});
        QVERIFY(result.Finished);
        QCOMPARE(result.ExitCode, 1);
        QVERIFY2(result.StdErr.contains(QStringLiteral("[error]\tCannot write log file \"") + log),
                 qPrintable(result.StdErr));
        QVERIFY2(result.StdErr.contains(QStringLiteral("No space left on device")),
                 qPrintable(result.StdErr));
        QCOMPARE(m_fixture->TargetRows(QStringLiteral("ORDERS_COPY")).size(), std::size_t(3));
    }

    // A bad-row file that could not be written is reported, not pointed to.
    void badRowFileOnAFullDiskIsReported()
    {
        if (!MountFullDisk(m_fixture->FilePath(QStringLiteral("Documents/Quillmere"))))
            QSKIP("this machine allows no mounting of a small disk");
        // The third row's NULL price is rejected.
        m_fixture->Target->Exec(QStringLiteral(
            "create table ORDERS_COPY (ID integer primary key, CODE varchar(10), PRICE real not null)"));
        TProgramResult result;
        RunIntoAFullDisk(result);
        if (QTest::currentTestFailed())
            return;
        const QString log = m_fixture->ReadText(QStringLiteral("l.log"));
        QVERIFY2(log.contains(QStringLiteral("bad file error: ")), qPrintable(log));
        QVERIFY2(!log.contains(QStringLiteral("Please see the Bad File")), qPrintable(log));
        QCOMPARE(m_fixture->TargetRows(QStringLiteral("ORDERS_COPY")).size(), std::size_t(2));
    }

    // The disk fills up while the bad rows are written: the report names the system's cause,
    // not an unknown error.
    void badRowFileThatFillsTheDiskNamesTheCause()
    {
        if (!MountFullDisk(m_fixture->FilePath(QStringLiteral("Documents/Quillmere")), 8192))
            QSKIP("this machine allows no mounting of a small disk");
        // Every row is rejected for its NULL price; together they are far more than 8 KB.
        m_fixture->Source->Exec(QStringLiteral("delete from ORDERS"));
        m_fixture->Source->Exec(QStringLiteral(
            "insert into ORDERS with recursive n(x) as (select 1 union all select x + 1 from n where x < 3000) "
            "select x, printf('%050d', x), null from n"));
        m_fixture->Target->Exec(QStringLiteral(
            "create table ORDERS_COPY (ID integer primary key, CODE varchar(60), PRICE real not null)"));
        TProgramResult result;
        RunIntoAFullDisk(result);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(!result.StdErr.contains(QStringLiteral("Unknown error")), qPrintable(result.StdErr));
        QVERIFY(m_fixture->TargetRows(QStringLiteral("ORDERS_COPY")).empty());
    }

    void filesThatAreNoFilesAreRefused_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::newRow("endless device as session") << "session"
                                                   << "/dev/zero"
                                                   << "session file: /dev/zero is not a regular file.";
        QTest::newRow("pipe as session") << "session"
                                         << "pipe"
                                         << "session file: pipe is not a regular file.";
        QTest::newRow("pipe as workspace") << "workspace"
                                           << "pipe"
                                           << "workspace file: pipe is not a regular file.";
        QTest::newRow("endless device as SQL") << "dest_sql"
                                               << "/dev/zero"
                                               << "sql file: /dev/zero is not a regular file.";
        QTest::newRow("folder as SQL") << "sql"
                                       << "."
                                       << "sql file: . is not a regular file.";
    }
    void filesThatAreNoFilesAreRefused()
    {
        QFETCH(QString, argument);
        QFETCH(QString, path);
        QFETCH(QString, message);
        // A pipe no one writes to: opening it would wait for ever.
        QCOMPARE(::mkfifo(QFile::encodeName(m_fixture->FilePath(QStringLiteral("pipe"))).constData(), 0600),
                 0);
        m_fixture->MakeTargetTable(QStringLiteral("ORDERS_COPY"));
        QStringList arguments{argument + QLatin1Char('=') + path, QStringLiteral("logfile=l.log")};
        if (argument == QLatin1String("workspace")) {
            m_fixture->WriteSession(QStringLiteral("s.uld"), QStringLiteral("ORDERS_COPY"));
            arguments << QStringLiteral("session=s.uld");
        } else if (argument != QLatin1String("session")) {
            arguments << QStringLiteral("database=") + m_fixture->Target->Path;
        }
        QElapsedTimer timer;
        timer.start();
        const TProgramResult result = m_fixture->RunTestKind(arguments);
        QVERIFY(result.Finished);
        QVERIFY(timer.elapsed() < 20000);
        QCOMPARE(result.ExitCode, 1);
        QVERIFY2(result.StdErr.contains(QStringLiteral("[error]\t") + message), qPrintable(result.StdErr));
        QVERIFY2(m_fixture->ReadText(QStringLiteral("l.log")).contains(QStringLiteral("[error]\t") + message),
                 qPrintable(m_fixture->ReadText(QStringLiteral("l.log"))));
        QVERIFY(m_fixture->TargetRows(QStringLiteral("ORDERS_COPY")).empty());
    }

    // Every key whose value is a list, of each session kind, with control characters before
    // and inside the value: the file is read and the run ends, whether it copies or refuses.
    void controlCharactersInListValuesEndTheRun_data()
    {
        QTest::addColumn<QString>("sessionFile");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QChar>("control");
        QTest::addColumn<bool>("utf16");
        const QStringList tableKeys{QStringLiteral("DestFields"), QStringLiteral("Columns"),
                                    QStringLiteral("SelectedColumnNames")};
        const QList<QPair<QString, QStringList>> kinds{
            {QStringLiteral("s.uld"), tableKeys},
            {QStringLiteral("q.ulq"), tableKeys},
            {QStringLiteral("n.uls"),
             {QStringLiteral("SelectedItems"), QStringLiteral("TableMaps"), QStringLiteral("DestFields"),
              QStringLiteral("Columns")}},
            {QStringLiteral("all.ula"),
             {QStringLiteral("SelectedItems"), QStringLiteral("TableMaps"), QStringLiteral("FieldsMaps"),
              QStringLiteral("Columns")}}};
        const QList<QPair<const char *, char16_t>> controls{
            {"NUL", u'\0'}, {"SOH", u'\x01'}, {"TAB", u'\t'}, {"US", u'\x1f'}, {"DEL", u'\x7f'}};
        for (const auto &[file, keys] : kinds)
            for (const QString &key : keys)
                for (const auto &[name, control] : controls)
                    QTest::addRow("%s %s %s", qPrintable(file), qPrintable(key), name)
                        << file << key << QChar(control) << false;
        QTest::newRow("all.ula SelectedItems NUL in UTF-16")
            << QStringLiteral("all.ula") << QStringLiteral("SelectedItems") << QChar(u'\0') << true;
        QTest::newRow("s.uld DestFields NUL in UTF-16")
            << QStringLiteral("s.uld") << QStringLiteral("DestFields") << QChar(u'\0') << true;
    }
    void controlCharactersInListValuesEndTheRun()
    {
        QFETCH(QString, sessionFile);
        QFETCH(QString, key);
        QFETCH(QChar, control);
        QFETCH(bool, utf16);
        m_fixture->MakeTargetTable(QStringLiteral("ORDERS_COPY"));
        QStringList lines;
        if (sessionFile.endsWith(QLatin1String(".ula"))) {
            lines = AllTablesSession(QStringLiteral("ORDERS")).split(QStringLiteral("\r\n"));
            lines << QStringLiteral("FieldsMaps=-1;ID;ID") << QStringLiteral("Columns=1|2|3");
        } else if (sessionFile.endsWith(QLatin1String(".uls"))) {
            lines = QStringList{QStringLiteral("[Load]"),
                                QStringLiteral("ConvertType=TableSetToTable"),
                                QStringLiteral("SourceType=TableSet"),
                                QStringLiteral("DestType=Table"),
                                QStringLiteral("SourceSchema=main"),
                                QStringLiteral("SelectedItems=ORDERS"),
                                QStringLiteral("TableMaps=-1;ORDERS"),
                                QStringLiteral("DestSchema=main"),
                                QStringLiteral("DestTable=ORDERS_COPY"),
                                QStringLiteral("DestFields=ID;integer;;|CODE;varchar(10);;|PRICE;real;;"),
                                QStringLiteral("Columns=1|2|3"),
                                QStringLiteral("LoadType=1")};
        } else {
            lines = QStringList{QStringLiteral("[Load]")} +
                    TProgramFixture::TableSessionLines(QStringLiteral("ORDERS_COPY"));
            if (sessionFile.endsWith(QLatin1String(".ulq")))
                lines
                    .replaceInStrings(QStringLiteral("ConvertType=TableToTable"),
                                      QStringLiteral("ConvertType=QueryToTable"))
                    .replaceInStrings(QStringLiteral("SourceType=Table"), QStringLiteral("SourceType=Query"))
                    .replaceInStrings(QRegularExpression(QStringLiteral("^SourceTable=.*")),
                                      QStringLiteral("Sql=select ID, CODE, PRICE from ORDERS"));
            lines << QStringLiteral("Columns=1|2|3") << QStringLiteral("SelectedColumnNames=ID|CODE|PRICE");
        }
        const QString prefix = key + QLatin1Char('=');
        bool found = false;
        for (QString &line : lines) {
            if (!line.startsWith(prefix))
                continue;
            const QString value = line.mid(prefix.size());
            line = prefix + control + value.left(1) + control + value.mid(1);
            found = true;
        }
        QVERIFY(found);
        lines += m_fixture->LogonSections();
        const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        QFile file(m_fixture->FilePath(sessionFile));
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (utf16) {
            file.write("\xFF\xFE", 2);
            file.write(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        } else {
            file.write(text.toUtf8());
        }
        file.close();
        QElapsedTimer timer;
        timer.start();
        const TProgramResult result = m_fixture->RunTestKind(
            {QStringLiteral("session=") + sessionFile, QStringLiteral("logfile=l.log")}, 20000);
        QVERIFY2(result.Finished, qPrintable(QString::number(timer.elapsed())));
        QVERIFY2(result.ExitCode == 0 || result.ExitCode == 1, qPrintable(result.StdErr));
        // A run that copied nothing says why.
        if (result.ExitCode == 1)
            QVERIFY2(result.StdErr.contains(QStringLiteral("[error]\t")), qPrintable(result.StdErr));
        else
            QCOMPARE(m_fixture
                         ->TargetRows(sessionFile.endsWith(QLatin1String(".ula"))
                                          ? QStringLiteral("ORDERS")
                                          : QStringLiteral("ORDERS_COPY"))
                         .size(),
                     std::size_t(3));
    }

    // A destination name of a field list that the target table lacks is refused before any
    // row, naming the key, the entry and the column.
    void destinationNameTheTargetLacksIsRefused_data()
    {
        QTest::addColumn<QString>("sessionFile");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("DestFields") << "s.uld"
                                    << "DestFields=ID;integer;;|CODEX;varchar(10);;|PRICE;real;;"
                                    << "The key \"DestFields\" has the entry \"CODEX;varchar(10);;\": the target "
                                       "table main.ORDERS_COPY has no column \"CODEX\" (its columns: ID, CODE, PRICE)";
        QTest::newRow("FieldsMaps") << "all.ula"
                                    << "FieldsMaps=ORDERS=-1;ID;ID;;0|-1;CODE;CODEX;;0|-1;PRICE;PRICE;;0"
                                    << "The key \"FieldsMaps\" has the entry \"-1;CODE;CODEX;;0\": the target "
                                       "table main.ORDERS_COPY has no column \"CODEX\" (its columns: ID, CODE, PRICE)";
    }
    void destinationNameTheTargetLacksIsRefused()
    {
        QFETCH(QString, sessionFile);
        QFETCH(QString, line);
        QFETCH(QString, message);
        m_fixture->MakeTargetTable(QStringLiteral("ORDERS_COPY"));
        QStringList lines;
        if (sessionFile.endsWith(QLatin1String(".ula"))) {
            lines = AllTablesSession(QStringLiteral("ORDERS")).split(QStringLiteral("\r\n"));
            lines.replaceInStrings(QRegularExpression(QStringLiteral("^TableMaps=.*")),
                                   QStringLiteral("TableMaps=-1;ORDERS;ORDERS_COPY"));
            lines << line;
        } else {
            lines = QStringList{QStringLiteral("[Load]")} +
                    TProgramFixture::TableSessionLines(QStringLiteral("ORDERS_COPY"));
            lines.replaceInStrings(QRegularExpression(QStringLiteral("^DestFields=.*")), line);
        }
        m_fixture->WriteText(sessionFile, (lines + m_fixture->LogonSections()).join(QStringLiteral("\r\n")));
        const TProgramResult result =
            m_fixture->RunTestKind({QStringLiteral("session=") + sessionFile, QStringLiteral("logfile=l.log")});
        QVERIFY(result.Finished);
        QCOMPARE(result.ExitCode, 1);
        QVERIFY2(result.StdErr.contains(message), qPrintable(result.StdErr));
        QVERIFY(m_fixture->TargetRows(QStringLiteral("ORDERS_COPY")).empty());
    }

    // An all-tables session keeps whatever text its file holds; the run takes only what the
    // page writes and refuses anything else before a table is made or a row written.
    void allTablesLoadTypeTheRunCannotHonourIsRefused_data()
    {
        QTest::addColumn<QString>("loadType");
        QTest::newRow("misspelt") << "Replase";
        QTest::newRow("word") << "garbage";
        QTest::newRow("number of a table session") << "2";
        QTest::newRow("trailing word") << "Append rows";
    }
    void allTablesLoadTypeTheRunCannotHonourIsRefused()
    {
        QFETCH(QString, loadType);
        m_fixture->Source->Exec(QStringLiteral("create table EXTRA (ID integer)"));
        m_fixture->Source->Exec(QStringLiteral("insert into EXTRA values (5)"));
        const TProgramResult result = RunAllTablesIntoOneRow(
            loadType, {QStringLiteral("ORDERS"), QStringLiteral("EXTRA")},
            QStringLiteral("TableMaps=-1;ORDERS;ORDERS|-1;EXTRA;To Be Created"));
        QVERIFY(result.Finished);
        QCOMPARE(result.ExitCode, 1);
        const QString message = QStringLiteral("Invalid value of LoadType: \"%1\"").arg(loadType);
        QVERIFY2(result.StdErr.contains(message), qPrintable(result.StdErr));
        QVERIFY2(m_fixture->ReadText(QStringLiteral("l.log")).contains(message),
                 qPrintable(m_fixture->ReadText(QStringLiteral("l.log"))));
        QCOMPARE(m_fixture->TargetRows(QStringLiteral("ORDERS")),
                 (std::vector<QStringList>{{"9", "Z9", "1"}}));
        QVERIFY(!m_fixture->Target->HasTable(QStringLiteral("EXTRA")));
    }

    // The three texts the page writes, in any letter case, and no text at all.
    void allTablesLoadTypeOfThePageRunsInAnyCase_data()
    {
        QTest::addColumn<QString>("loadType");
        QTest::addColumn<int>("rows");
        QTest::newRow("replace") << "replace" << 3;
        QTest::newRow("REPLACE") << "REPLACE" << 3;
        QTest::newRow("append") << "aPPend" << 4;
        QTest::newRow("struct only") << "struct ONLY" << 1;
        QTest::newRow("Struct Only") << "Struct Only" << 1;
        QTest::newRow("empty") << "" << 4;
    }
    void allTablesLoadTypeOfThePageRunsInAnyCase()
    {
        QFETCH(QString, loadType);
        QFETCH(int, rows);
        const TProgramResult result =
            RunAllTablesIntoOneRow(loadType, {QStringLiteral("ORDERS")}, QStringLiteral("TableMaps=-1;ORDERS;ORDERS"));
        QVERIFY(result.Finished);
        QVERIFY2(result.ExitCode == 0, qPrintable(result.StdErr));
        QCOMPARE(m_fixture->TargetRows(QStringLiteral("ORDERS")).size(), std::size_t(rows));
    }

    // Far more fields than any table has: every name is looked up by hash, so the run takes
    // seconds, not hours.
    void longFieldListIsWrittenInTime()
    {
        constexpr int ExtraFields = 200000;
        m_fixture->MakeTargetTable(QStringLiteral("ORDERS_COPY"));
        QStringList fields{QStringLiteral("ID;integer;;"), QStringLiteral("CODE;varchar(10);;"),
                           QStringLiteral("PRICE;real;;")};
        for (int i = 0; i < ExtraFields; ++i)
            fields << QStringLiteral("F%1;;yyyy-mm-dd;n/a").arg(i);
        QStringList lines = QStringList{QStringLiteral("[Load]")} +
                            TProgramFixture::TableSessionLines(QStringLiteral("ORDERS_COPY"));
        lines.replaceInStrings(QRegularExpression(QStringLiteral("^DestFields=.*")),
                               QStringLiteral("DestFields=") + fields.join(QLatin1Char('|')));
        lines << QStringLiteral("SaveToSqlFile=") + m_fixture->FilePath(QStringLiteral("out.sql"));
        lines += m_fixture->LogonSections();
        m_fixture->WriteText(QStringLiteral("s.uld"), lines.join(QStringLiteral("\r\n")));
        // The program's own processor time, not the wall clock: a busy machine stretches the
        // one, while a look-up that grows with the square of the fields stretches the other.
        const qint64 before = ChildrenCpuMilliseconds();
        const TProgramResult result =
            m_fixture->RunTestKind({QStringLiteral("session=s.uld"), QStringLiteral("logfile=l.log")});
        QVERIFY(result.Finished);
        const qint64 spent = ChildrenCpuMilliseconds() - before;
        QVERIFY2(spent < 30000, qPrintable(QString::number(spent)));
        QCOMPARE(result.StdErr, QString());
        QCOMPARE(result.ExitCode, 0);
        // Load type 1 empties the table first: its delete comes before the rows.
        const QStringList inserts = m_fixture->ReadText(QStringLiteral("out.sql"))
                                        .split(QStringLiteral(";\r\n"), Qt::SkipEmptyParts)
                                        .filter(QRegularExpression(QStringLiteral("^\\s*insert into ")));
        QCOMPARE(inserts.size(), 3);
        QVERIFY(inserts.last().contains(QStringLiteral("\"F%1\")").arg(ExtraFields - 1)));
        QVERIFY(m_fixture->TargetRows(QStringLiteral("ORDERS_COPY")).empty());
    }

    // Editors put the UTF-8 byte-order mark in front of the first section.
    void sessionFileWithUtf8ByteOrderMarkRuns()
    {
        const QString table = QStringLiteral("ORDERS_K\u00D6PIA");
        m_fixture->MakeTargetTable(QStringLiteral("\"%1\"").arg(table));
        // The name is written in UTF-8, which the file's code page would read otherwise.
        const QStringList lines = QStringList{QStringLiteral("[Load]")} +
                                  TProgramFixture::TableSessionLines(table) + m_fixture->LogonSections();
        const QString path = m_fixture->WriteText(
            QStringLiteral("s.uld"), QStringLiteral("\uFEFF") + lines.join(QStringLiteral("\r\n")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(4), QByteArray("\xEF\xBB\xBF["));
        const TProgramResult result =
            m_fixture->RunTestKind({QStringLiteral("session=s.uld"), QStringLiteral("logfile=l.log")});
        QVERIFY(result.Finished);
        QCOMPARE(result.StdErr, QString());
        QCOMPARE(result.ExitCode, 0);
        QCOMPARE(m_fixture->TargetRows(QStringLiteral("\"%1\"").arg(table)).size(), std::size_t(3));
        QVERIFY(m_fixture->ReadText(QStringLiteral("l.log"))
                    .contains(QStringLiteral("Total Convert Records: 3")));
    }
};

QTEST_GUILESS_MAIN(TestHostileInput)
#include "tst_HostileInput.moc"
