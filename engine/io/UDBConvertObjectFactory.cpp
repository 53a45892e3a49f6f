/*
 * Every member method goes through GetDBKind, whose CheckConnection raises before anything is made
 * when SetConnection has not been called, so a reader or writer is never built on a null
 * connection. The static parser makers need no connection and take the kind directly.
 */
#include "engine/io/UDBConvertObjectFactory.h"

#include "database/UDBUtil.h"
#include "engine/io/UDBReadSettings.h"
#include "engine/io/UUniDBReader.h"
#include "engine/io/UUniDBWriter.h"
#include "foundation/UDateFormatParser.h"
#include "foundation/UException.h"
#include "foundation/URttiUtil.h"
#include "platform/dac/UDacConnection.h"

TDBConvertObjectFactory *SourceConvertObjectFactory = nullptr;
TDBConvertObjectFactory *TargetConvertObjectFactory = nullptr;

void TDBConvertObjectFactory::CheckConnection() const
{
    if (m_connection == nullptr)
        throw Exception(QStringLiteral("TDBConvertObjectFactory: no connection is set"));
}

QString TDBConvertObjectFactory::GetDBKind() const
{
    CheckConnection();
    return UDBUtil::GetDBType(m_connection->ProviderName);
}

int TDBConvertObjectFactory::ReaderFetchRows()
{
    const int rows = TDBReadSettings::ReadBuffer();
    // A setting of 0, a negative count or 70000 falls back to 50, while 100 passes through
    // unchanged.
    return rows >= 1 && rows <= 65535 ? rows : 50;
}

std::unique_ptr<TDBReader> TDBConvertObjectFactory::NewDataReader() const
{
    const QString kind = GetDBKind();
    // For "DB2" the class comes from the registry by the per-kind reader rule and is held as a
    // TUniDBReader, so it gets the same connection and fetch size as the plain reader below.
    std::unique_ptr<TUniDBReader> reader =
        kind == QLatin1String("DB2")
            ? TRttiUtil::CreateObject<TUniDBReader>(UDBUtil::GetDBClassName(kind, QStringLiteral("Reader")))
            : std::make_unique<TUniDBReader>();
    reader->SetConnection(m_connection);
    reader->SetFetchRows(ReaderFetchRows());
    return reader;
}

std::unique_ptr<TDBWriter> TDBConvertObjectFactory::NewDataWriter() const
{
    const QString kind = GetDBKind();
    std::unique_ptr<TDBWriter> writer =
        TRttiUtil::CreateObject<TDBWriter>(UDBUtil::GetDBClassName(kind, QStringLiteral("Writer")));
    // The connection is set through the writer's TUniDBWriter side, so the caller gets a writer
    // already bound to this factory's connection.
    TRttiUtil::Cast<TUniDBWriter>(writer.get())->SetConnection(m_connection);
    return writer;
}

std::unique_ptr<TDateFormatParser> TDBConvertObjectFactory::NewDateFormatParser(const QString &kind)
{
    std::unique_ptr<TDateFormatParser> parser = NewUninitializedDateFormatParser(kind);
    parser->Init();
    return parser;
}

std::unique_ptr<TDateFormatParser> TDBConvertObjectFactory::NewUninitializedDateFormatParser(const QString &kind)
{
    return TRttiUtil::CreateObject<TDateFormatParser>(UDBUtil::GetDBClassName(kind, QStringLiteral("DateFormatParser")));
}
