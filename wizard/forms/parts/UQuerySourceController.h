#pragma once
// The query source part's view and controllers. Typing in the editor is no change by
// itself: the text reaches the model and the parts that depend on it when the person asks
// for the data ("Show Data"), or, for a text typed since, when the page's Next applies it.

#include "wizard/forms/framework/USourceController.h"

#include <memory>

class TQuerySourceOptions;
class TSourceQueryOptions;
class TSourceQueryUIPackage;

class TSourceQueryView final : public TDataConvertView
{
    QM_OBJECT(UQuerySourceController, TSourceQueryView)
public:
    explicit TSourceQueryView(TSourceQueryUIPackage &package);
    // "Please input query." for a blank editor.
    bool Validate() override;
    // The editor's text in a new source SQL window of the main window; nothing for a blank one.
    void RunQuery();
    TSourceQueryUIPackage &Package() const { return m_package; }

private:
    TSourceQueryUIPackage &m_package;
};

class TSourceQueryController final : public TDataConvertController
{
    QM_OBJECT(UQuerySourceController, TSourceQueryController)
public:
    void DoSaveSessionOptions() override;
    void DoLoadSessionOptions() override;
    void BindUIPackage() override;
    void SetModel(TDataConvertModel *model) override;
    // A text that differs from the stored query goes the way of "Show Data". A blank one is
    // left to validation, which refuses it.
    void ApplyPendingEdits() override;
    TSourceQueryOptions *Options() const { return m_options; }
    TSourceQueryView *QueryView() const { return m_view; }

private:
    TSourceQueryOptions *m_options = nullptr;
    TSourceQueryView *m_view = nullptr;
};

class TQuerySourceController final : public TSourceController
{
    QM_OBJECT(UQuerySourceController, TQuerySourceController)
public:
    TQuerySourceController();
    ~TQuerySourceController() override;
    void InitUIForSubControllers() override;
    void SetModel(TDataConvertModel *model) override;
    // A query has the one item "Data": there is nothing to choose.
    void SetSourceItem(const QString &itemName) override {}

    TQuerySourceOptions *Options() const { return m_options; }
    TSourceQueryController *QueryController() const { return m_queryController.get(); }

private:
    TQuerySourceOptions *m_options = nullptr;
    std::unique_ptr<TSourceQueryController> m_queryController;
};
