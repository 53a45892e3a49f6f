#pragma once
// Hints for errors that come from a missing or mismatched Microsoft Access engine: an Office
// 2007+ file (*.accdb) needs the Access Database Engine, and a driver of the other bitness
// cannot be loaded. The exception report shows the hint and sends its keyword.

#include <QString>

class TOfficeVersionSolution
{
public:
    static QString EngineKeyword() { return QStringLiteral("office_engine"); }
    static QString ArchKeyword() { return QStringLiteral("arch"); }

    // Fills the facts of this machine, then Examine; true when a hint applies.
    bool Solve(const QString &message);
    // The rules on the facts as they are set.
    bool Examine();

    QString Message;
    QString AppArch;
    QString AccessArch;
    QString AccessVersion;
    QString Solution;
    QString Keyword;

private:
    bool IsOldAccess() const;
    bool Engine();
    bool Arch();
};
