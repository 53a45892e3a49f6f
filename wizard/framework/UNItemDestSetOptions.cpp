/*
 * Forwards storage, comparison, load checks and per-item setup of an N-item destination set to its
 * container options. Init must create the container first, and every forwarding call raises an
 * exception until then.
 */
#include "wizard/framework/UNItemDestSetOptions.h"

#include "engine/model/UConvertSessionObjectFactory.h"
#include "engine/model/UDestOptions.h"
#include "foundation/UException.h"
#include "foundation/URttiUtil.h"
#include "wizard/framework/UDestSetContainOptions.h"

TNItemDestSetOptions::TNItemDestSetOptions(const QString &destType) : TDestSetOptions(destType) {}

TNItemDestSetOptions::~TNItemDestSetOptions() = default;

void TNItemDestSetOptions::Init(TConvertSessionObjectFactory &factory)
{
    TDestSetOptions::Init(factory);
    std::unique_ptr<TDataConvertModel> contain = factory.NewDestSetContainOptions(DestType());
    // Ownership moves to m_containOptions, and releasing the factory's pointer afterwards keeps
    // the object from being owned twice.
    m_containOptions.reset(TRttiUtil::Cast<TDestSetContainOptions>(contain.get()));
    contain.release();
}

TDestSetContainOptions &TNItemDestSetOptions::Contain() const
{
    if (m_containOptions == nullptr)
        throw Exception(QStringLiteral("TNItemDestSetOptions: Init was not called"));
    return *m_containOptions;
}

void TNItemDestSetOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    Contain().SaveToIni(ini, section);
}

void TNItemDestSetOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    Contain().LoadFromIni(ini, section);
}

bool TNItemDestSetOptions::SameAs(const TDataConvertModel &other) const
{
    // Only the containers are compared, since the destination options themselves are never stored.
    const auto *set = TRttiUtil::Cast<const TNItemDestSetOptions>(&other);
    return Contain().SameAs(set->Contain());
}

void TNItemDestSetOptions::AfterLoad()
{
    Contain().AfterLoad();
}

void TNItemDestSetOptions::CheckBeforeRun() const
{
    Contain().CheckBeforeRun();
}

void TNItemDestSetOptions::ConfigItem(const TReferableItems &items)
{
    // The container points the destination options at this item first, and AfterLoad then reads
    // the target the container just set.
    Contain().ConfigDestOptions(*DestOptions(), items);
    DestOptions()->AfterLoad();
}

QString TNItemDestSetOptions::GetDestText() const
{
    return Contain().GetSchemaName();
}
