#include "app/forms/UAppSettings.h"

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

// The Boolean texts the platform writes and reads: "-1" or any other integer than 0 is
// true, as are "true" in any case; "0" and "false" are false.
bool ReadBoolText(const QString &text, bool &value)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        value = true;
        return true;
    }
    if (trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        value = false;
        return true;
    }
    bool isNumber = false;
    const int number = trimmed.toInt(&isNumber);
    if (!isNumber)
        return false;
    value = number != 0;
    return true;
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
    State().Loaded = true;
    State().ShowLaunch = show;
}

void TAppSettings::Load()
{
    bool notShow = false;
    if (!ReadBoolText(TRegistryFacade::ReadString(RegistryKey(), NotShowLaunchName()), notShow))
        notShow = false;
    State().ShowLaunch = !notShow;
    State().Loaded = true;
}

void TAppSettings::Save()
{
    TRegistryFacade::WriteString(RegistryKey(), NotShowLaunchName(),
                                 ShowLaunch() ? QStringLiteral("0") : QStringLiteral("-1"));
}
