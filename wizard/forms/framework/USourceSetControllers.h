#pragma once
// The root controllers of the source area: one source part for a 1-item set, a choice of
// items (and, for file sources, the part that shows the first of them) for an N-item set.
// Their children come from the session object factory by the source type, so the sets work
// for any source the product registers.

#include "wizard/forms/framework/USourceController.h"
#include "wizard/forms/framework/USourceUIPackage.h"

#include <memory>

class TConvertSessionObjectFactory;
class TNItemSourceSetOptions;

class T1ItemSourceSetController final : public TSourceSetController
{
    QM_OBJECT(USourceSetControllers, T1ItemSourceSetController)
public:
    using TSourceSetController::TSourceSetController;
    ~T1ItemSourceSetController() override;
    void Init(TConvertSessionObjectFactory &factory);
    void SetModel(TDataConvertModel *model) override;
    // The 1-item set's package is the source part's own package.
    void InitUIForSubControllers() override;

private:
    std::unique_ptr<TSourceController> m_partController;
};

class TNItemSourceSetUIPackage final : public TCompositeUIPackage
{
    QM_OBJECT(USourceSetControllers, TNItemSourceSetUIPackage)
public:
    TNItemSourceSetUIPackage(const QString &sourceType, const QString &setType);
    // The choice of items, then (for file sources) the part that shows the first of them.
    void Init(TConvertSessionObjectFactory &factory);

    const QString &SourceType() const { return m_sourceType; }
    const QString &SetType() const { return m_setType; }
    TPartUIPackage *ChoicePackage() const { return m_choicePackage; }
    // Only for file source types.
    TSourceUIPackage *SourcePackage() const { return m_sourcePackage; }

private:
    QString m_sourceType;
    QString m_setType;
    TPartUIPackage *m_choicePackage = nullptr;
    TSourceUIPackage *m_sourcePackage = nullptr;
};

class TNItemSourceSetController final : public TSourceSetController
{
    QM_OBJECT(USourceSetControllers, TNItemSourceSetController)
public:
    TNItemSourceSetController(const QString &sourceType, const QString &setType);
    ~TNItemSourceSetController() override;
    void Init(TConvertSessionObjectFactory &factory);
    void SetModel(TDataConvertModel *model) override;
    void InitUIForSubControllers() override;
    // The source-set page calls it on Next, before validating: the choice is stored and
    // the dependent parts hear of it.
    void SaveChoice();

    const QString &SetType() const { return m_setType; }
    TNItemSourceSetOptions *NItemSourceSetOptions() const { return m_options; }
    TDataConvertController *ChoiceController() const { return m_choiceController.get(); }

private:
    void ChoiceChanged();

    QString m_setType;
    bool m_isFileSource = false;
    TNItemSourceSetOptions *m_options = nullptr;
    std::unique_ptr<TDataConvertController> m_choiceController;
    std::unique_ptr<TSourceController> m_partController;
};
