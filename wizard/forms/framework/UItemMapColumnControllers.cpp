/*
 * Shared base code of the item-map column controllers. Each keeps its model as the item map of two
 * sets, and the source column moves item names between its options and its grid view.
 */
#include "wizard/forms/framework/UItemMapColumnControllers.h"

#include "foundation/UStringList.h"
#include "wizard/forms/framework/UItemMapColumnViews.h"
#include "wizard/framework/UItemMapSourceColumnOptions.h"
#include "wizard/framework/UNItemSourceSetOptions.h"
#include "wizard/framework/UNToNItemMapOptions.h"

void TItemMapSourceColumnController::SetModel(TDataConvertModel *model)
{
    TDataConvertController::SetModel(model);
    // The base takes the model first; a model of another class then raises the cast error before
    // the options are read.
    m_itemMap = TRttiUtil::Cast<TNToNItemMapOptions>(model);
    m_options = m_itemMap->SourceColumnOptions();
}

void TItemMapSourceColumnController::SetSourceView(std::unique_ptr<TItemMapSourceColumnView> view)
{
    m_sourceView = SetView(std::move(view));
}

void TItemMapSourceColumnController::DoLoadSessionOptions()
{
    BeforeLoad();
    // Without a view, loading and saving leave both the grid and the options as they are.
    if (m_sourceView != nullptr)
        m_sourceView->SetCheckedItems(*m_options->GetSourceNames());
}

void TItemMapSourceColumnController::DoSaveSessionOptions()
{
    if (m_sourceView != nullptr)
        m_options->SetSourceItems(*m_sourceView->GetCheckedItems());
}

void TItemMapSourceColumnController::FillFromSourceSet()
{
    if (m_sourceView != nullptr)
        m_sourceView->FillItems(TRttiUtil::Cast<TNItemSourceSetOptions>(m_options->SourceSet())->GetItems());
}

void TItemMapDestColumnController::SetModel(TDataConvertModel *model)
{
    TDataConvertController::SetModel(model);
    m_itemMap = TRttiUtil::Cast<TNToNItemMapOptions>(model);
}
