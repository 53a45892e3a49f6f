// The command line end to end: quillmere-testkind run as a process without a display, on
// SQLite files, with session files, workspaces and SQL files.

#include "tests/app/TProgramFixture.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QStringEncoder>

#include <unistd.h>

namespace {
// Drives the program's command-line mode through TProgramFixture. Each test writes session,
// workspace or SQL files into the fixture's folder and runs the program with name=value arguments.
// It then checks the exit code, standard error, the log file's text and what the SQLite databases
// hold. Every test and data row gets a new fixture from init. AllOrders holds the three rows a
// full copy must leave in a target table, each as ID, CODE and PRICE text: the second code holds a
// single quote that must come through unchanged, and the third price is NULL, compared as <null>.
const std::vector<QStringList> AllOrders = {
    {QStringLiteral("1"), QStringLiteral("A1"), QStringLiteral("2.5")},
    {QStringLiteral("2"), QStringLiteral("B'2"), QStringLiteral("4")},
    {QStringLiteral("3"), QStringLiteral("C3"), QStringLiteral("<null>")}};
} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills a table whose rows the
// slot of the same name then runs once each, reading the columns with QFETCH.
class TestDBConvertCmdLineProcessor : public QObject
{
    Q_OBJECT

private:
    // Owned here only between init and cleanup, so no test sees the files, tables or databases of
    // another.
    std::unique_ptr<TProgramFixture> m_fixture;

private slots:
    // Called by Qt Test before each test function and each of its data rows, so every run starts
    // in a new fixture.
    void init() { m_fixture = std::make_unique<TProgramFixture>(); }
    // Destroys the fixture after each test or row, before the next init makes another.
    void cleanup() { m_fixture.reset(); }

    // Argument names are matched whatever their case: a lower-case row and a capitals row must
    // both copy and log the same.
    void sessionCopiesTheRowsAndLogsTheTotal_data()
    {
        QTest::addColumn<QString>("sessionName");
        QTest::addColumn<QString>("logName");
        QTest::newRow("small letters") << "session"
                                       << "logfile";
        QTest::newRow("capitals") << "SESSION"
                                  << "LOGFILE";
    }
    void sessionCopiesTheRowsAndLogsTheTotal()
    {
        QFETCH(QString, sessionName);
        QFETCH(QString, logName);
        m_fixture->MakeTargetTable(QStringLiteral("ORDERS_COPY"));
        m_fixture->WriteSession(QStringLiteral("s.uld"), QStringLiteral("ORDERS_COPY"));
        // The names come from the row; the values keep the file names s.uld and l.log either way.
        const TProgramResult result = m_fixture->RunTestKind(
            {sessionName + QStringLiteral("=s.uld"), logName + QStringLiteral("=l.log")});
        QVERIFY(result.Finished);
        QCOMPARE(result.ExitCode, 0);
        // A run that copies everything writes nothing to standard error, not even an info line.
        QCOMPARE(result.StdErr, QString());
        QCOMPARE(m_fixture->TargetRows(QStringLiteral("ORDERS_COPY")), AllOrders);
        const QString log = m_fixture->ReadText(QStringLiteral("l.log"));
        // Log lines end in CR LF; the total of 3 is the number of rows in AllOrders.
        QVERIFY2(log.contains(QStringLiteral("Total Convert Records: 3\r\n")), qPrintable(log));
        // The info line names the session file just as the argument gave it, not as a full path.
        QVERIFY2(log.contains(QStringLiteral("[info]\ts.uld\r\n")), qPrintable(log));
    }

    // A misspelt name would leave its setting at the default unseen: it is warned of, on
    // standard error and in the log, with the names that are known, and the run goes on.
    // Keys of other sections are not the session's to judge.
    void unknownNamesAreWarnedOfAndTheRunGoesOn_data()
    {
        // An empty argument adds nothing to the run, loadLines are appended to the session's
        // lines, and an empty warning means the run must write nothing to standard error.
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QStringList>("loadLines");
        QTest::addColumn<QString>("warning");
        // The misspelt logfle leaves no log name, so only standard error and the l.log of logfile
        // carry the warning; the list of known names is checked in full.
        QTest::newRow("argument") << "logfle=run.log" << QStringList()
                                  << "[warn]\tThe argument \"logfle\" is not known and is ignored; the names are "
                                     "logfile, session, workspace, source_sql, dest_sql, sql, sqlite_database, "
                                     "database.";
        // Only the start of the list of known keys is checked, up to its first name, ConvertType.
        QTest::newRow("session key") << "" << QStringList{"SourceTabel=OTHER"}
                                     << "[warn]\tThe key \"SourceTabel\" of the section \"Load\" of s.uld is not "
                                        "known and is ignored; the keys are ConvertType, ";
        // A key with a value of the right form is still unknown by its name: the value does not
        // change the warning.
        QTest::newRow("session key with a value") << "" << QStringList{"LoadTyp=Replace"}
                                                  << "[warn]\tThe key \"LoadTyp\" of the section \"Load\"";
        // Owner follows the [Notes] header, so it belongs to that section and must pass without a
        // warning.
        QTest::newRow("key of another section") << "" << QStringList{"[Notes]", "Owner=ops"} << "";
    }
    void unknownNamesAreWarnedOfAndTheRunGoesOn()
    {
        QFETCH(QString, argument);
        QFETCH(QStringList, loadLines);
        QFETCH(QString, warning);
        m_fixture->MakeTargetTable(QStringLiteral("ORDERS_COPY"));
        m_fixture->WriteSessionLines(QStringLiteral("s.uld"),
                                     TProgramFixture::TableSessionLines(QStringLiteral("ORDERS_COPY")) + loadLines);
        QStringList arguments{QStringLiteral("session=s.uld"), QStringLiteral("logfile=l.log")};
        // The row's argument goes after session and logfile, so an unknown name is met once the
        // log is named.
        if (!argument.isEmpty())
            arguments << argument;
        const TProgramResult result = m_fixture->RunTestKind(arguments);
        // An unknown name or key is only a warning: the exit code stays 0 and every row is copied.
        QCOMPARE(result.ExitCode, 0);
        QCOMPARE(m_fixture->TargetRows(QStringLiteral("ORDERS_COPY")), AllOrders);
        // With no warning expected, standard error must be empty and the log is not read.
        if (warning.isEmpty()) {
            QCOMPARE(result.StdErr, QString());
            return;
        }
        // The same text must appear both on standard error and in the log.
        QVERIFY2(result.StdErr.contains(warning), qPrintable(result.StdErr));
        const QString log = m_fixture->ReadText(QStringLiteral("l.log"));
        QVERIFY2(log.contains(warning), qPrintable(log));
    }

