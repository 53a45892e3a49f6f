#pragma once
// The source set of a copy with several source items (similar tables into one table, all
// tables of a schema): the choice says which items there are, and configures the one source
// options for each item in turn.

#include "engine/model/USourceSetOptions.h"

#include <memory>

class TSourceSetChoiceOptions;

class TNItemSourceSetOptions final : public TSourceSetOptions
{
    QM_OBJECT(UNItemSourceSetOptions, TNItemSourceSetOptions)
public:
    // setType: "SetTypeNTo1" or "SetTypeNToN".
    TNItemSourceSetOptions(const QString &sourceType, const QString &setType);
    ~TNItemSourceSetOptions() override;

    // The source options take the set's type as their set shape; then the factory makes the
    // choice for the source type.
    void Init(TConvertSessionObjectFactory &factory) override;

    // The choice's keys, then the source options' keys.
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    // The choice loads; the source options load in an N-to-1 set, and in an N-to-N set only
    // when the file holds "MapColumns=" (older files kept no source options); then the source
    // options take the first chosen item and read its sample.
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    bool SameAs(const TDataConvertModel &other) const override;
    void AfterLoad() override;

    void Refresh(const TStringList &succeededItems) override;
    // The choice configures the source options for the item; an N-to-N set without column
    // mapping drops the column selection; then the item's sample is read.
    void ConfigItem(int index) override;
    int ItemCount() const override;
    // The choice's schema name.
    QString GetSourceText() const override;

    int IndexOfItem(const QString &name) const;
    const TStringList &GetItems() const;
    QString GetDefaultDestItemName(const QString &sourceName) const;

    const QString &SetType() const { return m_setType; }
    TSourceSetChoiceOptions *ChoiceOptions() const { return m_choiceOptions.get(); }

private:
    TSourceSetChoiceOptions &Choice() const;

    QString m_setType;
    std::unique_ptr<TSourceSetChoiceOptions> m_choiceOptions;
};
