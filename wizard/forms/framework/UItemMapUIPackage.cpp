/*
 * Finds the item-map area's grid and select buttons on a form, and owns the column numbers that
 * the run page reads.
 */
#include "wizard/forms/framework/UItemMapUIPackage.h"

#include <QAbstractButton>
#include <QTableWidget>

using UUIPackage::FindControl;

// The config exists from construction, so ColumnConfig never returns null.
TItemMapUIPackage::TItemMapUIPackage() : m_columnConfig(std::make_unique<TItemMapColumnConfig>()) {}

TItemMapUIPackage::~TItemMapUIPackage() = default;

void TItemMapUIPackage::Bind(QWidget *form)
{
    grdTables = FindControl<QTableWidget>(form, QStringLiteral("grdTables"));
    btnSelectAll = FindControl<QAbstractButton>(form, QStringLiteral("btnSelectAll"));
    btnSelectNone = FindControl<QAbstractButton>(form, QStringLiteral("btnSelectNone"));
}
