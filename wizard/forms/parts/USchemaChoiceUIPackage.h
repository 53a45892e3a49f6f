#pragma once
// The controls of the source-items page of the set wizards: the schema half of the table
// source (schema, "Show Views") and the list of the schema's tables with "Include" boxes and
// the two select buttons.

#include "wizard/forms/framework/UUIPackage.h"

#include <memory>

class QAbstractButton;
class QTableWidget;
class TSourceSchemaUIPackage;

class TSourceItemsUIPackage final : public TPartUIPackage
{
    QM_OBJECT(USchemaChoiceUIPackage, TSourceItemsUIPackage)
public:
    // "grdTableList", else "grdCollectionList"; the two buttons are required.
    void Bind(QWidget *form) override;
    QTableWidget *grdTableList = nullptr;
    QAbstractButton *btnSelectAll = nullptr;
    QAbstractButton *btnSelectNone = nullptr;
};

class TSchemaChoiceUIPackage final : public TCompositeUIPackage
{
    QM_OBJECT(USchemaChoiceUIPackage, TSchemaChoiceUIPackage)
public:
    TSchemaChoiceUIPackage();
    TSourceSchemaUIPackage *SchemaPackage() const { return m_schemaPackage; }
    TSourceItemsUIPackage *ItemsPackage() const { return m_itemsPackage; }

private:
    TSourceSchemaUIPackage *m_schemaPackage = nullptr;
    TSourceItemsUIPackage *m_itemsPackage = nullptr;
};
