#pragma once
// The controls of the table destination part: the schema half (schema combo, and on the
// schema page the list of its tables) and the table half (table combo with its create and
// refresh buttons, load type and update key).

#include "wizard/forms/framework/UUIPackage.h"

#include <memory>

class QAbstractButton;
class QComboBox;
class QLabel;
class QTableWidget;

class TDestSchemaUIPackage final : public TPartUIPackage
{
    QM_OBJECT(UTableDestUIPackage, TDestSchemaUIPackage)
public:
    void Bind(QWidget *form) override;
    QLabel *lblDestSchema = nullptr;
    QComboBox *cbbDestSchema = nullptr;
    // nullptr on a page without it (only the schema page lists the tables).
    QTableWidget *grdTableList = nullptr;
};

class TDestTableUIPackage final : public TPartUIPackage
{
    QM_OBJECT(UTableDestUIPackage, TDestTableUIPackage)
public:
    void Bind(QWidget *form) override;
    QComboBox *cbbDestTable = nullptr;
    QAbstractButton *btnNewTable = nullptr;
    QAbstractButton *btnRefreshTables = nullptr;
    // nullptr on a page without them.
    QAbstractButton *btnShowTableData = nullptr;
    QAbstractButton *btnShowTableCount = nullptr;
    QComboBox *cbbLoadType = nullptr;
    QLabel *lblUpdateKey = nullptr;
    QComboBox *cbbUpdateKey = nullptr;
};

class TTableDestUIPackage final : public TCompositeUIPackage
{
    QM_OBJECT(UTableDestUIPackage, TTableDestUIPackage)
public:
    TTableDestUIPackage();
    TDestSchemaUIPackage *SchemaPackage() const { return m_schemaPackage; }
    TDestTableUIPackage *TablePackage() const { return m_tablePackage; }

private:
    TDestSchemaUIPackage *m_schemaPackage = nullptr;
    TDestTableUIPackage *m_tablePackage = nullptr;
};
