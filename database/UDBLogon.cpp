/*
 * Owns one database kind's connection, provider, SSH tunnel, logon option and lazily made logon
 * form, and runs logons through the option. A logon loads the option from an ini section or from
 * arguments, applies it to the connection and tunnel, opens the tunnel when asked, connects, and
 * then calls the option's AfterConnect. Each logon first closes whatever was open without raising.
 * Teardown disconnects while the tunnel object still exists and frees the connection last, after
 * the objects given pointers to it.
 */
#include "database/UDBLogon.h"

#include "database/UDBHelper.h"
#include "database/UDBLogonFormIntf.h"
#include "database/UDBLogonOption.h"
#include "database/UDBObjectFactory.h"
#include "database/UDBUtil.h"
#include "database/USSHConnection.h"
#include "foundation/UAppServices.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/URttiUtil.h"
#include "foundation/UUserDialogs.h"
#include "platform/dac/UDacConnection.h"
#include "platform/dac/UDacProvider.h"
#include "platform/dac/UDacQuery.h"

#include <QScopeGuard>

namespace {
// The provider class of a kind: "Oracle" gives OracleUniProvider.TOracleUniProvider.
QString ProviderClassName(const QString &kind)
{
    // Kind names that GetDBType spells differently from the provider classes are remapped; any
    // other name is used as it is. Unit and class share the stem, so "Postgres" gives
    // PostgreSQLUniProvider.TPostgreSQLUniProvider.
    QString name = UDBUtil::GetDBType(kind);
    if (name == QLatin1String("Postgres"))
        name = QStringLiteral("PostgreSQL");
    else if (name == QLatin1String("Mysql"))
        name = QStringLiteral("MySQL");
    else if (name == QLatin1String("MsSql"))
        name = QStringLiteral("SQLServer");
    else if (name == QLatin1String("Sqlite"))
        name = QStringLiteral("SQLite");
    const QString stem = name + QStringLiteral("UniProvider");
    return stem + QStringLiteral(".T") + stem;
}

void DisconnectQuietly(TDacConnection &connection)
{
    try {
        connection.Disconnect();
    } catch (const Exception &error) {
        // A connection that broke underneath may fail to say goodbye; it is gone either way.
        TLog::Global()->Debug(QStringLiteral("TDBLogon: disconnect failed: ") + error.Message());
    }
}
} // namespace

TDBLogon::TDBLogon(const QString &kind)
    : m_kind(kind), m_provider(TRttiUtil::CreateObject<TDacProvider>(ProviderClassName(kind))),
      m_sshConnection(std::make_unique<TSSHConnection>()),
      m_logonOption(TDBObjectFactory::CreateDBLogonOption(kind)),
      m_connection(TDBObjectFactory::CreateConnection(kind))
{
    // The option prepares the fresh connection before any form or logon sees it; the base option's
    // hook does nothing.
    m_logonOption->InitConnection(*m_connection);
}

TDBLogon::~TDBLogon()
{
    // The form goes first because it was handed plain pointers to the tunnel, option and
    // connection freed below.
    m_logonForm.reset();
    m_logonOption.reset();
    // The connection says goodbye while its tunnel still carries it.
    DisconnectQuietly(*m_connection);
    m_sshConnection.reset();
    m_provider.reset();
    m_connection.reset();
}

IDBLogonForm *TDBLogon::GetLogonForm()
{
    // Created once, so the tunnel and option are handed over only on creation.
    if (!m_logonForm) {
        m_logonForm = TDBObjectFactory::CreateLogonForm(m_kind);
        m_logonForm->SetSSHConnection(m_sshConnection.get());
        m_logonForm->SetDBLogonOption(m_logonOption.get());
    }
    // The connection is handed over on every call, not only on creation, so each call makes the
    // form reload its lists.
    m_logonForm->SetConnection(m_connection.get());
    return m_logonForm.get();
}

void TDBLogon::OpenTunnel(const TDBLogonOption &option, TDacConnection &connection, TSSHConnection &tunnel)
{
    // Order matters: the destination port is read from the connection before
    // PointConnectionAtTunnel overwrites Port with the local port.
    tunnel.DestPort = option.GetTunnelDestPort(connection);
    tunnel.Open();
    option.PointConnectionAtTunnel(connection, tunnel.LocalPort);
}

