#pragma once
// A session object factory for the part tests: the four session kinds, the table and query
// sources and the table destination by their registered names, the run's executor and
// outputer, and 1-item sets with the memory sessions' 1-to-1 item map (the wizard's sets
// come with their own part of the wizard).

#include "engine/UEngineClassInit.h"
#include "engine/model/UConvertSessionObjectFactory.h"
#include "engine/model/UDataConvertModel.h"
#include "engine/model/UDestOptions.h"
#include "engine/model/UDestSetOptions.h"
#include "engine/model/USourceOptions.h"
#include "engine/model/USourceSetOptions.h"
#include "foundation/URttiUtil.h"
#include "tests/support/TMemorySession.h"
#include "tests/support/TTestSessionFactory.h"

class TTestSourceSet final : public TSourceSetOptions
{
    QM_OBJECT(UTestSourceSet, TTestSourceSet)
public:
    using TSourceSetOptions::TSourceSetOptions;
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    void AfterLoad() override { SourceOptions()->AfterLoad(); }
    bool SameAs(const TDataConvertModel &other) const override;
    QString Description() const override { return SourceOptions()->Description(); }
    void ConfigItem(int index) override {}
    int ItemCount() const override { return 1; }
    QString GetSourceText() const override { return SourceOptions()->GetSourceText(); }
};

class TTestDestSet final : public TDestSetOptions
{
    QM_OBJECT(UTestDestSet, TTestDestSet)
public:
    using TDestSetOptions::TDestSetOptions;
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    void AfterLoad() override { DestOptions()->AfterLoad(); }
    bool SameAs(const TDataConvertModel &other) const override;
    QString Description() const override { return DestOptions()->Description(); }
    void ConfigItem(const TReferableItems &items) override {}
    QString GetDestText() const override { return DestOptions()->GetDestText(); }
};

class TPartsSessionFactory : public TTestSessionFactory
{
    QM_OBJECT(UPartsSessionFactory, TPartsSessionFactory)
protected:
    void RegisterClasses() override;
};
