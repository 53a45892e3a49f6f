#pragma once
// The program's per-user switches of the window: whether the start dialog appears when the
// main window is first shown. Kept in the registry as "NotShowLaunch", the negation, written
// "-1" or "0", so a store without the value shows the dialog.

#include <QString>

class TAppSettings
{
public:
    static QString RegistryKey() { return QStringLiteral("Software\\Larkspan\\Quillmere"); }
    static QString NotShowLaunchName() { return QStringLiteral("NotShowLaunch"); }

    // Read from the registry on first use.
    static bool ShowLaunch();
    static void SetShowLaunch(bool show);
    // ShowLaunch := not the stored value; a missing value or one that is no Boolean text
    // counts as false.
    static void Load();
    static void Save();
};
