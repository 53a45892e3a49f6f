/*
 * The file-name column sits right after the columns read from the file. With three ColumnNames and
 * AddFileNameColumn on, FieldCount is 4 and index 3 answers "FileName" and the file's name, while
 * indexes 0 to 2 go to GetFileValue.
 */
#include "engine/io/UFileReader.h"

#include <QFileInfo>

namespace {
const QString FileNameColumn = QStringLiteral("FileName");
} // namespace

TFileReader::TFileReader() : ColumnNames(std::make_unique<TStringList>()) {}

TFileReader::~TFileReader() = default;

bool TFileReader::IsFileNameColumn(int index) const
{
    return AddFileNameColumn && index == ColumnNames->Count();
}

int TFileReader::FieldCount() const
{
    return ColumnNames->Count() + (AddFileNameColumn ? 1 : 0);
}

QString TFileReader::FieldName(int index) const
{
    if (IsFileNameColumn(index))
        return FileNameColumn;
    return (*ColumnNames)[index];
}

QString TFileReader::Value(int index) const
{
    if (!IsFileNameColumn(index))
        return GetFileValue(index);
    const QFileInfo info(FileName);
    // completeBaseName drops only the last extension: "a.b.csv" gives "a.b".
    return FileNameWithoutExt ? info.completeBaseName() : info.fileName();
}

QString TFileReader::SourceDescription() const
{
    return QStringLiteral("From File: ") + FileName;
}

QString TFileReader::BadFileName() const
{
    const QFileInfo info(FileName);
    const QString extension = info.suffix().toLower();
    const bool tabular = extension == QLatin1String("txt") || extension == QLatin1String("xls") ||
                         extension == QLatin1String("xlsx");
    QString stem = FileName;
    if (!info.suffix().isEmpty())
        stem.chop(info.suffix().size() + 1);
    return stem + QStringLiteral("_bad") + (tabular ? QStringLiteral(".csv") : QStringLiteral(".txt"));
}
