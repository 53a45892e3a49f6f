#include "app/UOfficeVersionSolution.h"

#include "foundation/USystemUtil.h"

namespace {
const QString Accdb = QStringLiteral(".accdb");
} // namespace

bool TOfficeVersionSolution::Solve(const QString &message)
{
    Message = message;
    AppArch = USystemUtil::GetBuildArch();
    AccessArch = USystemUtil::GetAccessArch();
    AccessVersion = USystemUtil::GetAccessVersion();
    return Examine();
}

bool TOfficeVersionSolution::Examine()
{
    Solution.clear();
    Keyword.clear();
    const bool accdb = Message.contains(Accdb);
    if (!accdb && !Message.contains(QStringLiteral(".mdb")) &&
        !Message.contains(QStringLiteral("Cannot create ODBC alias")))
        return false;
    const bool x86Access = AccessArch == QLatin1String("x86");
    if (AppArch == QLatin1String("x64")) {
        if (accdb)
            return (IsOldAccess() || x86Access) && Engine();
        return (AccessVersion.isEmpty() || x86Access) && Arch();
    }
    return accdb && (AccessArch == QLatin1String("x64") || (x86Access && IsOldAccess())) && Engine();
}

bool TOfficeVersionSolution::IsOldAccess() const
{
    // "v14.0.7015 build 1000": the major version follows the "v"; Access 2007 is 12.
    if (AccessVersion.isEmpty())
        return true;
    const qsizetype point = AccessVersion.indexOf(QLatin1Char('.'));
    const QString major =
        AccessVersion.startsWith(QLatin1Char('v')) && point > 1 ? AccessVersion.mid(1, point - 1) : QString();
    return major.toInt() < 12;
}

bool TOfficeVersionSolution::Engine()
{
    Solution =
        QStringLiteral("If you can not open Office 2007 and above file (*.accdb, *.xlsx), please download "
                       "and install Microsoft Access Database Engine.");
    Keyword = EngineKeyword();
    return true;
}

bool TOfficeVersionSolution::Arch()
{
    Solution = QStringLiteral("Please reinstall Quillmere {ChangeToArch} version. ")
                   .replace(QStringLiteral("{ChangeToArch}"),
                            AppArch == QLatin1String("x64") ? QStringLiteral("x86") : QStringLiteral("x64"));
    Keyword = ArchKeyword();
    return true;
}
