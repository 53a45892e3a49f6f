#pragma once
// The UI package of a whole wizard: one part package per page area. The wizards bind each
// part to its own page (control names repeat across pages); Bind on one form is there for a
// single form that holds every part.

#include "wizard/forms/framework/UUIPackage.h"

#include <memory>

class TConvertExecuteUIPackage;
class TConvertMiscUIPackage;
class TConvertRowsSelectUIPackage;
class TConvertSessionObjectFactory;
class TConvertTypeOptions;

class TConvertUIPackage : public TUIPackage
{
    QM_OBJECT(UConvertUIPackage, TConvertUIPackage)
public:
    explicit TConvertUIPackage(const TConvertTypeOptions &typeOptions);
    ~TConvertUIPackage() override;
    // Makes the parts in order: SourceArea, DestArea, ItemMap, FieldMap, Preview (factory),
    // RowsSelect, Execute (factory), Misc.
    virtual void Init(TConvertSessionObjectFactory &factory);
    void Bind(QWidget *form) override;

    const TConvertTypeOptions &TypeOptions() const { return m_typeOptions; }
    TPartUIPackage *SourceArea() const { return m_sourceArea.get(); }
    TPartUIPackage *DestArea() const { return m_destArea.get(); }
    TPartUIPackage *ItemMap() const { return m_itemMap.get(); }
    TPartUIPackage *FieldMap() const { return m_fieldMap.get(); }
    TPartUIPackage *Preview() const { return m_preview.get(); }
    TConvertRowsSelectUIPackage *RowsSelect() const { return m_rowsSelect.get(); }
    TConvertExecuteUIPackage *Execute() const { return m_execute.get(); }
    TConvertMiscUIPackage *Misc() const { return m_misc.get(); }

private:
    const TConvertTypeOptions &m_typeOptions;
    std::unique_ptr<TPartUIPackage> m_sourceArea;
    std::unique_ptr<TPartUIPackage> m_destArea;
    std::unique_ptr<TPartUIPackage> m_itemMap;
    std::unique_ptr<TPartUIPackage> m_fieldMap;
    std::unique_ptr<TPartUIPackage> m_preview;
    std::unique_ptr<TConvertRowsSelectUIPackage> m_rowsSelect;
    std::unique_ptr<TConvertExecuteUIPackage> m_execute;
    std::unique_ptr<TConvertMiscUIPackage> m_misc;
};

// The whole-wizard package of the set-to-set wizard: its run page writes each item's state
// into the item-map grid by the item-map package's column numbers.
class TBatchConvertUIPackage final : public TConvertUIPackage
{
    QM_OBJECT(UConvertUIPackage, TBatchConvertUIPackage)
public:
    using TConvertUIPackage::TConvertUIPackage;
    // The parts, then the run package (checked to be the one of sets) gets the columns.
    void Init(TConvertSessionObjectFactory &factory) override;
};
