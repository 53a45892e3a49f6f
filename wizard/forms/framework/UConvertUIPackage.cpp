#include "wizard/forms/framework/UConvertUIPackage.h"

#include "engine/model/UConvertSessionObjectFactory.h"
#include "wizard/forms/framework/UConvertExecuteUIPackage.h"
#include "wizard/forms/framework/UConvertMiscUIPackage.h"
#include "wizard/forms/framework/UConvertRowsSelectUIPackage.h"
#include "wizard/forms/framework/UFormsObjects.h"
#include "wizard/forms/framework/UItemMapUIPackage.h"
#include "wizard/forms/framework/UNItemConvertExecuteUIPackage.h"

using UFormsObjects::Take;

TConvertUIPackage::TConvertUIPackage(const TConvertTypeOptions &typeOptions) : m_typeOptions(typeOptions) {}

TConvertUIPackage::~TConvertUIPackage() = default;

void TConvertUIPackage::Init(TConvertSessionObjectFactory &factory)
{
    m_sourceArea = Take<TPartUIPackage>(factory.NewSourceAreaUIPackage(m_typeOptions));
    m_destArea = Take<TPartUIPackage>(factory.NewDestAreaUIPackage(m_typeOptions));
    m_itemMap = Take<TPartUIPackage>(factory.NewItemMapUIPackage(m_typeOptions));
    m_fieldMap = Take<TPartUIPackage>(factory.NewFieldMapUIPackage(m_typeOptions));
    m_preview = Take<TPartUIPackage>(factory.NewPreviewUIPackage(m_typeOptions));
    m_rowsSelect = std::make_unique<TConvertRowsSelectUIPackage>();
    m_execute = Take<TConvertExecuteUIPackage>(factory.NewExecuteUIPackage(m_typeOptions));
    m_misc = std::make_unique<TConvertMiscUIPackage>();
}

void TConvertUIPackage::Bind(QWidget *form)
{
    m_sourceArea->Bind(form);
    m_destArea->Bind(form);
    m_itemMap->Bind(form);
    m_fieldMap->Bind(form);
    m_preview->Bind(form);
    m_rowsSelect->Bind(form);
    m_execute->Bind(form);
    m_misc->Bind(form);
}

void TBatchConvertUIPackage::Init(TConvertSessionObjectFactory &factory)
{
    TConvertUIPackage::Init(factory);
    auto *execute = TRttiUtil::Cast<TNItemConvertExecuteUIPackage>(Execute());
    auto *itemMap = TRttiUtil::Cast<TItemMapUIPackage>(ItemMap());
    execute->SetItemMapColumnConfig(itemMap != nullptr ? itemMap->ColumnConfig() : nullptr);
}
