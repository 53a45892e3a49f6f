#pragma once
// The controls of the table source part: the schema half (schema combo, show-views box) and
// the table half (table combo, an optional show-data button). In a set of several items the
// set picks schema and table per item, so the package disables those controls.

#include "wizard/forms/framework/USourceUIPackage.h"

#include <memory>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;

class TSourceSchemaUIPackage final : public TPartUIPackage
{
    QM_OBJECT(UTableSourceUIPackage, TSourceSchemaUIPackage)
public:
    void Bind(QWidget *form) override;
    QLabel *lblSourceSchema = nullptr;
    QComboBox *cbbSourceSchema = nullptr;
    QCheckBox *chkShowViews = nullptr;
};

class TSourceTableUIPackage final : public TPartUIPackage
{
    QM_OBJECT(UTableSourceUIPackage, TSourceTableUIPackage)
public:
    void Bind(QWidget *form) override;
    QLabel *lblSourceTable = nullptr;
    QComboBox *cbbSourceTable = nullptr;
    // nullptr on a page without it.
    QAbstractButton *btnShowSourceTableData = nullptr;
    // The line that says why the chosen table's rows cannot be read; nullptr on a page
    // without it.
    QLabel *lblSourceTableError = nullptr;
};

class TTableSourceUIPackage final : public TSourceUIPackage
{
    QM_OBJECT(UTableSourceUIPackage, TTableSourceUIPackage)
public:
    TTableSourceUIPackage();
    void Bind(QWidget *form) override;
    TSourceSchemaUIPackage *SchemaPackage() const { return m_schemaPackage; }
    TSourceTableUIPackage *TablePackage() const { return m_tablePackage; }

private:
    TSourceSchemaUIPackage *m_schemaPackage = nullptr;
    TSourceTableUIPackage *m_tablePackage = nullptr;
};
