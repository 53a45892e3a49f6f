/*
 * Hands saving, loading, comparing and the destination text straight to the set's single
 * destination options object.
 */
#include "wizard/framework/U1ItemDestSetOptions.h"

#include "engine/model/UDestOptions.h"
#include "foundation/URttiUtil.h"

void T1ItemDestSetOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    DestOptions()->SaveToIni(ini, section);
}

void T1ItemDestSetOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    DestOptions()->LoadFromIni(ini, section);
    DestOptions()->AfterLoad();
}

bool T1ItemDestSetOptions::SameAs(const TDataConvertModel &other) const
{
    // The other model is cast to this set type, and then the two sets' destination options are
    // compared with each other.
    const auto *set = TRttiUtil::Cast<const T1ItemDestSetOptions>(&other);
    return DestOptions()->SameAs(*set->DestOptions());
}

QString T1ItemDestSetOptions::GetDestText() const
{
    return DestOptions()->GetDestText();
}
