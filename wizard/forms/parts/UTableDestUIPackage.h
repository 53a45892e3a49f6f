#pragma once
// The controls of the table destination part: the schema half (schema combo, and on the
// schema page the list of its tables) and the table half (table combo with its create and
// refresh buttons, load type and update key).

#include "UUIPackage.h"

#include <memory>

class QAbstractButton;
class QComboBox;
class QLabel;
class QTableWidget;

class TDestSchemaUIPackage : public TPartUIPackage
{
    QM_OBJECT(UTableDestUIPackage, TDestSchemaUIPackage)
public:
    void Bind(QWidget *form) override;
    QLabel *lblDestSchema = nullptr;
    QComboBox *cbbDestSchema = nullptr;
    // nullptr on a page without it (only the schema page lists the tables).
    QTableWidget *grdTableList = nullptr;
};

class TDestTableUIPackage : public TPartUIPackage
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

class TTableDestUIPackage : public TPartUIPackage
{
    QM_OBJECT(UTableDestUIPackage, TTableDestUIPackage)
public:
    TTableDestUIPackage();
    ~TTableDestUIPackage() override;
    // The schema half, then the table half, on the same form.
    void Bind(QWidget *form) override;
    TDestSchemaUIPackage *SchemaPackage() const { return m_schemaPackage.get(); }
    TDestTableUIPackage *TablePackage() const { return m_tablePackage.get(); }

private:
    std::unique_ptr<TDestSchemaUIPackage> m_schemaPackage;
    std::unique_ptr<TDestTableUIPackage> m_tablePackage;
};
