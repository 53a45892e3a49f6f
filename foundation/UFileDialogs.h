#pragma once
// Every file and folder choice goes through here, as messages go through UUserDialogs: the
// window path installs Qt's dialogs, tests install scripted names, and with nothing installed
// (the command line) every choice reads as cancelled, so an unattended run never waits.

#include <QString>

class IFileDialogs
{
public:
    virtual ~IFileDialogs() = default;
    // Each answers the chosen path, or an empty string when the person cancelled.
    virtual QString OpenFileName(const QString &caption, const QString &dir, const QString &filter) = 0;
    virtual QString SaveFileName(const QString &caption, const QString &dir, const QString &filter) = 0;
    virtual QString ExistingDirectory(const QString &caption, const QString &dir) = 0;
};

namespace UFileDialogs {
// Not owned; nullptr restores the unattended behaviour.
void Install(IFileDialogs *dialogs);
IFileDialogs *Installed();
QString OpenFileName(const QString &caption, const QString &dir = {}, const QString &filter = {});
QString SaveFileName(const QString &caption, const QString &dir = {}, const QString &filter = {});
QString ExistingDirectory(const QString &caption, const QString &dir = {});
} // namespace UFileDialogs