    // A ConvertType that is misspelt, or the kind of another extension, is warned of as an
    // unknown key is: the run takes the kind the extension gives.
    void convertTypeOfNoKindOrAnotherIsWarnedOf_data()
    {
        // The why column is the clause the warning puts after the value, which differs by whether
        // the value names a kind at all.
        QTest::addColumn<QString>("convertType");
        QTest::addColumn<QString>("why");
        QTest::newRow("misspelt") << "TableToTabel"
                                  << "which is no kind of session";
        // QueryToTable is a kind, but of .ulq files, so for s.uld it is refused as another
        // extension's.
        QTest::newRow("another extension's") << "QueryToTable"
                                             << "which is not the kind of a .uld file";
    }
    void convertTypeOfNoKindOrAnotherIsWarnedOf()
    {
        QFETCH(QString, convertType);
        QFETCH(QString, why);
        m_fixture->MakeTargetTable(QStringLiteral("ORDERS_COPY"));
        // The kind's ends left out, as a hand-written file may.
        const QStringList lines = QStringList{QStringLiteral("ConvertType=") + convertType} +
                                  TProgramFixture::TableSessionLines(QStringLiteral("ORDERS_COPY")).mid(3);
        m_fixture->WriteSessionLines(QStringLiteral("s.uld"), lines);
        const TProgramResult result =
            m_fixture->RunTestKind({QStringLiteral("session=s.uld"), QStringLiteral("logfile=l.log")});
        QCOMPARE(result.ExitCode, 0);
        // Whatever ConvertType says, the .uld extension sets the kind, so the copy is still made
        // in full.
        QCOMPARE(m_fixture->TargetRows(QStringLiteral("ORDERS_COPY")), AllOrders);
        // For the row QueryToTable the text reads: the key is "QueryToTable", which is not the
        // kind of a .uld file; the run takes TableToTable; then the four kinds with their
        // extensions.
        const QString warning =
            QStringLiteral("[warn]\tThe key \"ConvertType\" of the section \"Load\" of s.uld is \"%1\", %2; the run "
                           "takes TableToTable, the kind the extension gives. The values are TableToTable (.uld), "
                           "QueryToTable (.ulq), TableSetToTable (.uls), TableSetToTableSet (.ula).")
                .arg(convertType, why);
        QVERIFY2(result.StdErr.contains(warning), qPrintable(result.StdErr));
        const QString log = m_fixture->ReadText(QStringLiteral("l.log"));
        QVERIFY2(log.contains(warning), qPrintable(log));
    }

    void everyLogLineHasTheTimestampAndLineEnd()
    {
        m_fixture->MakeTargetTable(QStringLiteral("ORDERS_COPY"));
        // This session copies into ORDERS_COPY, so the first run succeeds and logs info lines.
        m_fixture->WriteSession(QStringLiteral("s.uld"), QStringLiteral("ORDERS_COPY"));
        // Two runs into one log: the second fails, so both kinds of line are there.
        QCOMPARE(m_fixture->RunTestKind({QStringLiteral("session=s.uld"), QStringLiteral("logfile=l.log")})
                     .ExitCode,
                 0);
        // The second run names a session file that is not there, so it exits 1 and adds an error
        // line to the same log.
        QCOMPARE(m_fixture->RunTestKind({QStringLiteral("session=none.uld"), QStringLiteral("logfile=l.log")})
                     .ExitCode,
                 1);
        const QString log = m_fixture->ReadText(QStringLiteral("l.log"));
        // Every line, the last included, ends in CR LF; chopped(2) drops the final break so split
        // gives no empty last element.
        QVERIFY(log.endsWith(QStringLiteral("\r\n")));
        const QStringList lines = log.chopped(2).split(QStringLiteral("\r\n"));
        // The loop below passes on any list, even an empty one, so the two runs must first be
        // shown to have logged several lines.
        QVERIFY(lines.size() > 5);
        // The command line's own lines carry a level tag; the run's lines are plain text.
        static const QRegularExpression lineFormat(QStringLiteral(
            R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d:\d{3}\] (\[(debug|info|warn|error|fatal)\]\t)?[^\r\n]*$)"));
        for (const QString &line : lines)
            QVERIFY2(lineFormat.match(line).hasMatch(), qPrintable(line));
        // The error line follows the timestamp's closing bracket and a space, and names the file
        // as the argument gave it.
        QVERIFY(log.contains(QStringLiteral("] [error]\tsession file: none.uld not exists.\r\n")));
    }

