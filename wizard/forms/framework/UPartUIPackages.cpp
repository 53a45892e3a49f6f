/*
 * Binds the part packages of the rows-selection, misc, run and item-map areas to a form by looking
 * up controls by object name. The run package is composite: its output part is handed to AddPart
 * at construction, and its Bind runs the composite base before looking up the View button. The run
 * package of sets decides at each Bind whether the per-item output goes to the item-map grid or to
 * the second progress bar. Column numbers reach the grid output only through
 * SetItemMapColumnConfig, as a pointer it does not own.
 */
#include "wizard/forms/framework/UPartUIPackages.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTableWidget>

using UUIPackage::FindControl;

void TConvertRowsSelectUIPackage::Bind(QWidget *form)
{
    cbbConvertRows = FindControl<QComboBox>(form, QStringLiteral("cbbConvertRows"));
    edtConvertRows = FindControl<QSpinBox>(form, QStringLiteral("edtConvertRows"));
    edtSkipRows = FindControl<QSpinBox>(form, QStringLiteral("edtSkipRows"));
    lblSkipRows = FindControl<QLabel>(form, QStringLiteral("lblSkipRows"));
}

void TConvertMiscUIPackage::Bind(QWidget *form)
{
    edtErrorsToAllow = FindControl<QSpinBox>(form, QStringLiteral("edtErrorsToAllow"));
    edtLogFile = FindControl<QLineEdit>(form, QStringLiteral("edtLogFile"));
}

void TOutputUIPackage::Bind(QWidget *form)
{
    pbConvert = FindControl<QProgressBar>(form, QStringLiteral("pbConvert"));
    lblMessage = FindControl<QLabel>(form, QStringLiteral("lblMessage"));
    lblNotify = FindControl<QLabel>(form, QStringLiteral("lblNotify"));
    lblPercent = FindControl<QLabel>(form, QStringLiteral("lblPercent"));
    memOutput = FindControl<QPlainTextEdit>(form, QStringLiteral("memOutput"));
}

// The unique_ptr moves into AddPart, and the pointer AddPart returns is kept in m_output so
// Output() can reach the part.
TConvertExecuteUIPackage::TConvertExecuteUIPackage() : m_output(AddPart(std::make_unique<TOutputUIPackage>()))
{}

void TConvertExecuteUIPackage::Bind(QWidget *form)
{
    TCompositeUIPackage::Bind(form);
    btnView = FindControl<QAbstractButton>(form, QStringLiteral("btnView"));
    // A SetViewLastCaption call made before any form was bound only set m_viewLast; the caption is
    // applied here, once btnView exists, and again on every rebind.
    if (m_viewLast)
        SetViewLastCaption();
}

void TConvertExecuteUIPackage::SetViewLastCaption()
{
    // The flag is set even while btnView is still null, so a later Bind can apply the caption.
    m_viewLast = true;
    if (btnView != nullptr)
        btnView->setText(QStringLiteral("View Last"));
}

TItemMapUIPackage::TItemMapUIPackage() : m_columnConfig(std::make_unique<TItemMapColumnConfig>()) {}

TItemMapUIPackage::~TItemMapUIPackage() = default;

void TItemMapUIPackage::Bind(QWidget *form)
{
    grdTables = FindControl<QTableWidget>(form, QStringLiteral("grdTables"));
    btnSelectAll = FindControl<QAbstractButton>(form, QStringLiteral("btnSelectAll"));
    btnSelectNone = FindControl<QAbstractButton>(form, QStringLiteral("btnSelectNone"));
}

void TGridBatchOutputUIPackage::Bind(QWidget *form)
{
    grdTables = FindControl<QTableWidget>(form, QStringLiteral("grdTables"));
}

void TProgressBatchOutputUIPackage::Bind(QWidget *form)
{
    pbBatch = FindControl<QProgressBar>(form, QStringLiteral("pbBatch"));
    lblBatchMessage = FindControl<QLabel>(form, QStringLiteral("lblBatchMessage"));
    lblBatchNotify = FindControl<QLabel>(form, QStringLiteral("lblBatchNotify"));
    lblBatchPercent = FindControl<QLabel>(form, QStringLiteral("lblBatchPercent"));
}

// Both batch outputs are always created, so GridOutput and ProgressOutput never return null; Bind
// only chooses which one gets bound to the form.
TNItemConvertExecuteUIPackage::TNItemConvertExecuteUIPackage()
    : m_gridOutput(std::make_unique<TGridBatchOutputUIPackage>()),
      m_progressOutput(std::make_unique<TProgressBatchOutputUIPackage>())
{}

TNItemConvertExecuteUIPackage::~TNItemConvertExecuteUIPackage() = default;

void TNItemConvertExecuteUIPackage::Bind(QWidget *form)
{
    // The base binds the output part and the View button before the batch output is chosen.
    TConvertExecuteUIPackage::Bind(form);
    // Only an item-map grid takes the per-item output; anything else of that name does not.
    QObject *grid = form == nullptr ? nullptr : UUIUtil::FindComponentByName(form, QStringLiteral("grdTables"));
    // HasGrid is recomputed on every Bind, so it reflects the last form bound; the part left
    // unbound keeps whatever pointers it had before. A null form also leads to the progress
    // output.
    HasGrid = qobject_cast<QTableWidget *>(grid) != nullptr;
    if (HasGrid)
        m_gridOutput->Bind(form);
    else
        m_progressOutput->Bind(form);
}

// Only the grid output takes the column numbers, and it stores the pointer without owning it, so
// the config must stay alive while the grid output uses it.
void TNItemConvertExecuteUIPackage::SetItemMapColumnConfig(TItemMapColumnConfig *columnConfig)
{
    m_gridOutput->ColumnConfig = columnConfig;
}
