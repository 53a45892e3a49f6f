/*
 * Builds the per-kind parts of a database by name. Each class function turns a kind into a class
 * name with UDBUtil::GetDBClassName and asks the class registry for it. The constructor ties one
 * logon to a dictionary and an SQL executor that share the logon's connection.
 */
#include "database/UDBObjectFactory.h"

#include "database/UDBDictionary.h"
#include "database/UDBHelper.h"
#include "database/UDBLogon.h"
#include "database/UDBLogonFormIntf.h"
#include "database/UDBLogonOption.h"
#include "database/UDBUtil.h"
#include "database/USqlExecutor.h"
#include "database/UTableCreator.h"
#include "foundation/URttiUtil.h"
#include "platform/dac/UDacConnection.h"

TDBObjectFactory *SourceDBObject = nullptr;
TDBObjectFactory *TargetDBObject = nullptr;

// The members are made in their declared order, so m_logon exists before the dictionary and the
// executor take its connection. If a later step raises, the members already made are destroyed.
// Destruction runs in reverse, freeing the executor and the dictionary before the logon.
TDBObjectFactory::TDBObjectFactory(const QString &kind)
    : m_name(kind), m_logon(CreateDBLogon(kind)), m_dictionary(CreateDBDictionary(*m_logon->GetConnection())),
      m_sqlExecutor(CreateSqlExecutor(*m_logon->GetConnection()))
{}

TDBObjectFactory::~TDBObjectFactory() = default;

QString TDBObjectFactory::GetName() const
{
    return m_name;
}

TDBDictionary *TDBObjectFactory::GetDBDictionary() const
{
    return m_dictionary.get();
}

TDBLogon *TDBObjectFactory::GetDBLogon() const
{
    return m_logon.get();
}

TSqlExecutor *TDBObjectFactory::GetSqlExecutor() const
{
    return m_sqlExecutor.get();
}

TDacConnection *TDBObjectFactory::GetConnection() const
{
    return m_logon->GetConnection();
}

std::unique_ptr<TDBDictionary> TDBObjectFactory::CreateDBDictionary(TDacConnection &connection)
{
    // The kind comes from the provider name: a connection whose ProviderName is "SQL Server" gives
    // "UMsSqlDBDictionary.TMsSqlDBDictionary". The helper is made from the same name.
    auto dictionary = TRttiUtil::CreateObject<TDBDictionary>(
        UDBUtil::GetDBClassName(connection.ProviderName, QStringLiteral("DBDictionary")));
    dictionary->Bind(&connection, CreateDBHelper(connection.ProviderName));
    return dictionary;
}

std::unique_ptr<TUniSqlExecutor> TDBObjectFactory::CreateSqlExecutor(TDacConnection &connection)
{
    auto executor = std::make_unique<TUniSqlExecutor>();
    executor->SetConnection(&connection);
    return executor;
}

std::unique_ptr<TDacConnection> TDBObjectFactory::CreateConnection(const QString &kind)
{
    auto connection = std::make_unique<TDacConnection>();
    connection->LoginPrompt = false;
    // The kind is normalised first, so "PostgreSQL" and "Postgres" both give the provider name
    // "PostgreSQL". Kinds outside the four mapped ones keep their normalised text.
    connection->ProviderName = UDBUtil::DBTypeToProviderName(UDBUtil::GetDBType(kind));
    return connection;
}

std::unique_ptr<TDBHelper> TDBObjectFactory::CreateDBHelper(const QString &kind)
{
    return TRttiUtil::CreateObject<TDBHelper>(UDBUtil::GetDBClassName(kind, QStringLiteral("DBHelper")));
}

std::unique_ptr<IDBLogonForm> TDBObjectFactory::CreateLogonForm(const QString &kind)
{
    QObject *component =
        TRttiUtil::CreateComponent(UDBUtil::GetDBClassName(kind, QStringLiteral("LogonForm")), nullptr);
    // The registry hands back a component made without a parent. One that does not implement
    // IDBLogonForm is deleted here before the cast error names its actual class.
    auto *form = dynamic_cast<IDBLogonForm *>(component);
    if (form == nullptr) {
        const QString actual = QString::fromLatin1(component->metaObject()->className());
        delete component;
        throw EInvalidCast(
            TRttiUtil::CastErrorText(QStringLiteral("TComponent"), QStringLiteral("TDBLogonForm"), actual));
    }
    return std::unique_ptr<IDBLogonForm>(form);
}

std::unique_ptr<TDBLogonOption> TDBObjectFactory::CreateDBLogonOption(const QString &kind)
{
    return TRttiUtil::CreateObject<TDBLogonOption>(
        UDBUtil::GetDBClassName(kind, QStringLiteral("DBLogonOption")));
}

std::unique_ptr<TDBLogon> TDBObjectFactory::CreateDBLogon(const QString &kind)
{
    return std::make_unique<TDBLogon>(kind);
}

std::unique_ptr<TTableCreator> TDBObjectFactory::CreateTableCreator(const QString &kind)
{
    return TRttiUtil::CreateObject<TTableCreator>(
        UDBUtil::GetDBClassName(kind, QStringLiteral("TableCreator")));
}