    void workspaceRunsEverySessionWithLogonsOfTheSessionArgument()
    {
        m_fixture->MakeTargetTable(QStringLiteral("COPY1"));
        m_fixture->MakeTargetTable(QStringLiteral("COPY2"));
        // WriteSession returns the path that the workspace lists; the first session carries its
        // own logon sections.
        const QString first = m_fixture->WriteSession(QStringLiteral("first.uld"), QStringLiteral("COPY1"));
        // The false argument writes a session without logon sections, as withoutLogonsNothingRuns
        // shows, so its logons have to come from the session argument's file.
        const QString second =
            m_fixture->WriteSession(QStringLiteral("second.uld"), QStringLiteral("COPY2"), false);
        // Written on Windows: every line ends in CR LF.
        m_fixture->WriteText(QStringLiteral("w.txt"),
                             first + QStringLiteral("\r\n") + second + QStringLiteral("\r\n"));
        // The session argument names first.uld, whose sections give the logons for every session
        // in the workspace.
        const TProgramResult result =
            m_fixture->RunTestKind({QStringLiteral("workspace=w.txt"), QStringLiteral("session=first.uld"),
                                    QStringLiteral("logfile=l.log")});
        QCOMPARE(result.ExitCode, 0);
        QCOMPARE(m_fixture->TargetRows(QStringLiteral("COPY1")), AllOrders);
        QCOMPARE(m_fixture->TargetRows(QStringLiteral("COPY2")), AllOrders);
        const QString log = m_fixture->ReadText(QStringLiteral("l.log"));
        // Each session logs its own total, so two sessions give the line twice.
        QCOMPARE(log.count(QStringLiteral("Total Convert Records: 3")), 2);
    }

