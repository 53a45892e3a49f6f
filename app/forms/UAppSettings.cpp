/*
 * Holds the launch switch in one process-wide state, read lazily from the registry and written
 * back only by Save.
 */
#include "app/forms/UAppSettings.h"

#include "foundation/UBoolText.h"
#include "foundation/URegistryUtil.h"

namespace {
struct TState
{
    bool Loaded = false;
    bool ShowLaunch = true;
};

TState &State()
{
    static TState state;
    return state;
}

} // namespace

bool TAppSettings::ShowLaunch()
{
    if (!State().Loaded)
        Load();
    return State().ShowLaunch;
}

void TAppSettings::SetShowLaunch(bool show)
{
    // Marking the state loaded keeps a later ShowLaunch from replacing the value set here with the
    // stored one.
    State().Loaded = true;
    State().ShowLaunch = show;
}

void TAppSettings::Load()
{
    bool notShow = false;
    if (!UBoolText::TryRead(TRegistryFacade::ReadString(RegistryKey(), NotShowLaunchName()), notShow))
        notShow = false;
    State().ShowLaunch = !notShow;
    State().Loaded = true;
}

void TAppSettings::Save()
{
    // A true ShowLaunch is stored as "0" (not hidden), and false as "-1".
    TRegistryFacade::WriteString(RegistryKey(), NotShowLaunchName(),
                                 ShowLaunch() ? QStringLiteral("0") : QStringLiteral("-1"));
}
