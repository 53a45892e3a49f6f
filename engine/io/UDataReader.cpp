#include "engine/io/UDataReader.h"

#include "engine/io/USafeFileName.h"
#include "foundation/UStringUtil.h"
#include "foundation/USystemUtil.h"

#include <QDir>

QString TDataReader::RowText() const { return RowTextOf(RowNo()); }

QString TDataReader::RowTextOf(int rowNo) { return QStringLiteral(" Row ") + QString::number(rowNo); }

QString TKeptRow::RowText() const { return TDataReader::RowTextOf(ReaderRowNo); }

void TDataReader::KeepRow(TKeptRow &row) const
{
    const int count = FieldCount();
    row.Texts.clear();
    row.Texts.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        row.Texts.push_back(Value(i));
}

QString TDataReader::KeptValue(const TKeptRow &row, int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= row.Texts.size())
        throw EArgumentError(QStringLiteral("Column index out of bounds (%1)").arg(index));
    return row.Texts[static_cast<std::size_t>(index)];
}

QString TDataReader::ShownValue(int index) const
{
    // A bytes cell's text holds one byte per character.
    if (CellKind(index) == TCellKind::Bytes)
        return UStringUtil::BytesToHex(Value(index).toLatin1());
    return Value(index);
}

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
