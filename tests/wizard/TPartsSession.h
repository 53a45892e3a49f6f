/*
 * The two set classes each wrap one part and pass every ini, comparison, description and text call
 * to it, so a session built with them saves, loads and compares as that part alone would. The item
 * map keeps nothing and matches anything, so it never changes a session's file or its comparison.
 * RegisterClasses ties the registered names to these classes and to the real table and query
 * options. Its lambdas pass the registered type on to the sets.
 */
#pragma once
// A session object factory for the part tests: the four session kinds, the table and query
// sources and the table destination by their registered names, the run's executor and
// outputer, and 1-item sets with a 1-to-1 item map of the test's own (the wizard's sets come
// with their own part of the wizard).

#include "TTestSessionFactory.h"
#include "UConvertSessionObjectFactory.h"
#include "UDataConvertModel.h"
#include "UDestOptions.h"
#include "UDestSetOptions.h"
#include "UItemMapOptions.h"
#include "URttiUtil.h"
#include "URunClassInit.h"
#include "USourceOptions.h"
#include "USourceSetOptions.h"

// Each call goes to SourceOptions(), the set's one source. ItemCount is fixed at 1, and ConfigItem
// ignores any index it is given.
class TTestSourceSet : public TSourceSetOptions
{
    QM_OBJECT(UTestSourceSet, TTestSourceSet)
public:
    using TSourceSetOptions::TSourceSetOptions;
    // The source writes its keys straight into the set's section. The set adds no section or key
    // of its own, so the file looks like one of the source part alone.
    void SaveToIni(TMyIniFile &ini, const QString &section) const override
    {
        SourceOptions()->SaveToIni(ini, section);
    }
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override
    {
        SourceOptions()->LoadFromIni(ini, section);
    }
    void AfterLoad() override { SourceOptions()->AfterLoad(); }
    // Only the two wrapped sources are compared, after casting other to a source set, so two sets
    // match whenever their sources do.
    bool SameAs(const TDataConvertModel &other) const override
    {
        return SourceOptions()->SameAs(*TRttiUtil::Cast<const TSourceSetOptions>(&other)->SourceOptions());
    }
    QString Description() const override { return SourceOptions()->Description(); }
    void ConfigItem(int index) override {}
    int ItemCount() const override { return 1; }
    QString GetSourceText() const override { return SourceOptions()->GetSourceText(); }
};

// The destination mirror of TTestSourceSet: every call goes to DestOptions(), and the section
// holds only the destination's keys.
class TTestDestSet : public TDestSetOptions
{
    QM_OBJECT(UTestDestSet, TTestDestSet)
public:
    using TDestSetOptions::TDestSetOptions;
    void SaveToIni(TMyIniFile &ini, const QString &section) const override
    {
        DestOptions()->SaveToIni(ini, section);
    }
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override
    {
        DestOptions()->LoadFromIni(ini, section);
    }
    void AfterLoad() override { DestOptions()->AfterLoad(); }
    bool SameAs(const TDataConvertModel &other) const override
    {
        return DestOptions()->SameAs(*TRttiUtil::Cast<const TDestSetOptions>(&other)->DestOptions());
    }
    QString Description() const override { return DestOptions()->Description(); }
    // Nothing is configured from the referable items, so the destination stays as it was loaded.
    void ConfigItem(const TReferableItems &items) override {}
    QString GetDestText() const override { return DestOptions()->GetDestText(); }
};

// Writes and reads nothing, and SameAs is true against any model, so the map adds no keys and
// never makes two sessions differ.
class TTestItemMap : public TItemMapOptions
{
    QM_OBJECT(UTestItemMap, TTestItemMap)
public:
    void SaveToIni(TMyIniFile &ini, const QString &section) const override {}
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override {}
    bool SameAs(const TDataConvertModel &other) const override { return true; }
    void ConfigItem(int index) override {}
};

class TPartsSessionFactory : public TTestSessionFactory
{
    QM_OBJECT(UPartsSessionFactory, TPartsSessionFactory)
protected:
    // The single-item source and destination kinds map type names to the real options classes. The
    // set and map names map to this file's classes, and the run's classes come last.
    void RegisterClasses() override
    {
        const QString sourceOptions = UConvertSessionObjectFactory::SourceOptions;
        RegisterSourceTypeClass(QStringLiteral("Table"), sourceOptions, QStringLiteral("TableSourceOptions"));
        RegisterSourceTypeClass(QStringLiteral("Query"), sourceOptions, QStringLiteral("QuerySourceOptions"));
        RegisterDestTypeClass(QStringLiteral("Table"), UConvertSessionObjectFactory::DestOptions,
                              QStringLiteral("TableDestOptions"));
        // args.Type is handed to the set's constructor, while the item map takes no arguments.
        RegisterFrameworkClass(QStringLiteral("T1ItemSourceSetOptions"), [](const TFrameworkClassArgs &args) {
            return std::make_unique<TTestSourceSet>(args.Type);
        });
        RegisterFrameworkClass(QStringLiteral("T1ItemDestSetOptions"), [](const TFrameworkClassArgs &args) {
            return std::make_unique<TTestDestSet>(args.Type);
        });
        RegisterFrameworkClass(QStringLiteral("T1To1ItemMapOptions"),
                               [](const TFrameworkClassArgs &) { return std::make_unique<TTestItemMap>(); });
        URunClassInit::RegisterFrameworkClasses(*this);
    }
};
