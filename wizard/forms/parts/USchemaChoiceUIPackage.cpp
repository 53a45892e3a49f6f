/*
 * Looks up the source-items controls by object name and composes the schema part and the items
 * part into one page package.
 */
#include "wizard/forms/parts/USchemaChoiceUIPackage.h"

#include "wizard/forms/parts/UTableSourceUIPackage.h"

#include <QAbstractButton>
#include <QTableWidget>

using UUIPackage::FindControl;
using UUIPackage::GetControl;

void TSourceItemsUIPackage::Bind(QWidget *form)
{
    grdTableList = FindControl<QTableWidget>(form, QStringLiteral("grdTableList"));
    // A page may name its grid grdCollectionList instead; if it has neither, the pointer stays
    // null and the view skips all grid work.
    if (grdTableList == nullptr)
        grdTableList = FindControl<QTableWidget>(form, QStringLiteral("grdCollectionList"));
    btnSelectAll = GetControl<QAbstractButton>(form, QStringLiteral("btnSelectAll"));
    btnSelectNone = GetControl<QAbstractButton>(form, QStringLiteral("btnSelectNone"));
}

// Parts are added schema first, then items.
TSchemaChoiceUIPackage::TSchemaChoiceUIPackage()
    : m_schemaPackage(AddPart(std::make_unique<TSourceSchemaUIPackage>())),
      m_itemsPackage(AddPart(std::make_unique<TSourceItemsUIPackage>()))
{}
