/*
 * Finds the form's "grdTables" grid for the per-item run output.
 */
#include "wizard/forms/framework/UGridBatchOutputUIPackage.h"

#include <QTableWidget>

using UUIPackage::FindControl;

void TGridBatchOutputUIPackage::Bind(QWidget *form)
{
    grdTables = FindControl<QTableWidget>(form, QStringLiteral("grdTables"));
}
