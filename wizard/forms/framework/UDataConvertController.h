#pragma once
// The controller of one page part: copies the model into the page and back, validates, and
// tells its owner that the part changed. Controllers nest; loading walks the tree parent
// first (a child's choices depend on what the parent shows), saving children first (the
// parent's save may read what the children just stored), validating stops at the first
// failure.
//
// Use: create (a composite makes its children in Init, through the factory); the owner sets
// OnChange; SetModel; SetUIPackage; then any number of loads, saves, validations, changes.
// A composite owns its children and sets each child's OnChange to its own ViewChanged, so a
// child's change saves the parent's page too and travels up to the parent's owner.

#include "foundation/UObject.h"
#include "foundation/URttiUtil.h"
#include "wizard/forms/framework/UDataConvertView.h"

#include <initializer_list>
#include <memory>
#include <vector>

class TDataConvertModel;
class TPartUIPackage;

class TDataConvertController : public TObject
{
    QM_OBJECT(UDataConvertController, TDataConvertController)
public:
    TDataConvertController();
    ~TDataConvertController() override;

    virtual void DoSaveSessionOptions() {}
    virtual void DoLoadSessionOptions() {}
    // Takes the controls from UIPackage() and makes the view (SetView). The base makes none.
    virtual void BindUIPackage() {}
    // Hands each sub-controller its part package. A composite must override it: the base
    // raises "Should inherited InitUIForSubControllers for <class>" when it has children.
    virtual void InitUIForSubControllers();
    virtual bool DoValidate() { return true; }
    // An edit that no change event has carried yet (an SQL editor reports nothing while a
    // person types) reaches the model and the parts that depend on it, as its event would
    // have; the base walks the children. A page's Next calls it before validating.
    virtual void ApplyPendingEdits();
    // Overrides call this first, then cast the model to their class and hand its parts on.
    virtual void SetModel(TDataConvertModel *model);

    void SetUIPackage(TPartUIPackage *package);
    void ViewChanged(QObject *sender);
    void NotifyChange(QObject *sender);
    // Raise "Can not load session" / "Can not save session" after logging
    // "Class: <class>.LoadSessionOptions, <message>" at every level of the tree.
    void LoadSessionOptions();
    void SaveSessionOptions();
    bool ValidateSessionOptions();
    void SaveAndNotify();

    TNotifyEvent OnChange;
    TPartUIPackage *UIPackage() const { return m_uiPackage; }
    TDataConvertModel *Model() const { return m_model; }
    TDataConvertView *View() const { return m_view.get(); }
    const std::vector<TDataConvertController *> &SubControllers() const { return m_subControllers; }

protected:
    // The package as the concrete class this controller needs; another class raises
    // "Cast Error: TPartUIPackage to <T>, Real type: <actual>".
    template <typename T> T *PackageAs() const { return TRttiUtil::Cast<T>(m_uiPackage); }
    // Takes ownership; the typed pointer stays for the subclass's own field.
    template <typename T> T *SetView(std::unique_ptr<T> view)
    {
        T *typed = view.get();
        m_view = std::move(view);
        return typed;
    }
    // Not owned: the composite that adds a child keeps and frees it.
    void AddSubController(TDataConvertController *controller);
    // What every composite's SetModel and InitUIForSubControllers do: hand each child its own
    // part of this controller's model or package. A child the composite does not have
    // (nullptr) is passed over.
    struct TSubModel
    {
        TDataConvertController *Controller;
        TDataConvertModel *Model;
    };
    struct TSubPackage
    {
        TDataConvertController *Controller;
        TPartUIPackage *Package;
    };
    static void BindSubControllers(std::initializer_list<TSubModel> parts);
    static void BindSubControllers(std::initializer_list<TSubPackage> parts);
    // The usual child: its changes go through this controller.
    template <typename T> T *AdoptSubController(std::unique_ptr<T> &holder, std::unique_ptr<T> child)
    {
        holder = std::move(child);
        holder->OnChange = [this](QObject *sender) { ViewChanged(sender); };
        AddSubController(holder.get());
        return holder.get();
    }

private:
    TPartUIPackage *m_uiPackage = nullptr;
    TDataConvertModel *m_model = nullptr;
    std::unique_ptr<TDataConvertView> m_view;
    std::vector<TDataConvertController *> m_subControllers;
};
