/*
 * Binds the run page of sets and sends the per-item output to the grid package or to the
 * progress-bar package, depending on what the form holds. Only the chosen package is bound.
 */
#include "wizard/forms/framework/UNItemConvertExecuteUIPackage.h"

#include "wizard/forms/framework/UGridBatchOutputUIPackage.h"
#include "wizard/forms/framework/UProgressBatchOutputUIPackage.h"

#include <QTableWidget>

TNItemConvertExecuteUIPackage::TNItemConvertExecuteUIPackage()
    : m_gridOutput(std::make_unique<TGridBatchOutputUIPackage>()),
      m_progressOutput(std::make_unique<TProgressBatchOutputUIPackage>())
{}

TNItemConvertExecuteUIPackage::~TNItemConvertExecuteUIPackage() = default;

void TNItemConvertExecuteUIPackage::Bind(QWidget *form)
{
    TConvertExecuteUIPackage::Bind(form);
    // Only an item-map grid takes the per-item output; anything else of that name does not.
    QObject *grid = form == nullptr ? nullptr : UUIUtil::FindComponentByName(form, QStringLiteral("grdTables"));
    HasGrid = qobject_cast<QTableWidget *>(grid) != nullptr;
    if (HasGrid)
        m_gridOutput->Bind(form);
    else
        m_progressOutput->Bind(form);
}

void TNItemConvertExecuteUIPackage::SetItemMapColumnConfig(TItemMapColumnConfig *columnConfig)
{
    // The pointer goes to the grid output whichever output Bind chose.
    m_gridOutput->ColumnConfig = columnConfig;
}
