/*
 * Looks up the misc area's error-count spin box and log-file edit by object name when a form is
 * bound.
 */
#include "wizard/forms/framework/UConvertMiscUIPackage.h"

#include <QLineEdit>
#include <QSpinBox>

using UUIPackage::FindControl;

void TConvertMiscUIPackage::Bind(QWidget *form)
{
    edtErrorsToAllow = FindControl<QSpinBox>(form, QStringLiteral("edtErrorsToAllow"));
    edtLogFile = FindControl<QLineEdit>(form, QStringLiteral("edtLogFile"));
}
