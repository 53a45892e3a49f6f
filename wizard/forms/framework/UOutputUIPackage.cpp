/*
 * Binds the run page's progress bar, its three labels and the output memo by their object names on
 * the form; each pointer holds whatever FindControl returns for its name.
 */
#include "wizard/forms/framework/UOutputUIPackage.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>

using UUIPackage::FindControl;

void TOutputUIPackage::Bind(QWidget *form)
{
    pbConvert = FindControl<QProgressBar>(form, QStringLiteral("pbConvert"));
    lblMessage = FindControl<QLabel>(form, QStringLiteral("lblMessage"));
    lblNotify = FindControl<QLabel>(form, QStringLiteral("lblNotify"));
    lblPercent = FindControl<QLabel>(form, QStringLiteral("lblPercent"));
    memOutput = FindControl<QPlainTextEdit>(form, QStringLiteral("memOutput"));
}