    // Both rows leave the run with no logon: a session file without sections, or a workspace
    // listing that file with no session argument to take logons from.
    void withoutLogonsNothingRuns_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("session without sections") << QStringList{QStringLiteral("session=s.uld")};
        QTest::newRow("workspace without session") << QStringList{QStringLiteral("workspace=w.txt")};
    }
    void withoutLogonsNothingRuns()
    {
        QFETCH(QStringList, arguments);
        m_fixture->MakeTargetTable(QStringLiteral("ORDERS_COPY"));
        const QString session =
            m_fixture->WriteSession(QStringLiteral("s.uld"), QStringLiteral("ORDERS_COPY"), false);
        // The workspace lists the session without sections, ending in a plain line feed.
        m_fixture->WriteText(QStringLiteral("w.txt"), session + QStringLiteral("\n"));
        // Without a log file the error still reaches standard error.
        const TProgramResult result = m_fixture->RunTestKind(arguments);
        QCOMPARE(result.ExitCode, 1);
        QVERIFY2(result.StdErr.contains(
                     QStringLiteral("[error]\tCan not logon Source DB, no cmd params, no ini values.")),
                 qPrintable(result.StdErr));
        // Nothing is copied when no logon can be made.
        QVERIFY(m_fixture->TargetRows(QStringLiteral("ORDERS_COPY")).empty());
    }

    // Both sides may be of one kind and even one file name: the message says which logon
    // failed.
    void logonFailureNamesItsSide_data()
    {
        // True puts the unreachable path on the source side, false on the target side; the other
        // side keeps a working database.
        QTest::addColumn<bool>("sourceFails");
        QTest::newRow("source") << true;
        QTest::newRow("target") << false;
    }
    void logonFailureNamesItsSide()
    {
        QFETCH(bool, sourceFails);
        m_fixture->MakeTargetTable(QStringLiteral("ORDERS_COPY"));
        // A path under folders that do not exist, so SQLite cannot open or create a database
        // there.
        const QString missing = m_fixture->FilePath(QStringLiteral("no/such/folder/x.db"));
        m_fixture->WriteSessionLines(
            QStringLiteral("s.uld"),
            TProgramFixture::TableSessionLines(QStringLiteral("ORDERS_COPY")) +
                QStringList{QStringLiteral("[SourceDB]"),
                            QStringLiteral("Database=") + (sourceFails ? missing : m_fixture->Source->Path),
                            QStringLiteral("[TargetDB]"),
                            QStringLiteral("Database=") + (sourceFails ? m_fixture->Target->Path : missing)},
            false);
        const TProgramResult result = m_fixture->RunTestKind({QStringLiteral("session=s.uld")});
        QCOMPARE(result.ExitCode, 1);
        // Only the side's prefix differs between the rows; the rest of the message is checked up
        // to its common start.
        const QString expected = (sourceFails ? QStringLiteral("[error]\tSource DB: ") : QStringLiteral("[error]\tTarget DB: ")) +
                                 QStringLiteral("Can not via ini login database ");
        QVERIFY2(result.StdErr.contains(expected), qPrintable(result.StdErr));
        QVERIFY(m_fixture->TargetRows(QStringLiteral("ORDERS_COPY")).empty());
    }

    void sessionFileThatCanNotRunFails_data()
    {
        // Each row names the file given to session=; the message is expected after the error tag.
        QTest::addColumn<QString>("sessionFile");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "missing.uld"
                                 << "session file: missing.uld not exists.";
        QTest::newRow("wrong kind") << "s.txt"
                                    << "invalid session file: s.txt";
        // The extension is matched by case: S.ULD exists with a good session in it, yet is refused
        // as invalid.
        QTest::newRow("extension in capitals") << "S.ULD"
                                               << "invalid session file: S.ULD";
    }
    void sessionFileThatCanNotRunFails()
    {
        QFETCH(QString, sessionFile);
        QFETCH(QString, message);
        m_fixture->MakeTargetTable(QStringLiteral("ORDERS_COPY"));
        // Both s.txt and S.ULD are written so that the wrong-kind rows fail on the kind of the
        // file, not on a missing one.
        m_fixture->WriteSession(QStringLiteral("s.txt"), QStringLiteral("ORDERS_COPY"));
        m_fixture->WriteSession(QStringLiteral("S.ULD"), QStringLiteral("ORDERS_COPY"));
        // sqlite_database gives logons for both sides, so the failure can only be the session
        // file's.
        const TProgramResult result = m_fixture->RunTestKind(
            {QStringLiteral("sqlite_database=") + m_fixture->Target->Path,
             QStringLiteral("session=") + sessionFile, QStringLiteral("logfile=l.log")});
        QCOMPARE(result.ExitCode, 1);
        // The log holds the message with its error tag; standard error must hold at least the
        // message.
        QVERIFY2(m_fixture->ReadText(QStringLiteral("l.log")).contains(QStringLiteral("[error]\t") + message),
                 qPrintable(m_fixture->ReadText(QStringLiteral("l.log"))));
        QVERIFY(result.StdErr.contains(message));
        // The target stays empty, so a refused session runs no copy at all.
        QVERIFY(m_fixture->TargetRows(QStringLiteral("ORDERS_COPY")).empty());
    }

    void sessionThatFailsInPartFailsTheRun()
    {
        // The third row's NULL price is rejected: the item is copied only in part.
        m_fixture->Target->Exec(QStringLiteral(
            "create table ORDERS_COPY (ID integer primary key, CODE varchar(10), PRICE real not null)"));
        m_fixture->WriteSession(QStringLiteral("s.uld"), QStringLiteral("ORDERS_COPY"));
        const TProgramResult result =
            m_fixture->RunTestKind({QStringLiteral("session=s.uld"), QStringLiteral("logfile=l.log")});
        // A copy that is only partly done fails the run with exit 1.
        QCOMPARE(result.ExitCode, 1);
        // The first two of AllOrders are kept, and the total counts those 2 rows only.
        QCOMPARE(m_fixture->TargetRows(QStringLiteral("ORDERS_COPY")),
                 std::vector<QStringList>(AllOrders.begin(), AllOrders.begin() + 2));
        QVERIFY(m_fixture->ReadText(QStringLiteral("l.log"))
                    .contains(QStringLiteral("Total Convert Records: 2")));
    }

    void sessionThatCanNotOpenFailsTheRun()
    {
        // No table of that name is made, so opening the target fails.
        m_fixture->WriteSession(QStringLiteral("s.uld"), QStringLiteral("NO_SUCH_TABLE"));
        const TProgramResult result =
            m_fixture->RunTestKind({QStringLiteral("session=s.uld"), QStringLiteral("logfile=l.log")});
        QCOMPARE(result.ExitCode, 1);
        const QString log = m_fixture->ReadText(QStringLiteral("l.log"));
        // The failure names the table and the side it is on before the database's own words.
        QVERIFY2(log.contains(QStringLiteral("[error]\tOpen target table main.NO_SUCH_TABLE: no such table: "
                                             "main.NO_SUCH_TABLE\r\n")),
                 qPrintable(log));
        // The database's part of the message also reaches standard error.
        QVERIFY(result.StdErr.contains(QStringLiteral("no such table: main.NO_SUCH_TABLE")));
    }

    void sqlFileStopsAtTheFailingStatement_data()
    {
        // The three names run the same script, so each must stop at the same statement.
        QTest::addColumn<QString>("argument");
        QTest::newRow("source_sql") << "source_sql";
        QTest::newRow("dest_sql") << "dest_sql";
        QTest::newRow("sql") << "sql";
    }
    void sqlFileStopsAtTheFailingStatement()
    {
        QFETCH(QString, argument);
        // Three statements on three CR LF lines; the second inserts into a table that does not
        // exist.
        m_fixture->WriteText(QStringLiteral("script.sql"),
                             QStringLiteral("create table T1 (SECRET varchar(20) default 'pw-Tiger7');\r\n"
                                            "insert into NO_SUCH_TABLE values (1);\r\n"
                                            "create table T3 (A integer);\r\n"));
        // Logons from the arguments put both sides on the one database.
        const TProgramResult result = m_fixture->RunTestKind(
            {QStringLiteral("sqlite_database=") + m_fixture->Target->Path,
             argument + QStringLiteral("=script.sql"), QStringLiteral("logfile=l.log")});
        QCOMPARE(result.ExitCode, 1);
        TProgramDatabase &ran = *m_fixture->Target;
        // T1 is there, so the first statement ran and stayed; T3 is missing, so nothing after the
        // failing statement ran.
        QVERIFY(ran.HasTable(QStringLiteral("T1")));
        QVERIFY(!ran.HasTable(QStringLiteral("T3")));
        const QString log = m_fixture->ReadText(QStringLiteral("l.log"));
        // The statement count is taken from the whole file before any statement runs.
        QVERIFY2(log.contains(QStringLiteral("[info]\tsql file: script.sql, statements: 3\r\n")),
                 qPrintable(log));
        // The error gives the statement's number and its line in the file, here 2 and 2.
        QVERIFY2(log.contains(QStringLiteral("[error]\texception: statement 2, at line 2 of script.sql: ")),
                 qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("NO_SUCH_TABLE")), qPrintable(log));
        // The text of the first statement, its default literal included, must not be written to
        // the log.
        QVERIFY2(!log.contains(QStringLiteral("pw-Tiger7")), qPrintable(log));
        // The end line is still logged after the failure.
        QVERIFY(log.contains(QStringLiteral("[info]\tend execute sql.\r\n")));
    }

    // A script runs as its file holds it: the bytes decoded by the mark, else as UTF-8 when
    // they are UTF-8, else in Windows-1252, and its line breaks kept inside literals.
    void sqlFileRunsAsTheFileHoldsIt_data()
    {
        // The raw bytes of the script and the text the one inserted row must hold afterwards.
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("stored");
        const QByteArray insert = "insert into T1 values (";
        QTest::newRow("line feed in a literal") << insert + "'line1\nline2');\n" << "line1\nline2";
        // The CR of a CR LF inside a literal is kept, not turned into a line feed.
        QTest::newRow("CR LF in a literal") << insert + "'line1\r\nline2');\r\n" << "line1\r\nline2";
        QTest::newRow("UTF-8 without mark") << insert + "'Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC');\n"
                                            << QStringLiteral("Grüße €");
        // The three mark bytes must be read as the mark and never reach the stored value.
        QTest::newRow("UTF-8 with mark") << "\xEF\xBB\xBF" + insert + "'\xE6\x97\xA5\xE6\x9C\xAC');\n"
                                         << QStringLiteral("日本");
        // These bytes must give the same text as the UTF-8 row, which the UTF-8 reading cannot, so
        // only the Windows-1252 fallback can give it.
        QTest::newRow("Windows-1252") << insert + "'Gr\xFC\xDF" "e \x80');\n" << QStringLiteral("Grüße €");
    }
    void sqlFileRunsAsTheFileHoldsIt()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, stored);
        m_fixture->Target->Exec(QStringLiteral("create table T1 (A varchar(40))"));
        // The bytes are written with QFile, not WriteText, so they reach the program exactly as in
        // the row.
        QFile file(m_fixture->FilePath(QStringLiteral("script.sql")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(script);
        file.close();
        const TProgramResult result = m_fixture->RunTestKind(
            {QStringLiteral("sqlite_database=") + m_fixture->Target->Path, QStringLiteral("sql=script.sql")});
        // Standard error is shown when the run fails, since it holds the program's message.
        QVERIFY2(result.ExitCode == 0, qPrintable(result.StdErr));
        const std::vector<QStringList> rows = m_fixture->Target->Rows(QStringLiteral("select A from T1"));
        // One insert, so exactly one row; a script split at a line break inside the literal would
        // not give it.
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows.at(0).at(0), stored);
    }

    // A comment or literal left open would swallow the rest of the script: it is named with
    // its line, nothing of the script runs, and the run fails.
    void sqlFileWithAnUnclosedRunRunsNothing_data()
    {
        // Each row leaves a comment or a quote open; message is the text expected on standard
        // error and in the log.
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("message");
        QTest::newRow("comment") << "insert into T1 values (1);\n/* to be done\ninsert into T1 values (2);\n"
                                 << "at line 2 a comment \"/*\" has no \"*/\".";
        QTest::newRow("literal") << "insert into T1 values (1);\ninsert into T1 values (2);\n"
                                    "insert into T1 values ('3);\n"
                                 << "at line 3 a quoted text has no closing quote.";
    }
    void sqlFileWithAnUnclosedRunRunsNothing()
    {
        QFETCH(QString, script);
        QFETCH(QString, message);
        // A column with no declared type; any value could be inserted into it.
        m_fixture->Target->Exec(QStringLiteral("create table T1 (A)"));
        m_fixture->WriteText(QStringLiteral("script.sql"), script);
        const TProgramResult result =
            m_fixture->RunTestKind({QStringLiteral("sqlite_database=") + m_fixture->Target->Path,
                                    QStringLiteral("sql=script.sql"), QStringLiteral("logfile=l.log")});
        QCOMPARE(result.ExitCode, 1);
        QVERIFY2(result.StdErr.contains(message), qPrintable(result.StdErr));
        QVERIFY(m_fixture->ReadText(QStringLiteral("l.log")).contains(message));
        // Not even the statements before the open comment or literal ran.
        QVERIFY(m_fixture->Target->Rows(QStringLiteral("select A from T1")).empty());
    }

    // The program without a window takes only name=value arguments; one that is not says so
    // and lists what the names are, before any logon.
    void argumentWithoutEqualsIsNamed_data()
    {
        // The bad argument is named in the message; the other arguments around it do not change
        // it.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("argument");
        QTest::newRow("word") << QStringList{QStringLiteral("foo")} << "foo";
        QTest::newRow("help switch") << QStringList{QStringLiteral("--help")} << "--help";
        // session with no value is refused even after a good logfile argument.
        QTest::newRow("name only, after a good one")
            << QStringList{QStringLiteral("logfile=l.log"), QStringLiteral("session")} << "session";
    }
    void argumentWithoutEqualsIsNamed()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, argument);
        const TProgramResult result = m_fixture->RunTestKind(arguments);
        QVERIFY(result.Finished);
        QCOMPARE(result.ExitCode, 1);
        // The message quotes the argument and lists the names; it is checked up to sql, the start
        // of that list.
        QVERIFY2(
            result.StdErr.contains(QStringLiteral("[error]\tThe argument \"%1\" has no \"=\": arguments are "
                                                  "name=value, with the names logfile, session, workspace, "
                                                  "source_sql, dest_sql, sql, ")
                                       .arg(argument)),
            qPrintable(result.StdErr));
        // The argument is refused before any logon is tried.
        QVERIFY(!result.StdErr.contains(QStringLiteral("Can not logon")));
        // No log file is made, even when logfile=l.log came before the bad argument.
        QVERIFY(!QFile::exists(m_fixture->FilePath(QStringLiteral("l.log"))));
    }

    // A script that is not there is named first, as a missing session file is: no logon is
    // blamed for it.
    void missingSqlFileIsNamedBeforeAnyLogon_data()
    {
        // A missing file is refused the same way under each of the three names.
        QTest::addColumn<QString>("argument");
        QTest::newRow("source_sql") << "source_sql";
        QTest::newRow("dest_sql") << "dest_sql";
        QTest::newRow("sql") << "sql";
    }
    void missingSqlFileIsNamedBeforeAnyLogon()
    {
        QFETCH(QString, argument);
        // No logon is given at all, yet the message is about the missing script, not about a
        // logon.
        const TProgramResult result =
            m_fixture->RunTestKind({argument + QStringLiteral("=none.sql"), QStringLiteral("logfile=l.log")});
        QVERIFY(result.Finished);
        QCOMPARE(result.ExitCode, 1);
        QVERIFY2(result.StdErr.contains(QStringLiteral("[error]\tsql file: none.sql not exists.")),
                 qPrintable(result.StdErr));
        QVERIFY2(!result.StdErr.contains(QStringLiteral("Can not logon")), qPrintable(result.StdErr));
        // The log also holds the message, so the log is opened before the script is looked for.
        QVERIFY(m_fixture->ReadText(QStringLiteral("l.log"))
                    .contains(QStringLiteral("sql file: none.sql not exists.")));
    }

    // The log is appended to its file: one that the run reads, or a database of the run,
    // would be damaged, so nothing runs and the file stays as it was.
    void logFileThatIsAFileOfTheRunIsRefused_data()
    {
        // message may hold {folder}, replaced at run time by the fixture's folder path.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // A hard link h.log to this file is made first, when it is named.
        QTest::addColumn<QString>("linkedFile");
        // The file is named directly by the same name as the session.
        QTest::newRow("session") << QStringList{"session=s.uld", "logfile=s.uld"}
                                 << "The log file can not be the session file: s.uld" << QString();
        // The h.log rows name a file that is a hard link to another, so the check has to find the
        // same file behind two names.
        QTest::newRow("hard link to the session")
            << QStringList{"session=s.uld", "logfile=h.log"} << "The log file can not be the session file: s.uld"
            << "s.uld";
        QTest::newRow("hard link to the database of the session's section")
            << QStringList{"session=s.uld", "logfile=h.log"}
            << "The log file can not be the database file: {folder}/source.db" << "source.db";
        QTest::newRow("hard link to the sql file")
            << QStringList{"sqlite_database=target.db", "sql=script.sql", "logfile=h.log"}
            << "The log file can not be the sql file: script.sql" << "script.sql";
        QTest::newRow("hard link to a session of the workspace")
            << QStringList{"workspace=w.txt", "session=s.uld", "logfile=h.log"}
            << "The log file can not be the session file: {folder}/second.uld" << "second.uld";
        // The path goes through sub and back up, so it names s.uld by another spelling; sub is
        // made in the test.
        QTest::newRow("session by another path") << QStringList{"session=s.uld", "logfile=./sub/../s.uld"}
                                                 << "The log file can not be the session file: s.uld" << QString();
        QTest::newRow("workspace") << QStringList{"workspace=w.txt", "session=s.uld", "logfile=w.txt"}
                                   << "The log file can not be the workspace file: w.txt" << QString();
        QTest::newRow("session of the workspace")
            << QStringList{"workspace=w.txt", "session=s.uld", "logfile=second.uld"}
            << "The log file can not be the session file: {folder}/second.uld" << QString();
        QTest::newRow("database of the arguments")
            << QStringList{"sqlite_database=target.db", "session=s.uld", "logfile=target.db"}
            << "The log file can not be the database file: target.db" << QString();
        QTest::newRow("database of the session's section")
            << QStringList{"session=s.uld", "logfile=source.db"}
            << "The log file can not be the database file: {folder}/source.db" << QString();
        QTest::newRow("sql file") << QStringList{"sqlite_database=target.db", "sql=script.sql",
                                                 "logfile=script.sql"}
                                  << "The log file can not be the sql file: script.sql" << QString();
    }
    void logFileThatIsAFileOfTheRunIsRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QFETCH(QString, linkedFile);
        // Puts the fixture's folder in place of the placeholder in the message.
        message.replace(QStringLiteral("{folder}"), m_fixture->Folder.path());
        // The folder sub must exist for ./sub/../s.uld to lead back to s.uld.
        QDir(m_fixture->Folder.path()).mkdir(QStringLiteral("sub"));
        m_fixture->MakeTargetTable(QStringLiteral("ORDERS_COPY"));
        m_fixture->WriteSession(QStringLiteral("s.uld"), QStringLiteral("ORDERS_COPY"));
        const QString second =
            m_fixture->WriteSession(QStringLiteral("second.uld"), QStringLiteral("ORDERS_COPY"));
        m_fixture->WriteText(QStringLiteral("w.txt"), second + QStringLiteral("\n"));
        m_fixture->WriteText(QStringLiteral("script.sql"), QStringLiteral("create table T1 (A integer);\n"));
        // Every file the run could read or damage; their bytes are kept before the run and
        // compared after.
        QStringList files{QStringLiteral("s.uld"),     QStringLiteral("second.uld"),
                          QStringLiteral("w.txt"),     QStringLiteral("script.sql"),
                          QStringLiteral("source.db"), QStringLiteral("target.db")};
        QList<QByteArray> before;
        for (const QString &name : std::as_const(files)) {
            QFile file(m_fixture->FilePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            before << file.readAll();
        }
        // The link is made only for rows that name a file; ::link returns 0 when the link is made.
        if (!linkedFile.isEmpty())
            QCOMPARE(::link(QFile::encodeName(m_fixture->FilePath(linkedFile)).constData(),
                            QFile::encodeName(m_fixture->FilePath(QStringLiteral("h.log"))).constData()),
                     0);
        const TProgramResult result = m_fixture->RunTestKind(arguments);
        QVERIFY(result.Finished);
        QCOMPARE(result.ExitCode, 1);
        // The message follows the error tag on standard error; no log file is checked, as the log
        // could be the refused file.
        QVERIFY2(result.StdErr.contains(QStringLiteral("[error]\t") + message), qPrintable(result.StdErr));
        // Every listed file must hold the same bytes as before: nothing was appended to it.
        for (int i = 0; i < files.size(); ++i) {
            QFile file(m_fixture->FilePath(files[i]));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(file.readAll() == before[i], qPrintable(files[i]));
        }
        // Nothing was copied and the script's T1 was never created, so the refusal comes before
        // any work.
        QVERIFY(m_fixture->TargetRows(QStringLiteral("ORDERS_COPY")).empty());
        QVERIFY(!m_fixture->Target->HasTable(QStringLiteral("T1")));
    }

    // Without logon arguments a workspace's session logs on from its own sections; a side it
    // has no section for comes from the "session" argument's file. Logon arguments, when
    // given, are taken for every session whatever its sections say.
    void workspaceSessionsLogOnByTheirOrder_data()
    {
        // The rows give the three orders of logon: arguments first, then the listed session's own
        // sections, then those of the session argument's file.
        QTest::addColumn<bool>("logonArguments");
        QTest::addColumn<bool>("ownSections");
        QTest::addColumn<QString>("copiedInto");
        // sqlite_database puts both sides on source.db, so the copy lands in source.db's own
        // ORDERS_COPY.
        QTest::newRow("logon arguments over the sections") << true << true << "source.db";
        // The listed session's sections send the target to other.db.
        QTest::newRow("own sections over the session argument's") << false << true << "other.db";
        // The listed session has no sections, so logons.uld, written with sections, gives the
        // target target.db.
        QTest::newRow("session argument's sections") << false << false << "target.db";
    }
    void workspaceSessionsLogOnByTheirOrder()
    {
        QFETCH(bool, logonArguments);
        QFETCH(bool, ownSections);
        QFETCH(QString, copiedInto);
        // A third database in the fixture's folder, used only as a target that the logons.uld
        // session does not name.
        TProgramDatabase other(m_fixture->FilePath(QStringLiteral("other.db")));
        // The same empty table is made in all three, so a count can show where the rows went.
        for (TProgramDatabase *database : {m_fixture->Source.get(), m_fixture->Target.get(), &other})
            database->Exec(
                QStringLiteral("create table ORDERS_COPY (ID integer, CODE varchar(10), PRICE real)"));
        // The [Load] header is put first, as the fixture's lines are written here without
        // WriteSessionLines.
        QStringList lines = QStringList{QStringLiteral("[Load]")} +
                            TProgramFixture::TableSessionLines(QStringLiteral("ORDERS_COPY"));
        if (ownSections)
            lines << QStringLiteral("[SourceDB]") << QStringLiteral("Database=") + m_fixture->Source->Path
                  << QStringLiteral("[TargetDB]") << QStringLiteral("Database=") + other.Path;
        // The lines are joined with CR LF; WriteText returns the path that the workspace lists.
        const QString listed =
            m_fixture->WriteText(QStringLiteral("listed.uld"), lines.join(QStringLiteral("\r\n")));
        m_fixture->WriteText(QStringLiteral("w.txt"), listed + QStringLiteral("\n"));
        m_fixture->WriteSession(QStringLiteral("logons.uld"), QStringLiteral("ORDERS_COPY"));
        QStringList arguments{QStringLiteral("workspace=w.txt"), QStringLiteral("session=logons.uld"),
                              QStringLiteral("logfile=l.log")};
        if (logonArguments)
            arguments << QStringLiteral("sqlite_database=") + m_fixture->Source->Path;
        const TProgramResult result = m_fixture->RunTestKind(arguments);
        QVERIFY2(result.ExitCode == 0, qPrintable(result.StdErr));
        const QMap<QString, TProgramDatabase *> databases{
            {QStringLiteral("source.db"), m_fixture->Source.get()},
            {QStringLiteral("target.db"), m_fixture->Target.get()},
            {QStringLiteral("other.db"), &other}};
        // Each database is checked: copiedInto must hold 3 rows and the other two none.
        for (auto it = databases.cbegin(); it != databases.cend(); ++it)
            QCOMPARE(it.value()->Rows(QStringLiteral("select count(*) from ORDERS_COPY")),
                     std::vector<QStringList>{
                         {it.key() == copiedInto ? QStringLiteral("3") : QStringLiteral("0")}});
    }

    // Windows tools save session files in UTF-16 of either byte order, with the mark: the
    // run reads them by it, logons included.
    void sessionFileIsReadByItsMark_data()
    {
        // The encoding is kept as an int and cast back to QStringConverter::Encoding in the test.
        QTest::addColumn<QByteArray>("mark");
        QTest::addColumn<int>("encoding");
        QTest::newRow("UTF-16 little-endian") << QByteArray("\xFF\xFE", 2) << int(QStringConverter::Utf16LE);
        QTest::newRow("UTF-16 big-endian") << QByteArray("\xFE\xFF", 2) << int(QStringConverter::Utf16BE);
        QTest::newRow("UTF-8") << QByteArray("\xEF\xBB\xBF") << int(QStringConverter::Utf8);
    }
    void sessionFileIsReadByItsMark()
    {
        QFETCH(QByteArray, mark);
        QFETCH(int, encoding);
        m_fixture->MakeTargetTable(QStringLiteral("ORDERS_COPY"));
        // The session is written as usual, read back as text, then written again with the mark and
        // encoding of the row.
        const QString path = m_fixture->WriteSession(QStringLiteral("s.uld"), QStringLiteral("ORDERS_COPY"));
        const QString text = m_fixture->ReadText(QStringLiteral("s.uld"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // QStringEncoder writes no mark by default, so the mark is put in front of the encoded
        // text by hand.
        QStringEncoder encoder(static_cast<QStringConverter::Encoding>(encoding));
        file.write(mark + QByteArray(encoder.encode(text)));
        file.close();
        const TProgramResult result =
            m_fixture->RunTestKind({QStringLiteral("session=s.uld"), QStringLiteral("logfile=l.log")});
        QVERIFY2(result.ExitCode == 0, qPrintable(result.StdErr));
        // All rows are copied, so the logons in the session's sections were also read through the
        // mark.
        QCOMPARE(m_fixture->TargetRows(QStringLiteral("ORDERS_COPY")), AllOrders);
    }

    // A blank line, trailing or between names, names no session: it is noted and skipped, so
    // a night that copied everything is not reported as failed; a name of a missing file
    // still fails the run.
    void blankWorkspaceLinesAreSkipped_data()
    {
        // between goes between first.uld and second.uld; the file then ends in a blank line and a
        // final CR LF.
        QTest::addColumn<QString>("between");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("logged");
        QTest::newRow("blank lines") << "\r\n\r\n  \t\r\n" << 0
                                     << QStringList{"[info]\tworkspace file: w.txt, line 2 is empty and is skipped.",
                                                    "[info]\tworkspace file: w.txt, line 3 is empty and is skipped.",
                                                    "[info]\tworkspace file: w.txt, line 5 is empty and is skipped."};
        QTest::newRow("missing file") << "\r\nmissing.uld\r\n" << 1
                                      << QStringList{"[error]\tsession file: missing.uld not exists."};
    }
    void blankWorkspaceLinesAreSkipped()
    {
        QFETCH(QString, between);
        QFETCH(int, exitCode);
        QFETCH(QStringList, logged);
        m_fixture->MakeTargetTable(QStringLiteral("COPY1"));
        m_fixture->MakeTargetTable(QStringLiteral("COPY2"));
        m_fixture->WriteSession(QStringLiteral("first.uld"), QStringLiteral("COPY1"));
        m_fixture->WriteSession(QStringLiteral("second.uld"), QStringLiteral("COPY2"));
        // Both sessions carry their own sections, and the session argument is first.uld.
        m_fixture->WriteText(QStringLiteral("w.txt"), QStringLiteral("first.uld") + between +
                                                          QStringLiteral("second.uld\r\n\r\n"));
        const TProgramResult result =
            m_fixture->RunTestKind({QStringLiteral("workspace=w.txt"), QStringLiteral("session=first.uld"),
                                    QStringLiteral("logfile=l.log")});
        const QString log = m_fixture->ReadText(QStringLiteral("l.log"));
        QCOMPARE(result.ExitCode, exitCode);
        QCOMPARE(m_fixture->TargetRows(QStringLiteral("COPY1")), AllOrders);
        QCOMPARE(m_fixture->TargetRows(QStringLiteral("COPY2")), AllOrders);
        // Each expected line must appear whole, ending in CR LF.
        for (const QString &line : logged)
            QVERIFY2(log.contains(line + QStringLiteral("\r\n")), qPrintable(log));
        // A blank line must never be reported as a session file with an empty name.
        QVERIFY2(!log.contains(QStringLiteral("session file:  not exists.")), qPrintable(log));
    }

    // A log file alone logs nothing on and names nothing to run: both are said, the logon's
    // line first, as the program logs on before it looks at what runs.
    void logFileAloneSaysThatNothingRuns()
    {
        const TProgramResult result = m_fixture->RunTestKind({QStringLiteral("logfile=l.log")});
        QCOMPARE(result.ExitCode, 1);
        const QString log = m_fixture->ReadText(QStringLiteral("l.log"));
        // The logon error is found first; its position is where the next search starts.
        const qsizetype logon =
            log.indexOf(QStringLiteral("[error]\tCan not logon Source DB, no cmd params, no ini values.\r\n"));
        QVERIFY2(logon >= 0, qPrintable(log));
        // The nothing-to-run line is searched for from the logon line on and must come after it.
        QVERIFY2(log.indexOf(QStringLiteral("[error]\tNothing to run: give one of the arguments workspace, session, "
                                            "source_sql, dest_sql or sql.\r\n"),
                             logon) > logon,
                 qPrintable(log));
        // Standard error also says that nothing runs.
        QVERIFY2(result.StdErr.contains(QStringLiteral("Nothing to run")), qPrintable(result.StdErr));
    }

    void nothingToRunIsAnError()
    {
        // The logons work here, but with no workspace, session or script named the run still
        // fails.
        const TProgramResult result = m_fixture->RunTestKind(
            {QStringLiteral("sqlite_database=") + m_fixture->Source->Path, QStringLiteral("logfile=l.log")});
        QCOMPARE(result.ExitCode, 1);
        QVERIFY(
            m_fixture->ReadText(QStringLiteral("l.log")).contains(QStringLiteral("[error]\tNothing to run")));
    }
};

// Makes main with a QCoreApplication and no GUI application, which runs every test slot of the
// class.
QTEST_GUILESS_MAIN(TestDBConvertCmdLineProcessor)
#include "tst_UDBConvertCmdLineProcessor.moc"
