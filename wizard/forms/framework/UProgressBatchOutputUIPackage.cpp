/*
 * Binds the second progress bar and its three labels by object name, for run pages whose per-item
 * output goes to a bar instead of a grid.
 */
#include "wizard/forms/framework/UProgressBatchOutputUIPackage.h"

#include <QLabel>
#include <QProgressBar>

using UUIPackage::FindControl;

void TProgressBatchOutputUIPackage::Bind(QWidget *form)
{
    pbBatch = FindControl<QProgressBar>(form, QStringLiteral("pbBatch"));
    lblBatchMessage = FindControl<QLabel>(form, QStringLiteral("lblBatchMessage"));
    lblBatchNotify = FindControl<QLabel>(form, QStringLiteral("lblBatchNotify"));
    lblBatchPercent = FindControl<QLabel>(form, QStringLiteral("lblBatchPercent"));
}
