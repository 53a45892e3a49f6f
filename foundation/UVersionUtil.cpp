#include "foundation/UVersionUtil.h"

#include "foundation/UFileUtil.h"

#include <QFileInfo>

namespace {
const QString UnknownVersion = QStringLiteral("x.x.x.x");
} // namespace

QString UVersionUtil::ProgramVersion() { return QStringLiteral(QUILLMERE_VERSION); }

bool UVersionUtil::IsProgramFile(const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
    const QString program = QFileInfo(UFileUtil::GetProgramFileName()).canonicalFilePath();
    return !program.isEmpty() && QFileInfo(fileName).canonicalFilePath() == program;
}

QString UVersionUtil::GetFileVersion(const QString &fileName)
{
    return IsProgramFile(fileName) ? ProgramVersion() : UnknownVersion;
}

QStringList UVersionUtil::SplitVersion(const QString &version)
{
    // Split at the points themselves, so parts of two or more digits stay whole.
    QStringList parts;
    qsizetype start = 0;
    while (parts.size() < 3) {
        const qsizetype point = version.indexOf(QLatin1Char('.'), start);
        if (point < 0)
            break;
        parts.append(version.mid(start, point - start));
        start = point + 1;
    }
    parts.append(version.mid(start));
    while (parts.size() < 4)
        parts.append(QString());
    for (QString &part : parts)
        if (part.isEmpty())
            part = QStringLiteral("x");
    return parts;
}

QString UVersionUtil::GetMajorMinorVersion(const QString &fileName)
{
    const QStringList parts = SplitVersion(GetFileVersion(fileName));
    return QStringLiteral("%1.%2").arg(parts.at(0), parts.at(1));
}
