#include "UDataReader.h"

#include "USafeFileName.h"
#include "UStringUtil.h"
#include "USystemUtil.h"

#include <QDir>

QString TDataReader::RowText() const { return QStringLiteral(" Row ") + QString::number(RowNo()); }

QString TDataReader::Description() const
{
    return QStringLiteral("DataReader class ") + ClassName() + QStringLiteral("\r\n Desc: ") + SourceDescription();
}

TDBReader::TDBReader() : FieldNames(std::make_unique<TStringList>()) {}

QString TDBReader::SourceDescription() const
{
    if (Kind != QLatin1String("Table"))
        return QStringLiteral("From Query: ") + UStringUtil::Abbreviate(SqlText, 256, 40, 20);
    if (SchemaName.isEmpty())
        return QStringLiteral("From Table: ") + TableName;
    return QStringLiteral("From Table: ") + SchemaName + QLatin1Char('.') + TableName;
}

QString TDBReader::BadFileName() const
{
    const QString folder = USystemUtil::GetMyDocumentsDir() + QStringLiteral("/Quillmere");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + USafeFileName::FileNamePart(TableName.toLower()) + QStringLiteral("_bad.csv");
}

QString TDataWriter::FullDescription() const
{
    return QStringLiteral("DataWriter class ") + ClassName() + QStringLiteral("\r\n Desc: ") + Description();
}
