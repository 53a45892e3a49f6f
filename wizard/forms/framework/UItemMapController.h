#pragma once
// The item-map controller base: the three hooks the view configuration and the wizard call.
// Sessions of one target item have the null controller, which ignores them all; sessions of
// two sets have the composite of the grid's three column parts.

#include "wizard/forms/framework/UDataConvertController.h"

#include <memory>

class TConvertSessionObjectFactory;
class TConvertTypeOptions;
class TItemMapDestColumnController;
class TItemMapFiledsConfigColumnController;
class TItemMapSourceColumnController;
class TItemMapUIPackage;
class TNToNItemMapOptions;

class TItemMapController : public TDataConvertController
{
    QM_OBJECT(UItemMapController, TItemMapController)
public:
    virtual void SourceChanged() = 0;
    virtual void DestChanged(QObject *sender) = 0;
    // After every run, whatever its outcome.
    virtual void AfterConvert() = 0;
};

class TNullItemMapController final : public TItemMapController
{
    QM_OBJECT(UItemMapController, TNullItemMapController)
public:
    void SourceChanged() override {}
    void DestChanged(QObject *sender) override {}
    void AfterConvert() override {}
};

// The item map of two sets: one grid whose source, destination and field-map columns are
// parts of their own, made by the factory for the source and destination types. The
// columns' changes stay on the page (their OnChange is not set): the run reads the map
// from the model, which the page's save fills.
class TNToNItemMapController final : public TItemMapController
{
    QM_OBJECT(UItemMapController, TNToNItemMapController)
public:
    explicit TNToNItemMapController(const TConvertTypeOptions &typeOptions);
    ~TNToNItemMapController() override;
    // Source, destination, then field-map column, in that order among the sub-controllers.
    void Init(TConvertSessionObjectFactory &factory);

    // Every column gets the same package; its column numbers come from the destination column.
    void InitUIForSubControllers() override;
    // A model that is no TNToNItemMapOptions raises the cast error.
    void SetModel(TDataConvertModel *model) override;
    void SourceChanged() override;
    void DestChanged(QObject *sender) override;
    void AfterConvert() override;

    const TConvertTypeOptions &TypeOptions() const { return m_typeOptions; }
    TItemMapUIPackage *Package() const { return m_package; }
    TNToNItemMapOptions *ItemMapOptions() const { return m_itemMapOptions; }
    TItemMapSourceColumnController *SourceColumnController() const { return m_sourceColumn.get(); }
    TItemMapDestColumnController *DestColumnController() const { return m_destColumn.get(); }
    TItemMapFiledsConfigColumnController *FieldsConfigColumnController() const
    {
        return m_fieldsConfigColumn.get();
    }

private:
    const TConvertTypeOptions &m_typeOptions;
    TItemMapUIPackage *m_package = nullptr;
    TNToNItemMapOptions *m_itemMapOptions = nullptr;
    std::unique_ptr<TItemMapSourceColumnController> m_sourceColumn;
    std::unique_ptr<TItemMapDestColumnController> m_destColumn;
    std::unique_ptr<TItemMapFiledsConfigColumnController> m_fieldsConfigColumn;
};
