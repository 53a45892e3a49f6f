#pragma once
// The root controllers of the destination area: one destination part for a 1-item set; for
// an N-item set a container (a schema, a folder) on the page, and a destination part kept
// apart, never bound to controls, that only serves the run page's View.

#include "wizard/forms/framework/UDestController.h"
#include "wizard/forms/framework/UUIPackage.h"

#include <memory>

class TConvertSessionObjectFactory;
class TNItemDestSetOptions;
class TSourceOptions;

// Base of the containers' controllers; a container that follows the source overrides it.
class TDestSetContainController : public TDataConvertController
{
    QM_OBJECT(UDestSetControllers, TDestSetContainController)
public:
    virtual void SourceChanged(TSourceOptions *sourceOptions) {}
};

class T1ItemDestSetController final : public TDestSetController
{
    QM_OBJECT(UDestSetControllers, T1ItemDestSetController)
public:
    using TDestSetController::TDestSetController;
    ~T1ItemDestSetController() override;
    void Init(TConvertSessionObjectFactory &factory);
    void SetSourceSetOptions(TSourceSetOptions *sourceSetOptions) override;
    void SetModel(TDataConvertModel *model) override;
    // The 1-item set's package is the destination part's own package.
    void InitUIForSubControllers() override;
    void SourceChanged() override;
    void View() override;
    TDestController *PartController() const { return m_partController.get(); }

private:
    std::unique_ptr<TDestController> m_partController;
};

class TNItemDestSetUIPackage final : public TCompositeUIPackage
{
    QM_OBJECT(UDestSetControllers, TNItemDestSetUIPackage)
public:
    explicit TNItemDestSetUIPackage(const QString &destType) : m_destType(destType) {}
    void Init(TConvertSessionObjectFactory &factory);
    const QString &DestType() const { return m_destType; }
    TPartUIPackage *ContainPackage() const { return m_containPackage; }

private:
    QString m_destType;
    TPartUIPackage *m_containPackage = nullptr;
};

class TNItemDestSetController final : public TDestSetController
{
    QM_OBJECT(UDestSetControllers, TNItemDestSetController)
public:
    using TDestSetController::TDestSetController;
    ~TNItemDestSetController() override;
    void Init(TConvertSessionObjectFactory &factory);
    void SetModel(TDataConvertModel *model) override;
    void InitUIForSubControllers() override;
    void SourceChanged() override;
    void View() override;
    TDestSetContainController *ContainController() const { return m_containController.get(); }
    TDestController *PartController() const { return m_partController.get(); }

private:
    TNItemDestSetOptions *m_options = nullptr;
    std::unique_ptr<TDestSetContainController> m_containController;
    std::unique_ptr<TDestController> m_partController;
};
