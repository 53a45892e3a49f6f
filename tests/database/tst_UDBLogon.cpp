// Logons of the SQLite test kind from a session-file section and from arguments, and the
// connection check before a run, on real database files.

#include "database/UDBLogon.h"
#include "database/UDBLogonOption.h"
#include "foundation/UAppServices.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UMemoryLogAppender.h"
#include "foundation/UStringList.h"
#include "foundation/UUserDialogs.h"
#include "platform/sqlite/SQLiteUniProvider.h"
#include "platform/dac/UDacConnection.h"
#include "platform/dac/UDacProvider.h"
#include "platform/dac/UDacQuery.h"
#include "platform/sqlite/USQLiteDriver.h"
#include "tests/database/TFakeLogonForm.h"
#include "tests/testkind/TSqliteFixture.h"
#include "tests/testkind/UTestKind.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A SQLite connection that can be cut off the way a server drops a session: it still
// counts itself connected, but every statement fails.
class TDroppableConnection : public TSQLiteDriverConnection
{
public:
    // The newest connection is recorded so a test can reach the one the provider factory built
    // inside TDBLogon. The destructor clears the record only if it still points here.
    TDroppableConnection() { Latest = this; }
    ~TDroppableConnection() override
    {
        if (Latest == this)
            Latest = nullptr;
    }
    // Once Dropped is set, every new statement throws EDatabaseError while Connected still reports
    // true.
    std::unique_ptr<IDacDriverStatement> CreateStatement() override
    {
        if (Dropped)
            throw EDatabaseError(QStringLiteral("end-of-file on communication channel"));
        return TSQLiteDriverConnection::CreateStatement();
    }

    bool Dropped = false;
    static inline TDroppableConnection *Latest = nullptr;
};

// Records every message and answers no to every confirmation, so a test can count what the user
// would have seen.
class TRecordingDialogs : public IUserDialogs
{
public:
    void ShowMessage(const QString &text, TMsgDlgType type) override { Messages << text; }
    bool Confirm(const QString &text) override
    {
        Messages << text;
        return false;
    }
    QStringList Messages;
};

// WriteOnly truncates the file, so each call replaces the section; the test aborts if the file
// cannot be written.
void WriteSection(const QString &fileName, const QString &database)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(fileName));
    file.write("[Load]\r\nSourceTable=t\r\n[SourceDB]\r\nDatabase=" + database.toUtf8() + "\r\n");
}
} // namespace

class TestDBLogon : public QObject
{
    Q_OBJECT

private:
    // Each file holds its own table, so a count against only_in_first or only_in_second shows
    // which file a logon opened.
    TSqliteFixture m_first;
    TSqliteFixture m_second;
    QTemporaryDir m_dir;
    TMemoryLogAppender m_log;
    TRecordingDialogs m_dialogs;

    // Every call rewrites the same session.uld, pointing its SourceDB section at the given
    // database.
    QString SessionFile(const QString &database)
    {
        const QString fileName = m_dir.filePath(QStringLiteral("session.uld"));
        WriteSection(fileName, database);
        return fileName;
    }

    // The result is 0 only if the table exists and is empty, which is how the tests tell which
    // database is open.
    static int Count(TDacConnection &connection, const QString &table)
    {
        TDacQuery query(&connection);
        query.SetSQL(QStringLiteral("select count(*) from ") + table);
        query.Open();
        return query.Fields(0).AsString().toInt();
    }

private slots:
    void initTestCase()
    {
        m_first.Open(QStringLiteral("first.db"));
        m_first.Connection.ExecSQL(QStringLiteral("create table only_in_first (x integer)"));
        m_second.Open(QStringLiteral("second.db"));
        m_second.Connection.ExecSQL(QStringLiteral("create table only_in_second (x integer)"));
        // Every connection the SQLite provider makes is now a TDroppableConnection, which Latest
        // then exposes.
        UDacProviders::Register(QStringLiteral("SQLite"),
                                [] { return std::make_unique<TDroppableConnection>(); });
        // The appender keeps error-level entries, and the dialogs record messages instead of
        // showing them.
        m_log.SetErrorLevel();
        TLog::Global()->AddAppender(&m_log);
        UUserDialogs::Install(&m_dialogs);
    }

    void cleanupTestCase()
    {
        TLog::Global()->RemoveAppender(&m_log);
        UUserDialogs::Install(nullptr);
        // Resets the GUI mode set by failedReconnectionIsReported.
        UAppServices::SetGUI(false);
    }

    void init()
    {
        // Log, messages and GUI mode are reset so each test starts clean.
        m_log.Clear();
        m_dialogs.Messages.clear();
        UAppServices::SetGUI(false);
    }

    void logsOnFromASessionFileSection()
    {
        TDBLogon logon(QStringLiteral("Sqlite"));
        QVERIFY(logon.LoginFromIni(SessionFile(m_first.FilePath(QStringLiteral("first.db"))),
                                   QStringLiteral("SourceDB")));
        QVERIFY(logon.IsConnected());
        QCOMPARE(Count(*logon.GetConnection(), QStringLiteral("only_in_first")), 0);
        // For SQLite, the connection text is the database file path.
        QCOMPARE(logon.GetConnectionText(), m_first.FilePath(QStringLiteral("first.db")));

        // Logging on again uses the new settings, not the open connection.
        QVERIFY(logon.LoginFromIni(SessionFile(m_second.FilePath(QStringLiteral("second.db"))),
                                   QStringLiteral("SourceDB")));
        QCOMPARE(Count(*logon.GetConnection(), QStringLiteral("only_in_second")), 0);

        logon.Logoff();
        QVERIFY(!logon.IsConnected());
    }

