/*
 * Hands saving, loading, comparing and the source text straight to the set's single source options
 * object.
 */
#include "wizard/framework/U1ItemSourceSetOptions.h"

#include "engine/model/USourceOptions.h"
#include "foundation/URttiUtil.h"

void T1ItemSourceSetOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    SourceOptions()->SaveToIni(ini, section);
}

void T1ItemSourceSetOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    SourceOptions()->LoadFromIni(ini, section);
    SourceOptions()->AfterLoad();
}

bool T1ItemSourceSetOptions::SameAs(const TDataConvertModel &other) const
{
    // The other model is cast to this set type, and then the two sets' source options are compared
    // with each other, not the sets themselves.
    const auto *set = TRttiUtil::Cast<const T1ItemSourceSetOptions>(&other);
    return SourceOptions()->SameAs(*set->SourceOptions());
}

QString T1ItemSourceSetOptions::GetSourceText() const
{
    return SourceOptions()->GetSourceText();
}
