#pragma once
// The destination set of a copy into several destination items (all tables of a schema into
// another schema): the container says where the items go and configures the one destination
// options for each item in turn. Those options are never stored: only the container is.

#include "engine/model/UDestSetOptions.h"

#include <memory>

class TDestSetContainOptions;

class TNItemDestSetOptions final : public TDestSetOptions
{
    QM_OBJECT(UNItemDestSetOptions, TNItemDestSetOptions)
public:
    explicit TNItemDestSetOptions(const QString &destType);
    ~TNItemDestSetOptions() override;

    // The factory makes the container for the destination type.
    void Init(TConvertSessionObjectFactory &factory) override;

    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    bool SameAs(const TDataConvertModel &other) const override;
    void AfterLoad() override;
    void CheckBeforeRun() const override;

    // The container configures the destination options for the item, which then read their
    // target.
    void ConfigItem(const TReferableItems &items) override;
    // The container's schema name.
    QString GetDestText() const override;

    TDestSetContainOptions *ContainOptions() const { return m_containOptions.get(); }

private:
    TDestSetContainOptions &Contain() const;

    std::unique_ptr<TDestSetContainOptions> m_containOptions;
};
