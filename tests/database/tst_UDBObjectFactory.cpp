// The database object of a kind and the class functions that make the per-kind parts.

#include "database/UDBDictionary.h"
#include "database/UDBHelper.h"
#include "database/UDBLogon.h"
#include "database/UDBLogonOption.h"
#include "database/UDBObjectFactory.h"
#include "database/UDatabaseClassInit.h"
#include "database/USqlExecutor.h"
#include "foundation/UException.h"
#include "foundation/URttiUtil.h"
#include "platform/dac/UDacConnection.h"
#include "platform/sqlite/SQLiteUniProvider.h"
#include "tests/database/TFakeLogonForm.h"
#include "tests/testkind/UTestKind.h"

#include <QTest>

// TDBObjectFactory builds every per-kind part from a single kind name, and its static Create
// functions make one part at a time from a kind or a connection.
class TestDBObjectFactory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Registered once for every test: the SQLite provider, the classes of the test kind and
        // the database classes.
        TSQLiteUniProvider::Register();
        UTestKind::RegisterDatabaseClasses();
        UDatabaseClassInit::RegisterClasses();
    }

    void createsTheObjectOfAKind()
    {
        TDBObjectFactory object(QStringLiteral("Sqlite"));
        QCOMPARE(object.GetName(), QStringLiteral("Sqlite"));
        TDacConnection *connection = object.GetConnection();
        QVERIFY(connection != nullptr);
        // The factory and its logon return the same connection; the dictionary and the executor
        // below use it as well.
        QCOMPARE(connection, object.GetDBLogon()->GetConnection());
        // The kind "Sqlite" maps to the provider name "SQLite", which differs from it in case.
        QCOMPARE(connection->ProviderName, QStringLiteral("SQLite"));
        QVERIFY(!connection->LoginPrompt);
        QCOMPARE(object.GetDBDictionary()->ClassName(), QStringLiteral("TSqliteDBDictionary"));
        QCOMPARE(object.GetDBDictionary()->Connection(), connection);
        QCOMPARE(object.GetDBDictionary()->DBHelper()->ClassName(), QStringLiteral("TSqliteDBHelper"));
        // Cast checks the real type of the executor before Connection is read.
        auto *executor = TRttiUtil::Cast<TUniSqlExecutor>(object.GetSqlExecutor());
        QCOMPARE(executor->Connection(), connection);
        QCOMPARE(object.GetDBLogon()->GetDBLogonOption()->ClassName(),
                 QStringLiteral("TSqliteDBLogonOption"));
        // Building the object never connects.
        QVERIFY(!connection->Connected());
    }

    void oracleParts()
    {
        TDBObjectFactory object(QStringLiteral("Oracle"));
        QCOMPARE(object.GetName(), QStringLiteral("Oracle"));
        QCOMPARE(object.GetConnection()->ProviderName, QStringLiteral("Oracle"));
        QCOMPARE(object.GetDBDictionary()->ClassName(), QStringLiteral("TOracleDBDictionary"));
        QCOMPARE(object.GetDBLogon()->GetDBLogonOption()->ClassName(),
                 QStringLiteral("TOracleDBLogonOption"));

        // A bare connection with only a provider name is enough for CreateDBDictionary to choose
        // the Oracle dictionary and its dialect helper.
        TDacConnection connection;
        connection.ProviderName = QStringLiteral("Oracle");
        std::unique_ptr<TDBDictionary> dictionary = TDBObjectFactory::CreateDBDictionary(connection);
        QCOMPARE(dictionary->ClassName(), QStringLiteral("TOracleDBDictionary"));
        QCOMPARE(dictionary->DBHelper()->ClassName(), QStringLiteral("TOracleDBHelper"));
        QCOMPARE(TDBObjectFactory::CreateDBLogonOption(QStringLiteral("Oracle"))->ClassName(),
                 QStringLiteral("TOracleDBLogonOption"));
        // CreateConnection hands back a connection owned by the caller, with the provider already
        // set.
        std::unique_ptr<TDacConnection> made = TDBObjectFactory::CreateConnection(QStringLiteral("Oracle"));
        QCOMPARE(made->ProviderName, QStringLiteral("Oracle"));
    }

    void unknownKindsRaiseTheRegistryError_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("className");
        // The kind is put into both the unit and the class name, so an empty kind leaves the plain
        // base names, and "Mysql" gives "UMysqlDBHelper.TMysqlDBHelper".
        QTest::newRow("empty") << ""
                               << "UDBHelper.TDBHelper";
        QTest::newRow("no classes") << "Mysql"
                                    << "UMysqlDBHelper.TMysqlDBHelper";
    }
    void unknownKindsRaiseTheRegistryError()
    {
        QFETCH(QString, kind);
        QFETCH(QString, className);
        try {
            // If this call returns instead of throwing, the test fails.
            TDBObjectFactory::CreateDBHelper(kind);
            QFAIL("an unknown kind made a dialect");
        } catch (const Exception &error) {
            QCOMPARE(error.Message(), QStringLiteral("Can not find class type: ") + className);
        }
        try {
            TDBObjectFactory object(kind);
            QFAIL("an unknown kind made a database object");
        } catch (const Exception &error) {
            // Only the prefix is compared, since the test leaves open which part of the object
            // fails first.
            QVERIFY(error.Message().startsWith(QStringLiteral("Can not find class type: ")));
        }
    }

    void wrongClassUnderAPartNameIsACastError()
    {
        // A dialect registered where a logon option is expected.
        TRttiUtil::RegisterObjectFactory(QStringLiteral("UPostgresDBLogonOption.TPostgresDBLogonOption"), [] {
            // release passes the new object to whoever called the factory; CreateDBLogonOption
            // then finds that its real type is a dialect.
            return TRttiUtil::CreateObject(QStringLiteral("USqliteDBHelper.TSqliteDBHelper")).release();
        });
        QVERIFY_THROWS_EXCEPTION(EInvalidCast,
                                 TDBObjectFactory::CreateDBLogonOption(QStringLiteral("Postgres")));
    }

    void logonFormComesFromTheFormsLibrary()
    {
        TDBObjectFactory object(QStringLiteral("Sqlite"));
        TDBLogon *logon = object.GetDBLogon();
        // No forms library: no form, and a clear error for whoever asks.
        try {
            // With no form class registered, the registry error names the class that GetLogonForm
            // looked for.
            logon->GetLogonForm();
            QFAIL("a form appeared without a forms library");
        } catch (const Exception &error) {
            QCOMPARE(error.Message(),
                     QStringLiteral("Can not find class type: USqliteLogonForm.TSqliteLogonForm"));
        }

        TFakeLogonForm::RegisterFor(QStringLiteral("USqliteLogonForm.TSqliteLogonForm"));
        // The counter is shared by every fake form, so the test compares against its value before
        // the call.
        const int created = TFakeLogonForm::Created;
        auto *form = dynamic_cast<TFakeLogonForm *>(logon->GetLogonForm());
        QVERIFY(form != nullptr);
        QCOMPARE(form->Connection(), logon->GetConnection());
        QCOMPARE(form->DBLogonOption(), logon->GetDBLogonOption());
        QCOMPARE(form->SSHConnection(), logon->GetSSHConnection());
        // A second GetLogonForm returns the same form, and the counter below shows that only one
        // was created.
        QCOMPARE(static_cast<IDBLogonForm *>(form), logon->GetLogonForm());
        QCOMPARE(TFakeLogonForm::Created, created + 1);
        // The fake counts how often its connection changes; after it is wired to the logon it has
        // seen two.
        QCOMPARE(form->ConnectionChanges, 2);

        // A component that is no logon form is refused and freed.
        TRttiUtil::RegisterComponentFactory(QStringLiteral("UAccessLogonForm.TAccessLogonForm"),
                                            [](QObject *owner) { return new QObject(owner); });
        // The Access factory yields a plain QObject, so CreateLogonForm raises EInvalidCast.
        QVERIFY_THROWS_EXCEPTION(EInvalidCast, TDBObjectFactory::CreateLogonForm(QStringLiteral("Access")));
    }

    void formIsFreedWithItsLogon()
    {
        // Registered again so that this test does not depend on running after the previous one.
        TFakeLogonForm::RegisterFor(QStringLiteral("USqliteLogonForm.TSqliteLogonForm"));
        const int destroyed = TFakeLogonForm::Destroyed;
        {
            TDBObjectFactory object(QStringLiteral("Sqlite"));
            object.GetDBLogon()->GetLogonForm();
        }
        // Freeing the object at the end of the block also freed the form it made, exactly once.
        QCOMPARE(TFakeLogonForm::Destroyed, destroyed + 1);
    }
};

QTEST_GUILESS_MAIN(TestDBObjectFactory)
#include "tst_UDBObjectFactory.moc"
