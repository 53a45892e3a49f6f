/*
 * Implements the part tests' single-item sets as thin wrappers that save, load and compare through
 * the options they hold, and registers them alongside the table and query sources and the table
 * destination. Each set writes its options' keys straight into its own section and adds no keys of
 * its own. Registration ends by adding the engine's framework classes after the test's own.
 */
#include "tests/support/TPartsSession.h"

void TTestSourceSet::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    SourceOptions()->SaveToIni(ini, section);
}

void TTestSourceSet::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    SourceOptions()->LoadFromIni(ini, section);
}

bool TTestSourceSet::SameAs(const TDataConvertModel &other) const
{
    // other must be a source set, since the cast result is dereferenced without a check.
    return SourceOptions()->SameAs(*TRttiUtil::Cast<const TSourceSetOptions>(&other)->SourceOptions());
}

void TTestDestSet::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    DestOptions()->SaveToIni(ini, section);
}

void TTestDestSet::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    DestOptions()->LoadFromIni(ini, section);
}

bool TTestDestSet::SameAs(const TDataConvertModel &other) const
{
    // other must be a destination set, since the cast result is dereferenced without a check.
    return DestOptions()->SameAs(*TRttiUtil::Cast<const TDestSetOptions>(&other)->DestOptions());
}

void TPartsSessionFactory::RegisterClasses()
{
    const QString sourceOptions = UConvertSessionObjectFactory::SourceOptions;
    RegisterSourceTypeClass(QStringLiteral("Table"), sourceOptions, QStringLiteral("TableSourceOptions"));
    RegisterSourceTypeClass(QStringLiteral("Query"), sourceOptions, QStringLiteral("QuerySourceOptions"));
    RegisterDestTypeClass(QStringLiteral("Table"), UConvertSessionObjectFactory::DestOptions,
                          QStringLiteral("TableDestOptions"));
    // The set factories take the item type from args.Type.
    RegisterFrameworkClass(QStringLiteral("T1ItemSourceSetOptions"), [](const TFrameworkClassArgs &args) {
        return std::make_unique<TTestSourceSet>(args.Type);
    });
    RegisterFrameworkClass(QStringLiteral("T1ItemDestSetOptions"), [](const TFrameworkClassArgs &args) {
        return std::make_unique<TTestDestSet>(args.Type);
    });
    RegisterFrameworkClass(QStringLiteral("T1To1ItemMapOptions"),
                           [](const TFrameworkClassArgs &) { return std::make_unique<TTestItemMap>(); });
    UEngineClassInit::RegisterFrameworkClasses(*this);
}
