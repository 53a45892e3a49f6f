// The connection check of an Oracle logon on the client-library double: a connection whose
// server went away is opened again, and a reopening that fails is reported.

#include "database/UDBLogon.h"
#include "database/UDatabaseClassInit.h"
#include "foundation/UStringList.h"
#include "platform/dac/UDacConnection.h"
#include "platform/dac/UDacQuery.h"
#include "tests/support/TLogCapture.h"

#include <QLibrary>
#include <QTest>

namespace {
// Every open session of the double loses its server.
void DropSessions()
{
    // The path comes from the same variable that initTestCase checks, so the double is only loaded
    // when that check let the tests run.
    QLibrary library(qEnvironmentVariable("QUILLMERE_OCI_LIBRARY"));
    // resolve loads the library on demand and returns null when it has no exported function of
    // this name.
    auto drop = reinterpret_cast<void (*)()>(library.resolve("QmOciDoubleDropSessions"));
    // qFatal stops the whole run instead of failing one test, because every check that follows a
    // drop would be meaningless without it.
    if (drop == nullptr)
        qFatal("The test double lacks QmOciDoubleDropSessions: %s", qPrintable(library.errorString()));
    drop();
}

// Counts rows by reading the single count(*) field as text and converting it; toInt yields 0 for
// any text that is not a number. The table name is appended to the statement unquoted.
int Count(TDacConnection &connection, const QString &table)
{
    TDacQuery query(&connection);
    query.SetSQL(QStringLiteral("select count(*) from ") + table);
    query.Open();
    return query.Fields(0).AsString().toInt();
}
} // namespace

// Each test gets a logon of its own from init and loses it in cleanup, so sessions, passwords and
// counters do not carry from one test to the next.
class TestDBLogonOnOci : public QObject
{
    Q_OBJECT

    std::unique_ptr<TDBLogon> m_logon;
    // Number of connects reported by the trace hook since init. A value of 0 means CheckConnection
    // kept the session, and 1 means it opened the session once more.
    int m_connects = 0;

private slots:
    void initTestCase()
    {
        // A QSKIP in initTestCase skips every test of the class.
        if (qEnvironmentVariableIsEmpty("QUILLMERE_OCI_LIBRARY"))
            QSKIP("the client-library double is not configured");
        // Runs before init, which builds the "Oracle" logon out of these registered classes.
        UDatabaseClassInit::RegisterClasses();
    }

    void init()
    {
        m_logon = std::make_unique<TDBLogon>(QStringLiteral("Oracle"));
        const TStringList params(QStringList{QStringLiteral("database=LOGONCHECK"),
                                             QStringLiteral("username=scott"),
                                             QStringLiteral("password=tiger")});
        QVERIFY(m_logon->LoginFromParams(params));
        m_connects = 0;
        // The hook is installed after the login, so the login's own connect is never counted. It
        // captures this and lives on the connection that m_logon owns, and cleanup frees that
        // connection before the test object goes away.
        m_logon->GetConnection()->SetTraceHook([this](const TDacTraceEvent &event) {
            if (event.EventKind == TDacTraceEvent::teConnect)
                ++m_connects;
        });
    }

    // Dropping the logon also drops the wrong password set in the failure test.
    void cleanup() { m_logon.reset(); }

    void liveConnectionIsKept()
    {
        TDacConnection &connection = *m_logon->GetConnection();
        connection.ExecSQL(QStringLiteral("CREATE TABLE KEPT (X NUMBER)"));
        // Work not yet committed belongs to this session: a reconnection would lose it.
        connection.ExecSQL(QStringLiteral("INSERT INTO KEPT VALUES (1)"));
        // Capture starts just before the check, so only messages written by CheckConnection itself
        // are seen.
        TLogCapture log;
        QVERIFY(m_logon->CheckConnection());
        QCOMPARE(m_connects, 0);
        // The uncommitted row is still visible, which can only be the case inside the same
        // session.
        QCOMPARE(Count(connection, QStringLiteral("KEPT")), 1);
        // On failure the message shows every captured line, not only the matching ones.
        QVERIFY2(log.Matching(QStringLiteral("TDBLogon.CheckConnection")).isEmpty(),
                 qPrintable(log.Lines().join('\n')));
        connection.ExecSQL(QStringLiteral("DROP TABLE KEPT"));
    }

    void droppedConnectionIsOpenedAgain()
    {
        TDacConnection &connection = *m_logon->GetConnection();
        DropSessions();
        // The client still believes it is connected, so CheckConnection has to ask the server
        // instead of trusting this flag.
        QVERIFY(connection.Connected());
        QVERIFY(m_logon->CheckConnection());
        // Exactly one connect: the check opens the session once and does not retry.
        QCOMPARE(m_connects, 1);
        // The new session runs statements again.
        connection.ExecSQL(QStringLiteral("CREATE TABLE REOPENED (X NUMBER)"));
        QCOMPARE(Count(connection, QStringLiteral("REOPENED")), 0);
        connection.ExecSQL(QStringLiteral("DROP TABLE REOPENED"));
    }

    void failedReopeningIsLoggedAndAnswersFalse()
    {
        TDacConnection &connection = *m_logon->GetConnection();
        DropSessions();
        // The wrong password is set after the drop, so the first login in init used the right one
        // and only the reopening is refused.
        connection.Password = QStringLiteral("wrong");
        TLogCapture log;
        QVERIFY(!m_logon->CheckConnection());
        QVERIFY(!m_logon->IsConnected());
        // The Oracle error code for the refused logon must reach the log.
        QVERIFY2(!log.Matching(QStringLiteral("ORA-01017")).isEmpty(), qPrintable(log.Lines().join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestDBLogonOnOci)
#include "tst_UDBLogonOnOci.moc"
