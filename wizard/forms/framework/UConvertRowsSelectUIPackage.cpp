/*
 * Looks up the rows-selection controls on the bound form by object name: the rows combo, the
 * row-count and skip-count spin boxes, and the skip label.
 */
#include "wizard/forms/framework/UConvertRowsSelectUIPackage.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

using UUIPackage::FindControl;

void TConvertRowsSelectUIPackage::Bind(QWidget *form)
{
    cbbConvertRows = FindControl<QComboBox>(form, QStringLiteral("cbbConvertRows"));
    edtConvertRows = FindControl<QSpinBox>(form, QStringLiteral("edtConvertRows"));
    edtSkipRows = FindControl<QSpinBox>(form, QStringLiteral("edtSkipRows"));
    lblSkipRows = FindControl<QLabel>(form, QStringLiteral("lblSkipRows"));
}