    void failedLogonsNameTheDatabase_data()
    {
        QTest::addColumn<bool>("fromIni");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("session file") << true << "Can not via ini login database ";
        QTest::newRow("arguments") << false << "Can not via cmd login database ";
    }
    void failedLogonsNameTheDatabase()
    {
        QFETCH(bool, fromIni);
        QFETCH(QString, prefix);
        const QString missing = m_dir.filePath(QStringLiteral("missing.db"));
        TDBLogon logon(QStringLiteral("Sqlite"));
        try {
            if (fromIni)
                logon.LoginFromIni(SessionFile(missing), QStringLiteral("SourceDB"));
            else
                logon.LoginFromParams(TStringList(QStringList{QStringLiteral("database=") + missing}));
            QFAIL("a logon to a missing file succeeded");
        } catch (const EDatabaseError &error) {
            // The message is the prefix, the path, ". " and a reason; the size check below makes
            // sure the reason is not empty.
            QVERIFY2(error.Message().startsWith(prefix + missing + QStringLiteral(". ")),
                     qPrintable(error.Message()));
            QVERIFY(error.Message().size() > prefix.size() + missing.size() + 2);
        }
        QVERIFY(!logon.IsConnected());
        // A failed logon must not leave a new database file behind.
        QVERIFY(!QFile::exists(missing));
    }

    // A section without a database name gives a message naming nothing: it names the
    // section and the file that held no name.
    void emptyDatabaseNameNamesTheSectionAndFile()
    {
        const QString fileName = SessionFile(QString());
        TDBLogon logon(QStringLiteral("Sqlite"));
        try {
            logon.LoginFromIni(fileName, QStringLiteral("SourceDB"));
            QFAIL("a logon without a database name succeeded");
        } catch (const EDatabaseError &error) {
            const QString expected = QStringLiteral("Can not via ini login database . The section \"SourceDB\" of %1 "
                                                    "holds no database. ")
                                         .arg(fileName);
            QVERIFY2(error.Message().startsWith(expected), qPrintable(error.Message()));
        }
        QVERIFY(!logon.IsConnected());
    }

    void commandLineLogonMakesNoForm()
    {
        // The Created count stays unchanged only if no logon form was made during a command-line
        // logon.
        TFakeLogonForm::RegisterFor(QStringLiteral("USqliteLogonForm.TSqliteLogonForm"));
        const int created = TFakeLogonForm::Created;
        TDBLogon logon(QStringLiteral("Sqlite"));
        TStringList params(
            QStringList{QStringLiteral("session=x.uld"),
                        QStringLiteral("sqlite_database=") + m_first.FilePath(QStringLiteral("first.db")),
                        QStringLiteral("database=elsewhere.db")});
        QVERIFY(logon.LoginFromParams(params));
        // The sqlite_database key wins over the plain database key given with it.
        QCOMPARE(logon.GetConnection()->Database, m_first.FilePath(QStringLiteral("first.db")));
        QVERIFY(logon.CheckConnection());
        QCOMPARE(TFakeLogonForm::Created, created);
    }

    void checkConnectionReconnectsADroppedConnection()
    {
        TDBLogon logon(QStringLiteral("Sqlite"));
        logon.LoginFromIni(SessionFile(m_first.FilePath(QStringLiteral("first.db"))),
                           QStringLiteral("SourceDB"));
        int connects = 0;
        // Every connect is counted, so the test can tell a reconnect from a connection that was
        // simply kept.
        logon.GetConnection()->SetTraceHook([&connects](const TDacTraceEvent &event) {
            if (event.EventKind == TDacTraceEvent::teConnect)
                ++connects;
        });
        // A working connection passes the check without reconnecting.
        QVERIFY(logon.CheckConnection());
        QCOMPARE(connects, 0);

        // The dropped connection still claims to be connected, so only a failing statement can
        // reveal the drop.
        TDroppableConnection::Latest->Dropped = true;
        QVERIFY(logon.GetConnection()->Connected());
        QVERIFY(logon.CheckConnection());
        // Exactly one reconnect happens; it builds a new connection that is not dropped, so the
        // count query works and nothing is logged.
        QCOMPARE(connects, 1);
        QCOMPARE(Count(*logon.GetConnection(), QStringLiteral("only_in_first")), 0);
        QVERIFY(m_log.GetText().isEmpty());
    }

    void failedReconnectionIsReported_data()
    {
        QTest::addColumn<bool>("windowMode");
        QTest::newRow("unattended: to the log") << false;
        QTest::newRow("window: in a message box") << true;
    }
    void failedReconnectionIsReported()
    {
        QFETCH(bool, windowMode);
        const QString fileName = m_dir.filePath(QStringLiteral("gone.db"));
        // A copy is used so that removing it leaves the fixture's file intact, and once the copy
        // is gone the reconnect cannot open it.
        QVERIFY(QFile::copy(m_first.FilePath(QStringLiteral("first.db")), fileName));
        TDBLogon logon(QStringLiteral("Sqlite"));
        logon.LoginFromIni(SessionFile(fileName), QStringLiteral("SourceDB"));
        TDroppableConnection::Latest->Dropped = true;
        QVERIFY(QFile::remove(fileName));

        UAppServices::SetGUI(windowMode);
        QVERIFY(!logon.CheckConnection());
        QVERIFY(!logon.IsConnected());
        // In window mode the failure shows one message; unattended, it goes to the log under
        // TDBLogon.CheckConnection.
        QCOMPARE(m_dialogs.Messages.size(), windowMode ? 1 : 0);
        QCOMPARE(m_log.GetText().contains(QStringLiteral("TDBLogon.CheckConnection")), !windowMode);
    }
};

QTEST_GUILESS_MAIN(TestDBLogon)
#include "tst_UDBLogon.moc"
