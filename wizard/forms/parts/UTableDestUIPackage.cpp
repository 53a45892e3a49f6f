/*
 * Binds the table destination part's controls from a form by object name, in a schema half and a
 * table half that TTableDestUIPackage joins as one composite package. FindControl is used for the
 * controls that only some pages carry, so those fields stay null elsewhere.
 */
#include "wizard/forms/parts/UTableDestUIPackage.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>

using UUIPackage::FindControl;
using UUIPackage::GetControl;

void TDestSchemaUIPackage::Bind(QWidget *form)
{
    lblDestSchema = GetControl<QLabel>(form, QStringLiteral("lblDestSchema"));
    cbbDestSchema = GetControl<QComboBox>(form, QStringLiteral("cbbDestSchema"));
    grdTableList = FindControl<QTableWidget>(form, QStringLiteral("grdTableList"));
}

void TDestTableUIPackage::Bind(QWidget *form)
{
    cbbDestTable = GetControl<QComboBox>(form, QStringLiteral("cbbDestTable"));
    btnNewTable = GetControl<QAbstractButton>(form, QStringLiteral("btnNewTable"));
    btnRefreshTables = GetControl<QAbstractButton>(form, QStringLiteral("btnRefreshTables"));
    btnShowTableData = FindControl<QAbstractButton>(form, QStringLiteral("btnShowTableData"));
    btnShowTableCount = FindControl<QAbstractButton>(form, QStringLiteral("btnShowTableCount"));
    cbbLoadType = GetControl<QComboBox>(form, QStringLiteral("cbbLoadType"));
    lblUpdateKey = GetControl<QLabel>(form, QStringLiteral("lblUpdateKey"));
    cbbUpdateKey = GetControl<QComboBox>(form, QStringLiteral("cbbUpdateKey"));
}

// Each half is handed to AddPart, and the pointer it returns is kept for SchemaPackage and
// TablePackage; the schema half is added first.
TTableDestUIPackage::TTableDestUIPackage()
    : m_schemaPackage(AddPart(std::make_unique<TDestSchemaUIPackage>())),
      m_tablePackage(AddPart(std::make_unique<TDestTableUIPackage>()))
{}
