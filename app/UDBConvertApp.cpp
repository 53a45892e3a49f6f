/*
 * Derives the source and target database kinds from the program's name, read as a product code. It
 * then creates one database object and one convert factory for each side, without connecting them,
 * and publishes them through process-wide references. CreateDatabases runs from the base class's
 * Init, so the kinds are set before any object is built. FreeDatabases clears the references
 * before it frees the objects. The command-line path lends the same objects to a processor, and
 * the info methods read server versions only from connected databases.
 */
#include "app/UDBConvertApp.h"

#include "app/cmdline/UDBConvertCmdLineProcessor.h"
#include "database/UDBLogon.h"
#include "database/UDBObjectFactory.h"
#include "database/UDBUtil.h"
#include "engine/io/UDBConvertObjectFactory.h"
#include "foundation/UException.h"
#include "foundation/URttiUtil.h"
#include "platform/dac/UDacConnection.h"

#include <QCoreApplication>

namespace {
const QString LineBreak = QStringLiteral("\r\n");

// Guards against both a missing database object and one not yet logged on, so the info methods
// never ask an unconnected server for its version.
bool IsConnected(const TDBObjectFactory *database)
{
    return database != nullptr && database->GetConnection()->Connected();
}
} // namespace

TDBConvertApp::TDBConvertApp() = default;

TDBConvertApp::~TDBConvertApp()
{
    // The factory goes before the databases. The qualified call reaches this class's
    // FreeDatabases, because a destructor cannot dispatch to a subclass's override.
    FreeSessionObjectFactory();
    TDBConvertApp::FreeDatabases();
}

TDBConvertApp *TDBConvertApp::GetDBConvertApp()
{
    if (Singleton() == nullptr)
        throw Exception(QStringLiteral("TDBConvertApp not create."));
    return TRttiUtil::Cast<TDBConvertApp>(Singleton());
}

QString TDBConvertApp::SourceKindOfProductCode(const QString &productCode)
{
    // Splits at the first "To": for "OraToMySQL", left(3) gives "Ora" and mid(5) gives "MySQL",
    // each mapped by AbbrToDBType. A code without "To" gives an empty kind on both sides.
    const qsizetype to = productCode.indexOf(QStringLiteral("To"));
    return to < 0 ? QString() : UDBUtil::AbbrToDBType(productCode.left(to));
}

QString TDBConvertApp::DestKindOfProductCode(const QString &productCode)
{
    const qsizetype to = productCode.indexOf(QStringLiteral("To"));
    return to < 0 ? QString() : UDBUtil::AbbrToDBType(productCode.mid(to + 2));
}

void TDBConvertApp::InitSourceDBKind()
{
    m_sourceDBKind = SourceKindOfProductCode(AppName());
}

void TDBConvertApp::InitDestDBKind()
{
    m_destDBKind = DestKindOfProductCode(AppName());
}

void TDBConvertApp::CreateDatabases()
{
    // The kinds must be known before the objects are made. An empty kind leaves that side without
    // a database object.
    InitSourceDBKind();
    InitDestDBKind();
    if (!m_sourceDBKind.isEmpty())
        m_sourceDB = std::make_unique<TDBObjectFactory>(m_sourceDBKind);
    // When the target shares the source, m_ownedTargetDB stays empty, so the one object is freed
    // only once.
    if (SharesSourceDB()) {
        m_targetDB = m_sourceDB.get();
    } else if (!m_destDBKind.isEmpty()) {
        m_ownedTargetDB = std::make_unique<TDBObjectFactory>(m_destDBKind);
        m_targetDB = m_ownedTargetDB.get();
    }
    // Both convert factories are always made, but each gets a connection only on a side that has a
    // database.
    m_sourceConvertFactory = std::make_unique<TDBConvertObjectFactory>();
    m_targetConvertFactory = std::make_unique<TDBConvertObjectFactory>();
    if (m_sourceDB)
        m_sourceConvertFactory->SetConnection(m_sourceDB->GetConnection());
    if (m_targetDB != nullptr)
        m_targetConvertFactory->SetConnection(m_targetDB->GetConnection());
    // The process-wide references are set only after every object exists.
    SourceDBObject = m_sourceDB.get();
    TargetDBObject = m_targetDB;
    SourceConvertObjectFactory = m_sourceConvertFactory.get();
    TargetConvertObjectFactory = m_targetConvertFactory.get();
}

void TDBConvertApp::FreeDatabases()
{
    // The references go first, so nothing reaches an object while it ends.
    SourceDBObject = nullptr;
    TargetDBObject = nullptr;
    SourceConvertObjectFactory = nullptr;
    TargetConvertObjectFactory = nullptr;
    // m_targetDB is cleared before m_ownedTargetDB is reset, so it never points at a freed object.
    // In the shared case it pointed at the source, which is freed next.
    m_targetDB = nullptr;
    m_ownedTargetDB.reset();
    m_sourceDB.reset();
    m_sourceConvertFactory.reset();
    m_targetConvertFactory.reset();
}

TDBLogonOption *TDBConvertApp::GetSourceLogonOption() const
{
    // Answers nullptr when that side has no database object; the report's password collection
    // skips such an option.
    return m_sourceDB ? m_sourceDB->GetDBLogon()->GetDBLogonOption() : nullptr;
}

TDBLogonOption *TDBConvertApp::GetTargetLogonOption() const
{
    return m_targetDB != nullptr ? m_targetDB->GetDBLogon()->GetDBLogonOption() : nullptr;
}

bool TDBConvertApp::RunCommandLine()
{
    TDBConvertCmdLineProcessor processor;
    // Everything after the program path goes to the processor. It gets borrowed pointers, which
    // this object keeps owning.
    processor.SetArguments(QCoreApplication::arguments().mid(1));
    processor.SetSourceDB(m_sourceDB.get());
    processor.SetTargetDB(m_targetDB);
    processor.SetSourceConvertFactory(m_sourceConvertFactory.get());
    processor.SetTargetConvertFactory(m_targetConvertFactory.get());
    processor.SetSessionObjectFactory(GetSessionObjectFactory());
    return processor.Run();
}

QString TDBConvertApp::GetSystemInfo() const
{
    QString info = TConvertApp::GetSystemInfo();
    // Each side adds its line only while connected. A shared target therefore adds a "Dest DB
    // Version" line naming the same server.
    if (IsConnected(m_sourceDB.get()))
        info +=
            LineBreak + QStringLiteral("Source DB Version: ") + m_sourceDB->GetConnection()->ServerVersion();
    if (IsConnected(m_targetDB))
        info +=
            LineBreak + QStringLiteral("Dest DB Version: ") + m_targetDB->GetConnection()->ServerVersion();
    return info;
}

QString TDBConvertApp::DBInfo(const TDBObjectFactory *database)
{
    if (!IsConnected(database))
        return QString();
    return QStringLiteral("DB Type: ") + database->GetName() + LineBreak + QStringLiteral("Version: ") +
           database->GetConnection()->ServerVersion();
}

QString TDBConvertApp::GetSourceDBInfo() const
{
    return DBInfo(m_sourceDB.get());
}

QString TDBConvertApp::GetDestDBInfo() const
{
    return DBInfo(m_targetDB);
}
