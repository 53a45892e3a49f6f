#include "engine/io/UBlobFileLayout.h"

#include <QDir>

namespace {
QString EightDigits(int number)
{
    return QString::asprintf("%.8d", number);
}
} // namespace

QString TBlobFileLayout::GroupFolder(int rowNumber) const
{
    // A count below 1 would divide by zero; one file per folder is the nearest sense.
    const int filesPerFolder = FolderFileCount < 1 ? 1 : FolderFileCount;
    return FolderRoot + QLatin1Char('/') + EightDigits(rowNumber / filesPerFolder);
}

QString TBlobFileLayout::GetFilePath(int rowNumber) const
{
    return GroupFolder(rowNumber) + QLatin1Char('/') + EightDigits(rowNumber);
}

void TBlobFileLayout::EnsureFolder(int rowNumber) const
{
    QDir dir;
    if (!dir.exists(FolderRoot))
        dir.mkdir(FolderRoot);
    const QString group = GroupFolder(rowNumber);
    if (!dir.exists(group))
        dir.mkdir(group);
}
