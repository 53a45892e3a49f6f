#include "UDBConvertObjectFactory.h"

#include "UDBReadSettings.h"
#include "UDBUtil.h"
#include "UDacConnection.h"
#include "UDateFormatParser.h"
#include "UException.h"
#include "URttiUtil.h"
#include "UUniDBReader.h"
#include "UUniDBWriter.h"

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
    return rows >= 1 && rows <= 65535 ? rows : 50;
}

std::unique_ptr<TDBReader> TDBConvertObjectFactory::NewDataReader() const
{
    const QString kind = GetDBKind();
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
    TRttiUtil::Cast<TUniDBWriter>(writer.get())->SetConnection(m_connection);
    return writer;
}

std::unique_ptr<TDateFormatParser> TDBConvertObjectFactory::NewDateFormatParser(const QString &kind)
{
    return TDateFormatParser::CreateByClassName(
        UDBUtil::GetDBClassName(kind, QStringLiteral("DateFormatParser")));
}
