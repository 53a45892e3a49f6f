#include "USchemaChoiceUIPackage.h"

#include "UTableSourceUIPackage.h"

#include <QAbstractButton>
#include <QTableWidget>

using UUIPackage::FindControl;
using UUIPackage::GetControl;

void TSourceItemsUIPackage::Bind(QWidget *form)
{
    grdTableList = FindControl<QTableWidget>(form, QStringLiteral("grdTableList"));
    if (grdTableList == nullptr)
        grdTableList = FindControl<QTableWidget>(form, QStringLiteral("grdCollectionList"));
    btnSelectAll = GetControl<QAbstractButton>(form, QStringLiteral("btnSelectAll"));
    btnSelectNone = GetControl<QAbstractButton>(form, QStringLiteral("btnSelectNone"));
}

TSchemaChoiceUIPackage::TSchemaChoiceUIPackage()
    : m_schemaPackage(std::make_unique<TSourceSchemaUIPackage>()),
      m_itemsPackage(std::make_unique<TSourceItemsUIPackage>())
{}

TSchemaChoiceUIPackage::~TSchemaChoiceUIPackage() = default;

void TSchemaChoiceUIPackage::Bind(QWidget *form)
{
    m_schemaPackage->Bind(form);
    m_itemsPackage->Bind(form);
}