bool TDBLogon::LoginFromIni(const QString &fileName, const QString &section)
{
    // Closing quietly keeps a broken earlier logon from blocking the new one.
    CloseQuietly();
    m_logonOption->LoadFromIniFile(fileName, section);
    m_logonOption->ApplyTo(*m_connection, m_sshConnection.get());
    // Built after ApplyTo, so the message names the database from the new section.
    QString failure = QStringLiteral("Can not via ini login database ") + m_connection->Database;
    // An empty name points nowhere: the message says where the name was looked for.
    if (m_connection->Database.trimmed().isEmpty())
        failure += QStringLiteral(". The section \"%1\" of %2 holds no database").arg(section, fileName);
    if (m_logonOption->UseSSH) {
        try {
            // Opened before Connect, because the connection now targets the tunnel's local end. If
            // opening fails, Connect is never attempted.
            OpenTunnel(*m_logonOption, *m_connection, *m_sshConnection);
        } catch (const Exception &error) {
            throw EDatabaseError(failure + QStringLiteral(". At SSH connect: ") + error.Message());
        }
    }
    try {
        m_connection->Connect();
    } catch (const Exception &error) {
        m_sshConnection->Close();
        throw EDatabaseError(failure + QStringLiteral(". ") + error.Message());
    }
    // The state is read before AfterConnect runs, and AfterConnect runs even when the connection
    // reports itself not connected.
    const bool connected = m_connection->Connected();
    m_logonOption->AfterConnect(*m_connection);
    return connected;
}

bool TDBLogon::LoginFromParams(const TStringList &params)
{
    CloseQuietly();
    m_logonOption->LoadFromParams(params);
    // The SSH settings are still copied into the tunnel object, but nothing opens it on this path.
    m_logonOption->ApplyTo(*m_connection, m_sshConnection.get());
    try {
        m_connection->Connect();
    } catch (const Exception &error) {
        throw EDatabaseError(QStringLiteral("Can not via cmd login database ") + m_connection->Database +
                             QStringLiteral(". ") + error.Message());
    }
    const bool connected = m_connection->Connected();
    m_logonOption->AfterConnect(*m_connection);
    return connected;
}

void TDBLogon::Logoff()
{
    // A statement still at work keeps the connection, and the tunnel under it.
    m_connection->CheckNotBusy();
    // The tunnel closes even when the database does not let go.
    const auto closeTunnel = qScopeGuard([this] { m_sshConnection->Close(); });
    m_connection->Disconnect();
}

void TDBLogon::CloseQuietly()
{
    // Disconnect comes before the tunnel closes, as in the destructor, so the goodbye can still
    // travel through the tunnel.
    DisconnectQuietly(*m_connection);
    m_sshConnection->Close();
}

bool TDBLogon::IsConnected() const
{
    return m_connection->Connected();
}

bool TDBLogon::CheckConnection()
{
    try {
        QString testSql;
        {
            // A fresh dialect made from the connection's provider name, freed at the end of this
            // block once its test text is read.
            const std::unique_ptr<TDBHelper> helper =
                TDBObjectFactory::CreateDBHelper(m_connection->ProviderName);
            testSql = helper->GetTestSql();
        }
        bool working = false;
        if (testSql.isEmpty()) {
            // Without a test statement, this falls back on the connection's own flag, which may
            // still report a dropped connection as connected.
            working = m_connection->Connected();
        } else {
            try {
                // Successfully opening the query is the test; any Exception means not working and
                // is only logged at debug level.
                TDacQuery query(m_connection.get());
                query.SetSQL(testSql);
                query.Open();
                working = true;
            } catch (const Exception &error) {
                TLog::Global()->Debug(QStringLiteral("TDBLogon.CheckConnection: ") + error.Message());
            }
        }
        if (!working) {
            // A connection the server dropped still counts itself connected.
            DisconnectQuietly(*m_connection);
            // A failed reconnect raises into the outer catch, so it reaches the user or the log
            // instead of the caller.
            m_connection->Connect();
        }
    } catch (const Exception &error) {
        if (UAppServices::IsGUI())
            UUserDialogs::ShowMessage(error.Message(), mtError);
        else
            TLog::Global()->Error(QStringLiteral("TDBLogon.CheckConnection: ") + error.Message());
    }
    // The answer is the state after any reconnect, so a failed reconnect gives false.
    return m_connection->Connected();
}

QString TDBLogon::GetConnectionText() const
{
    return m_logonOption->GetConnectionText(*m_connection);
}
